// Large text on a small screen (tests/win32/large_text.sh runs this under
// Wine at 192 DPI on a 1280x800 display): the window opens within the work
// area though the template is larger, and 시작 and 닫기 are on the screen and
// take a click.

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialog_fixture.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
using namespace win32_testing;

RECT ScreenRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A click of the mouse's own, where the window system sends it.
void ClickAt(POINT at) {
    ::SetCursorPos(at.x, at.y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, clicks, sizeof(INPUT));
}

POINT Centre(HWND window) {
    const RECT r = ScreenRect(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using LargeText = DialogFixture;

TEST_F(LargeText, BothButtonsAreOnTheScreenAndTakeAClick) {
    if (std::getenv("Z8X_LARGE_TEXT") == nullptr) GTEST_SKIP() << "run by large_text.sh at 192 DPI";
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, 192);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor));
    // The template at this size does not fit: the window had to give way.
    RECT full{0, 0, 486, 260};
    ::MapDialogRect(hwnd_, &full);
    const RECT& work = monitor.rcWork;
    ASSERT_TRUE(full.right > work.right - work.left || full.bottom > work.bottom - work.top)
        << full.right << "x" << full.bottom << " fits " << work.right - work.left << "x" << work.bottom - work.top;
    EXPECT_TRUE(Inside(ScreenRect(hwnd_), work));
    for (const int id : {IDC_START, IDCANCEL}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Inside(ScreenRect(Item(id)), work));
        EXPECT_EQ(::WindowFromPoint(Centre(Item(id))), Item(id));
    }

    const fs::path file = box_ / L"a.txt";
    WriteFile(file, PatternBytes(10));
    Drop({file});
    ::SetForegroundWindow(hwnd_);
    ClickAt(Centre(Item(IDC_START)));
    ASSERT_TRUE(PumpUntil(
        hwnd_, [&] { return fs::exists(box_ / L"a.txt.z8x"); }, std::chrono::seconds(20)));
    ClickAt(Centre(Item(IDCANCEL)));
    ASSERT_TRUE(PumpUntil(
        hwnd_, [&] { return !::IsWindow(hwnd_); }, std::chrono::seconds(20)));
    EXPECT_EQ(dlg_->GetResult(), IDCANCEL);
}

}  // namespace
