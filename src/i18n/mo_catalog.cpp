#include "i18n/mo_catalog.h"

#include <cstdint>
#include <optional>

namespace z8x::i18n {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// The file in the byte order its magic number says.
class MoReader {
public:
    explicit MoReader(std::span<const unsigned char> data) : data_(data) {
        if (const auto magic = Word(0, false)) swapped_ = *magic == kSwappedMagic;
    }

    bool Valid() const {
        const auto magic = Word(0, false);
        return magic && (*magic == kMagic || *magic == kSwappedMagic);
    }
    std::optional<std::uint32_t> Word(std::size_t at) const { return Word(at, swapped_); }

    // String `index` of the table at `table`: its length, then its offset.
    std::optional<std::string_view> String(std::uint32_t table, std::uint32_t index) const {
        const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
        const auto length = Word(at);
        const auto offset = Word(at + 4);
        // msgfmt ends every string with a NUL, which callers rely on.
        if (!length || !offset || std::size_t{*offset} + *length >= data_.size()) return std::nullopt;
        if (data_[std::size_t{*offset} + *length] != 0) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(data_.data()) + *offset, *length);
    }

private:
    std::optional<std::uint32_t> Word(std::size_t at, bool swapped) const {
        if (at + 4 > data_.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t byte = data_[at + static_cast<std::size_t>(swapped ? 3 - i : i)];
            value |= byte << (8 * i);
        }
        return value;
    }

    std::span<const unsigned char> data_;
    bool swapped_ = false;
};

}  // namespace

MoCatalog::MoCatalog(std::string language, std::span<const unsigned char> data) : language_(std::move(language)) {
    const MoReader reader(data);
    if (!reader.Valid()) return;
    const auto count = reader.Word(8);
    const auto sources = reader.Word(12);
    const auto translations = reader.Word(16);
    if (!count || !sources || !translations) return;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto source = reader.String(*sources, i);
        const auto translation = reader.String(*translations, i);
        if (!source || !translation) return;
        // The header (empty source) says how plurals go; it and untranslated
        // entries are no translations.
        if (source->empty()) {
            plurals_ = PluralRule::FromHeader(*translation);
            continue;
        }
        if (translation->empty()) continue;
        // A text with plural forms is known by its singular: the part before the NUL.
        entries_.emplace(source->substr(0, source->find('\0')), *translation);
    }
}

const char* MoCatalog::Find(std::string_view source) const {
    const auto found = entries_.find(source);
    return found == entries_.end() ? nullptr : found->second.data();
}

const char* MoCatalog::FindPlural(std::string_view source, unsigned long n) const {
    const auto found = entries_.find(source);
    if (found == entries_.end()) return nullptr;
    std::string_view forms = found->second;
    for (int form = plurals_.FormFor(n); form > 0; --form) {
        const auto end = forms.find('\0');
        if (end == std::string_view::npos) return nullptr;  // fewer forms than the rule names
        forms.remove_prefix(end + 1);
    }
    return forms.empty() || forms.front() == '\0' ? nullptr : forms.data();
}

}  // namespace z8x::i18n
