#pragma once
// One compiled gettext catalog (msgfmt's .mo format), read in place.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace z8x::i18n {

class MoCatalog {
public:
    // `data` outlives the catalog; a malformed file reads as an empty catalog.
    MoCatalog(std::string language, std::span<const unsigned char> data);

    const std::string& Language() const { return language_; }
    // The translation of `source`, or nullptr when the catalog has none.
    const char* Find(std::string_view source) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::string language_;
    std::unordered_map<std::string_view, const char*> entries_;
};

}  // namespace z8x::i18n
