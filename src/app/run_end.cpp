#include "app/run_end.h"

#include "app/notice_texts.h"

std::optional<Text> RunEndNotice(const RunTally& tally, int queued, bool walking, bool windowActive) {
    if (queued != 0 || walking || windowActive) return std::nullopt;
    return RunFinishedText(tally.files, tally.seconds);
}
