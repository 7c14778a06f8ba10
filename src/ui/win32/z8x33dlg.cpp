#include "ui/win32/z8x33dlg.h"

#include <iterator>

#include "batch/elapsed_clock.h"
#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "ui/win32/drop_files.h"
#include "ui/win32/paint_dc.h"

namespace {

// The icon image that best fits the system's size for `widthMetric`.
UniqueIcon LoadAppIcon(int widthMetric, int heightMetric) {
    return UniqueIcon(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                      IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                                      ::GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR)));
}

}  // namespace

const MessageMapEntry CZ8X33Dlg::kMessageMap[] = {
    OnWmPaint<&CZ8X33Dlg::OnPaint>(),
    OnWmQueryDragIcon<&CZ8X33Dlg::OnQueryDragIcon>(),
    OnWmDropFiles<&CZ8X33Dlg::OnDropFiles>(),
    OnBnClicked<IDC_START, &CZ8X33Dlg::OnBnClickedStart>(),
    OnBnClicked<IDCANCEL, &CZ8X33Dlg::OnBnClickedCancel>(),
    OnWmTimer<&CZ8X33Dlg::OnTimer>(),
};

CZ8X33Dlg::CZ8X33Dlg(HWND parent)
    : CDialogEx(IDD_Z8X33_DIALOG, parent),
      m_hIcon(LoadAppIcon(SM_CXICON, SM_CYICON)),
      m_hSmallIcon(LoadAppIcon(SM_CXSMICON, SM_CYSMICON)) {}

// The window uses the icons until it is gone, so it goes before they do.
CZ8X33Dlg::~CZ8X33Dlg() {
    if (HWND window = GetSafeHwnd()) ::DestroyWindow(window);
}

MessageMap CZ8X33Dlg::GetMessageMap() const { return kMessageMap; }

void CZ8X33Dlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_LIST, g_listFiles);
    DDX_Control(pDX, IDC_PROGRESS, g_progressFile);
    DDX_Control(pDX, IDC_STATUS, g_staticStatus);
    DDX_Control(pDX, IDC_ELAPSED, g_staticElapsed);
}

BOOL CZ8X33Dlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetIcon(m_hIcon.get(), true);
    SetIcon(m_hSmallIcon.get(), false);
    ::DragAcceptFiles(m_hWnd, TRUE);
    ::SetTimer(m_hWnd, kElapsedTimerId, kElapsedTimerPeriodMs, nullptr);
    return TRUE;  // the focus goes to the first tab stop, Close
}

void CZ8X33Dlg::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    const CPaintDC dc(m_hWnd);
    ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon.get());
}

HCURSOR CZ8X33Dlg::OnQueryDragIcon() { return m_hIcon.get(); }

// Folders, duplicates and paths already queued go in like any other path: the
// worker decides what it can do with them.
void CZ8X33Dlg::OnDropFiles(HDROP hDropInfo) {
    const UniqueDrop drop(hDropInfo);
    for (const auto& path : DroppedPaths(drop.get())) g_listFiles.AddString(path);
}

void CZ8X33Dlg::OnBnClickedStart() { StartWorker(); }

void CZ8X33Dlg::OnBnClickedCancel() {
    StopWorker();
    CDialogEx::OnCancel();
}

void CZ8X33Dlg::OnTimer(UINT_PTR) { CountElapsedSecond(); }
