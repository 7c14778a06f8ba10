#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "i18n/translate.h"
#include "message_pump.h"
#include "ui/win32/z8x33dlg.h"

// The Windows window in the language Windows' user reads (under Wine, the
// locale it runs in): run once in English and once in Korean, as
// Z8X_EXPECTED_LANGUAGE says.

namespace {

struct WindowTexts {
    const wchar_t* close;
    const wchar_t* start;
    const wchar_t* status;
    const wchar_t* elapsed;
    std::vector<std::wstring> notes;
    const wchar_t* elapsedAfterTick;
};

const WindowTexts kEnglish{
    L"Close",
    L"Start",
    L"Status",
    L"Elapsed",
    {L"Drop files here, then press Start. New files go in the same folder.",
     L"Files ending in Z8X are restored; all other files are scrambled.",
     L"Z8X scrambles the whole file, not just its ends, so it takes longer."},
    L"Elapsed: 1 s",
};

const WindowTexts kKorean{
    L"닫기",
    L"시작",
    L"진행상태",
    L"진행시간",
    {L"파일을 드래그 앤 드롭하시고 시작하세요. 같은 폴더에 파일이 만들어집니다.",
     L"확장자가 Z8X인 파일은 자동으로 복원되고 확장자가 Z8X가 아닌파일은 변조됩니다",
     L"Z8X는 파일의 앞뒤만 변조하는 방식이 아니기 때문에 더 많은 시간을 필요로합니다"},
    L"진행시간 : 1초",
};

class WindowLanguage : public win32_testing::DialogFixture {};

TEST_F(WindowLanguage, EveryTextInTheUsersLanguage) {
    const char* expected = std::getenv("Z8X_EXPECTED_LANGUAGE");
    ASSERT_NE(expected, nullptr) << "run with Z8X_EXPECTED_LANGUAGE=en or ko";
    const std::string language = expected;
    ASSERT_TRUE(language == "en" || language == "ko");
    const WindowTexts& texts = language == "en" ? kEnglish : kKorean;
    EXPECT_EQ(z8x::i18n::LanguageInUse(), language);

    EXPECT_EQ(WindowText(hwnd_), L"Z8X33");
    EXPECT_EQ(WindowText(Item(IDCANCEL)), texts.close);
    EXPECT_EQ(WindowText(Item(IDC_START)), texts.start);
    EXPECT_EQ(WindowText(Item(IDC_STATUS)), texts.status);
    EXPECT_EQ(WindowText(Item(IDC_ELAPSED)), texts.elapsed);
    std::vector<std::wstring> notes;
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == L"static" && child != Item(IDC_STATUS) && child != Item(IDC_ELAPSED)) {
            notes.push_back(WindowText(child));
        }
    }
    EXPECT_EQ(notes, texts.notes);

    g_bRunning = 1;
    g_nElapsedSeconds = 0;
    ::SendMessageW(hwnd_, WM_TIMER, kElapsedTimerId, 0);
    PumpPending(hwnd_);
    EXPECT_EQ(WindowText(Item(IDC_ELAPSED)), texts.elapsedAfterTick);
    g_bRunning = 0;
}

}  // namespace
