// A later start's files in frames, any number of them, taken whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/hand_over.h"
#include "app/hand_over_receiver.h"

namespace {

// Names a file manager may pass: Korean, units that are not text, and long.
std::vector<Text> OddPaths() {
#ifdef _WIN32
    return {L"C:\\사용자\\보고서.docx.z8x", L"C:\\data\\odd\xD800name.bin",
            L"C:\\data\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b'), L""};
#else
    return {"/home/사용자/보고서.docx.z8x", "/data/caf\xe9-\xff\xfe.bin",
            "/data/" + std::string(150, 'a') + "/" + std::string(150, 'b'), ""};
#endif
}

std::vector<Text> ManyPaths(int count) {
    std::vector<Text> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string path = "/q/" + std::to_string(i) + ".txt";
        paths.emplace_back(path.begin(), path.end());
    }
    return paths;
}

// Every frame decoded and given to one assembler, as a receiver does.
std::optional<HandOverAssembler::HandedOver> Received(const std::vector<std::string>& frames,
                                                      HandOverAssembler& assembler) {
    std::optional<HandOverAssembler::HandedOver> whole;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto decoded = DecodeHandOverFrame(frames[i]);
        if (!decoded || decoded->malformed || decoded->used != frames[i].size()) return std::nullopt;
        whole = assembler.Take(std::move(decoded->frame));
        if (whole.has_value() != (i + 1 == frames.size())) return std::nullopt;
    }
    return whole;
}

TEST(HandOver, AnyNumberOfPathsTravelInBoundedFramesAndArriveWhole) {
    const struct {
        const char* name;
        std::vector<Text> paths;
    } kCases[] = {
        {"none", {}},
        {"odd names", OddPaths()},
        {"100,001 paths", ManyPaths(100'001)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto frames = HandOverFrames(c.paths, 7);
        ASSERT_FALSE(frames.empty());
        for (const std::string& frame : frames) EXPECT_LE(frame.size(), kMaxFrameBytes);
        HandOverAssembler assembler;
        const auto whole = Received(frames, assembler);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->paths, c.paths);
        EXPECT_FALSE(whole->start);
    }
    EXPECT_GT(HandOverFrames(ManyPaths(100'001)).size(), 100'001 / kMaxFramePaths);
}

TEST(HandOver, AFrameCutAnywhereIsNotCompleteAndStrangeBytesAreRefused) {
    const std::string frame = HandOverFrames(OddPaths()).front();
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{19}, std::size_t{21}, frame.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(DecodeHandOverFrame(std::string_view(frame).substr(0, cut)));
    }
    // Cut anywhere, it says how many bytes it wants at least: more than it has,
    // never past its own end (a receiver that waited for more would wait for
    // good), and at the tag a byte at a time, so strange bytes are refused at once.
    // (The odd names end with an empty one, so a frame that ends in a name too.)
    for (const std::string& whole : {frame, HandOverFrames(ManyPaths(3)).front()}) {
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE(cut);
            std::size_t wanted = 0;
            ASSERT_FALSE(DecodeHandOverFrame(std::string_view(whole).substr(0, cut), &wanted));
            EXPECT_GT(wanted, cut);
            EXPECT_LE(wanted, whole.size());
            if (cut < 4) {
                EXPECT_EQ(wanted, cut + 1);
            }
        }
    }
    // Two frames back to back: the first is read alone.
    const auto two = DecodeHandOverFrame(frame + frame);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->used, frame.size());

    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string bytes;
    } kMalformed[] = {
        {"another tag", "HTTP/1.1 200 OK\r\n"s},
        {"the old tag", "Z8X1\0\0\0\1"s},
        {"unknown flags", "Z8X2\0\0\0\0\0\0\0\0\4\0\0\0\0\0\0\0"s},
        {"too many paths", "Z8X2\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\0\0"s},
        {"a path too long", "Z8X2\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\0\0\1\0"s},
    };
    for (const auto& [what, bytes] : kMalformed) {
        SCOPED_TRACE(what);
        const auto refused = DecodeHandOverFrame(bytes);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->malformed);
    }
}

