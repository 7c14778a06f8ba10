// The table the Qt window is built from (generated from res/z8x33.rc at build
// time) against the .rc itself, read here by a reader of the tests' own: a
// control the generator drops, misplaces or misreads (a CONTROL's class and
// style taken for its place, a statement split over lines, a text with a
// comma) shows here, control by control.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/rc_template.h"
#include "z8x33_dialog.h"

namespace {

using testing_support::RcTemplate;
using testing_support::RcTemplateControl;

// The ids the script writes by name: windows.h's, its own and resource.h's.
int IdOf(const std::string& name) {
    struct Known {
        std::string_view name;
        int value;
    };
    constexpr Known kKnown[] = {
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDC_STATIC", -1},
        {"IDC_FILE_LIST", IDC_FILE_LIST},
        {"IDC_START", IDC_START},
        {"IDC_PROGRESS", IDC_PROGRESS},
        {"IDC_STATUS", IDC_STATUS},
        {"IDC_ELAPSED", IDC_ELAPSED},
    };
    for (const Known& known : kKnown) {
        if (known.name == name) return known.value;
    }
    ADD_FAILURE() << "unknown id " << name;
    return 0;
}

// What the Qt window makes of each statement of the script.
ControlKind KindOf(const RcTemplateControl& control) {
    if (control.keyword == "PUSHBUTTON" || control.keyword == "DEFPUSHBUTTON") return ControlKind::PushButton;
    if (control.keyword == "LISTBOX") return ControlKind::ListBox;
    if (control.keyword == "RTEXT") return ControlKind::RightText;
    if (control.keyword == "CONTROL" && control.windowClass == "msctls_progress32") return ControlKind::ProgressBar;
    if (control.keyword == "CONTROL" && control.windowClass == "static" && control.HasStyle("SS_RIGHT"))
        return ControlKind::RightText;
    EXPECT_TRUE(control.keyword == "LTEXT" || (control.keyword == "CONTROL" && control.windowClass == "static"))
        << control.keyword << " " << control.windowClass << " has no kind in the Qt window";
    return ControlKind::LeftText;
}

RcTemplate Script() { return testing_support::ReadRcTemplate(Z8X_RC_FILE, "IDD_Z8X33_DIALOG"); }

TEST(DialogTemplate, TheGeneratedTableHasTheScriptsSizeCaptionAndFont) {
    const RcTemplate script = Script();
    EXPECT_EQ(kRcDialog.width, script.width);
    EXPECT_EQ(kRcDialog.height, script.height);
    EXPECT_EQ(std::string_view(kRcDialog.caption), script.caption);
    EXPECT_EQ(std::string_view(kRcDialog.fontFace), script.fontFace);
    EXPECT_EQ(kRcDialog.fontPointSize, script.fontPointSize);
}

TEST(DialogTemplate, TheGeneratedTableIsTheScriptsTemplateControlByControl) {
    const RcTemplate script = Script();
    ASSERT_EQ(kRcControls.size(), script.controls.size());
    for (std::size_t i = 0; i < script.controls.size(); ++i) {
        const RcTemplateControl& expected = script.controls[i];
        const RcControl& generated = kRcControls[i];
        SCOPED_TRACE(std::to_string(i) + ": " + expected.keyword + " " + expected.id);
        EXPECT_EQ(generated.id, IdOf(expected.id));
        EXPECT_EQ(generated.kind, KindOf(expected));
        EXPECT_EQ(std::string_view(generated.text), expected.text);
        EXPECT_EQ(generated.x, expected.x);
        EXPECT_EQ(generated.y, expected.y);
        EXPECT_EQ(generated.cx, expected.cx);
        EXPECT_EQ(generated.cy, expected.cy);
        EXPECT_EQ(generated.centreImage, expected.HasStyle("SS_CENTERIMAGE"));
    }
}

}  // namespace
