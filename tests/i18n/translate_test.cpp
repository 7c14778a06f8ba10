#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "i18n/embedded_catalogs.h"
#include "i18n/mo_catalog.h"
#include "i18n/translate.h"
#include "platform/ui_languages.h"

namespace {

using z8x::i18n::UseLanguages;

// Each case leaves the language as the environment chose it.
class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override { UseLanguages(z8x::platform::PreferredUiLanguages()); }
};

struct LanguageCase {
    std::vector<std::string> languages;
    const char* source;
    const char* shown;
};

TEST_F(TranslateTest, FirstLanguageWithACatalogChooses) {
    const std::array<LanguageCase, 9> cases{{
        {{"en"}, "닫기", "Close"},
        {{"en_GB"}, "진행상태", "Status"},  // no en_GB catalog: en
        {{"ko"}, "닫기", "닫기"},           // the window's source language
        {{"ko_KR"}, "missing file operand", "파일을 지정하지 않았습니다"},
        {{"en"}, "missing file operand", "missing file operand"},
        {{"de", "fr", "en"}, "시작", "Start"},
        {{"de"}, "시작", "시작"},                    // no catalog at all: the source
        {{"C", "en"}, "시작", "시작"},               // C stops the search
        {{}, "missing file operand", "missing file operand"},
    }};
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.source);
        SCOPED_TRACE(c.languages.empty() ? std::string("(none)") : c.languages.front());
        UseLanguages(c.languages);
        EXPECT_STREQ(Tr(c.source), c.shown);
    }
}

TEST_F(TranslateTest, TextWithoutAnEntryIsShownAsWritten) {
    UseLanguages({"en"});
    EXPECT_STREQ(Tr("no catalog has this text"), "no catalog has this text");
    EXPECT_EQ(z8x::i18n::LanguageInUse(), "en");
    UseLanguages({"C"});
    EXPECT_EQ(z8x::i18n::LanguageInUse(), "");
}

TEST_F(TranslateTest, FormatsTakeTheirArguments) {
    UseLanguages({"en"});
    EXPECT_EQ(TrFormat("진행시간 : %d초", {"12"}), "Elapsed: 12 s");
    UseLanguages({"ko"});
    EXPECT_EQ(TrFormat("진행시간 : %d초", {"12"}), "진행시간 : 12초");
    EXPECT_EQ(TrFormat("cannot write %s", {"a.z8x"}), "a.z8x 파일을 쓸 수 없습니다");
}

TEST_F(TranslateTest, ProgramsCarryEnglishAndKorean) {
    const auto languages = z8x::i18n::CatalogLanguages();
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end());
    }
    for (const auto& embedded : z8x::i18n::EmbeddedCatalogs()) {
        SCOPED_TRACE(embedded.language);
        EXPECT_GT(z8x::i18n::MoCatalog(embedded.language, {embedded.data, embedded.size}).Size(), 0u);
    }
}

TEST(MoCatalogTest, DamagedFileReadsAsEmpty) {
    const auto& embedded = z8x::i18n::EmbeddedCatalogs().front();
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{20}, embedded.size / 2}) {
        SCOPED_TRACE(size);
        const z8x::i18n::MoCatalog cut(embedded.language, {embedded.data, size});
        EXPECT_EQ(cut.Find("닫기"), nullptr);
    }
}

struct SubstituteCase {
    const char* format;
    const char* shown;
};

TEST(SubstituteTest, ArgumentsGoInPlace) {
    constexpr std::array<SubstituteCase, 7> cases{{
        {"%s in progress", "a.txt in progress"},
        {"%s파일 진행중", "a.txt파일 진행중"},
        {"%s and %d", "a.txt and 3"},
        {"%2$d, then %1$s", "3, then a.txt"},
        {"100%% of %s", "100% of a.txt"},
        {"no arguments", "no arguments"},
        {"ends in %", "ends in %"},
    }};
    for (const SubstituteCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Substitute(std::string(c.format), {std::string("a.txt"), std::string("3")}), c.shown);
    }
    EXPECT_EQ(Substitute(std::wstring(L"%s 남음"), {std::wstring(L"0:05")}), L"0:05 남음");
}

struct LocaleCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> languages;
};

TEST(UiLanguagesTest, LocaleVariablesAsGettextReadsThem) {
    const std::array<LocaleCase, 9> cases{{
        {"", "", "", "", {"C"}},
        {"", "", "", "ko_KR.UTF-8", {"ko_KR"}},
        {"", "", "en_US.UTF-8", "ko_KR.UTF-8", {"en_US"}},
        {"", "C.UTF-8", "en_US.UTF-8", "ko_KR.UTF-8", {"C"}},
        {"", "POSIX", "", "", {"C"}},
        {"en", "", "", "C.UTF-8", {"en"}},  // LANGUAGE counts even in the C locale
        {"ko:en_GB", "de_DE.UTF-8", "", "", {"ko", "en_GB"}},
        {"::sr@latin:", "", "", "", {"sr"}},
        {"", "", "", "de_DE.ISO-8859-1@euro", {"de_DE"}},
    }};
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
        EXPECT_EQ(z8x::platform::LanguagesFromLocaleVariables(c.language, c.lcAll, c.lcMessages, c.lang), c.languages);
    }
}

}  // namespace
