#pragma once
// A dialog template read straight from a resource script (.rc), for the tests
// that hold the windows to it. A reader of its own, token by token, so a fault
// in the build's generator (cmake/DialogTemplate.cmake) is not repeated here.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct RcTemplateControl {
    std::string keyword;              // PUSHBUTTON, LTEXT, CONTROL, ...
    std::string text;                 // UTF-8 as the script has it; empty where none
    std::string id;                   // as written: IDCANCEL, IDC_START, ...
    std::string windowClass;          // CONTROL's class, lower case; empty for the others
    std::vector<std::string> styles;  // the style's names, as or-ed
    int x = 0, y = 0, cx = 0, cy = 0;

    bool HasStyle(std::string_view name) const;
};

struct RcTemplate {
    int width = 0, height = 0;
    std::string caption;
    std::string fontFace;
    int fontPointSize = 0;
    std::vector<RcTemplateControl> controls;
};

// Dialog `name` of `script`; throws std::runtime_error where the script does
// not read as a DIALOGEX template.
RcTemplate ReadRcTemplate(const std::filesystem::path& script, std::string_view name);

}  // namespace testing_support
