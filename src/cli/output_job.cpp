#include "output_job.h"

#include "failure_reason.h"
#include "platform/file.h"

void OutputJob::File(const Target& source, Direction direction) {
    z8x::platform::File file;
    bool isRegular = false;
    if (auto ec = z8x::platform::OpenStreamSourceExclusive(source.path, file, isRegular)) {
        return reporter_.Fail(source.display, SourceReason(ec));
    }
    std::optional<std::uint64_t> total;
    if (isRegular) {
        std::uint64_t size = 0;
        if (auto ec = file.Size(size)) return reporter_.Fail(source.display, Reason(ec));
        total = size;
        file.AdviseSequential();
    }
    Stream(source.display, direction, total,
           [&file](std::span<std::byte> buffer, std::size_t& got) { return file.Read(buffer, got); });
}

void OutputJob::StandardInput(Direction direction) {
    Stream("standard input", direction, std::nullopt,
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
        return reporter_.Fail("standard output", Reason(result.os));
    }
    reporter_.Fail(display, result.os ? Reason(result.os) : PassFailure(result, {}, {}));
}
