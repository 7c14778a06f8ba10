#include "codec/file_pass.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "codec/commit_batch.h"
#include "codec/finished_pass.h"
#include "codec/read_ahead.h"
#include "codec/source_chunks.h"
#include "i18n/translate.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/processors.h"

namespace {

using z8x::platform::File;
using z8x::platform::PendingFile;

class NullObserver final : public PassObserver {};

// Read-ahead hints pay off only for files larger than the kernel reads ahead anyway.
constexpr std::uint64_t kSequentialHintFrom = std::uint64_t{1} << 20;

PassResult Fail(PassError error, std::error_code os = {}) { return PassResult{error, os}; }

// Holes are kept rather than written: what they read as, zeros, is what they
// become under every key.
constexpr bool ZeroStaysZeroUnderEveryKey() {
    for (int k = 0; k < 256; ++k) {
        const auto key = static_cast<std::uint8_t>(k);
        if (ScrambleByte(0, key) != 0 || RestoreByte(0, key) != 0) return false;
    }
    return true;
}
static_assert(ZeroStaysZeroUnderEveryKey());

// Carries the pass from one offset to a later one: the observer hears of the
// bytes and of every whole block passed, with a pause after each that held
// data (a block that is all hole wrote nothing to make room after). A hole
// may span many blocks: a stop is looked at after each.
class Progress {
public:
    Progress(std::uint64_t size, const PassOptions& options, PassObserver& observer)
        : size_(size), options_(options), observer_(observer) {}

    // False when a stop came on the way.
    bool AdvanceTo(std::uint64_t offset) {
        for (std::uint64_t b = offset_ / SCRAMBLE_BLOCK_SIZE + 1; b <= offset / SCRAMBLE_BLOCK_SIZE; ++b) {
            offset_ = b * SCRAMBLE_BLOCK_SIZE;
            observer_.BytesDone(offset_, size_);
            observer_.BlocksDone(b);
            if (options_.blockPause.count() > 0 && dataEnd_ > offset_ - SCRAMBLE_BLOCK_SIZE) {
                observer_.Pausing(options_.blockPause);
                std::this_thread::sleep_for(options_.blockPause);
            }
            if (options_.stop.stop_requested()) return false;
        }
        if (offset_ != offset) {
            offset_ = offset;
            observer_.BytesDone(offset_, size_);
        }
        return true;
    }
    std::uint64_t offset() const { return offset_; }
    // Data was written up to `end`: blocks up to it are not all hole.
    void DataWritten(std::uint64_t end) { dataEnd_ = end; }

private:
    std::uint64_t offset_ = 0;
    std::uint64_t dataEnd_ = 0;
    std::uint64_t size_;
    const PassOptions& options_;
    PassObserver& observer_;
};

// The writing half of a pass: takes the chunks in the source's order, skips
// the holes before them, writes them and moves the progress on.
class ChunkWriter {
public:
    ChunkWriter(File& sink, std::uint64_t size, const PassOptions& options, PassObserver& observer)
        : sink_(sink), size_(size), options_(options), progress_(size, options, observer) {}

