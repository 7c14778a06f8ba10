// The window moved onto a monitor of another DPI (WM_DPICHANGED, as Windows
// sends it to a per-monitor aware window): the controls and their font scale
// to it, the window takes the suggested box, kept whole on the screen, and
// back at the first DPI everything is as it was.

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialog_fixture.h"

namespace {

using namespace win32_testing;

RECT WindowRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

// Where a control stands in the dialog's client area.
RECT PlaceOf(HWND dialog, HWND control) {
    RECT r = WindowRect(control);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int FontHeight(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle == nullptr || ::GetObjectW(handle, sizeof(font), &font) == 0) return 0;
    return std::abs(font.lfHeight);
}

int RowHeight(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)); }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

class DpiChange : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        HDC screen = ::GetDC(nullptr);
        dpi_ = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }

    void SendDpiChanged(int dpi, RECT suggested) {
        ::SendMessageW(hwnd_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        PumpPending(hwnd_);
    }

    // Every control of the template whole inside the client area.
    void ExpectControlsInside() {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            SCOPED_TRACE(::GetDlgCtrlID(child));
            EXPECT_TRUE(Inside(PlaceOf(hwnd_, child), client));
        }
    }

    int dpi_ = USER_DEFAULT_SCREEN_DPI;
};

TEST_F(DpiChange, ControlsAndTheirFontScaleAndTheWindowTakesTheSuggestedBox) {
    const int to = dpi_ * 5 / 4;
    const RECT window = WindowRect(hwnd_);
    const RECT close = PlaceOf(hwnd_, Item(IDCANCEL));
    const RECT start = PlaceOf(hwnd_, Item(IDC_START));
    const int font = FontHeight(Item(IDC_START));
    const int row = RowHeight(Item(IDC_FILE_LIST));
    ASSERT_GT(font, 0);

    // At 125 % the window, a quarter larger, still fits the test's screen.
    const RECT work = WorkArea(hwnd_);
    const RECT suggested{work.left + 8, work.top + 8, work.left + 8 + Width(window) * 5 / 4,
                         work.top + 8 + Height(window) * 5 / 4};
    ASSERT_TRUE(Inside(suggested, work)) << "the test's screen is too small";
    SendDpiChanged(to, suggested);

    const RECT now = WindowRect(hwnd_);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(Width(now), Width(suggested));
    EXPECT_EQ(Height(now), Height(suggested));
    for (const int id : {IDCANCEL, IDC_START, IDC_FILE_LIST, IDC_STATUS, IDC_ELAPSED, IDC_PROGRESS}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FontHeight(Item(id)), ::MulDiv(font, to, dpi_));
    }
    EXPECT_EQ(RowHeight(Item(IDC_FILE_LIST)), ::MulDiv(row, to, dpi_));
    // The buttons keep their template size at the new DPI (each edge rounded: one pixel either way).
    const RECT closeNow = PlaceOf(hwnd_, Item(IDCANCEL));
    const RECT startNow = PlaceOf(hwnd_, Item(IDC_START));
    EXPECT_NEAR(Width(closeNow), ::MulDiv(Width(close), to, dpi_), 1);
    EXPECT_NEAR(Height(closeNow), ::MulDiv(Height(close), to, dpi_), 1);
    EXPECT_NEAR(Width(startNow), ::MulDiv(Width(start), to, dpi_), 1);
    EXPECT_NEAR(startNow.left, ::MulDiv(start.left, to, dpi_), 1);
    ExpectControlsInside();

    // Back: exactly where everything was.
    SendDpiChanged(dpi_, window);
    EXPECT_EQ(FontHeight(Item(IDC_START)), font);
    EXPECT_EQ(RowHeight(Item(IDC_FILE_LIST)), row);
    const RECT closeBack = PlaceOf(hwnd_, Item(IDCANCEL));
    EXPECT_TRUE(::EqualRect(&closeBack, &close));
    const RECT startBack = PlaceOf(hwnd_, Item(IDC_START));
    EXPECT_TRUE(::EqualRect(&startBack, &start));
}

// A suggested box past the screen's edge, or larger than it: the window
// stays whole on it, with 시작 and 닫기 in the window.
TEST_F(DpiChange, TheWindowStaysWholeOnTheScreen) {
    const RECT work = WorkArea(hwnd_);
    const RECT window = WindowRect(hwnd_);
    struct Case {
        const char* name;
        int dpi;
        RECT suggested;
    };
    const Case cases[] = {
        {"past the right and bottom edges",
         dpi_ * 5 / 4,
         {work.right - 100, work.bottom - 50, work.right - 100 + Width(window) * 5 / 4,
          work.bottom - 50 + Height(window) * 5 / 4}},
        {"larger than the screen",
         dpi_ * 3,
         {work.left, work.top, work.left + Width(window) * 3, work.top + Height(window) * 3}},
        {"smaller than the window can be", dpi_ * 2, {work.left + 10, work.top + 10, work.left + 60, work.top + 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendDpiChanged(c.dpi, c.suggested);
        const RECT now = WindowRect(hwnd_);
        EXPECT_TRUE(Inside(now, work));
        EXPECT_GT(Width(now), 60);
        for (const int id : {IDC_START, IDCANCEL}) {
            SCOPED_TRACE(id);
            const RECT button = WindowRect(Item(id));
            EXPECT_TRUE(Inside(button, now));
            EXPECT_TRUE(Inside(button, work));
        }
        ExpectControlsInside();
    }
}

}  // namespace
