#include "ui/win32/z8x33.h"

#include <gtest/gtest.h>

#include "batch/worker.h"
#include "message_pump.h"
#include "ui/win32/windows_api.h"

#include "resource.h"

namespace {

// Set by the timer below when it finds the main dialog open on this thread.
HWND g_openDialog = nullptr;

BOOL CALLBACK FindMainDialog(HWND window, LPARAM) {
    if (WindowText(window) != L"Z8X33" || !::GetDlgItem(window, IDC_START)) return TRUE;
    g_openDialog = window;
    return FALSE;
}

// Runs inside the dialog's modal loop, as a user's click would.
void CALLBACK PressClose(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_openDialog) ::EnumThreadWindows(::GetCurrentThreadId(), FindMainDialog, 0);
    if (g_openDialog) ::PostMessageW(::GetDlgItem(g_openDialog, IDCANCEL), BM_CLICK, 0, 0);
}

TEST(Z8X33App, RunsTheMainDialogModallyUntilItIsClosed) {
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, PressClose);
    ASSERT_NE(timer, 0u);
    CZ8X33App app;
    EXPECT_FALSE(app.InitInstance());
    ::KillTimer(nullptr, timer);

    ASSERT_NE(g_openDialog, nullptr);
    EXPECT_FALSE(::IsWindow(g_openDialog));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(g_hWorkerThread.IsActive());
}

}  // namespace
