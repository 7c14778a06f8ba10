#include "output_job.h"

#include <algorithm>
#include <array>

#include "codec/names.h"
#include "display_text.h"
#include "failure_reason.h"
#include "i18n/translate.h"
#include "platform/file.h"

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
    // Not knowing is no proof of a difference: an input that is the output grows without end.
    if (!out_.IdentityKnown()) return true;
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
        if (EmptyTwinOfSomething(source, direction, size)) return;
        total = size;
        file.AdviseSequential();
        // No further than the size seen at the open, and then the file must
        // still end there: a file that grows (the output appended to it) or
        // shrinks while read fails rather than give bytes of two versions.
        std::uint64_t left = size;
        const auto bounded = [&file, &left](std::span<std::byte> buffer, std::size_t& got) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
            const std::error_code ec = file.Read(buffer.first(want), got);
            left -= got;
            return ec;
        };
        const auto unchanged = [&file, &left, size] {
            std::array<std::byte, 1> probe;
            std::size_t extra = 0;
            std::uint64_t sizeNow = 0;
            return left == 0 && !file.Read(probe, extra) && extra == 0 && !file.Size(sizeNow) && sizeNow == size;
        };
        return Stream(source.display, direction, total, bounded, unchanged);
    }
    Stream(source.display, direction, total,
           [&file](std::span<std::byte> buffer, std::size_t& got) { return file.Read(buffer, got); });
}

bool OutputJob::EmptyTwinOfSomething(const Target& source, Direction direction, std::uint64_t size) {
    if (direction != Direction::Restore || size != 0 || !HasScrambledExtension(source.path)) return false;
    const std::filesystem::path original = RestoredName(source.path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(original, ec) || std::filesystem::file_size(original, ec) == 0 || ec) {
        return false;
    }
    reporter_.Fail(source.display,
                   TrFormat("is empty, but %s beside it is not: perhaps unfinished", {DisplayName(original)}));
    return true;
}

void OutputJob::StandardInput(Direction direction) {
    if (RefusedTerminal(direction, true)) return;
    if (IsTheOutput(in_.RegularFile())) return reporter_.Fail(Tr("standard input"), Tr(kInputIsOutput));
    Stream(Tr("standard input"), direction, std::nullopt,
           [this](std::span<std::byte> buffer, std::size_t& got) { return in_.Read(buffer, got); });
}

void OutputJob::MakeDurable() {
    if (!wrote_ || broken_) return;
    if (auto ec = out_.MakeDurable()) {
        broken_ = true;
        reporter_.Fail(Tr("standard output"), Reason(ec));
    }
}

void OutputJob::Stream(const std::string& display, Direction direction, std::optional<std::uint64_t> total,
                       ReadChunk read, const std::function<bool()>& unchanged) {
    wrote_ = true;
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
    if (result.ok() && unchanged && !unchanged()) {
        return reporter_.Fail(display, DescribePassError(PassError::SourceChanged));
    }
    if (result.ok()) return;
    if (result.error == PassError::Write) {
        broken_ = true;
        return reporter_.Fail(Tr("standard output"), Reason(result.os));
    }
    reporter_.Fail(display, result.os ? Reason(result.os) : PassFailure(result, {}, {}));
}