    // False once the pass is over: `result` then says how it ended.
    bool Take(const Chunk& chunk, std::span<const std::byte> bytes, PassResult& result) {
        const std::uint64_t at = chunk.kind == Chunk::Kind::End ? size_ : chunk.offset;
        if (at > progress_.offset()) {
            if (options_.stop.stop_requested() || !progress_.AdvanceTo(at)) return Over(result, PassError::Stopped);
            if (!skipped_) sink_.AllowHoles();
            skipped_ = true;
            if (at != size_) {
                if (auto ec = sink_.Seek(at)) return Over(result, PassError::Write, ec);
            }
        }
        switch (chunk.kind) {
            case Chunk::Kind::End: result = {}; return false;
            case Chunk::Kind::Failed: result = chunk.failure; return false;
            case Chunk::Kind::Data: break;
        }
        if (options_.stop.stop_requested()) return Over(result, PassError::Stopped);
        if (auto ec = sink_.Write(bytes)) return Over(result, PassError::Write, ec);
        progress_.DataWritten(chunk.offset + chunk.length);
        if (!progress_.AdvanceTo(chunk.offset + chunk.length)) return Over(result, PassError::Stopped);
        return true;
    }
    // Whether a hole was left unwritten, so the length must be set at the end.
    bool skipped() const { return skipped_; }

private:
    static bool Over(PassResult& result, PassError error, std::error_code os = {}) {
        result = Fail(error, os);
        return false;
    }
    File& sink_;
    std::uint64_t size_;
    const PassOptions& options_;
    Progress progress_;
    bool skipped_ = false;
};

// Where the chunks come from: a thread reading ahead, or, for small files and
// single cores, this thread, a request at a time. A pass that starts on this
// thread because the other processor was busy looks again now and then, and
// reads ahead from there once it is free: a look can catch a passing kernel
// thread, and a build can end.
class ChunkFeed {
public:
    ChunkFeed(SourceChunks& chunks, std::uint64_t size, const PassOptions& options)
        : chunks_(chunks),
          size_(size),
          options_(options),
          request_(std::max<std::size_t>(options.requestSize, 1)),
          mayReadAhead_(MayReadAhead(size, request_, options)) {
        if (mayReadAhead_ && SecondProcessorFree() && StartReadingAhead()) return;
        // No bigger than the file: many small files must not each map and
        // fault in a buffer of the full request size.
        bufferSize_ = static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, request_));
        try {
            buffer_ = std::make_unique_for_overwrite<std::byte[]>(bufferSize_);
        } catch (const std::bad_alloc&) {
        }
    }
    bool ready() const { return ahead_ || buffer_; }

    Chunk Next(std::span<const std::byte>& bytes) {
        if (!ahead_ && mayReadAhead_ && passed_ >= nextLook_) LookAgain();
        if (ahead_) return ahead_->Next(bytes);
        const Chunk chunk = chunks_.Next({buffer_.get(), bufferSize_});
        bytes = {buffer_.get(), chunk.length};
        passed_ = chunk.offset + chunk.length;
        return chunk;
    }
    // Joins the reading thread, so the source is this thread's again.
    void Finish() { ahead_.reset(); }

private:
    // How far a pass on this thread goes before it looks at the processors again.
    static constexpr std::uint64_t kLookAgainEvery = std::uint64_t{64} << 20;

    // Asked per pass: an affinity changes while the program runs.
    static bool MayReadAhead(std::uint64_t size, std::size_t request, const PassOptions& options) {
        return options.readAhead && size >= kReadAheadFrom && request <= kLargestReadAheadRequest &&
               z8x::platform::UsableProcessors() >= 2;
    }
    bool SecondProcessorFree() const {
        if (options_.readAheadBesideLoad) return true;
        if (options_.secondProcessorFree) return options_.secondProcessorFree();
        return ReadAheadPays(z8x::platform::UsableProcessors(), z8x::platform::OnlineProcessors(),
                             z8x::platform::RunnableThreads());
    }
    // Only while enough is left for reading ahead to pay.
    void LookAgain() {
        nextLook_ = passed_ + kLookAgainEvery;
        if (size_ - std::min(passed_, size_) >= kReadAheadFrom && SecondProcessorFree()) StartReadingAhead();
    }
    bool StartReadingAhead() {
        try {
            ahead_.emplace(chunks_, request_);
            return true;
        } catch (const std::bad_alloc&) {
        } catch (const std::system_error&) {
        }
        return false;
    }

    SourceChunks& chunks_;
    std::uint64_t size_;
    const PassOptions& options_;
    std::size_t request_;
    bool mayReadAhead_;
    std::optional<ReadAhead> ahead_;
    std::size_t bufferSize_ = 0;
    std::unique_ptr<std::byte[]> buffer_;
    // Where this thread's reading has got to, and where it looks again.
    std::uint64_t passed_ = 0;
    std::uint64_t nextLook_ = kLookAgainEvery;
};

