#include "app/hand_over_receiver.h"

#include <utility>

namespace {

// Time for the answer to reach a start that still waits.
constexpr std::uint64_t kAnswerTravelMs = 500;

}  // namespace

std::uint64_t HandOverDeadline(std::uint64_t nowMs) {
    return nowMs + static_cast<std::uint64_t>(kHandOverPatience.count());
}

bool AnswerInTime(std::uint64_t deadlineMs, std::uint64_t nowMs) {
    return deadlineMs == 0 || nowMs + kAnswerTravelMs < deadlineMs;
}

HandOverReceiver::Reply HandOverReceiver::Take(HandOverFrame&& frame) {
    auto whole = assembler_.Take(std::move(frame));
    if (!whole) return Reply::More;
    answered_.push_back(std::move(*whole));
    return Reply::Answer;
}

HandOverReceiver::Reply HandOverReceiver::TakeBytes(std::string_view bytes) {
    received_.append(bytes);
    // Until the frame under way can be whole, a piece only adds to it.
    if (received_.size() < wanted_) return Reply::More;
    std::size_t at = 0;
    while (auto decoded = DecodeHandOverFrame(std::string_view(received_).substr(at), &wanted_)) {
        if (decoded->malformed) {
            received_.clear();
            Forget();
            return Reply::Refuse;
        }
        at += decoded->used;
        if (Take(std::move(decoded->frame)) == Reply::Answer) {
            received_.clear();
            wanted_ = 0;
            return Reply::Answer;
        }
    }
    received_.erase(0, at);  // what is left: the start of a frame, which wants `wanted_` bytes
    return Reply::More;
}

void HandOverReceiver::Heard() {
    for (auto& whole : std::exchange(answered_, {})) queue_(whole.paths, whole.start);
}

void HandOverReceiver::Forget() {
    assembler_ = {};
    received_.clear();
    wanted_ = 0;
}
