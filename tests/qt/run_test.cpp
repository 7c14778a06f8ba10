// The main dialog driving the batch worker: Start, the timer, Close during a run.

#include <QSignalSpy>
#include <cstring>
#include <fstream>
#include <set>

#include "batch/scramble_file.h"
#include "codec/scramble.h"
#include "dialog_fixture.h"
#include "support/os_helpers.h"
#include "ui/qt/z8x33.h"

namespace qt_testing {
namespace {

using testing_support::Bytes;
using testing_support::ListFolder;
using testing_support::PatternBytes;
using testing_support::ReadFile;
using testing_support::WriteFile;

Bytes Scrambled(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

// A stopped pass ends at its next block boundary. Instrumented builds take
// seconds over one 50,000,000-byte block; the program's own bound is for the
// build users run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kPromptly{60'000};
#else
constexpr std::chrono::milliseconds kPromptly = kWorkerJoinBound;
#endif

using RunTest = DialogTest;

TEST_F(RunTest, StartWithAnEmptyListChangesNothing) {
    const QImage before = dlg_->grab().toImage();
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(JoinWorker(10s));
    Flush();
    EXPECT_EQ(g_bRunning.load(), 0);
    EXPECT_EQ(g_nElapsedSeconds.load(), 0);
    EXPECT_EQ(Status()->text(), Utf8("진행상태"));
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Bar()->value(), Bar()->minimum());
    EXPECT_TRUE(dlg_->isVisible());
    // Focus aside (the click moved it to Start), nothing on screen changed.
    CloseButton()->setFocus();
    Flush();
    EXPECT_EQ(dlg_->grab().toImage(), before);
}

TEST_F(RunTest, ARunScramblesAndRestoresTheQueuedFilesWithStatusAndBar) {
    const Bytes small = PatternBytes(1000, 1);
    const Bytes large = PatternBytes(100'000'100, 2);  // three blocks, the last one tiny: the bar steps to 1 and 2
    const Bytes original = PatternBytes(5000, 3);
    WriteFile(box_ / "a.txt", small);
    WriteFile(box_ / "big.bin", large);
    WriteFile(box_ / "x.txt.z8x", Scrambled(original));

    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "x.txt.z8x", box_ / "big.bin", box_ / "a.txt"})));
    ASSERT_EQ(Rows(), 3);

    QSignalSpy values(Bar(), &QProgressBar::valueChanged);
    QStringList statuses;
    std::set<int> maxima;
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] {
        const QString now = Status()->text();
        if (statuses.isEmpty() || statuses.back() != now) statuses << now;
        maxima.insert(Bar()->maximum());
        return !g_hWorkerThread.IsActive();
    }));
    Flush();

    // One file after the other, in the list's order, each shown as "<path>파일 진행중".
    // Bursts coalesce, so a file done in a moment may never be drawn; the big one is.
    statuses.removeAll(Utf8("진행상태"));
    // The run's end follows the worker's at once.
    const QString finished = Utf8("변환을 마쳤습니다: 3개 파일, ");
    statuses.removeIf([&](const QString& seen) { return seen.startsWith(finished); });
    const QStringList order{Q(box_ / "a.txt") + Utf8("파일 진행중"), Q(box_ / "big.bin") + Utf8("파일 진행중"),
                            Q(box_ / "x.txt.z8x") + Utf8("파일 진행중")};
    qsizetype last = -1;
    for (const QString& seen : statuses) {
        const qsizetype at = order.indexOf(seen);
        EXPECT_GE(at, last) << seen.toStdString();
        last = at;
    }
    EXPECT_TRUE(statuses.contains(order[1]));
    ASSERT_TRUE(PumpUntil([&] { return Status()->text().startsWith(finished); }));
    // The bar went over the big file's three blocks and back to 0.
    EXPECT_TRUE(maxima.count(3)) << "the range was never the big file's block count";
    bool moved = false;
    for (const auto& args : values) moved = moved || args.at(0).toInt() > 0;
    EXPECT_TRUE(moved);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(g_bRunning.load(), 0);

    EXPECT_EQ(ReadFile(box_ / "a.txt.z8x"), Scrambled(small));
    EXPECT_EQ(ReadFile(box_ / "x.txt"), original);
    EXPECT_EQ(ReadFile(box_ / "a.txt"), small);
    const Bytes bigOut = ReadFile(box_ / "big.bin.z8x");
    ASSERT_EQ(bigOut.size(), large.size());
    Bytes back = bigOut;
    TransformAt(Direction::Restore, 0, std::as_writable_bytes(std::span(back)));
    EXPECT_TRUE(back == large);
    EXPECT_FALSE(bigOut == large);
    EXPECT_EQ(ListFolder(box_.root()),
              (std::vector<std::string>{"a.txt", "a.txt.z8x", "big.bin", "big.bin.z8x", "x.txt", "x.txt.z8x"}));
}

