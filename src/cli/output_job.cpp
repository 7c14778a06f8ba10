#include "output_job.h"

#include "failure_reason.h"
#include "platform/file.h"
#include "i18n/translate.h"

namespace {

constexpr const char* kInputIsOutput = TrNoop("input file is output file");

}  // namespace

bool OutputJob::RefusedTerminal(Direction direction, bool fromStandardInput) {
    if (force_) return false;
    if (direction == Direction::Scramble && io_.outIsTerminal) {
        reporter_.FailRun(Tr("standard output is a terminal; not writing scrambled data to it (use -f to force)"));
    } else if (direction == Direction::Restore && fromStandardInput && io_.inIsTerminal) {
        reporter_.FailRun(Tr("standard input is a terminal; not reading scrambled data from it (use -f to force)"));
    } else {
        return false;
    }
    broken_ = true;
    return true;
}

bool OutputJob::IsTheOutput(const std::optional<z8x::platform::FileId>& input) const {
    if (!input) return false;
    const auto output = out_.RegularFile();
    return output && *output == *input;
}

void OutputJob::File(const Target& source, Direction direction) {
    if (RefusedTerminal(direction, false)) return;
    z8x::platform::File file;
    bool isRegular = false;
    if (auto ec = z8x::platform::OpenStreamSourceExclusive(source.path, file, isRegular)) {
        return reporter_.Fail(source.display, SourceReason(ec));
    }
    std::optional<std::uint64_t> total;
    if (isRegular) {
        z8x::platform::FileId id;
        bool regular = false;
        if (auto ec = file.Identify(id, regular)) return reporter_.Fail(source.display, Reason(ec));
        if (IsTheOutput(id)) return reporter_.Fail(source.display, Tr(kInputIsOutput));
        std::uint64_t size = 0;
        if (auto ec = file.Size(size)) return reporter_.Fail(source.display, Reason(ec));
        total = size;
        file.AdviseSequential();
    }
    Stream(source.display, direction, total,
           [&file](std::span<std::byte> buffer, std::size_t& got) { return file.Read(buffer, got); });
}

void OutputJob::StandardInput(Direction direction) {
    if (RefusedTerminal(direction, true)) return;
    if (IsTheOutput(in_.RegularFile())) return reporter_.Fail(Tr("standard input"), Tr(kInputIsOutput));
    Stream(Tr("standard input"), direction, std::nullopt,
           [this](std::span<std::byte> buffer, std::size_t& got) { return in_.Read(buffer, got); });
}

void OutputJob::Stream(const std::string& display, Direction direction, std::optional<std::uint64_t> total,
                       ReadChunk read) {
    ProgressLine* line = reporter_.Progress(display);
    StreamPass pass{direction, direction == Direction::Scramble ? scrambled_ : 0, std::move(read), &out_,
                    [line, total](std::uint64_t done) {
                        if (line) line->Update(done, total);
                        return true;
                    }};
    const StreamResult outcome = RunStreamPass(pass);
    // What reached the output is part of the stream, whatever happened next.
    if (direction == Direction::Scramble) scrambled_ += outcome.written;
    const PassResult& result = outcome.result;
    if (result.ok()) return;
    if (result.error == PassError::Write) {
        broken_ = true;
        return reporter_.Fail(Tr("standard output"), Reason(result.os));
    }
    reporter_.Fail(display, result.os ? Reason(result.os) : PassFailure(result, {}, {}));
}
