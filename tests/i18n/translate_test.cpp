#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "i18n/embedded_catalogs.h"
#include "i18n/mo_catalog.h"
#include "i18n/plural_rule.h"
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
    const std::array<LanguageCase, 12> cases{{
        {{"en"}, "닫기", "Close"},
        {{"en_GB"}, "진행상태", "Status"},  // no en_GB catalog: en
        {{"ko"}, "닫기", "닫기"},           // the window's source language
        {{"ko_KR"}, "missing file operand", "파일을 지정하지 않았습니다"},
        {{"en"}, "missing file operand", "missing file operand"},
        {{"de", "fr", "en"}, "시작", "Start"},
        {{"de"}, "시작", "Start"},          // no catalog at all: English, not the Korean source
        {{"fr_FR", "ko"}, "시작", "시작"},  // a later language that has one comes first
        {{"de_DE"}, "missing file operand", "missing file operand"},
        {{"C", "en"}, "시작", "시작"},  // C stops the search
        {{"C"}, "닫기", "닫기"},        // the window's own language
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

// English counts "1 file" and "2 files"; Korean has one form; without a
// catalog the sources' own singular and plural stand.
TEST_F(TranslateTest, CountedTextsTakeTheFormOfTheirNumber) {
    struct Case {
        const char* language;
        unsigned long files;
        const char* shown;
    };
    constexpr std::array<Case, 7> cases{{
        {"en", 1, "Finished: 1 file, 3 s"},
        {"en", 0, "Finished: 0 files, 3 s"},
        {"en", 2, "Finished: 2 files, 3 s"},
        {"en", 21, "Finished: 21 files, 3 s"},
        {"ko", 1, "변환을 마쳤습니다: 1개 파일, 3초"},
        {"ko", 2, "변환을 마쳤습니다: 2개 파일, 3초"},
        {"C", 2, "변환을 마쳤습니다: 2개 파일, 3초"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.files));
        UseLanguages({c.language});
        EXPECT_EQ(TrPluralFormat("변환을 마쳤습니다: %d개 파일, %d초", "변환을 마쳤습니다: %d개 파일, %d초", c.files,
                                 {std::to_string(c.files), "3"}),
                  c.shown);
    }
    UseLanguages({"C"});
    EXPECT_STREQ(TrPlural("one thing", "%d things", 1), "one thing");
    EXPECT_STREQ(TrPlural("one thing", "%d things", 4), "%d things");
    UseLanguages({"en"});
    EXPECT_STREQ(TrPlural("one thing", "%d things", 4), "%d things");  // no entry: the sources
}

TEST(PluralRuleTest, HeadersRuleAsGettextReadsThem) {
    struct Case {
        const char* header;
        int forms;
        std::array<int, 8> formOf;  // for n = 0, 1, 2, 5, 11, 21, 22, 101
    };
    constexpr unsigned long kNumbers[] = {0, 1, 2, 5, 11, 21, 22, 101};
    const std::array<Case, 9> cases{{
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", 2, {1, 0, 1, 1, 1, 1, 1, 1}},
        {"Language: ko\nPlural-Forms: nplurals=1; plural=0;\n", 1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Plural-Forms: nplurals=2; plural=(n > 1);\n", 2, {0, 0, 1, 1, 1, 1, 1, 1}},  // French
        {"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
         "(n%100<10 || n%100>=20) ? 1 : 2);\n",
         3,
         {2, 0, 1, 2, 2, 0, 1, 0}},  // Russian
        {"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2);\n",
         3,
         {2, 0, 1, 2, 2, 2, 1, 2}},  // Polish
        {"Plural-Forms: nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 "
         ": n%100>=11 ? 4 : 5;\n",
         6,
         {0, 1, 2, 3, 4, 4, 4, 5}},                                                    // Arabic
        {"Project-Id-Version: x\n", 2, {1, 0, 1, 1, 1, 1, 1, 1}},                      // none: English's
        {"Plural-Forms: nplurals=2; plural=(n != 1;\n", 2, {1, 0, 1, 1, 1, 1, 1, 1}},  // does not read
        {"Plural-Forms: nplurals=2; plural=n+5;\n", 2, {0, 0, 0, 0, 0, 0, 0, 0}},      // past the forms: the first
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto rule = z8x::i18n::PluralRule::FromHeader(c.header);
        EXPECT_EQ(rule.Forms(), c.forms);
        for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
            SCOPED_TRACE(kNumbers[i]);
            EXPECT_EQ(rule.FormFor(kNumbers[i]), c.formOf[i]);
        }
    }
    // What no C expression is, or what would go on without end, does not read.
    for (const char* bad : {"", "n ?", "n ? 1", "(((n)", "n == == 1", "x", "1 2", "n % ", "! "}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(z8x::i18n::PluralRule::FromExpression(bad, 2), nullptr);
    }
    EXPECT_EQ(z8x::i18n::PluralRule::FromExpression(std::string(100000, '(') + "n", 2), nullptr);
    EXPECT_EQ(z8x::i18n::PluralRule::FromExpression(std::string(100000, '!') + "n", 2), nullptr);
    EXPECT_NE(z8x::i18n::PluralRule::FromExpression("n % 0 + n / 0", 2), nullptr);  // no division fault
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
    const std::array<LocaleCase, 13> cases{{
        {"", "", "", "", {"C"}},
        {"", "", "", "ko_KR.UTF-8", {"ko_KR"}},
        {"", "", "en_US.UTF-8", "ko_KR.UTF-8", {"en_US"}},
        {"", "C.UTF-8", "en_US.UTF-8", "ko_KR.UTF-8", {"C"}},
        {"", "POSIX", "", "", {"C"}},
        {"en", "", "", "C.UTF-8", {"en"}},  // C.UTF-8 is not C itself: LANGUAGE counts
        {"ko", "C", "", "", {"C"}},         // LC_ALL=C: the source texts, as scripts expect
        {"ko", "POSIX", "", "ko_KR.UTF-8", {"C"}},
        {"ko", "", "C", "", {"C"}},
        {"ko", "", "", "", {"ko"}},  // no locale at all: LANGUAGE still counts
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