TEST(HandOver, AnotherStartsFramesDoNotMixWithAnUnfinishedOne) {
    const auto first = HandOverFrames(ManyPaths(kMaxFramePaths + 1), 1);
    const auto second = HandOverFrames(OddPaths(), 2);
    ASSERT_EQ(first.size(), 2u);
    HandOverAssembler assembler;
    auto decoded = DecodeHandOverFrame(first.front());
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(assembler.Take(std::move(decoded->frame)));
    // The first start gave up; the next one's files arrive alone.
    const auto whole = Received(second, assembler);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->paths, OddPaths());
}

TEST(HandOver, AStartAskedForTravelsOnTheLastFrameOnly) {
    for (const int count : {0, 3, static_cast<int>(kMaxFramePaths) * 2 + 1}) {
        SCOPED_TRACE(count);
        const auto frames = HandOverFrames(ManyPaths(count), 5, true);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const auto decoded = DecodeHandOverFrame(frames[i]);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->frame.start, i + 1 == frames.size());
        }
        HandOverAssembler assembler;
        const auto whole = Received(frames, assembler);
        ASSERT_TRUE(whole);
        EXPECT_TRUE(whole->start);
        EXPECT_EQ(whole->paths.size(), static_cast<std::size_t>(count));
    }
}

TEST(HandOver, TheFailureMessageNamesEveryFile) {
    const std::vector<Text> paths = ManyPaths(3);
    EXPECT_EQ(HandOverFailureMessage(paths),
              "Z8X33: the window already open did not take these files:\n  /q/0.txt\n  /q/1.txt\n  /q/2.txt\n");
#ifdef _WIN32
    // Windows names in UTF-8, a lone surrogate as U+FFFD.
    EXPECT_EQ(HandOverFailureMessage({L"C:\\\xD55C\xD800.txt"}),
              "Z8X33: the window already open did not take these files:\n  C:\\\xED\x95\x9C\xEF\xBF\xBD.txt\n");
#endif
}

// What a receiver gave to the queue.
struct Queued {
    std::vector<Text> paths;
    bool start = false;
    friend bool operator==(const Queued&, const Queued&) = default;
};

class Receiving : public ::testing::Test {
protected:
    std::vector<Queued> queued_;
    HandOverReceiver receiver_{[this](const std::vector<Text>& paths, bool start) {
        queued_.push_back({paths, start});
    }};
};

// Answered at the last frame, queued only once the start heard the answer.
TEST_F(Receiving, TheLastFrameIsAnsweredAndItsFilesQueuedOnlyOnceTheAnswerIsHeard) {
    const auto frames = HandOverFrames(ManyPaths(2 * kMaxFramePaths + 1), 3, true);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto decoded = DecodeHandOverFrame(frames[i]);
        ASSERT_TRUE(decoded);
        const auto reply = receiver_.Take(std::move(decoded->frame));
        EXPECT_EQ(reply, i + 1 == frames.size() ? HandOverReceiver::Reply::Answer : HandOverReceiver::Reply::More);
    }
    EXPECT_TRUE(receiver_.Answered());
    EXPECT_TRUE(queued_.empty());
    receiver_.Heard();
    EXPECT_EQ(queued_, (std::vector<Queued>{{ManyPaths(2 * kMaxFramePaths + 1), true}}));
    EXPECT_FALSE(receiver_.Answered());
    receiver_.Heard();  // once
    EXPECT_EQ(queued_.size(), 1u);
}

