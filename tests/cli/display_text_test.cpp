// Names in messages and on the progress line: one line, readable, and nothing
// in them that a terminal would act on.

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "display_text.h"

namespace {

using namespace testing_support;

NativeString Native(std::u16string_view units) {
    NativeString text;
    for (const char16_t unit : units) text += static_cast<NativeString::value_type>(unit);
    return text;
}

TEST(CliDisplayText, EscapesControlsAsLsDoesAndKeepsEveryOtherCharacter) {
    struct Case {
        std::string_view name;  // UTF-8
        std::string_view shown;
    };
    constexpr Case cases[] = {
        {"보고서.docx", "보고서.docx"},   {"emoji 😀.txt", "emoji 😀.txt"},  {"line\nbreak", "line\\nbreak"},
        {"tab\there\r", "tab\\there\\r"}, {"\x1b[31mred", "\\033[31mred"}, {"del\x7f", "del\\177"},
        {"c1 \xc2\x9b", "c1 \\u009b"},    {"back\\slash", "back\\slash"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(DisplayName(U8(name)), shown);
    }
}

// What is not well-formed shows as an escape of what is there, never as a
// character that is not.
TEST(CliDisplayText, ShowsWhatIsNotWellFormedAsEscapes) {
#ifdef _WIN32
    struct Case {
        std::u16string_view units;
        std::string_view shown;
    };
    constexpr Case cases[] = {
        {u"a\xD800z", "a\\ud800z"},
        {u"a\xDC80", "a\\udc80"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {u"\xDC00\xD800", "\\udc00\\ud800"},
    };
    for (const auto& [units, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(DisplayText(Native(units)), shown);
    }
#else
    struct Case {
        std::string_view bytes;
        std::string_view shown;
    };
    constexpr Case cases[] = {
        {"abc\xa9z8x", "abc\\251z8x"},                 // a stray continuation byte
        {"\xea\xb0", "\\352\\260"},                    // a sequence cut short
        {"\xc0\xaf", "\\300\\257"},                    // an overlong '/'
        {"\xed\xa0\x80", "\\355\\240\\200"},           // a surrogate in UTF-8
        {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},  // past U+10FFFF
        {"\xff", "\\377"},
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(DisplayText(NativeString(bytes)), shown);
    }
    (void)Native;
#endif
}

TEST(CliDisplayText, CharacterLengthTakesWholeCharactersOnly) {
    const NativeString korean = U8("가a").native();
    EXPECT_EQ(CharacterLength(korean, 0), korean.size() - 1);
    EXPECT_EQ(CharacterLength(korean, korean.size() - 1), 1u);
    const NativeString emoji = U8("😀").native();
    EXPECT_EQ(CharacterLength(emoji, 0), emoji.size());
    const NativeString stray = U8("a").native() + static_cast<NativeString::value_type>(0xDC80 & 0xFF);
    EXPECT_EQ(CharacterLength(stray, 1), 1u);
}

}  // namespace
