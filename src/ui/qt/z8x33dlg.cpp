#include "ui/qt/z8x33dlg.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

#include "app/window_texts.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"
#include "resource.h"
#include "ui/qt/control_views.h"
#include "ui/qt/desktop_files.h"
#include "ui/qt/desktop_notification.h"
#include "ui/qt/drop_target.h"
#include "ui/qt/file_list.h"
#include "ui/qt/file_location.h"
#include "ui/qt/launcher_entry.h"
#include "ui/qt/list_menu_qt.h"
#include "ui/qt/path_label.h"
#include "ui/qt/template_controls.h"
#include "ui/qt/window_fit.h"

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, so nothing would pull them into the program otherwise.
static void InitZ8X33Resources() { Q_INIT_RESOURCE(z8x33); }

QIcon LoadMainFrameIcon() {
    InitZ8X33Resources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/z8x33/icons/%1x%1/z8x33.png").arg(size), QSize(size, size));
    }
    return icon;
}

CZ8X33Dlg::CZ8X33Dlg(QWidget* pParent)
    : QDialog(pParent),
      m_hIcon(LoadMainFrameIcon()),
      m_timer(this),
      m_presenter(*this, g_listFiles.Queue(), OpenFileLocation) {
    // WS_CAPTION without WS_SYSMENU: a title bar with no close, minimise or
    // maximise button. A top-level window of its own, so it has a taskbar entry.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromUtf8(kCaption));
    setObjectName(QStringLiteral("IDD_Z8X33_DIALOG"));
    setFont(DialogFont());
    m_units = BaseUnitsOf(font());
    m_layout = TemplateLayoutAt(m_units);
    setSizeGripEnabled(false);
    CreateControls();
    FitToScreen();

    m_timer.setObjectName(QStringLiteral("timer0"));
    m_timer.setInterval(kTimerPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
    connect(m_btnStart, &QPushButton::clicked, this, &CZ8X33Dlg::OnBnClickedStart);
    connect(m_btnCancel, &QPushButton::clicked, this, &CZ8X33Dlg::OnBnClickedCancel);
    connect(m_listFiles, &FileListView::removeRequested, this, &CZ8X33Dlg::RemoveEntry);
    connect(m_listFiles, &QWidget::customContextMenuRequested, this, &CZ8X33Dlg::OnListContextMenu);
    connect(m_listFiles, &FileListView::menuRequested, this, &CZ8X33Dlg::OnListMenuRequested);
    connect(m_listFiles, &FileListView::windowKeyPressed, this, &CZ8X33Dlg::OnWindowKey);
    connect(m_listFiles, &FileListView::focusedEntryChanged, this, &CZ8X33Dlg::ShowStatusLine);

    OnInitDialog();
}

CZ8X33Dlg::~CZ8X33Dlg() {
    m_timer.stop();
    // The list loses the focus as the widgets go, after this part of the
    // dialog has: it must not call back into it.
    if (m_listFiles != nullptr) m_listFiles->disconnect(this);
    // Before any widget goes: the worker must not reach a view past this point.
    UnbindControls();
}

void CZ8X33Dlg::CreateControls() {
    QWidget* previousTabStop = nullptr;
    for (const TemplateControl& control : TemplateControls()) {
        QWidget* widget = CreateTemplateControl(control, this);
        widget->setGeometry(MapDialogRect(QRect(control.x, control.y, control.cx, control.cy), m_units));
        m_controls[static_cast<std::size_t>(&control - TemplateControls().data())] = widget;
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previousTabStop != nullptr) setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }
    m_btnCancel = qobject_cast<QPushButton*>(GetDlgItem(2));  // IDCANCEL
    m_btnStart = qobject_cast<QPushButton*>(GetDlgItem(IDC_START));
    m_listFiles = qobject_cast<FileListView*>(GetDlgItem(IDC_FILE_LIST));
    m_progressFile = qobject_cast<QProgressBar*>(GetDlgItem(IDC_PROGRESS));
    m_staticStatus = qobject_cast<PathLabel*>(GetDlgItem(IDC_STATUS));
    m_staticElapsed = qobject_cast<QLabel*>(GetDlgItem(IDC_ELAPSED));
}

bool CZ8X33Dlg::OnInitDialog() {
    // The base class's part: bind the controls.
    DoDataExchange();
    // SetIcon(m_hIcon, TRUE/FALSE): the window system draws it where it needs.
    setWindowIcon(m_hIcon);
    // DragAcceptFiles(TRUE)
    setAcceptDrops(true);
    // SetTimer(0, 1000, NULL)
    m_timer.start();
    // TRUE: the focus goes to the first tab stop, Close, which Enter and Space
    // then press. Enter where no button takes it (the list) presses it too.
    m_btnCancel->setDefault(true);
    m_btnCancel->setFocus(Qt::TabFocusReason);
    return true;
}

void CZ8X33Dlg::DoDataExchange() {
    // DDX_Control(pDX, IDC_FILE_LIST / IDC_PROGRESS / IDC_STATUS / IDC_ELAPSED, ...)
    m_listView = std::make_unique<ListBoxView>(g_listFiles, m_listFiles);
    m_progressView = std::make_unique<ProgressView>(g_progressFile, m_progressFile);
    m_statusView = std::make_unique<StaticView>(g_staticStatus, m_staticStatus,
                                                [this](const Text& status) { return StatusLine(status); });
    m_elapsedView = std::make_unique<StaticView>(g_staticElapsed, m_staticElapsed);
    m_listView->Attach();
    m_progressView->Attach();
    m_statusView->Attach();
    m_elapsedView->Attach();
    // The rows the status line may speak of come and go.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(m_listFiles->model(), signal, this, &CZ8X33Dlg::ShowStatusLine);
    }
    // Not a control of the template: the run on the desktop's taskbar.
    m_launcherView = std::make_unique<LauncherEntryView>(g_runProgress);
    m_launcherView->Attach();
}