// A socket delivers a start's frames in pieces of any size.
TEST_F(Receiving, AStreamCutAnywhereIsAnsweredAtItsLastByte) {
    std::string stream;
    for (const std::string& frame : HandOverFrames(ManyPaths(kMaxFramePaths + 5))) stream += frame;
    stream += HandOverFrames({}).front();  // sent by nobody: the answer comes before it
    const std::size_t answerAt = stream.size() - HandOverFrames({}).front().size();
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
        SCOPED_TRACE(piece);
        HandOverReceiver receiver([this](const std::vector<Text>& paths, bool start) {
            queued_.push_back({paths, start});
        });
        std::size_t answered = 0;
        for (std::size_t at = 0; at < stream.size() && answered == 0; at += piece) {
            const auto reply = receiver.TakeBytes(std::string_view(stream).substr(at, piece));
            ASSERT_NE(reply, HandOverReceiver::Reply::Refuse);
            if (reply == HandOverReceiver::Reply::Answer) answered = std::min(at + piece, stream.size());
        }
        EXPECT_GE(answered, answerAt);
        EXPECT_LT(answered, answerAt + piece);
        receiver.Heard();
        EXPECT_EQ(queued_, (std::vector<Queued>{{ManyPaths(kMaxFramePaths + 5), false}}));
        queued_.clear();
    }
}

TEST_F(Receiving, BytesThatAreNoFrameAreRefusedAndNothingOfThemIsQueued) {
    const auto frames = HandOverFrames(ManyPaths(kMaxFramePaths + 1));
    ASSERT_EQ(receiver_.TakeBytes(frames.front()), HandOverReceiver::Reply::More);
    EXPECT_EQ(receiver_.TakeBytes("GET / HTTP/1.1\r\n"), HandOverReceiver::Reply::Refuse);
    // What came before is gone with it: the rest alone is no whole hand-over.
    EXPECT_EQ(receiver_.TakeBytes(frames.back()), HandOverReceiver::Reply::Answer);
    receiver_.Heard();
    EXPECT_EQ(queued_, (std::vector<Queued>{{{ManyPaths(kMaxFramePaths + 1).back()}, false}}));
}

// A start that gave up mid-way loses its frames; one answered before it is
// still queued, as its start heard the answer.
TEST_F(Receiving, AStartThatGaveUpLosesItsFramesButAnAnsweredOneIsQueued) {
    auto answered = DecodeHandOverFrame(HandOverFrames({Text(OddPaths().front())}, 1).front());
    ASSERT_TRUE(answered);
    ASSERT_EQ(receiver_.Take(std::move(answered->frame)), HandOverReceiver::Reply::Answer);
    const auto unfinished = HandOverFrames(ManyPaths(kMaxFramePaths + 1), 2);
    auto first = DecodeHandOverFrame(unfinished.front());
    ASSERT_TRUE(first);
    ASSERT_EQ(receiver_.Take(std::move(first->frame)), HandOverReceiver::Reply::More);
    receiver_.Forget();
    receiver_.Heard();
    EXPECT_EQ(queued_, (std::vector<Queued>{{{OddPaths().front()}, false}}));
    // The next start's files arrive alone.
    for (const std::string& frame : HandOverFrames(OddPaths(), 3)) {
        auto decoded = DecodeHandOverFrame(frame);
        ASSERT_TRUE(decoded);
        receiver_.Take(std::move(decoded->frame));
    }
    receiver_.Heard();
    EXPECT_EQ(queued_, (std::vector<Queued>{{{OddPaths().front()}, false}, {OddPaths(), false}}));
}

// One patience for every later start, on both systems: the window answers
// only while the start still waits, with time for the answer to travel.
TEST(HandOverPatience, TheWindowAnswersOnlyWhileTheStartStillWaits) {
    constexpr std::uint64_t kSent = 1'000'000;
    const std::uint64_t deadline = HandOverDeadline(kSent);
    EXPECT_EQ(deadline - kSent, static_cast<std::uint64_t>(kHandOverPatience.count()));
    const struct {
        const char* name;
        std::uint64_t deadline;
        std::uint64_t now;
        bool inTime;
    } kCases[] = {
        {"at once", deadline, kSent, true},
        {"well within", deadline, deadline - 501, true},
        {"too close to the end", deadline, deadline - 500, false},
        {"at the end", deadline, deadline, false},
        {"past it", deadline, deadline + 1, false},
        {"no deadline", 0, kSent, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerInTime(c.deadline, c.now), c.inTime);
    }
}

}  // namespace
