#include "run_cli.h"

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
#include "interrupt.h"
#include "output_job.h"
#include "platform/folder_listing.h"
#include "reporter.h"
#include "walk/folder_walk.h"
#include "walk_clashes.h"

namespace fs = std::filesystem;

namespace {

class Run {
public:
    Run(const CliOptions& options, const CliStreams& io)
        : options_(options),
          reporter_(io, options.quiet),
          output_(io, options.force, reporter_),
          batch_(CommitBatch::DefaultCapacity()) {}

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
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (Over()) return;
            const Target target{DisplayName(found[i].path), found[i].path};
            if (clashes[i]) {
                reporter_.Fail(target.display,
                               Tr("another file found here is its twin on this file system; neither is written"));
                continue;
            }
            switch (found[i].kind) {
                case Found::Kind::File: File(target); break;
                case Found::Kind::Link: reporter_.Note(target.display, Tr("symbolic link; left out")); break;
                case Found::Kind::Unusable: reporter_.Fail(target.display, Reason(found[i].why)); break;
            }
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
        // Only a later walk asks what this run did (-r E E): without one, no
        // identity is looked up. The twin is looked up once named: a batch
        // fills and is named part way through a long walk.
        std::function<void(const fs::path&)> named;
        if (laterWalks_) named = [this](const fs::path& written) { done_.Note(written); };
        if (WriteBeside(target, direction, options_.force, reporter_, batch_, std::move(named)) && laterWalks_) {
            done_.Note(target.path);
        }
        // Files waiting in the batch are unnamed, or named pending files that
        // a signal's default end would leave: an interrupt ends the run instead.
        if (batch_.empty()) {
            holding_.reset();
        } else if (!holding_) {
            holding_.emplace();
        }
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
