#include "codec/scramble.h"

#include <algorithm>

namespace {

// Fixed-size chunks through a local array let GCC vectorise this at -O2 too
// (the plain loop stays scalar there, several times slower): the array rules
// out the overlap between `in` and `out` that otherwise blocks it.
constexpr std::size_t kLanes = 64;

template <typename Op>
void TransformBytes(const std::byte* in, std::byte* out, std::size_t n, std::uint8_t key, Op op) noexcept {
    const auto* src = reinterpret_cast<const std::uint8_t*>(in);
    auto* dst = reinterpret_cast<std::uint8_t*>(out);
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        std::uint8_t lanes[kLanes];
        for (std::size_t j = 0; j < kLanes; ++j) lanes[j] = op(src[i + j], key);
        for (std::size_t j = 0; j < kLanes; ++j) dst[i + j] = lanes[j];
    }
    for (; i < n; ++i) dst[i] = op(src[i], key);
}

}  // namespace

std::uint8_t BlockKey(std::uint64_t offset) noexcept { return g_KeyTable[offset % 256]; }

void ScrambleBytes(std::span<const std::byte> in, std::span<std::byte> out, std::uint8_t key) noexcept {
    TransformBytes(in.data(), out.data(), std::min(in.size(), out.size()), key,
                   [](std::uint8_t b, std::uint8_t k) { return ScrambleByte(b, k); });
}

void RestoreBytes(std::span<const std::byte> in, std::span<std::byte> out, std::uint8_t key) noexcept {
    TransformBytes(in.data(), out.data(), std::min(in.size(), out.size()), key,
                   [](std::uint8_t c, std::uint8_t k) { return RestoreByte(c, k); });
}

void TransformAt(Direction direction, std::uint64_t offset, std::span<std::byte> data) noexcept {
    while (!data.empty()) {
        const std::uint64_t blockStart = offset - offset % SCRAMBLE_BLOCK_SIZE;
        const auto inBlock = static_cast<std::size_t>(
            std::min<std::uint64_t>(data.size(), blockStart + SCRAMBLE_BLOCK_SIZE - offset));
        const auto piece = data.first(inBlock);
        const std::uint8_t key = BlockKey(blockStart);
        if (direction == Direction::Scramble) {
            ScrambleBytes(piece, piece, key);
        } else {
            RestoreBytes(piece, piece, key);
        }
        offset += inBlock;
        data = data.subspan(inBlock);
    }
}
