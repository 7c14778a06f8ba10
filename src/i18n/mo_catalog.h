#pragma once
// One compiled gettext catalog (msgfmt's .mo format), read in place.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "i18n/plural_rule.h"

namespace z8x::i18n {

class MoCatalog {
public:
    // `data` outlives the catalog; a malformed file reads as an empty catalog.
    MoCatalog(std::string language, std::span<const unsigned char> data);

    const std::string& Language() const { return language_; }
    // The translation of `source`, or nullptr when the catalog has none. For
    // a text with plural forms, its first form.
    const char* Find(std::string_view source) const;
    // The form of a text with plural forms (its key is the singular source)
    // that goes with `n` by the catalog's rule; nullptr when it has none.
    const char* FindPlural(std::string_view source, unsigned long n) const;
    std::size_t Size() const { return entries_.size(); }
    const PluralRule& Plurals() const { return plurals_; }

private:
    std::string language_;
    // Each translation whole: a text with plural forms holds them one after
    // another, each ended by a NUL.
    std::unordered_map<std::string_view, std::string_view> entries_;
    PluralRule plurals_;
};

}  // namespace z8x::i18n
