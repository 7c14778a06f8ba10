#include "platform/ui_languages.h"

#include <windows.h>

#include <cwchar>

namespace z8x::platform {

std::vector<std::string> PreferredUiLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {"C"};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {"C"};
    // "en-US\0ko-KR\0\0" -> {"en_US", "ko_KR"}.
    std::vector<std::string> languages;
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        std::string one;
        for (const wchar_t* c = name; *c != L'\0'; ++c) one += *c == L'-' ? '_' : static_cast<char>(*c & 0x7F);
        languages.push_back(one);
    }
    if (languages.empty()) languages.push_back("C");
    return languages;
}

}  // namespace z8x::platform
