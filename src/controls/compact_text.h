#pragma once
// A text as a long list keeps it: one heap block with its length and its
// units, a pointer in the owner. A Text (std::basic_string) is 32 bytes, half
// of them room for texts of up to 15 units that paths outgrow; in each of the
// queue's 100,000 nodes that made the node a size class larger.

#include <cstdint>
#include <memory>
#include <string_view>

#include "text/text.h"

using TextView = std::basic_string_view<Text::value_type>;

class CompactText {
public:
    CompactText() = default;
    // Throws std::length_error for a text of 2^32 units or more.
    explicit CompactText(TextView text);

    TextView View() const;
    Text ToText() const { return Text(View()); }

private:
    using Unit = Text::value_type;
    // Units the length takes at the block's start.
    static constexpr std::size_t kLengthUnits = (sizeof(std::uint32_t) + sizeof(Unit) - 1) / sizeof(Unit);

    std::unique_ptr<Unit[]> block_;  // null: the empty text
};
