#include "platform/ui_languages.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace z8x::platform {

namespace {

// "en-US\0ko-KR\0\0" -> {"en_US", "ko_KR"}.
std::vector<std::string> UserInterfaceLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
    std::vector<std::string> languages;
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        std::string one;
        for (const wchar_t* c = name; *c != L'\0'; ++c) one += *c == L'-' ? '_' : static_cast<char>(*c & 0x7F);
        languages.push_back(one);
    }
    return languages;
}

}  // namespace

// LANGUAGE first, as gettext reads it on Windows too (a user's or a test's
// choice); then the languages the user reads Windows in.
std::vector<std::string> PreferredUiLanguages() {
    // Nothing in the program sets the environment.
    const char* language = std::getenv("LANGUAGE");  // NOLINT(concurrency-mt-unsafe)
    if (language != nullptr && *language != '\0') return LanguagesFromLocaleVariables(language, {}, {}, {});
    std::vector<std::string> languages = UserInterfaceLanguages();
    if (languages.empty()) languages.emplace_back("C");
    return languages;
}

}  // namespace z8x::platform
