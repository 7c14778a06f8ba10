#include "run_cli.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "beside_job.h"
#include "codec/commit_batch.h"
#include "codec/names.h"
#include "command_line.h"
#include "failure_reason.h"
#include "i18n/translate.h"
#include "in_order_lanes.h"
#include "interrupt.h"
#include "output_job.h"
#include "platform/file.h"
#include "platform/folder_listing.h"
#include "platform/processors.h"
#include "reporter.h"
#include "walk/folder_walk.h"
#include "walk_clashes.h"

namespace fs = std::filesystem;

namespace {

// A walk's passes may run ahead of the batch (Lanes::ahead) by as many files
// as it holds, and share the open files the process may have with it.
std::size_t BatchCapacity(const CliOptions& options) {
    const std::size_t most = CommitBatch::DefaultCapacity();
    return options.recursive ? std::max<std::size_t>(most / 2, 1) : most;
}

// Open files a run needs besides its passes': standard streams, a folder listed.
constexpr std::size_t kOpenFilesBesides = 64;

class Run {
public:
    Run(const CliOptions& options, const CliStreams& io)
        : options_(options),
          reporter_(io, options.quiet),
          output_(io, options.force, reporter_),
          batch_(BatchCapacity(options)) {}

    // `laterWalks`: whether a later argument may be walked, and so must not
    // take up again what this one did.
    void Argument(const NativeString& argument, bool laterWalks) {
        laterWalks_ = laterWalks;
        if (IsStandardInput(argument)) return output_.StandardInput(*options_.direction);
        const Target target{DisplayText(argument), fs::path(argument)};
        if (options_.recursive && z8x::platform::IsFolder(target.path)) return Folder(target);
        File(target);
    }

    // An interrupt or a broken standard output ends the run.
    bool Over() const { return PendingInterrupt() != 0 || output_.Broken(); }
    bool AnyFailed() const { return reporter_.AnyFailed(); }

    // Everything written is named and on disk, standard output included.
    // Not after an interrupt: what waits is then dropped, and nothing said done.
    void Finish() {
        if (PendingInterrupt() != 0) return;
        batch_.Complete();
        holding_.reset();
        output_.MakeDurable();
    }

private:
    void Folder(const Target& folder) {
        std::vector<Found> found = FindUnder(folder.path);
        // What this run did or wrote is not taken up again (-r E E).
        std::erase_if(found,
                      [this](const Found& one) { return one.kind == Found::Kind::File && done_.Handled(one.path); });
        const std::vector<bool> clashes = Clashes(found);
        if (const auto lanes = LanesForWalk(found.size())) return FolderOnLanes(found, clashes, *lanes);
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (Over()) return;
            if (!TakeNonFile(found[i], clashes[i])) File(Target{DisplayName(found[i].path), found[i].path});
        }
    }

    // Says what a found entry that is not a file to write is; false for a file to write.
    bool TakeNonFile(const Found& one, bool clashes) {
        if (clashes) {
            reporter_.Fail(DisplayName(one.path),
                           Tr("another file found here is its twin on this file system; neither is written"));
            return true;
        }
        switch (one.kind) {
            case Found::Kind::File: return false;
            case Found::Kind::Link: reporter_.Note(DisplayName(one.path), Tr("symbolic link; left out")); return true;
            case Found::Kind::Unusable: reporter_.Fail(DisplayName(one.path), Reason(one.why)); return true;
        }
        return true;
    }

    // A walk's files go through on two processors where nothing asks the
    // user or shows one file's progress, and the process may use two.
    std::optional<Lanes> LanesForWalk(std::size_t files) const {
        if (options_.toStdout || files < 2 || reporter_.ShowsProgress()) return std::nullopt;
        if (reporter_.CanAsk() && !options_.force) return std::nullopt;
        if (z8x::platform::UsableProcessors() < 2) return std::nullopt;
        // What runs ahead holds open files besides the batch's: as many, so
        // that passes go on while a full batch is named.
        return Lanes{1, batch_.capacity()};
    }

