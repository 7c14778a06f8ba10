#include "i18n/translate.h"

#include <atomic>

#include "i18n/embedded_catalogs.h"
#include "i18n/mo_catalog.h"
#include "platform/ui_languages.h"

namespace z8x::i18n {

namespace {

const std::vector<MoCatalog>& Catalogs() {
    static const std::vector<MoCatalog> catalogs = [] {
        std::vector<MoCatalog> all;
        for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
            all.emplace_back(embedded.language, std::span(embedded.data, embedded.size));
        }
        return all;
    }();
    return catalogs;
}

const MoCatalog* CatalogFor(const std::string& language) {
    for (const MoCatalog& catalog : Catalogs()) {
        if (catalog.Language() == language) return &catalog;
    }
    return nullptr;
}

// The language read where the user's have no catalog.
constexpr const char* kFallbackLanguage = "en";

const MoCatalog* ChooseCatalog(const std::vector<std::string>& languages) {
    for (const std::string& language : languages) {
        if (language == "C") return nullptr;
        if (const MoCatalog* exact = CatalogFor(language)) return exact;
        if (const MoCatalog* general = CatalogFor(language.substr(0, language.find('_')))) return general;
    }
    return languages.empty() ? nullptr : CatalogFor(kFallbackLanguage);
}

// Chosen once, before the first text; texts are read from both threads.
std::atomic<const MoCatalog*>& InUse() {
    static std::atomic<const MoCatalog*> catalog{ChooseCatalog(platform::PreferredUiLanguages())};
    return catalog;
}

}  // namespace

void UseLanguages(const std::vector<std::string>& languages) { InUse().store(ChooseCatalog(languages)); }

std::string LanguageInUse() {
    const MoCatalog* catalog = InUse().load();
    return catalog ? catalog->Language() : std::string{};
}

std::vector<std::string> CatalogLanguages() {
    std::vector<std::string> languages;
    for (const MoCatalog& catalog : Catalogs()) languages.push_back(catalog.Language());
    return languages;
}

}  // namespace z8x::i18n

const char* Tr(const char* source) {
    const z8x::i18n::MoCatalog* catalog = z8x::i18n::InUse().load();
    if (catalog == nullptr) return source;
    const char* translation = catalog->Find(source);
    return translation ? translation : source;
}

std::string TrFormat(const char* source, std::initializer_list<std::string> args) {
    return Substitute(std::string(Tr(source)), args);
}

const char* TrPlural(const char* singular, const char* plural, unsigned long n) {
    const z8x::i18n::MoCatalog* catalog = z8x::i18n::InUse().load();
    if (catalog != nullptr) {
        if (const char* translation = catalog->FindPlural(singular, n)) return translation;
    }
    return n == 1 ? singular : plural;
}

std::string TrPluralFormat(const char* singular, const char* plural, unsigned long n,
                           std::initializer_list<std::string> args) {
    return Substitute(std::string(TrPlural(singular, plural, n)), args);
}