TEST_F(RunTest, ElapsedLabelCountsFromOneInEveryRunAndKeepsItsLastValueBetween) {
    Timer()->stop();  // the test ticks itself
    // A file that cannot be opened keeps the run going (retried every second).
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "missing.txt"})));
    g_nElapsedSeconds = 99;

    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_bRunning.load() == 1 && g_nElapsedSeconds.load() == 0; }));
    dlg_->OnTimer(CZ8X33Dlg::kTimerId);
    Flush();
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 1초"));
    dlg_->OnTimer(CZ8X33Dlg::kTimerId);
    Flush();
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 2초"));

    StopWorker();
    ASSERT_TRUE(JoinWorker(10s));
    EXPECT_EQ(g_bRunning.load(), 0);
    dlg_->OnTimer(CZ8X33Dlg::kTimerId);
    Flush();
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 2초"));  // kept between runs

    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_bRunning.load() == 1 && g_nElapsedSeconds.load() == 0; }));
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 2초"));
    dlg_->OnTimer(CZ8X33Dlg::kTimerId);
    Flush();
    EXPECT_EQ(Elapsed()->text(), Utf8("진행시간 : 1초"));
    EXPECT_EQ(g_listFiles.GetCount(), 1);  // still there: it never opened
}

TEST_F(RunTest, CloseDuringALargeFileEndsPromptlyLeavingNoPartialOutput) {
    // 1000 blocks; sparse but for a pattern at the start and a few bytes in
    // every block, so it costs little disk. The holes are kept, not written,
    // but the pass pauses after every block, as each holds data.
    constexpr std::uint64_t kSize = 1000 * SCRAMBLE_BLOCK_SIZE;
    static_assert(kSize > SCRAMBLE_BLOCK_SIZE);
    const fs::path big = box_ / "large.bin";
    const Bytes head = PatternBytes(1 << 20, 7);
    testing_support::WriteStampedSparseFile(big, kSize, SCRAMBLE_BLOCK_SIZE, head);
    const auto stampBefore = fs::last_write_time(big);
    const std::uint64_t allocatedBefore = testing_support::AllocatedBytes(big);

    ASSERT_TRUE(DropOnDialog(UrlsOf({big})));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    // Under way: the pass has shown the file and set the bar over its blocks.
    ASSERT_TRUE(
        PumpUntil([&] { return Bar()->maximum() == 1001 && Status()->text() == Q(big) + Utf8("파일 진행중"); }));

    const auto clicked = std::chrono::steady_clock::now();
    QTest::mouseClick(CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg_->isVisible());  // the window goes at once
    EXPECT_EQ(dlg_->result(), QDialog::Rejected);
    ASSERT_TRUE(JoinWorker(kPromptly));
    const auto took = std::chrono::steady_clock::now() - clicked;
    EXPECT_LT(took, kPromptly);
    EXPECT_EQ(g_bRunning.load(), 0);

    // Stopped in the middle: no destination, no temporary file, the entry kept.
    EXPECT_EQ(ListFolder(box_.root()), std::vector<std::string>{"large.bin"});
    EXPECT_EQ(g_listFiles.GetCount(), 1);
    // The source is untouched: its pattern, the zeros of the first blocks the
    // pass read, and no byte written into its hole (which would take disk).
    EXPECT_EQ(fs::file_size(big), kSize);
    EXPECT_EQ(fs::last_write_time(big), stampBefore);
    EXPECT_EQ(testing_support::AllocatedBytes(big), allocatedBefore);
    std::ifstream in(big, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), reinterpret_cast<const std::uint8_t*>(chunk.data())));
    for (std::uint64_t read = chunk.size(); read < 3 * SCRAMBLE_BLOCK_SIZE; read += chunk.size()) {
        ASSERT_TRUE(in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())));
        // Zeros, but for the head's first bytes stamped at each block's start.
        std::vector<char> expected(chunk.size(), 0);
        for (std::uint64_t at = SCRAMBLE_BLOCK_SIZE; at < read + chunk.size(); at += SCRAMBLE_BLOCK_SIZE) {
            for (std::uint64_t k = 0; k < 64; ++k) {
                if (at + k >= read && at + k < read + chunk.size())
                    expected[at + k - read] = static_cast<char>(head[k]);
            }
        }
        ASSERT_EQ(std::memcmp(chunk.data(), expected.data(), chunk.size()), 0) << "at " << read;
    }
}

TEST_F(RunTest, EscDuringARunStopsTheWorker) {
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "missing.txt"})));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_bRunning.load() == 1; }));
    QTest::keyClick(dlg_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_TRUE(JoinWorker(2s));  // out of its retry pause at once
    EXPECT_EQ(g_bRunning.load(), 0);
}

TEST_F(RunTest, FilesDroppedDuringARunAreDoneByIt) {
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "b-missing.txt"})));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_bRunning.load() == 1; }));
    WriteFile(box_ / "a.txt", PatternBytes(100));
    ASSERT_TRUE(DropOnDialog(UrlsOf({box_ / "a.txt"})));
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(box_ / "a.txt.z8x") && Rows() == 1; }));
    EXPECT_EQ(ListTexts(), QStringList{Q(box_ / "b-missing.txt")});
}

TEST_F(RunTest, TheListShowsTheQueueAfterABurstFromAnotherThread) {
    std::thread other([] {
        for (int i = 0; i < 2000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/q/%04d", (i * 7919) % 2000);
            g_listFiles.AddString(TextFromUtf8(name));
            if (i % 3 == 0) g_progressFile.SetPos(i % 100);
        }
    });
    // The UI thread keeps serving while the other thread changes the controls.
    PumpUntil([] { return false; }, 50ms);
    other.join();
    Flush();
    const std::vector<Text> queue = g_listFiles.Snapshot();
    ASSERT_EQ(queue.size(), 2000u);
    ASSERT_EQ(Rows(), 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(RowText(i), ToQString(queue[static_cast<std::size_t>(i)]));
    EXPECT_EQ(Bar()->value(), g_progressFile.GetState().pos);
}

}  // namespace
}  // namespace qt_testing
