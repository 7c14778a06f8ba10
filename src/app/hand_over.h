#pragma once
// A later start's files on their way to the window already open, in frames
// of bounded size, any number of them: a Linux socket carries them one after
// another, Windows one WM_COPYDATA message each. The receiver queues nothing
// until the last frame is in, so a hand-over is taken whole or not at all.
//
// A frame: the tag "Z8X2", the sender's session (8 bytes), the flags (4; 1:
// last, 2: start the run once they are queued, on the last frame), the count of paths (4), then each path's length in
// code units (4) and its units, all numbers little-endian. Paths travel as the platform's units, whatever their
// encoding.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

// Bounds a frame keeps to; a stranger's frame past them is refused.
inline constexpr std::uint32_t kMaxFramePaths = 4096;
inline constexpr std::size_t kMaxFrameBytes = 1 << 20;
inline constexpr std::uint32_t kMaxPathUnits = 32 * 1024;

// `paths` as frames, the last one marked (one empty frame for no paths), and
// with `start` the last one asks for the run too (--start).
// A path longer than kMaxPathUnits travels, and the receiver refuses it.
std::vector<std::string> HandOverFrames(const std::vector<Text>& paths, std::uint64_t session = 0, bool start = false);

struct HandOverFrame {
    std::uint64_t session = 0;
    bool last = false;
    bool start = false;
    std::vector<Text> paths;
};
// The frame at the start of `data` and how many bytes it took; nothing while
// it is incomplete, and then `*wanted`, if given, is how many bytes it needs
// at least before it can be whole; `malformed` for bytes that are not one.
struct DecodedFrame {
    HandOverFrame frame;
    std::size_t used = 0;
    bool malformed = false;
};
std::optional<DecodedFrame> DecodeHandOverFrame(std::string_view data, std::size_t* wanted = nullptr);

// The receiving side: frames in, the whole hand-over out once the last came.
class HandOverAssembler {
public:
    // The paths of a complete hand-over; nothing before its last frame.
    // A frame of another session than the one under way starts afresh.
    struct HandedOver {
        std::vector<Text> paths;
        bool start = false;
    };
    std::optional<HandedOver> Take(HandOverFrame&& frame);

private:
    std::optional<std::uint64_t> session_;
    std::vector<Text> paths_;
};

// What a later start says on standard error when the window did not take its
// files (UTF-8; the paths as the platform gives them, turned to UTF-8).
std::string HandOverFailureMessage(const std::vector<Text>& paths);

// How a hand-over went, for the later start.
enum class HandOverResult {
    Taken,        // the window took the files: this start ends
    NobodyThere,  // no window runs: this start opens one
    NoAnswer,     // one runs but did not take them in time: this start says so and ends
};
