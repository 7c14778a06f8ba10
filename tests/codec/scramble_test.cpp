#include "codec/scramble.h"

#include <gtest/gtest.h>

#include <vector>

#include "codec/golden_vectors.h"

namespace {

std::vector<std::byte> AsBytes(const auto& values) {
    std::vector<std::byte> out;
    for (auto v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

TEST(ScrambleByte, RestoresEveryByteUnderEveryKey) {
    for (int k = 0; k < 256; ++k) {
        for (int b = 0; b < 256; ++b) {
            const auto key = static_cast<std::uint8_t>(k);
            const auto byte = static_cast<std::uint8_t>(b);
            ASSERT_EQ(RestoreByte(ScrambleByte(byte, key), key), byte) << "byte " << b << " key " << k;
        }
    }
}

TEST(ScrambleByte, WrapsAroundPast255) {
    // 0xF0 + 0x20 passes 255: (0x10) ^ 0x20 = 0x30.
    EXPECT_EQ(ScrambleByte(0xF0, 0x20), 0x30);
    EXPECT_EQ(RestoreByte(0x30, 0x20), 0xF0);
}

TEST(KeyTable, BothReachableEntriesScrambleAndDifferFromEachOther) {
    // A key whose low seven bits are zero leaves bytes as they are, and keys
    // k and k ^ 0x80 act alike: odd and even blocks must differ, and neither be plain.
    const auto even = g_KeyTable[0];
    const auto odd = g_KeyTable[128];
    EXPECT_NE(even & 0x7F, 0);
    EXPECT_NE(odd & 0x7F, 0);
    EXPECT_NE(even & 0x7F, odd & 0x7F);
    int changedEven = 0;
    int sameAcrossBlocks = 0;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        changedEven += ScrambleByte(byte, even) != byte;
        sameAcrossBlocks += ScrambleByte(byte, even) == ScrambleByte(byte, odd);
    }
    EXPECT_GT(changedEven, 128);
    EXPECT_LT(sameAcrossBlocks, 128);
}

TEST(BlockKey, AlternatesBetweenEntries0And128ByBlock) {
    EXPECT_EQ(SCRAMBLE_BLOCK_SIZE % 256, 128u);
    for (std::uint64_t block = 0; block < 6; ++block) {
        SCOPED_TRACE(block);
        EXPECT_EQ(BlockKey(block * SCRAMBLE_BLOCK_SIZE), g_KeyTable[block % 2 == 0 ? 0 : 128]);
    }
}

TEST(ScrambleBytes, MatchesTheGoldenFixtureInBothDirections) {
    const auto plain = AsBytes(golden::kPlain);
    struct Case {
        std::uint64_t blockOffset;
        const std::array<std::uint8_t, golden::kPlain.size()>& expected;
    };
    const Case cases[] = {{0, golden::kScrambledEven}, {SCRAMBLE_BLOCK_SIZE, golden::kScrambledOdd}};
    for (const auto& [offset, expected] : cases) {
        SCOPED_TRACE(offset);
        std::vector<std::byte> out(plain.size());
        ScrambleBytes(plain, out, BlockKey(offset));
        EXPECT_EQ(out, AsBytes(expected));
        std::vector<std::byte> back(out.size());
        RestoreBytes(out, back, BlockKey(offset));
        EXPECT_EQ(back, plain);
    }
}

TEST(ScrambleBytes, InPlaceEqualsOutOfPlaceForEveryLengthAroundTheChunk) {
    // The vectorised body and the byte tail must agree at every split.
    for (std::size_t n : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 129u, 320u}) {
        SCOPED_TRACE(n);
        std::vector<std::byte> in(n);
        for (std::size_t i = 0; i < n; ++i) in[i] = static_cast<std::byte>(golden::kPlain[i % golden::kPlain.size()]);
        std::vector<std::byte> out(n);
        ScrambleBytes(in, out, g_KeyTable[0]);
        auto inPlace = in;
        ScrambleBytes(inPlace, inPlace, g_KeyTable[0]);
        EXPECT_EQ(inPlace, out);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(static_cast<std::uint8_t>(out[i]), ScrambleByte(static_cast<std::uint8_t>(in[i]), g_KeyTable[0]))
                << i;
        }
    }
}

TEST(TransformAt, SwitchesKeyExactlyAtTheBlockBoundary) {
    // Bytes straddling the end of block 0: the first half takes entry 0, the rest entry 128.
    std::vector<std::byte> data(8, std::byte{0x41});
    TransformAt(Direction::Scramble, SCRAMBLE_BLOCK_SIZE - 4, data);
    for (std::size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(i);
        const auto key = g_KeyTable[i < 4 ? 0 : 128];
        EXPECT_EQ(static_cast<std::uint8_t>(data[i]), ScrambleByte(0x41, key));
    }
    TransformAt(Direction::Restore, SCRAMBLE_BLOCK_SIZE - 4, data);
    EXPECT_EQ(data, std::vector<std::byte>(8, std::byte{0x41}));
}

}  // namespace
