#include "controls/compact_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

CompactText::CompactText(TextView text) {
    if (text.empty()) return;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("CompactText");
    const auto length = static_cast<std::uint32_t>(text.size());
    block_ = std::make_unique_for_overwrite<Unit[]>(kLengthUnits + text.size());
    std::memcpy(block_.get(), &length, sizeof length);
    std::copy(text.begin(), text.end(), block_.get() + kLengthUnits);
}

TextView CompactText::View() const {
    if (!block_) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, block_.get(), sizeof length);
    return {block_.get() + kLengthUnits, length};
}
