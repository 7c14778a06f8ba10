#include "batch/worker_guard.h"

#include <new>

#include "batch/wait_reason.h"

namespace {

WaitReason ReasonOfThrown() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return WaitReason::NoMemory;
    } catch (...) {
        return WaitReason::Unexpected;
    }
}

}  // namespace

bool RunGuarded(FileQueue& queue, EntryId id, const std::function<void()>& attempt) noexcept {
    try {
        attempt();
        return true;
    } catch (...) {
        const WaitReason reason = ReasonOfThrown();
        try {
            if (queue.InHand() == id) queue.ReleaseInHand();
            queue.NoteFailure(id, WaitReasonText(reason));
        } catch (...) {
            // No memory even for the reason: the entry waits without one.
        }
        return false;
    }
}

bool RunThreadGuarded(const std::function<void()>& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}
