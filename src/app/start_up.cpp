#include "app/start_up.h"

#include <utility>

int RunStartUp(std::vector<Text> files, bool startAtOnce, const StartPieces& pieces,
               std::chrono::milliseconds workerBound) {
    switch (pieces.handOver(files, startAtOnce)) {
        case HandOverResult::Taken: return 0;  // the running one has them now
        case HandOverResult::NoAnswer:
            // One window runs: a second must not open over it.
            pieces.sayOnStandardError(HandOverFailureMessage(files));
            return 1;
        case HandOverResult::NobodyThere: break;
    }
    pieces.runWindow(std::move(files), startAtOnce);
    // Close asked the worker to stop; it leaves the file in hand at its next
    // request, writing nothing. Should it still run past the bound, end at
    // once rather than destroy statics under a live thread.
    const ProgramEnd end = EndProgram(workerBound);
    if (!end.workerEnded) pieces.endProcessNow(end.exitStatus);
    return end.exitStatus;
}

ProgramEnd EndProgram(std::chrono::milliseconds bound) {
    StopWorker();
    if (JoinWorker(bound)) return {};
    return {false, 1};
}
