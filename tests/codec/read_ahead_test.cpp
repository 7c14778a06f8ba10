// A pass that reads ahead on a second thread writes what a pass on one thread
// writes, reports the same progress, and fails, stops and cleans up alike,
// with its reading thread gone by the time it returns.

#include "codec/read_ahead.h"
#include "codec/file_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/sandbox.h"
#include "support/wait_until.h"

#ifndef _WIN32
#include <sched.h>

#include <cstdlib>

#include "passthrough_mount.h"
#include "support/os_helpers.h"
#endif

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr std::uint64_t kBlock = SCRAMBLE_BLOCK_SIZE;

// Everything the observer heard, in order.
class Heard final : public PassObserver {
public:
    void BlockCount(std::uint64_t blocks) override { events.emplace_back('n', blocks); }
    void BlocksDone(std::uint64_t blocks) override { events.emplace_back('b', blocks); }
    void BytesDone(std::uint64_t done, std::uint64_t) override { events.emplace_back('d', done); }
    std::vector<std::pair<char, std::uint64_t>> events;
};

// Runs a callback after the first request's bytes are written.
class AfterFirstRequest final : public PassObserver {
public:
    explicit AfterFirstRequest(std::function<void()> action) : action_(std::move(action)) {}
    void BytesDone(std::uint64_t, std::uint64_t) override {
        if (action_) std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

PassResult Pass(const fs::path& source, const fs::path& destination, std::size_t request, bool readAhead,
                PassObserver* observer = nullptr, std::stop_token stop = {}) {
    PassOptions options;
    options.requestSize = request;
    options.readAhead = readAhead;
    // The two-thread path whenever two processors may be used, however busy
    // the machine running the tests is.
    options.readAheadBesideLoad = readAhead;
    options.blockPause = std::chrono::milliseconds{0};
    options.observer = observer;
    options.stop = std::move(stop);
    return RunFilePass(Direction::Scramble, source, destination, options);
}

// Threads of this process, where the system tells: a pass must leave none behind.
std::optional<std::size_t> ThreadCount() {
#ifdef __linux__
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++n;
    if (!ec) return n;
#endif
    return std::nullopt;
}

// The count before a pass. A thread comes and goes first: a sanitizer starts
// a thread of its own along with a program's first.
std::optional<std::size_t> ThreadsBeforeAPass() {
    std::thread([] {}).join();
    return ThreadCount();
}

// Whether the count is back to `before`: a joined thread may still be listed
// for a moment after the join returns, one that was not stays.
bool NoThreadLeft(std::optional<std::size_t> before) {
    return WaitUntil([&] { return ThreadCount() == before; }, std::chrono::seconds(10));
}

// `size` bytes of pattern, with a hole of `hole` bytes (zeros) at `holeAt`
// where the file system keeps holes.
void MakeSource(const fs::path& path, std::uint64_t size, std::uint64_t holeAt = 0, std::uint64_t hole = 0) {
    const Bytes head = PatternBytes(static_cast<std::size_t>(holeAt), 3);
    WriteFile(path, head);
    fs::resize_file(path, holeAt + hole);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const Bytes tail = PatternBytes(static_cast<std::size_t>(size - holeAt - hole), 4);
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
}

Bytes Transformed(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

// Sizes either side of where reading ahead begins and of the first and second
// block boundaries, with requests that do and do not divide a block, and holes
// before, across and after a boundary.
TEST(ReadAhead, WritesTheBytesAndReportsTheProgressOfOneThread) {
    struct Case {
        const char* what;
        std::uint64_t size;
        std::size_t request;
        std::uint64_t holeAt;
        std::uint64_t hole;
    };
    constexpr Case kCases[] = {
        {"one byte short of reading ahead", kReadAheadFrom - 1, kPassRequestSize, 0, 0},
        {"just enough to read ahead", kReadAheadFrom, kPassRequestSize, 0, 0},
        {"odd requests", kReadAheadFrom + 1, 4099, 0, 0},
        {"a request per ring buffer and a little more", kReadAheadFrom, kReadAheadFrom / 4 - 1, 0, 0},
        {"one byte past a block", kBlock + 1, kPassRequestSize, 0, 0},
        {"requests across the block boundary", kBlock + (3 << 20) + 12345, (1 << 20) + 7, 0, 0},
        {"a hole across the boundary", kBlock + (8 << 20), kPassRequestSize, kBlock - (3 << 20), 5 << 20},
        {"a hole to the end", kBlock + 5, 1 << 20, 6 << 20, kBlock + 5 - (6 << 20)},
        {"the largest request read ahead", 3 * kLargestReadAheadRequest + 1, kLargestReadAheadRequest, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        const fs::path source = box / "source.bin";
        MakeSource(source, c.size, c.holeAt, c.hole);
        Heard ahead, alone;
        ASSERT_TRUE(Pass(source, box / "ahead.z8x", c.request, true, &ahead).ok());
        ASSERT_TRUE(Pass(source, box / "alone.z8x", c.request, false, &alone).ok());
        const Bytes plain = ReadFile(source);
        EXPECT_TRUE(ReadFile(box / "ahead.z8x") == Transformed(plain));
        EXPECT_TRUE(ReadFile(box / "alone.z8x") == ReadFile(box / "ahead.z8x"));
        EXPECT_EQ(ahead.events, alone.events);
    }
}

// A stop asked for while the reader is ahead (the ring full) or right behind
// the writer: not one more request is written, on either path.
TEST(ReadAhead, AStopEndsThePassWithinOneRequestOnEitherPath) {
    struct Case {
        const char* what;
        bool readAhead;
        std::chrono::milliseconds writerLag;  // before the stop, so the reader fills the ring
    };
    constexpr Case kCases[] = {
        {"one thread", false, std::chrono::milliseconds{0}},
        {"reading ahead, the reader close behind", true, std::chrono::milliseconds{0}},
        {"reading ahead, the ring full", true, std::chrono::milliseconds{50}},
    };
    Sandbox box;
    const fs::path source = box / "big.bin";
    MakeSource(source, 2 * kReadAheadFrom);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::stop_source stop;
        class StopAtSecond final : public PassObserver {
        public:
            StopAtSecond(std::stop_source& stop, std::chrono::milliseconds lag) : stop_(stop), lag_(lag) {}
            void BytesDone(std::uint64_t done, std::uint64_t) override {
                heard.push_back(done);
                if (heard.size() != 2) return;
                std::this_thread::sleep_for(lag_);
                stop_.request_stop();
            }
            std::vector<std::uint64_t> heard;

        private:
            std::stop_source& stop_;
            std::chrono::milliseconds lag_;
        } observer(stop, c.writerLag);
        constexpr std::size_t kRequest = 64 << 10;
        EXPECT_EQ(Pass(source, box / "big.bin.z8x", kRequest, c.readAhead, &observer, stop.get_token()).error,
                  PassError::Stopped);
        EXPECT_EQ(observer.heard, (std::vector<std::uint64_t>{kRequest, 2 * kRequest}));
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"big.bin"});
    }
}

// A writer slower than the reader's spin puts the reader to sleep for room in
// the ring, over and over; every byte still arrives once, in order.
TEST(ReadAhead, AWriterThatLagsStillGetsEveryByteInOrder) {
    Sandbox box;
    const fs::path source = box / "source.bin";
    MakeSource(source, kReadAheadFrom + 12345);
    class Lagging final : public PassObserver {
    public:
        void BytesDone(std::uint64_t, std::uint64_t) override {
            if (++requests_ % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds{2});
        }

    private:
        std::uint64_t requests_ = 0;
    } lagging;
    ASSERT_TRUE(Pass(source, box / "lagging.z8x", 64 << 10, true, &lagging).ok());
    EXPECT_TRUE(ReadFile(box / "lagging.z8x") == Transformed(ReadFile(source)));
}

#ifdef __linux__
// The threads while a pass runs, counted at its first written request.
std::optional<std::size_t> ThreadsDuringAPass(const fs::path& source, const fs::path& destination) {
    std::optional<std::size_t> during;
    AfterFirstRequest count([&] { during = ThreadCount(); });
    EXPECT_TRUE(Pass(source, destination, kPassRequestSize, true, &count).ok());
    return during;
}

// Pinned to one processor (taskset, a container's cpuset), reading ahead would
// only take turns with the writing: the pass stays on its own thread.
TEST(ReadAhead, APassThatMayUseOneProcessorReadsOnItsOwnThread) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: no pass here reads ahead";
    Sandbox box;
    const fs::path source = box / "source.bin";
    MakeSource(source, kReadAheadFrom);
    const auto before = ThreadsBeforeAPass();
    ASSERT_TRUE(before);
    EXPECT_EQ(ThreadsDuringAPass(source, box / "free.z8x"), *before + 1) << "with two, the reader runs beside it";

