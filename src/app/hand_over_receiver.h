#pragma once
// The running window's side of a later start's hand-over, once for both
// toolkits: the start's frames (app/hand_over.h) are taken until the last,
// which is answered at once; its files go to the queue only once the start
// has heard that answer. No start waits for a long queue to fill, and a
// start that gave up waiting (and told its user the files were not taken)
// never has them queued.
//
// The carriers are the toolkits': on Linux a socket per start, which says
// when it heard the answer; on Windows one WM_COPYDATA message per frame,
// answered by the message's result and heard as long as the start was still
// waiting (AnswerInTime).
//
// Threads: every member runs on the UI thread, the queue's callback too.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hand_over.h"
#include "text/text.h"

// How long a later start waits at each step of its hand-over: for the window
// to be there, for each frame to be taken, for the answer.
inline constexpr std::chrono::milliseconds kHandOverPatience{5000};

// The moment a start that sends a frame at `nowMs` stops waiting for its
// answer, in milliseconds of a clock every process shares.
std::uint64_t HandOverDeadline(std::uint64_t nowMs);
// Whether an answer given at `nowMs` still reaches a start waiting until
// `deadlineMs` (0: no deadline); refused a little early, so the answer has
// time to travel.
bool AnswerInTime(std::uint64_t deadlineMs, std::uint64_t nowMs);

class HandOverReceiver {
public:
    // Queues a whole hand-over: its paths, in order, and whether the start
    // asked for the run (--start).
    using Queue = std::function<void(const std::vector<Text>& paths, bool start)>;
    explicit HandOverReceiver(Queue queue) : queue_(std::move(queue)) {}

    enum class Reply {
        More,    // taken; the start sends more
        Answer,  // its last frame: tell the start its files are taken
        Refuse,  // bytes that are no frame: what the start sent is dropped
    };
    // A frame, whole, as a message carries it.
    Reply Take(HandOverFrame&& frame);
    // Bytes of a stream that carries one start's frames one after another, cut anywhere.
    Reply TakeBytes(std::string_view bytes);
    // The starts answered so far have heard it: their files are queued, once.
    void Heard();
    // The start gave up: the frames of a hand-over not yet answered are
    // dropped (one answered already was heard).
    void Forget();
    // Whether an answered hand-over waits to be heard.
    bool Answered() const { return !answered_.empty(); }

private:
    Queue queue_;
    std::string received_;    // the start of a frame not yet whole
    std::size_t wanted_ = 0;  // the bytes it needs at least before it can be
    HandOverAssembler assembler_;
    std::vector<HandOverAssembler::HandedOver> answered_;
};
