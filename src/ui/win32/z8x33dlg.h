#pragma once
// The program's one window: the queue, the file in hand, its progress, the
// elapsed time of the run, and Start and Close.
//
// Threads: constructed, run and destroyed on the UI thread; every handler runs
// there too. The worker reaches the window only through the shared controls.

#include "ui/win32/windows_api.h"

#include "resource.h"
#include "ui/win32/dialog_ex.h"
#include "ui/win32/unique_handle.h"

// The one-second tick that counts a run's elapsed time.
inline constexpr UINT_PTR kElapsedTimerId = 0;
inline constexpr UINT kElapsedTimerPeriodMs = 1000;

class CZ8X33Dlg : public CDialogEx {
public:
    explicit CZ8X33Dlg(HWND parent = nullptr);
    ~CZ8X33Dlg() override;

protected:
    MessageMap GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDropInfo);
    void OnBnClickedStart();
    void OnBnClickedCancel();
    void OnTimer(UINT_PTR nIDEvent);

    static const MessageMapEntry kMessageMap[];

    UniqueIcon m_hIcon;       // title bar, taskbar, minimised window
    UniqueIcon m_hSmallIcon;  // title bar at small-icon size
};