void CZ8X33Dlg::UnbindControls() {
    for (ControlView* view : std::array<ControlView*, 5>{m_listView.get(), m_progressView.get(), m_statusView.get(),
                                                         m_elapsedView.get(), m_launcherView.get()}) {
        if (view != nullptr) view->Detach();
    }
    m_launcherView.reset();
    m_listView.reset();
    m_progressView.reset();
    m_statusView.reset();
    m_elapsedView.reset();
}

int CZ8X33Dlg::OnDropFiles(const QMimeData* hDropInfo) { return AddPaths(LocalPathsOf(hDropInfo)); }

TextHeight CZ8X33Dlg::NoteHeights() const {
    std::array<const QLabel*, kLayoutControls> notes{};
    for (const std::size_t note : kNoteBoxes) notes[note] = qobject_cast<const QLabel*>(m_controls[note]);
    return NoteHeightsOf(notes);
}

void CZ8X33Dlg::FitToScreen() {
    const TextHeight heights = NoteHeights();
    const LayoutSize room = ClientRoomFor(*this);
    setMinimumSize(SizeOf(SmallestClientSize(m_layout, room, heights)));
    resize(SizeOf(OpeningClientSize(m_layout, room, heights)));
}

void CZ8X33Dlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const LayoutBoxes boxes = LayOut(m_layout, {width(), height()}, NoteHeights());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (m_controls[i] != nullptr) m_controls[i]->setGeometry(RectOf(boxes[i]));
    }
}

// Once shown, the window system's frame is known: the window fits with it.
void CZ8X33Dlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_fittedShown) return;
    m_fittedShown = true;
    QTimer::singleShot(0, this, [this] {
        const LayoutSize room = ClientRoomFor(*this);
        if (width() > room.width || height() > room.height) FitToScreen();
    });
}

int CZ8X33Dlg::AddPaths(std::vector<Text> paths) { return m_presenter.Queue(std::move(paths)); }

void CZ8X33Dlg::OnHandOver(const std::vector<Text>& paths, bool start) { m_presenter.HandOver(paths, start); }

void CZ8X33Dlg::BringToFront() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void CZ8X33Dlg::OnBnClickedStart() { m_presenter.Start(); }

std::unique_ptr<QMenu> CZ8X33Dlg::CreateListMenu(const QPoint& pos) {
    return CreateListMenuFor(m_listFiles->indexAt(pos));
}

std::unique_ptr<QMenu> CZ8X33Dlg::CreateListMenuFor(const QModelIndex& index) {
    std::optional<CListBox::Entry> row;
    // The entry itself, not the row's drawn text: a name that is not UTF-8
    // would not come back from a QString. A row whose entry went since the
    // last refresh is no row.
    if (index.isValid()) row = g_listFiles.EntryWith(FileListView::EntryIdOf(index));
    return MenuOfList(m_presenter.MenuFor(row), this,
                      [this](ListCommand command, const ListTarget& target) { m_presenter.Run(command, target); });
}

// A scroll area gives the menu's place in its viewport's coordinates.
void CZ8X33Dlg::OnListContextMenu(const QPoint& pos) {
    const auto menu = CreateListMenu(pos);
    menu->exec(m_listFiles->viewport()->mapToGlobal(pos));
}

void CZ8X33Dlg::RemoveEntry(CListBox::EntryId id) { m_presenter.Remove({id, {}}); }

void CZ8X33Dlg::ClearList() { m_presenter.Run(ListCommand::Clear, {}); }

// The worker is asked to stop; the program's end waits for it, bounded (z8x33.cpp).
void CZ8X33Dlg::OnBnClickedCancel() { m_presenter.Close(); }

// A menu or a chooser open over the window runs a loop of its own: it goes
// first, or the window would wait for the user to close it (a SIGTERM, the
// session's end).
void CZ8X33Dlg::CloseWindow() {
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    for (QDialog* chooser : findChildren<QDialog*>()) chooser->reject();
    QDialog::reject();
}

void CZ8X33Dlg::reject() { OnBnClickedCancel(); }

// Any thread: a queued call, as the views' refreshes reach this thread.
bool CZ8X33Dlg::PostNotice() {
    return QMetaObject::invokeMethod(
        this, [this] { m_presenter.OnNotice(); }, Qt::QueuedConnection);
}

bool CZ8X33Dlg::IsActive() const { return isActiveWindow(); }

void CZ8X33Dlg::Notify(const Text& text) { ShowDesktopNotification(ToQString(text)); }

void CZ8X33Dlg::OnTimer(int nIDEvent) {
    (void)nIDEvent;  // not examined
    m_presenter.Tick();
}

QWidget* CZ8X33Dlg::GetDlgItem(int nID) const {
    if (nID == kStaticId) return nullptr;
    for (const TemplateControl& control : TemplateControls()) {
        if (control.id == nID)
            return findChild<QWidget*>(QString::fromUtf8(control.objectName), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

void CZ8X33Dlg::dragEnterEvent(QDragEnterEvent* event) { AnswerDrag(event); }

void CZ8X33Dlg::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(event); }

void CZ8X33Dlg::dropEvent(QDropEvent* event) {
    if (AcceptDrop(event)) OnDropFiles(event->mimeData());
}
