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

// The POSIX rule on the four variables' values (empty when unset). As in
// gettext, a locale set to "C" or "POSIX" (LC_ALL=C) gives the source texts
// whatever LANGUAGE says; "C.UTF-8" does not. Unlike gettext, LANGUAGE counts
// where no locale variable is set at all, so `LANGUAGE=ko` works on a machine
// with no locales made.
std::vector<std::string> LanguagesFromLocaleVariables(std::string_view language, std::string_view lcAll,
                                                      std::string_view lcMessages, std::string_view lang);

}  // namespace z8x::platform
