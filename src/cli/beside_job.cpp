#include "beside_job.h"

#include <optional>
#include <stop_token>

#include "codec/commit_batch.h"
#include "codec/names.h"
#include "failure_reason.h"
#include "i18n/translate.h"
#include "interrupt.h"
#include "stream_pass.h"

namespace fs = std::filesystem;

namespace {

// Feeds the progress line and turns an interrupt into a stop the pass obeys.
// Runs on the thread that runs the pass, the main one.
class CliObserver final : public PassObserver {
public:
    CliObserver(ProgressLine* line, std::stop_source& stop) : line_(line), stop_(stop) {}
    void BytesDone(std::uint64_t done, std::uint64_t total) override {
        if (line_) line_->Update(done, total);
        if (PendingInterrupt() != 0) stop_.request_stop();
    }

private:
    ProgressLine* line_;
    std::stop_source& stop_;
};

// The file the pass is to write, or why there is none. Any thread.
std::optional<fs::path> Destination(const Target& source, Direction direction, std::string& why) {
    if (direction == Direction::Scramble) return ScrambledName(source.path);
    if (!HasScrambledExtension(source.path)) {
        why = Tr("does not end in z8x, so there is no name to restore it to (use -c)");
        return std::nullopt;
    }
    fs::path restored = RestoredName(source.path);
    // "sub/z8x" would restore to "sub", the folder it sits in; "..z8x" to ".".
    if (!NamesAFileBeside(source.path, restored)) {
        why = Tr(kNoNameLeft);
        return std::nullopt;
    }
    return restored;
}

enum class Write { Skip, New, Replace };

// Whether `destination` may be written: anything already there is left alone
// unless forced or the user agrees. What the pass would refuse anyway (a
// missing source, a folder in the way) is left to the pass to word. Without
// a user to ask, the pass itself keeps what is there (Write::New), at no
// cost in system calls.
Write MayWrite(const Target& source, const fs::path& destination, bool force, Reporter& reporter) {
    if (force) return Write::Replace;
    if (!reporter.CanAsk()) return Write::New;
    std::error_code ec;
    if (!fs::is_regular_file(source.path, ec)) return Write::New;
    const fs::file_status there = fs::symlink_status(destination, ec);
    if (ec || !fs::exists(there) || fs::is_directory(there)) return Write::New;

    const std::string shown = DisplayName(destination);
    if (reporter.Ask(TrFormat("%s already exists; replace? (y/n) ", {shown}))) return Write::Replace;
    reporter.Fail(shown, Tr("not replaced"));
    return Write::Skip;
}

std::string FolderOf(const fs::path& path) {
    const fs::path folder = path.parent_path();
    return folder.empty() ? std::string(".") : DisplayName(folder);
}

// A twin has its source's length: an existing one that has not was perhaps
// cut short (a pass killed, a power cut) and is worth a word of its own.
std::string NotReplacedReason(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    const auto sourceSize = fs::is_regular_file(source, ec) ? fs::file_size(source, ec) : std::uintmax_t{0};
    if (ec) return Tr(kNotReplaced);
    const auto destinationSize = fs::is_regular_file(fs::symlink_status(destination, ec))
                                     ? fs::file_size(destination, ec)
                                     : sourceSize;
    if (ec || destinationSize == sourceSize) return Tr(kNotReplaced);
    return TrFormat("differs in length from %s: perhaps unfinished; -f replaces it", {DisplayName(source)});
}

// Says how a pass ended, once its file is named (or could not be).
void ReportPass(const PassResult& result, const Target& source, const fs::path& destination, Reporter& reporter) {
    if (result.error == PassError::DestinationExists) {
        reporter.Fail(DisplayName(destination), NotReplacedReason(source.path, destination));
    } else if (!result.ok()) {
        reporter.Fail(source.display, PassFailure(result, DisplayName(destination), FolderOf(destination)));
    }
}

PassOptions BesidePass(bool replace, bool force, std::stop_token stop, PassObserver& observer, PassCollector& batch,
                       std::function<void(const PassResult&)> named) {
    PassOptions pass;
    pass.requestSize = kPassRequestSize;
    pass.blockPause = std::chrono::milliseconds{0};
    pass.stop = std::move(stop);
    pass.observer = &observer;
    // A file that appears at the destination while the pass runs is kept too.
    pass.replaceExisting = replace;
    // As gzip -f: a file the user made read-only is theirs to replace.
    pass.replaceReadOnly = force;
    // Done only once named on disk, with the rest of its batch.
    pass.batch = &batch;
    pass.named = std::move(named);
    return pass;
}

// Said once the batch has named the file, or could not: on the thread that
// completes the batch.
std::function<void(const PassResult&)> WhenNamed(const Target& source, const fs::path& destination, Reporter& reporter,
                                                 std::function<void(const fs::path&)> named) {
    return [source, destination, &reporter, named = std::move(named)](const PassResult& result) {
        ReportPass(result, source, destination, reporter);
        if (result.ok() && named) named(destination);
    };
}

}  // namespace

std::optional<fs::path> WriteBeside(const Target& source, Direction direction, bool force, Reporter& reporter,
                                    CommitBatch& batch, std::function<void(const fs::path&)> named) {
    std::string why;
    auto destination = Destination(source, direction, why);
    if (!destination) {
        reporter.Fail(source.display, why);
        return std::nullopt;
    }
    const Write write = MayWrite(source, *destination, force, reporter);
    if (write == Write::Skip) return std::nullopt;

    std::stop_source stop;
    CliObserver observer(reporter.Progress(source.display), stop);
    const PassOptions pass = BesidePass(write == Write::Replace, force, stop.get_token(), observer, batch,
                                        WhenNamed(source, *destination, reporter, std::move(named)));
    PassResult result;
    {
        // The pass's half-written file must be removed before the program ends.
        DeferInterrupts defer;
        result = RunFilePass(direction, source.path, *destination, pass);
    }
    ReportPass(result, source, *destination, reporter);
    if (!result.ok()) return std::nullopt;
    return destination;
}

void LaneFile::Pass(const Target& source, Direction direction, bool force, std::stop_source stop, Reporter& reporter,
                    std::function<void(const fs::path&)> named) {
    source_ = source;
    destination_ = Destination(source, direction, refused_);
    if (!destination_) return;
    // Without questions a file already there is kept, or with -f replaced.
    CliObserver observer(nullptr, stop);
    const PassOptions pass = BesidePass(force, force, stop.get_token(), observer, held_,
                                        WhenNamed(source, *destination_, reporter, std::move(named)));
    result_ = RunFilePass(direction, source.path, *destination_, pass);
}

std::optional<fs::path> LaneFile::Report(Reporter& reporter, CommitBatch& batch) {
    if (!destination_) {
        reporter.Fail(source_.display, refused_);
        return std::nullopt;
    }
    ReportPass(result_, source_, *destination_, reporter);
    if (!result_.ok()) return std::nullopt;
    held_.HandTo(batch);
    return destination_;
}
