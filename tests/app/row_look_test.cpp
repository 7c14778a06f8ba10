// What the windows show of an entry, of the status label and of a run on the
// taskbar, decided once for both toolkits.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/row_look.h"
#include "app/taskbar_look.h"

namespace {

Text T(const char8_t* utf8) { return std::filesystem::path(utf8).native(); }

TEST(RowLook, AFailedEntryCarriesItsReasonAndAttemptsWhereverTheWindowShowsThem) {
    constexpr struct {
        const char8_t* path;
        int failures;
        const char8_t* reason;
        const char8_t* tooltip;
        const char8_t* description;
        bool warning;
    } kCases[] = {
        {u8"/d/b.txt", 0, u8"", u8"/d/b.txt", u8"", false},
        {u8"/d/b.txt", 1, u8"파일을 찾을 수 없습니다", u8"/d/b.txt\n파일을 찾을 수 없습니다 (1번 시도)",
         u8"파일을 찾을 수 없습니다 (1번 시도)", true},
        {u8"/사진/바다.jpg", 12, u8"다른 프로그램이 사용 중입니다",
         u8"/사진/바다.jpg\n다른 프로그램이 사용 중입니다 (12번 시도)", u8"다른 프로그램이 사용 중입니다 (12번 시도)",
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.failures));
        const QueueEntry entry{7, T(c.path), c.failures, T(c.reason)};
        const RowLook look = RowLookOf(entry);
        EXPECT_EQ(look.text, T(c.path));
        EXPECT_EQ(look.tooltip, T(c.tooltip));
        EXPECT_EQ(look.description, T(c.description));
        EXPECT_EQ(FailureNote(entry), T(c.description));
        EXPECT_EQ(look.warning, c.warning);
    }
}

TEST(RowLook, TheStatusTooltipShowsTheWholeTextOnlyWhileTheLabelIsShortened) {
    const Text full = T(u8"/home/사용자/긴 폴더/보고서.docx파일 진행중");
    EXPECT_EQ(StatusTooltip(full, full), Text{});
    EXPECT_EQ(StatusTooltip(full, T(u8"/home/…/보고서.docx파일 진행중")), full);
    EXPECT_EQ(StatusTooltip(T(u8"진행상태"), T(u8"진행상태")), Text{});
}

TEST(TaskbarLook, ShowsTheRunAndPausesWhileOnlyFailingEntriesAreLeft) {
    using Mode = TaskbarLook::Mode;
    constexpr struct {
        const char* name;
        CRunProgress::State run;
        TaskbarLook look;
    } kCases[] = {
        {"between runs", {false, 0, 0, false}, {}},
        {"a run's end, counts left over", {false, 3, 2, true}, {}},
        {"a run that found the list empty", {true, 0, 0, false}, {}},
        {"starting", {true, 0, 4, false}, {Mode::Normal, 0, 4, 4, 0.0}},
        {"files getting done", {true, 1, 3, false}, {Mode::Normal, 1, 4, 3, 0.25}},
        {"only failures left", {true, 2, 2, true}, {Mode::Paused, 2, 4, 2, 0.5}},
        {"nothing done, all failing", {true, 0, 1, true}, {Mode::Paused, 0, 1, 1, 0.0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const TaskbarLook look = TaskbarLookOf(c.run);
        EXPECT_EQ(look.mode, c.look.mode);
        EXPECT_EQ(look.done, c.look.done);
        EXPECT_EQ(look.total, c.look.total);
        EXPECT_EQ(look.left, c.look.left);
        EXPECT_DOUBLE_EQ(look.fraction, c.look.fraction);
    }
}

}  // namespace
