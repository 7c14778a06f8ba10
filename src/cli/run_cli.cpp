#include "run_cli.h"

#include <optional>
#include <string>

#include "beside_job.h"
#include "codec/commit_batch.h"
#include "codec/names.h"
#include "command_line.h"
#include "failure_reason.h"
#include "walk/folder_walk.h"
#include "interrupt.h"
#include "output_job.h"
#include "platform/folder_listing.h"
#include "reporter.h"
#include "i18n/translate.h"

namespace fs = std::filesystem;

namespace {

class Run {
public:
    Run(const CliOptions& options, const CliStreams& io)
        : options_(options), reporter_(io, options.quiet), output_(io, options.force, reporter_),
          batch_(CommitBatch::DefaultCapacity()) {}

    void Argument(const NativeString& argument) {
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
        for (const Found& found : FindUnder(folder.path)) {
            if (Over()) return;
            const Target target{DisplayName(found.path), found.path};
            switch (found.kind) {
                case Found::Kind::File: File(target); break;
                case Found::Kind::Link: reporter_.Note(target.display, Tr("symbolic link; left out")); break;
                case Found::Kind::Unusable: reporter_.Fail(target.display, Reason(found.why)); break;
            }
        }
    }

    void File(const Target& target) {
        const Direction direction = options_.direction.value_or(
            HasScrambledExtension(target.path) ? Direction::Restore : Direction::Scramble);
        if (options_.toStdout) return output_.File(target, direction);
        if (reporter_.CanAsk() && !options_.force) {
            // A question may come, and must not wait with interrupts held:
            // what is written by then is named first.
            batch_.Complete();
            holding_.reset();
        }
        WriteBeside(target, direction, options_.force, reporter_, batch_);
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
    for (const auto& argument : parsed.options.files) {
        if (run.Over()) break;
        run.Argument(argument);
    }
    run.Finish();
    return run.AnyFailed() ? kExitSomeFailed : kExitDone;
}
