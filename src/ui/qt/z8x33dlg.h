#pragma once
// CZ8X33Dlg: the program's only window, dialog template 102 built
// with Qt Widgets. Files dropped onto it queue in g_listFiles; Start runs the
// batch worker; Close stops it and ends the dialog; a one-second timer counts
// the elapsed seconds of a run.
//
// What the window does is decided in app/main_dialog_presenter.h; the handlers
// here turn Qt's events into its calls and its answers into widgets.
//
// Threads: every member runs on the UI thread. The worker reaches the widgets
// only through the shared controls, whose views (control_views.h) redraw here.

#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/main_dialog_presenter.h"
#include "app/window_keys.h"
#include "app/window_layout.h"
#include "controls/list_box.h"
#include "text/text.h"
#include "ui/qt/dialog_template.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;
class FileListView;
class LauncherEntryView;
class PathLabel;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class ListBoxView;
class ProgressView;
class StaticView;

class CZ8X33Dlg : public QDialog, private MainDialogWindow {
    Q_OBJECT

public:
    enum { IDD = 102 };  // IDD_Z8X33_DIALOG

    explicit CZ8X33Dlg(QWidget* pParent = nullptr);
    ~CZ8X33Dlg() override;

    // The dialog's handlers, public so that tests can drive them as the
    // framework would.
    bool OnInitDialog();
    // Adds the local files and folders of a drop to g_listFiles; returns how many.
    int OnDropFiles(const QMimeData* hDropInfo);
    // Queues full paths exactly as a drop does (files given on the command
    // line, or handed over by a later start); returns how many.
    int AddPaths(std::vector<Text> paths);
    // A later start's files: queued, and the window comes to the front.
    void OnHandOver(const std::vector<Text>& paths, bool start = false);
    // Shows the window in front of the others, restored if minimised.
    void BringToFront() override;
    void OnBnClickedStart();
    void OnBnClickedCancel();
    void OnTimer(int nIDEvent);

    // Esc, the window system's close request and Enter in the list all come here.
    void reject() override;

    // The list's context menu for the row at `pos` (the list's viewport
    // coordinates), with the shared layer's items (app/list_menu.h).
    std::unique_ptr<QMenu> CreateListMenu(const QPoint& pos);
    // The same for the row at `index` (invalid: none).
    std::unique_ptr<QMenu> CreateListMenuFor(const QModelIndex& index);
    // Removes one entry by identity; the worker's pass over it stops.
    void RemoveEntry(CListBox::EntryId id);
    // Empties the queue; a run then ends as an empty list ends it.
    void ClearList();
    // What the menu's open-location item calls; the file manager by default.
    void SetLocationOpener(std::function<void(const Text&)> opener) {
        m_presenter.SetLocationOpener(std::move(opener));
    }

    QWidget* GetDlgItem(int nID) const;
    DialogBaseUnits BaseUnits() const { return m_units; }

    // Timer 0 of OnInitDialog: one tick a second.
    static constexpr int kTimerId = 0;
    static constexpr int kTimerPeriodMs = 1000;

protected:
    // DDX_Control for the four shared controls, in the template's order.
    void DoDataExchange();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The window's own keys (app/window_keys.h) on any focus stop.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();  // what the dialog template does on Windows
    void UnbindControls();
    void OnListContextMenu(const QPoint& pos);
    void OnListMenuRequested(const QModelIndex& focused);
    void OnWindowKey(KeyAction action);
    // Sized to the screen's room and laid out (app/window_layout.h).
    void FitToScreen();
    TextHeight NoteHeights() const;
    void ShowStatusLine();
    Text StatusLine(const Text& status) const;
    void CloseWindow() override;
    bool PostNotice() override;
    bool IsActive() const override;
    void Notify(const Text& text) override;
    std::vector<Text> ChoosePaths(Choose what) override;
    std::vector<ClipboardFormat> ClipboardFiles() const override;
    std::string HostName() const override;

    QIcon m_hIcon;
    DialogBaseUnits m_units;
    DialogTemplateLayout m_layout;
    std::array<QWidget*, kLayoutControls> m_controls{};  // in the template's order
    bool m_fittedShown = false;
    QTimer m_timer;

    QPushButton* m_btnCancel = nullptr;
    FileListView* m_listFiles = nullptr;
    QPushButton* m_btnStart = nullptr;
    QProgressBar* m_progressFile = nullptr;
    PathLabel* m_staticStatus = nullptr;
    QLabel* m_staticElapsed = nullptr;

    std::unique_ptr<ListBoxView> m_listView;
    std::unique_ptr<ProgressView> m_progressView;
    std::unique_ptr<StaticView> m_statusView;
    std::unique_ptr<StaticView> m_elapsedView;
    std::unique_ptr<LauncherEntryView> m_launcherView;
    MainDialogPresenter m_presenter;
};

// The application icon (IDR_MAINFRAME) from the embedded resources.
QIcon LoadMainFrameIcon();
