#include "platform/ui_languages.h"

namespace z8x::platform {

namespace {

// "ko_KR.UTF-8@euro" -> "ko_KR"; "C.UTF-8" and "POSIX" -> "C".
std::string LanguageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return "C";
    return std::string(locale);
}

}  // namespace

std::vector<std::string> LanguagesFromLocaleVariables(std::string_view language, std::string_view lcAll,
                                                      std::string_view lcMessages, std::string_view lang) {
    // The locale set to C itself: scripts ask for the source texts so, whatever LANGUAGE says.
    for (const std::string_view locale : {lcAll, lcMessages, lang}) {
        if (locale.empty()) continue;
        if (locale == "C" || locale == "POSIX") return {"C"};
        break;
    }
    std::vector<std::string> languages;
    while (!language.empty()) {
        const auto colon = language.find(':');
        if (const std::string one = LanguageOfLocale(language.substr(0, colon)); !one.empty()) {
            languages.push_back(one);
        }
        language = colon == std::string_view::npos ? std::string_view{} : language.substr(colon + 1);
    }
    if (!languages.empty()) return languages;
    for (const std::string_view locale : {lcAll, lcMessages, lang}) {
        if (!locale.empty()) return {LanguageOfLocale(locale)};
    }
    return {"C"};
}

}  // namespace z8x::platform
