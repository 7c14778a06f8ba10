#include <cstdlib>

#include "platform/ui_languages.h"

namespace z8x::platform {

namespace {

std::string_view Variable(const char* name) {
    // Nothing in the program sets the environment.
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
    return value ? std::string_view(value) : std::string_view{};
}

}  // namespace

std::vector<std::string> PreferredUiLanguages() {
    return LanguagesFromLocaleVariables(Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
                                        Variable("LANG"));
}

}  // namespace z8x::platform
