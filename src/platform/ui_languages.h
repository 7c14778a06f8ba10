#pragma once
// The languages the user reads, most wanted first, as gettext names them
// ("ko_KR", "en"); an entry "C" stands for the programs' own texts.

#include <string>
#include <string_view>
#include <vector>

namespace z8x::platform {

// Linux: LANGUAGE (a colon list), else the first set of LC_ALL, LC_MESSAGES,
// LANG. Windows: LANGUAGE when set (as gettext there), else the user's
// interface languages (GetUserPreferredUILanguages).
std::vector<std::string> PreferredUiLanguages();

// The POSIX rule on the four variables' values (empty when unset). Unlike
// gettext, LANGUAGE counts even where the locale is C, so `LANGUAGE=en`
// works on a machine with no locales made.
std::vector<std::string> LanguagesFromLocaleVariables(std::string_view language, std::string_view lcAll,
                                                      std::string_view lcMessages, std::string_view lang);

}  // namespace z8x::platform
