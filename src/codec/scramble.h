#pragma once
// The byte transform of scrambled files. This is a file format: files scrambled
// by any earlier version must restore with every later one, so the table and the
// arithmetic below never change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Unit of transform and of the window's I/O. Not a power of two: the key of a
// block is chosen by the low eight bits of its start offset, and
// 50,000,000 mod 256 = 128, so blocks alternate between entries 0 and 128.
inline constexpr std::uint64_t SCRAMBLE_BLOCK_SIZE = 50'000'000;

extern const std::array<std::uint8_t, 256> g_KeyTable;

constexpr std::uint8_t ScrambleByte(std::uint8_t b, std::uint8_t k) noexcept {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(b + k) ^ k);
}

constexpr std::uint8_t RestoreByte(std::uint8_t c, std::uint8_t k) noexcept {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(c ^ k) - k);
}

// `offset` is where the block starts in the file.
std::uint8_t BlockKey(std::uint64_t offset) noexcept;

// Whole-buffer transforms with one key. `in` and `out` have the same size and
// may be the same memory (in-place).
void ScrambleBytes(std::span<const std::byte> in, std::span<std::byte> out, std::uint8_t key) noexcept;
void RestoreBytes(std::span<const std::byte> in, std::span<std::byte> out, std::uint8_t key) noexcept;

enum class Direction { Scramble, Restore };

// Transforms bytes that sit at file offset `offset`, switching key wherever a
// block boundary falls inside them, so callers may use any request size.
void TransformAt(Direction direction, std::uint64_t offset, std::span<std::byte> data) noexcept;
