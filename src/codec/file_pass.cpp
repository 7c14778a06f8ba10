#include "codec/file_pass.h"

#include <algorithm>
#include <memory>
#include <new>
#include <thread>

#include "platform/errors.h"
#include "platform/file.h"
#include "i18n/translate.h"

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
// bytes and of every whole block passed, with a pause after each. A hole may
// span many blocks: a stop is looked at after each.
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
            if (options_.blockPause.count() > 0) std::this_thread::sleep_for(options_.blockPause);
            if (options_.stop.stop_requested()) return false;
        }
        if (offset_ != offset) {
            offset_ = offset;
            observer_.BytesDone(offset_, size_);
        }
        return true;
    }
    std::uint64_t offset() const { return offset_; }

private:
    std::uint64_t offset_ = 0;
    std::uint64_t size_;
    const PassOptions& options_;
    PassObserver& observer_;
};

// Reads, transforms and writes the data from `progress`'s offset to `end`.
PassResult CopyRange(Direction direction, File& source, File& sink, std::uint64_t end, std::span<std::byte> buffer,
                     const PassOptions& options, Progress& progress) {
    while (progress.offset() < end) {
        if (options.stop.stop_requested()) return Fail(PassError::Stopped);
        const std::uint64_t offset = progress.offset();
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - offset));
        const auto chunk = buffer.first(want);
        std::size_t got = 0;
        if (auto ec = source.Read(chunk, got)) return Fail(PassError::Read, ec);
        if (got != want) return Fail(PassError::SourceChanged);
        // The offset counts every byte, holes included: it picks the key.
        TransformAt(direction, offset, chunk);
        if (auto ec = sink.Write(chunk)) return Fail(PassError::Write, ec);
        if (!progress.AdvanceTo(offset + want)) return Fail(PassError::Stopped);
    }
    return {};
}

// Reads, transforms and writes every byte, skipping holes where the source
// may have them, then checks that the source did not grow.
PassResult CopyTransformed(Direction direction, File& source, File& sink, const z8x::platform::SourceStamp& stamp,
                           std::span<std::byte> buffer, const PassOptions& options, PassObserver& observer) {
    const std::uint64_t size = stamp.size;
    Progress progress(size, options, observer);
    bool skipped = false;
    while (progress.offset() < size) {
        std::uint64_t dataStart = progress.offset();
        std::uint64_t dataEnd = size;
        if (stamp.mayHaveHoles) {
            if (auto ec = source.NextData(progress.offset(), size, dataStart, dataEnd)) {
                return Fail(PassError::Read, ec);
            }
        }
        if (dataStart > progress.offset()) {
            if (options.stop.stop_requested() || !progress.AdvanceTo(dataStart)) return Fail(PassError::Stopped);
            if (!skipped) sink.AllowHoles();
            skipped = true;
            if (dataStart == size) break;
            if (auto ec = sink.Seek(dataStart)) return Fail(PassError::Write, ec);
        }
        if (stamp.mayHaveHoles) {
            if (auto ec = source.Seek(dataStart)) return Fail(PassError::Read, ec);
        }
        if (auto result = CopyRange(direction, source, sink, dataEnd, buffer, options, progress); !result.ok()) {
            return result;
        }
    }
    // The partial last block is written but does not advance the bar.
    observer.BlocksDone(size / SCRAMBLE_BLOCK_SIZE);
    if (skipped) {
        // A hole at the end has no data to end on: the length says it.
        if (auto ec = sink.Resize(size)) return Fail(PassError::Write, ec);
        if (auto ec = source.Seek(size)) return Fail(PassError::Read, ec);
    }

    std::size_t extra = 0;
    if (auto ec = source.Read(buffer.first(1), extra)) return Fail(PassError::Read, ec);
    std::uint64_t sizeNow = 0;
    if (auto ec = source.Size(sizeNow)) return Fail(PassError::Read, ec);
    if (extra != 0 || sizeNow != size) return Fail(PassError::SourceChanged);
    return {};
}

// Gives the finished file the destination's name.
PassResult Commit(PendingFile& out, File& heldDestination, bool destinationExisted,
                  const std::filesystem::path& destination, const PassOptions& options) {
    if (!destinationExisted) {
        const std::error_code ec = out.CommitAsNew();
        if (!ec) return {};
        if (ec != std::errc::file_exists) return Fail(PassError::Replace, ec);
        // Someone made the destination while we wrote it.
        if (!options.replaceExisting) return Fail(PassError::DestinationExists, ec);
    }
    bool setAside = false;
    if (options.setAsideReplaced) {
        // Let go of the old file first: moving it may need to open it.
        heldDestination.Close();
        if (auto ec = options.setAsideReplaced(destination)) return Fail(PassError::SetAside, ec);
        setAside = true;
    }
    if (auto ec = out.CommitReplacing(heldDestination)) {
        if (setAside && options.putBackReplaced) options.putBackReplaced(destination);
        return Fail(PassError::Replace, ec);
    }
    return {};
}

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
    File heldDestination;
    bool destinationExists = false;
    if (auto refused = CheckDestination(destination, options, heldDestination, destinationExists); !refused.ok()) {
        return refused;
    }
    PendingFile out;
    if (auto ec = PendingFile::Create(destination, stamp, out)) return Fail(PassError::TemporaryCreate, ec);

    const std::uint64_t size = stamp.size;
    std::unique_ptr<std::byte[]> buffer;
    // No bigger than the file: many small files must not each map and fault
    // in a buffer of the full request size.
    const std::size_t bufferSize =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, std::max<std::size_t>(options.requestSize, 1)));
    try {
        buffer = std::make_unique_for_overwrite<std::byte[]>(bufferSize);
    } catch (const std::bad_alloc&) {
        return Fail(PassError::NoMemory, std::make_error_code(std::errc::not_enough_memory));
    }
    if (size > kSequentialHintFrom) in.AdviseSequential();

    observer.BlockCount(size / SCRAMBLE_BLOCK_SIZE + 1);
    PassResult result = CopyTransformed(direction, in, out.file(), stamp, {buffer.get(), bufferSize}, options, observer);
    if (result.ok()) result = Commit(out, heldDestination, destinationExists, destination, options);
    observer.BlocksDone(0);
    return result;
}