    std::optional<std::size_t> pinned;
    {
        const OnOneProcessor one;
        ASSERT_TRUE(one.pinned());
        pinned = ThreadsDuringAPass(source, box / "pinned.z8x");
    }
    EXPECT_EQ(pinned, before);
    EXPECT_TRUE(ReadFile(box / "pinned.z8x") == ReadFile(box / "free.z8x"));
}
#endif

// Beside a program busy on the other processor, reading ahead takes turns with
// the writing and loses: a pass reads ahead only with two processors free.
TEST(ReadAhead, PaysOnlyWithTwoProcessorsNoOtherWorkKeepsBusy) {
    struct Case {
        unsigned usable, online;
        std::optional<unsigned> runnable;
        bool pays;
        const char* what;
    };
    const Case cases[] = {
        {2, 2, 1, true, "idle: only the pass runs"},
        {2, 2, std::nullopt, true, "the system does not say"},
        {2, 2, 0, true, "a count that missed the pass itself"},
        {2, 2, 2, false, "one other thread busy"},
        {2, 2, 5, false, "a build on both"},
        {1, 2, 1, false, "pinned to one"},
        {2, 8, 4, true, "three others on eight"},
        {2, 8, 8, false, "seven others on eight"},
        {8, 8, 7, true, "six others on eight leave two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadAheadPays(c.usable, c.online, c.runnable), c.pays);
    }
}

#ifdef __linux__
// A pass that started on one thread, the other processor busy, reads ahead
// from where it is once a later look finds that processor free; the file is
// the same byte for byte either way, and a pass that never finds it free
// never starts a thread.
TEST(ReadAhead, APassThatStartedOnOneThreadReadsAheadOnceASecondProcessorIsFree) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: no pass here reads ahead";
    constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
    Sandbox box;
    const fs::path source = box / "source.bin";
    // Data, a hole the pass skips past the first look, and enough data after it.
    MakeSource(source, 104 * MiB, 8 * MiB, 72 * MiB);
    const auto before = ThreadsBeforeAPass();
    ASSERT_TRUE(before);

    struct Case {
        const char* what;
        int busyLooks;
        std::size_t threadsNearTheEnd;
    };
    const Case cases[] = {{"free from the second look", 1, 1}, {"never free", 1000, 0}};
    std::optional<Bytes> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int looks = 0;
        std::optional<std::size_t> nearTheEnd;
        class NearTheEnd final : public PassObserver {
        public:
            explicit NearTheEnd(std::optional<std::size_t>& seen) : seen_(seen) {}
            void BytesDone(std::uint64_t done, std::uint64_t) override {
                if (!seen_ && done >= 96 * MiB) seen_ = ThreadCount();
            }

        private:
            std::optional<std::size_t>& seen_;
        } observer(nearTheEnd);
        PassOptions options;
        options.blockPause = std::chrono::milliseconds{0};
        options.observer = &observer;
        options.secondProcessorFree = [&] { return ++looks > c.busyLooks; };
        const fs::path out = box / (std::string(c.what) + ".z8x");
        ASSERT_TRUE(RunFilePass(Direction::Scramble, source, out, options).ok());
        EXPECT_GE(looks, 2) << "looked again past the first 64 MiB";
        ASSERT_TRUE(nearTheEnd);
        EXPECT_EQ(*nearTheEnd, *before + c.threadsNearTheEnd);
        EXPECT_TRUE(NoThreadLeft(before));
        const Bytes written = ReadFile(out);
        if (!first) {
            first = written;
            EXPECT_TRUE(written == Transformed(ReadFile(source)));
        } else {
            EXPECT_TRUE(written == *first);
        }
    }
}
#endif

