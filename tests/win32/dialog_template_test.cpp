// Template 102 as Windows' resource compiler and dialog manager make it,
// against res/z8x33.rc read by the tests' own reader (support/rc_template.h),
// which the other windows' tests hold the generated table and the Qt window
// to: a reader that misread the script would show here.

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "resource.h"
#include "support/rc_template.h"
#include "ui/win32/windows_api.h"

namespace {

using testing_support::RcTemplateControl;

int IdOf(const std::string& name) {
    if (name == "IDCANCEL") return IDCANCEL;
    if (name == "IDC_STATIC") return -1;
    if (name == "IDC_FILE_LIST") return IDC_FILE_LIST;
    if (name == "IDC_START") return IDC_START;
    if (name == "IDC_PROGRESS") return IDC_PROGRESS;
    if (name == "IDC_STATUS") return IDC_STATUS;
    if (name == "IDC_ELAPSED") return IDC_ELAPSED;
    ADD_FAILURE() << "unknown id " << name;
    return 0;
}

// The window class a statement makes.
std::wstring ClassOf(const RcTemplateControl& control) {
    if (control.keyword == "PUSHBUTTON" || control.keyword == "DEFPUSHBUTTON") return L"button";
    if (control.keyword == "LISTBOX") return L"listbox";
    if (control.keyword == "LTEXT" || control.keyword == "RTEXT") return L"static";
    return std::wstring(control.windowClass.begin(), control.windowClass.end());
}

std::wstring LowerClassName(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    std::wstring lower(name);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(DialogTemplate, TheDialogWindowsMakesIsTheScriptReadByTheTests) {
    const auto script = testing_support::ReadRcTemplate(Z8X_RC_FILE, "IDD_Z8X33_DIALOG");
    // The template alone, without the window's own code moving anything.
    const HWND dialog = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_Z8X33_DIALOG), nullptr,
                                             PlainDialog, 0);
    ASSERT_NE(dialog, nullptr);
    RECT client{0, 0, script.width, script.height};
    ::MapDialogRect(dialog, &client);
    RECT actual{};
    ::GetClientRect(dialog, &actual);
    EXPECT_EQ(actual.right, client.right);
    EXPECT_EQ(actual.bottom, client.bottom);
    wchar_t caption[32] = {};
    ::GetWindowTextW(dialog, caption, 32);
    EXPECT_EQ(std::wstring(caption), std::wstring(script.caption.begin(), script.caption.end()));

    HWND child = ::GetWindow(dialog, GW_CHILD);
    for (const RcTemplateControl& control : script.controls) {
        SCOPED_TRACE(control.keyword + " " + control.id);
        ASSERT_NE(child, nullptr) << "fewer controls than the script has";
        EXPECT_EQ(::GetDlgCtrlID(child), IdOf(control.id));
        EXPECT_EQ(LowerClassName(child), ClassOf(control));
        // As the dialog manager places a control: its corner and its size
        // converted each on its own (MapDialogRect maps each field alike).
        RECT units{control.x, control.y, control.cx, control.cy};
        ::MapDialogRect(dialog, &units);
        const RECT expected{units.left, units.top, units.left + units.right, units.top + units.bottom};
        RECT place{};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_TRUE(::EqualRect(&place, &expected))
            << place.left << "," << place.top << " " << place.right << "," << place.bottom;
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        if (ClassOf(control) == L"static") {
            EXPECT_EQ((style & SS_CENTERIMAGE) != 0, control.HasStyle("SS_CENTERIMAGE"));
            EXPECT_EQ((style & SS_TYPEMASK) == SS_RIGHT, control.keyword == "RTEXT" || control.HasStyle("SS_RIGHT"));
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more controls than the script has";
    ::DestroyWindow(dialog);
}

}  // namespace