    // As the loop above, the passes shared with a helper thread and all that is
    // said, named and noted here, in the walk's order.
    void FolderOnLanes(const std::vector<Found>& found, const std::vector<bool>& clashes, const Lanes& lanes) {
        // Every pass in flight holds a half-written file: an interrupt stops them
        // first (a pass hears it within a request) and then ends the run. Held
        // until the passes that were never named are gone.
        DeferInterrupts defer;
        // The batch's files and as many run ahead, the old files replaced held too.
        z8x::platform::ReserveOpenFiles(4 * batch_.capacity() + kOpenFilesBesides);
        // A slot for each file that may be passed and not yet told of: file i
        // and file i + ahead are never both there.
        std::vector<LaneFile> files(std::min(found.size(), lanes.ahead));
        std::stop_source stop;
        RunInOrder(
            found.size(), lanes,
            [&](std::size_t i) {
                if (found[i].kind != Found::Kind::File || clashes[i] || stop.stop_requested()) return;
                const Target target{DisplayName(found[i].path), found[i].path};
                files[i % files.size()].Pass(target, DirectionOf(target.path), options_.force, stop, reporter_,
                                             NamedNote());
            },
            [&](std::size_t i) {
                if (Over()) {
                    stop.request_stop();
                    return false;
                }
                LaneFile& file = files[i % files.size()];
                if (!TakeNonFile(found[i], clashes[i])) {
                    if (file.Report(reporter_, batch_) && laterWalks_) done_.Note(found[i].path);
                    HoldWhileBatchWaits();
                }
                file = LaneFile();
                return true;
            });
    }

    // Only a later walk asks what this run did (-r E E): without one, no
    // identity is looked up. The twin is looked up once named: a batch
    // fills and is named part way through a long walk.
    std::function<void(const fs::path&)> NamedNote() {
        if (!laterWalks_) return {};
        return [this](const fs::path& written) { done_.Note(written); };
    }

    // Files waiting in the batch are unnamed, or named pending files that
    // a signal's default end would leave: an interrupt ends the run instead.
    void HoldWhileBatchWaits() {
        if (batch_.empty()) {
            holding_.reset();
        } else if (!holding_) {
            holding_.emplace();
        }
    }

    Direction DirectionOf(const fs::path& path) const {
        return options_.direction.value_or(HasScrambledExtension(path) ? Direction::Restore : Direction::Scramble);
    }

    // Files that -f would write one over another, decided by the file system
    // (names in another letter case included): neither is written. Without
    // -f neither replaces the other anyway, and each says so.
    std::vector<bool> Clashes(const std::vector<Found>& found) const {
        std::vector<fs::path> files;
        files.reserve(found.size());
        for (const Found& one : found) files.push_back(one.kind == Found::Kind::File ? one.path : fs::path());
        if (options_.toStdout || !options_.force) return std::vector<bool>(files.size(), false);
        return FindWalkClashes(files, [this](const fs::path& path) -> std::optional<fs::path> {
            if (path.empty()) return std::nullopt;
            if (DirectionOf(path) == Direction::Scramble) return ScrambledName(path);
            if (!HasScrambledExtension(path)) return std::nullopt;
            return RestoredName(path);
        });
    }

    void File(const Target& target) {
        const Direction direction = DirectionOf(target.path);
        if (options_.toStdout) return output_.File(target, direction);
        if (reporter_.CanAsk() && !options_.force) {
            // A question may come, and must not wait with interrupts held:
            // what is written by then is named first.
            batch_.Complete();
            holding_.reset();
        }
        if (WriteBeside(target, direction, options_.force, reporter_, batch_, NamedNote()) && laterWalks_) {
            done_.Note(target.path);
        }
        HoldWhileBatchWaits();
    }

    const CliOptions& options_;
    Reporter reporter_;
    OutputJob output_;
    RunFiles done_;
    bool laterWalks_ = false;
    std::optional<DeferInterrupts> holding_;
    // Goes before the hold on interrupts: what it drops is gone by then.
    CommitBatch batch_;
};

// Help and version: their only failure is a standard output that refuses them.
int Print(const std::string& text, int status, const CliStreams& io) {
    if (auto ec = io.out.Write({reinterpret_cast<const std::byte*>(text.data()), text.size()})) {
        io.err << kProgramName << ": " << Tr("standard output") << ": " << Reason(ec) << '\n' << std::flush;
        return kExitSomeFailed;
    }
    return status;
}

}  // namespace

int RunCli(std::span<const NativeString> args, const CliStreams& io) {
    const ParsedCommandLine parsed = ParseCommandLine(args, io.err);
    if (parsed.exitStatus) return Print(parsed.output, *parsed.exitStatus, io);

    Run run(parsed.options, io);
    const auto& files = parsed.options.files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (run.Over()) break;
        run.Argument(files[i], parsed.options.recursive && i + 1 < files.size());
    }
    run.Finish();
    return run.AnyFailed() ? kExitSomeFailed : kExitDone;
}