// Whatever ends the pass part-way, with the reader ahead of the writer or
// waiting for room: nothing new is left, an old destination stays, and the
// reading thread is gone.
TEST(ReadAhead, APassEndedPartWayLeavesNothingAndNoThread) {
    struct Case {
        const char* what;
        void (*act)(const fs::path& source, std::stop_source& stop);
        PassError error;
    };
    const Case cases[] = {
        {"stopped", [](const fs::path&, std::stop_source& stop) { stop.request_stop(); }, PassError::Stopped},
#ifndef _WIN32
        // On Windows the source is opened without sharing: nobody can change it under us.
        {"source shrinks", [](const fs::path& source, std::stop_source&) { fs::resize_file(source, 1 << 20); },
         PassError::SourceChanged},
        {"source grows",
         [](const fs::path& source, std::stop_source&) {
             std::ofstream(source, std::ios::app | std::ios::binary) << "more";
         },
         PassError::SourceChanged},
#endif
    };
    const std::optional<std::size_t> threadsBefore = ThreadsBeforeAPass();
    for (const auto& [what, act, error] : cases) {
        SCOPED_TRACE(what);
        Sandbox box;
        const fs::path source = box / "big.bin";
        MakeSource(source, kReadAheadFrom + (4 << 20));
        WriteFile(box / "big.bin.z8x", PatternBytes(10, 5));
        std::stop_source stop;
        AfterFirstRequest observer([&] { act(source, stop); });
        EXPECT_EQ(Pass(source, box / "big.bin.z8x", 64 << 10, true, &observer, stop.get_token()).error, error);
        EXPECT_TRUE(NoThreadLeft(threadsBefore));
        EXPECT_TRUE(ReadFile(box / "big.bin.z8x") == PatternBytes(10, 5));
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"big.bin", "big.bin.z8x"}));
    }
}

