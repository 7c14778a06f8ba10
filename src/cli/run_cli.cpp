#include "run_cli.h"

#include <optional>
#include <stop_token>

#include "codec/names.h"
#include "command_line.h"
#include "failure_reason.h"
#include "folder_walk.h"
#include "interrupt.h"
#include "platform/file.h"
#include "progress_line.h"
#include "stream_pass.h"

namespace fs = std::filesystem;

namespace {

// Feeds the progress line and turns an interrupt into a stop the pass obeys.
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

class Run {
public:
    Run(const CliOptions& options, const CliStreams& io) : options_(options), io_(io) {
        if (io.errIsTerminal && !options.quiet) progress_.emplace(io.err, io.errColumns);
    }

    void Argument(const std::string& argument) {
        if (argument == kStandardInput) return StandardInput();
        const Target target{argument, fs::path(argument)};
        std::error_code ec;
        if (options_.recursive && fs::is_directory(target.path, ec)) {
            const auto files = FilesUnder(target, [this](const Target& folder, std::error_code why) {
                Fail(folder.display, OsReason(why));
            });
            for (const auto& file : files) {
                if (PendingInterrupt() != 0) return;
                File(file);
            }
            return;
        }
        File(target);
    }

    // Standard output may refuse the last bytes only when they are flushed.
    void Finish() {
        if (!wroteOut_ || !io_.out) return;
        io_.out.flush();
        if (!io_.out) Fail("standard output", "write error");
    }

    bool AnyFailed() const { return failed_; }

private:
    void File(const Target& target) {
        const Direction direction = options_.direction.value_or(
            HasScrambledExtension(target.path) ? Direction::Restore : Direction::Scramble);
        if (options_.toStdout) return FileToStdout(target, direction);
        if (direction == Direction::Scramble) return FileToFile(target, direction, ScrambledName(target.path));

        if (!HasScrambledExtension(target.path)) {
            return Fail(target.display, "does not end in z8x, so there is no name to restore it to (use -c)");
        }
        const fs::path destination = RestoredName(target.path);
        if (destination.filename().empty()) {
            return Fail(target.display, "no file name is left once the last four characters are taken off");
        }
        FileToFile(target, direction, destination);
    }

    void FileToFile(const Target& target, Direction direction, const fs::path& destination) {
        std::stop_source stop;
        CliObserver observer(Progress(target.display), stop);
        PassOptions pass;
        pass.requestSize = kCliRequestSize;
        pass.blockPause = std::chrono::milliseconds{0};
        pass.stop = stop.get_token();
        pass.observer = &observer;
        PassResult result;
        {
            // The pass's half-written file must be removed before the program ends.
            DeferInterrupts defer;
            result = RunFilePass(direction, target.path, destination, pass);
        }
        if (!result.ok()) Fail(target.display, FailureReason(result, destination));
    }

    void FileToStdout(const Target& target, Direction direction) {
        z8x::platform::File source;
        if (auto ec = z8x::platform::OpenSourceExclusive(target.path, source)) {
            return Fail(target.display, FailureReason({PassError::SourceOpen, ec}, {}));
        }
        std::uint64_t size = 0;
        if (auto ec = source.Size(size)) return Fail(target.display, FailureReason({PassError::Read, ec}, {}));
        source.AdviseSequential();
        Stream(target.display, direction, size,
               [&source](std::span<std::byte> buffer, std::size_t& got) { return source.Read(buffer, got); });
    }

    void StandardInput() {
        Stream("standard input", *options_.direction, std::nullopt,
               [this](std::span<std::byte> buffer, std::size_t& got) -> std::error_code {
                   io_.in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
                   got = static_cast<std::size_t>(io_.in.gcount());
                   if (io_.in.bad()) return std::make_error_code(std::errc::io_error);
                   return {};
               });
    }

    void Stream(const std::string& display, Direction direction, std::optional<std::uint64_t> total, ReadChunk read) {
        ProgressLine* line = Progress(display);
        StreamPass pass{direction, std::move(read), &io_.out, [line, total](std::uint64_t done) {
                            if (line) line->Update(done, total);
                            return true;
                        }};
        wroteOut_ = true;
        const PassResult result = RunStreamPass(pass);
        if (result.error == PassError::Write) return Fail(display, "cannot write to standard output");
        if (!result.ok()) Fail(display, FailureReason(result, {}));
    }

    ProgressLine* Progress(const std::string& display) {
        if (!progress_) return nullptr;
        progress_->Begin(display);
        return &*progress_;
    }

    void Fail(const std::string& display, const std::string& reason) {
        failed_ = true;
        if (progress_) progress_->Clear();
        io_.err << kProgramName << ": " << display << ": " << reason << '\n' << std::flush;
    }

    const CliOptions& options_;
    const CliStreams& io_;
    std::optional<ProgressLine> progress_;
    bool failed_ = false;
    bool wroteOut_ = false;
};

}  // namespace

int RunCli(std::span<const std::string> args, const CliStreams& io) {
    const ParsedCommandLine parsed = ParseCommandLine(args, io.out, io.err);
    if (parsed.exitStatus) return *parsed.exitStatus;

    Run run(parsed.options, io);
    for (const auto& argument : parsed.options.files) {
        if (PendingInterrupt() != 0) break;
        run.Argument(argument);
    }
    run.Finish();
    return run.AnyFailed() ? kExitSomeFailed : kExitDone;
}