// Reads, transforms and writes every byte, skipping holes where the source
// may have them, then checks that the source did not grow.
PassResult CopyTransformed(File& source, File& sink, std::uint64_t size, ChunkFeed& feed, const PassOptions& options,
                           PassObserver& observer) {
    ChunkWriter writer(sink, size, options, observer);
    PassResult result;
    for (;;) {
        std::span<const std::byte> bytes;
        const Chunk chunk = feed.Next(bytes);
        if (!writer.Take(chunk, bytes, result)) break;
    }
    feed.Finish();
    if (!result.ok()) return result;
    // The partial last block is written but does not advance the bar.
    observer.BlocksDone(size / SCRAMBLE_BLOCK_SIZE);
    if (writer.skipped()) {
        // A hole at the end has no data to end on: the length says it.
        if (auto ec = sink.Resize(size)) return Fail(PassError::Write, ec);
        if (auto ec = source.Seek(size)) return Fail(PassError::Read, ec);
    }

    std::array<std::byte, 1> probe;
    std::size_t extra = 0;
    if (auto ec = source.Read(probe, extra)) return Fail(PassError::Read, ec);
    if (extra != 0) return Fail(PassError::SourceChanged);
    return {};
}

// A lock keeps no one from writing the source in place at the same length
// (on POSIX it binds only those who ask for it): its times tell. Its length
// now is the length that was passed, or it grew or shrank on the way.
PassResult CheckUnchanged(const File& source, const File::ChangeMarks& atOpen, std::uint64_t size) {
    File::ChangeMarks now;
    if (auto ec = source.ReadChangeMarks(now)) return Fail(PassError::Read, ec);
    if (now != atOpen || now.size != size) return Fail(PassError::SourceChanged);
    return {};
}

PassResult CommitFailure(PassError error, std::error_code ec) {
    return Fail(ec == z8x::platform::FileError::NotOnDisk ? PassError::NotOnDisk : error, ec);
}

}  // namespace

PassResult CommitFinished(FinishedPass& pass, PendingFile::Durability durability) {
    const PassOptions& options = pass.options;
    if (!pass.destinationExisted) {
        const std::error_code ec = pass.out.CommitAsNew(durability);
        if (!ec) return {};
        if (ec != std::errc::file_exists) return CommitFailure(PassError::Replace, ec);
        // Someone made the destination while we wrote it.
        if (!options.replaceExisting) return Fail(PassError::DestinationExists, ec);
    }
    bool setAside = false;
    if (options.setAsideReplaced) {
        // Let go of the old file first: moving it may need to open it.
        pass.heldDestination.Close();
        if (auto ec = options.setAsideReplaced(pass.destination)) return Fail(PassError::SetAside, ec);
        setAside = true;
    }
    if (auto ec = pass.out.CommitReplacing(pass.heldDestination, durability)) {
        // Not durable but renamed: the old file is gone, so it stays set aside.
        if (setAside && options.putBackReplaced && ec != z8x::platform::FileError::NotOnDisk) {
            options.putBackReplaced(pass.destination);
        }
        return CommitFailure(PassError::Replace, ec);
    }
    return {};
}

namespace {

// Whether the destination may be replaced, looked at before any work: a
// read-only file, a folder of that name, a file someone else holds is refused.
PassResult CheckDestination(const std::filesystem::path& destination, const PassOptions& options, File& held,
                            bool& exists) {
    exists = false;
    if (!options.replaceExisting) {
        // One look is enough when nothing will be replaced. A folder in the way
        // is refused below as in any pass: no -f could make it a file.
        z8x::platform::Occupant occupant = z8x::platform::Occupant::Nothing;
        if (auto ec = z8x::platform::WhatIsAt(destination, occupant)) return Fail(PassError::DestinationOpen, ec);
        if (occupant == z8x::platform::Occupant::Other) {
            return Fail(PassError::DestinationExists, std::make_error_code(std::errc::file_exists));
        }
        if (occupant == z8x::platform::Occupant::Folder) {
            return Fail(PassError::DestinationOpen, std::make_error_code(std::errc::is_a_directory));
        }
        return {};
    }
    const std::error_code ec = z8x::platform::OpenExistingForWriteExclusive(destination, held, exists);
    if (ec == z8x::platform::FileError::OwnReadOnly && options.replaceReadOnly) {
        // Replaced by a rename in its folder; nothing of it is written.
        exists = true;
        return {};
    }
    if (ec) return Fail(PassError::DestinationOpen, ec);
    return {};
}

}  // namespace