#ifndef _WIN32
TEST(ReadAhead, AWriteThatFailsMidPassIsAWriteErrorAndLeavesNothing) {
    Sandbox box;
    const fs::path source = box / "src.bin";
    MakeSource(source, 4 * kReadAheadFrom);
    WriteFile(box / "src.bin.z8x", PatternBytes(10, 8));
    // In a child whose files may not grow past half the source.
    const int status = RunWithFileSizeLimit(2 * kReadAheadFrom, [&] {
        const std::optional<std::size_t> threadsBefore = ThreadsBeforeAPass();
        const PassResult result = Pass(source, box / "src.bin.z8x", kPassRequestSize, true);
        if (result.error != PassError::Write || result.os != std::errc::file_too_large) return 1;
        return NoThreadLeft(threadsBefore) ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: not the write's failure, 2: a thread left behind";
    EXPECT_TRUE(ReadFile(box / "src.bin.z8x") == PatternBytes(10, 8));
    EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"src.bin", "src.bin.z8x"}));
}

// A disk that fails under the reader (a FUSE file system of failing_fs.py
// whose reads fail from a chosen offset on) while the writer is behind.
TEST(ReadAhead, AReadThatFailsMidPassIsAReadErrorAndLeavesNothing) {
    if (const std::string why = WhyNoFuseMount(); !why.empty()) GTEST_SKIP() << why;
    Sandbox box;
    fs::create_directories(box / "root");
    fs::create_directories(box / "mnt");
    const std::uint64_t size = 4 * kReadAheadFrom;
    MakeSource(box / "root" / "src.bin", size);
    PassthroughMount mount(Z8X_FAILING_FS, box / "root", box / "mnt", {std::to_string(size / 2)});
    ASSERT_TRUE(mount.mounted());
    const std::optional<std::size_t> threadsBefore = ThreadsBeforeAPass();
    const PassResult result = Pass(box / "mnt" / "src.bin", box / "mnt" / "src.bin.z8x", kPassRequestSize, true);
    EXPECT_EQ(result.error, PassError::Read);
    EXPECT_EQ(result.os, std::errc::io_error);
    EXPECT_TRUE(NoThreadLeft(threadsBefore));
    EXPECT_EQ(ListFolder(box / "mnt"), std::vector<std::string>{"src.bin"});
}
#endif

}  // namespace
