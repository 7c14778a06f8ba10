// CZ8X33Dlg's keyboard: the window's keys on any focus stop (app/window_keys.h),
// the menu at the list's focused row, the system's chooser and the clipboard,
// and what the status line says of the focused entry.

#include <QKeyEvent>
#include <QMenu>

#include "app/focused_row.h"
#include "controls/shared_controls.h"
#include "ui/qt/control_views.h"
#include "ui/qt/desktop_files.h"
#include "ui/qt/file_list.h"
#include "ui/qt/window_keys_qt.h"
#include "ui/qt/z8x33dlg.h"

// From the keyboard: below the focused row, or at the list's corner.
void CZ8X33Dlg::OnListMenuRequested(const QModelIndex& focused) {
    const auto menu = CreateListMenuFor(focused);
    const QPoint at = focused.isValid() ? m_listFiles->visualRect(focused).bottomLeft() : QPoint(0, 0);
    menu->exec(m_listFiles->viewport()->mapToGlobal(at));
}

void CZ8X33Dlg::keyPressEvent(QKeyEvent* event) {
    // Keys no control took, Enter included (the buttons press themselves).
    if (const auto action = ActionForKey(KeyPressOf(*event), KeyFocus::Window)) {
        event->accept();
        OnWindowKey(*action);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CZ8X33Dlg::OnWindowKey(KeyAction action) {
    switch (action) {
        case KeyAction::AddFiles: m_presenter.Run(ListCommand::AddFiles, {}); break;
        case KeyAction::AddFolder: m_presenter.Run(ListCommand::AddFolder, {}); break;
        case KeyAction::Paste: m_presenter.Paste(); break;
        case KeyAction::Close: m_presenter.Close(); break;
        case KeyAction::RemoveFocused:
        case KeyAction::OpenListMenu:
        case KeyAction::Nothing: break;  // the list's own
    }
}

std::vector<Text> CZ8X33Dlg::ChoosePaths(Choose what) { return ChoosePathsWith(this, what); }

std::vector<ClipboardFormat> CZ8X33Dlg::ClipboardFiles() const { return ClipboardFileFormats(); }

std::string CZ8X33Dlg::HostName() const { return ThisHostName(); }

Text CZ8X33Dlg::StatusLine(const Text& status) const {
    std::optional<CListBox::Entry> focused;
    if (m_listFiles != nullptr && m_listFiles->hasFocus()) {
        if (const QModelIndex index = m_listFiles->currentIndex(); index.isValid()) {
            focused = g_listFiles.EntryWith(FileListView::EntryIdOf(index));
        }
    }
    return StatusLineOf(status, focused, g_listFiles.InHand().has_value());
}

void CZ8X33Dlg::ShowStatusLine() {
    if (m_statusView) m_statusView->ShowAgain();
}
