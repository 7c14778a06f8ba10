// One count and one decoding of characters for the name rules, the windows
// and the command line, in UTF-8 and in UTF-16.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/characters.h"
#include "text/text.h"

namespace {

// Each case's text starts with one character of `length` units and code point `code`.
template <typename Cases>
void ExpectFirstCharacters(const Cases& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t length = CharacterLength(c.text, 0);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(CodePointAt(c.text, 0, length), c.code);
    }
}

TEST(Characters, Utf8SequencesAreOneCharacterOnlyWhenWellFormed) {
    constexpr struct {
        const char* name;
        std::string_view text;
        std::size_t length;
        char32_t code;
    } kCases[] = {
        {"ASCII", "A", 1, U'A'},
        {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
        {"Hangul", "\xED\x95\x9C", 3, U'\uD55C'},
        {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"a stray continuation byte", "\x80", 1, 0x80},
        {"an overlong form", "\xC0\x80", 1, 0xC0},
        {"a surrogate's encoding", "\xED\xA0\x80", 1, 0xED},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 1, 0xF4},
        {"cut short", "\xE0\xA0", 1, 0xE0},
    };
    ExpectFirstCharacters(kCases);
}

TEST(Characters, Utf16PairsAreOneCharacterAndLoneSurrogatesTheirOwn) {
    constexpr struct {
        const char* name;
        std::u16string_view text;
        std::size_t length;
        char32_t code;
    } kCases[] = {
        {"Hangul", u"\uD55C", 1, U'\uD55C'},
        {"a pair", u"\U0001F600", 2, U'\U0001F600'},
        {"a lone high surrogate",
         std::u16string_view(u"\xD800"
                             u"A",
                             2),
         1, 0xD800},
        {"a lone low surrogate", std::u16string_view(u"\xDC00", 1), 1, 0xDC00},
    };
    ExpectFirstCharacters(kCases);
}

TEST(Characters, Utf8GoesOutAsItCameIn) {
    const std::string source = "A\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80";
    std::string out;
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t length = CharacterLength(std::string_view(source), at);
        AppendUtf8(out, CodePointAt(std::string_view(source), at, length));
        at += length;
    }
    EXPECT_EQ(out, source);
}

TEST(Characters, TextFromUtf8GivesTheNativeForm) {
    const Text text = TextFromUtf8("a\xED\x95\x9C\xF0\x9F\x98\x80");
#ifdef _WIN32
    EXPECT_EQ(text, (Text{L'a', static_cast<Text::value_type>(0xD55C), static_cast<Text::value_type>(0xD83D),
                          static_cast<Text::value_type>(0xDE00)}));
    EXPECT_EQ(TextFromUtf8("\x80"), Text(1, static_cast<Text::value_type>(0xFFFD)));
#else
    EXPECT_EQ(text, Text("a\xED\x95\x9C\xF0\x9F\x98\x80"));
#endif
}

// Messages name what they were given: a pair as its character, a lone
// surrogate (a Windows name that is not text) as U+FFFD, bytes as bytes.
TEST(Characters, AMessageShowsANameAsUtf8) {
#ifdef _WIN32
    const Text name{L'a', static_cast<Text::value_type>(0xD83D), static_cast<Text::value_type>(0xDE00),
                    static_cast<Text::value_type>(0xD800), L'b'};
    EXPECT_EQ(Utf8ForMessage(name),
              "a\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "b");
#else
    EXPECT_EQ(Utf8ForMessage(Text("a\xFF\xF0\x9F\x98\x80")), "a\xFF\xF0\x9F\x98\x80");
#endif
}

}  // namespace
