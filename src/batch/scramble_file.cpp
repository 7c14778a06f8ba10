#include "batch/scramble_file.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "codec/commit_batch.h"
#include "codec/names.h"
#include "controls/shared_controls.h"
#include "i18n/translate.h"
#include "platform/file.h"
#include "platform/trash.h"

namespace {

constexpr const char* kInProgressUtf8 = TrNoop("%s파일 진행중");  // "%s: file in progress"

// A file the window replaces (a newer original beside its twin, an old twin)
// goes to the trash, where the user can get it back. Where no trash takes it,
// it stays where it is and the pass fails: the user decides. Held by name
// first, so that it can go back should the new file then fail to take its place.
class TrashSetAside {
public:
    std::error_code SetAside(const std::filesystem::path& replaced) {
        std::error_code ec = z8x::platform::HoldName(replaced, hold_);
        // Without the hold it could not come back from the trash should the
        // new file fail: it stays where it is, and the pass fails.
        if (!ec) ec = z8x::platform::MoveToTrash(replaced);
        // Gone meanwhile: there is nothing left to keep.
        if (ec == std::errc::no_such_file_or_directory) return {};
        return ec;
    }
    void PutBack(const std::filesystem::path& replaced) {
        if (hold_.IsOpen()) (void)hold_.NameAgain(replaced);
    }

private:
    z8x::platform::File hold_;
};

int RunWindowPass(Direction direction, const std::filesystem::path& path, std::stop_token stop, PassResult* why,
                  const WindowBatch& batch) {
    PassResult result;
    try {
        ControlsProgress progress;
        PassOptions options;
        // The bar and the pause still go by 50,000,000-byte blocks; within one,
        // small requests keep the buffer in the CPU's caches.
        options.requestSize = kPassRequestSize;
        options.blockPause = kWindowBlockPause;
        options.stop = std::move(stop);
        options.observer = &progress;
        // Shared: a batched pass sets aside only when its batch names it.
        auto trash = std::make_shared<TrashSetAside>();
        options.setAsideReplaced = [trash](const std::filesystem::path& replaced) { return trash->SetAside(replaced); };
        options.putBackReplaced = [trash](const std::filesystem::path& replaced) { trash->PutBack(replaced); };
        options.batch = batch.batch;
        options.named = batch.named;
        const auto destination = direction == Direction::Scramble ? ScrambledName(path) : RestoredName(path);
        result = RunFilePass(direction, path, destination, options);
    } catch (const std::bad_alloc&) {
        result = PassResult{PassError::NoMemory, std::make_error_code(std::errc::not_enough_memory)};
    }
    if (why) *why = result;
    return result.ok() ? 1 : 0;
}

}  // namespace

Text StatusText(const std::filesystem::path& path) {
    return Substitute(TextFromUtf8(TrFormat(kInProgressUtf8)), {path.native()});
}

int ScrambleFile(const std::filesystem::path& path, std::stop_token stop, PassResult* why, const WindowBatch& batch) {
    return RunWindowPass(Direction::Scramble, path, std::move(stop), why, batch);
}

int RestoreFile(const std::filesystem::path& path, std::stop_token stop, PassResult* why, const WindowBatch& batch) {
    return RunWindowPass(Direction::Restore, path, std::move(stop), why, batch);
}

void ControlsProgress::Started(const std::filesystem::path& source) {
    g_staticStatus.SetWindowText(StatusText(source));
}

void ControlsProgress::BlockCount(std::uint64_t blocks) {
    blocks_ = std::max<std::uint64_t>(blocks, 1);
    upper_ = static_cast<std::uint16_t>(std::min<std::uint64_t>(blocks_, std::numeric_limits<std::uint16_t>::max()));
    g_progressFile.SetRange(0, upper_);
}

void ControlsProgress::BlocksDone(std::uint64_t blocks) {
    g_progressFile.SetPos(static_cast<int>(blocks * upper_ / blocks_));
}
