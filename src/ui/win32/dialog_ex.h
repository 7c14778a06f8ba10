#pragma once
// A thin dialog class on the plain Win32 API: a resource template run modally
// (or created modeless), messages routed through the derived class's message
// map, and the shared controls bound to its native controls.
//
// Threads: every member, the dialog procedure and every handler run on the
// thread that created the dialog (the UI thread).

#include <memory>
#include <vector>

#include "ui/win32/windows_api.h"

#include "controls/shared_controls.h"
#include "ui/win32/control_views.h"
#include "ui/win32/message_map.h"

class CDialogEx;

// What DoDataExchange is given: the dialog whose controls are being bound.
class CDataExchange {
public:
    explicit CDataExchange(CDialogEx& dialog) : m_dialog(dialog) {}
    // Shows the view's shared control in the dialog until the window is destroyed.
    void Bind(std::unique_ptr<ControlView> view);
    HWND DialogWindow() const noexcept;

private:
    CDialogEx& m_dialog;
};

// Binds a shared control to the dialog's control `id` until the window is destroyed.
void DDX_Control(CDataExchange* pDX, int id, CListBox& control);
void DDX_Control(CDataExchange* pDX, int id, CProgressCtrl& control);
void DDX_Control(CDataExchange* pDX, int id, CStatic& control);

class CDialogEx {
public:
    explicit CDialogEx(UINT templateId, HWND parent = nullptr);
    // Destroys a window still open (a modeless dialog) and unbinds its controls.
    virtual ~CDialogEx();
    CDialogEx(const CDialogEx&) = delete;
    CDialogEx& operator=(const CDialogEx&) = delete;

    // Runs the dialog until EndDialog; returns its result, or -1 if it could not open.
    INT_PTR DoModal();
    // Opens the dialog modeless; the caller's message loop serves it. EndDialog
    // then destroys the window. False if it could not open.
    bool Create();

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    // The view bound under `id`; null when none is.
    ControlView* FindView(int id) const noexcept;
    // What EndDialog was given; 0 until then.
    INT_PTR GetResult() const noexcept { return m_nModalResult; }

protected:
    virtual MessageMap GetMessageMap() const { return {}; }
    // Binds controls; the base binds none.
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // Binds the controls. TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    // Enter with no default button: ends the dialog with IDOK.
    virtual void OnOK() { EndDialog(IDOK); }
    // Esc: ends the dialog with IDCANCEL.
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // After a bound view was asked to show its control's state (it may do so
    // at the frame's end).
    virtual void OnViewRefreshed(int id) { (void)id; }

    // A message handler threw (ran out of memory, or worse): the dialog says so.
    virtual void OnHandlerFailed(bool outOfMemory) noexcept { (void)outOfMemory; }

    // The painting a dialog gets by default: validates the update region.
    void OnPaint();
    void EndDialog(INT_PTR result);
    void SetIcon(HICON icon, bool big);
    bool IsIconic() const { return ::IsIconic(m_hWnd) != FALSE; }

    HWND m_hWnd = nullptr;

private:
    friend class CDataExchange;

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void RefreshView(int id);
    void Detach() noexcept;

    UINT m_nTemplateId;
    HWND m_hParent;
    bool m_bModal = false;
    INT_PTR m_nModalResult = 0;
    std::vector<std::unique_ptr<ControlView>> m_views;
};