const char* DescribePassError(PassError error) noexcept {
    switch (error) {
        case PassError::None: return Tr("done");
        case PassError::SourceOpen: return Tr("cannot open the file");
        case PassError::DestinationOpen: return Tr("cannot write the destination");
        case PassError::TemporaryCreate: return Tr("cannot create a file in the folder");
        case PassError::NoMemory: return Tr("not enough memory");
        case PassError::Read: return Tr("read error");
        case PassError::SourceChanged: return Tr("the file changed while it was read");
        case PassError::Write: return Tr("write error");
        case PassError::Replace: return Tr("cannot replace the destination");
        case PassError::SetAside: return Tr("cannot set the destination aside");
        case PassError::NoFileName: return Tr("no file name is left");
        case PassError::DestinationExists: return Tr("the destination already exists");
        case PassError::Stopped: return Tr("stopped");
        case PassError::NotOnDisk: return Tr("could not write to disk");
    }
    return Tr("unknown error");
}

bool NamesAFileBeside(const std::filesystem::path& source, const std::filesystem::path& destination) {
    const auto name = destination.filename();
    return !name.empty() && name != "." && name != ".." && destination.parent_path() == source.parent_path();
}

PassResult RunFilePass(Direction direction, const std::filesystem::path& source,
                       const std::filesystem::path& destination, const PassOptions& options) {
    NullObserver silent;
    PassObserver& observer = options.observer ? *options.observer : silent;
    observer.Started(source);
    if (!NamesAFileBeside(source, destination)) return Fail(PassError::NoFileName);

    File in;
    z8x::platform::SourceStamp stamp;
    if (auto ec = z8x::platform::OpenSourceExclusive(source, in, &stamp)) return Fail(PassError::SourceOpen, ec);
    File::ChangeMarks marks;
    if (stamp.marks) {
        marks = *stamp.marks;
    } else if (auto ec = in.ReadChangeMarks(marks)) {
        return Fail(PassError::SourceOpen, ec);
    }
    File heldDestination;
    bool destinationExists = false;
    if (auto refused = CheckDestination(destination, options, heldDestination, destinationExists); !refused.ok()) {
        return refused;
    }
    PendingFile out;
    if (auto ec = PendingFile::Create(destination, stamp, out)) return Fail(PassError::TemporaryCreate, ec);

    const std::uint64_t size = stamp.size;
    if (size > kSequentialHintFrom) in.AdviseSequential();
    SourceChunks chunks(direction, in, stamp, options.stop);
    ChunkFeed feed(chunks, size, options);
    if (!feed.ready()) return Fail(PassError::NoMemory, std::make_error_code(std::errc::not_enough_memory));

    observer.BlockCount(size / SCRAMBLE_BLOCK_SIZE + 1);
    PassResult result = CopyTransformed(in, out.file(), size, feed, options, observer);
    if (result.ok()) result = CheckUnchanged(in, marks, size);
    FinishedPass finished{std::move(out), std::move(heldDestination), destinationExists, destination, options};
    finished.options.observer = nullptr;
    finished.options.stop = {};
    finished.options.batch = nullptr;
    if (result.ok() && options.batch) {
        // What each file needs before its name is done here, on the pass's
        // thread, not in the batch's run of names.
        finished.out.Seal();
        finished.out.file().StartWriteOut();
        observer.BlocksDone(0);
        // The batch may complete at once, and so call `named` before we return.
        options.batch->Add(std::make_unique<FinishedPass>(std::move(finished)), size);
        return result;
    }
    if (result.ok()) result = CommitFinished(finished, PendingFile::Durability::Own);
    observer.BlocksDone(0);
    return result;
}
