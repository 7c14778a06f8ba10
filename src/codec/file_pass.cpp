#include "codec/file_pass.h"

#include <algorithm>
#include <memory>
#include <new>
#include <thread>

#include "platform/file.h"

namespace {

using z8x::platform::File;
using z8x::platform::PendingFile;

class NullObserver final : public PassObserver {};

// Read-ahead hints pay off only for files larger than the kernel reads ahead anyway.
constexpr std::uint64_t kSequentialHintFrom = std::uint64_t{1} << 20;

PassResult Fail(PassError error, std::error_code os = {}) { return PassResult{error, os}; }

// Reads, transforms and writes every byte, then checks that the source did not grow.
PassResult CopyTransformed(Direction direction, File& source, File& sink, std::uint64_t size,
                           std::span<std::byte> buffer, const PassOptions& options, PassObserver& observer) {
    std::uint64_t offset = 0;
    while (offset < size) {
        if (options.stop.stop_requested()) return Fail(PassError::Stopped);
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - offset));
        const auto chunk = buffer.first(want);
        std::size_t got = 0;
        if (auto ec = source.Read(chunk, got)) return Fail(PassError::Read, ec);
        if (got != want) return Fail(PassError::SourceChanged);
        TransformAt(direction, offset, chunk);
        if (auto ec = sink.Write(chunk)) return Fail(PassError::Write, ec);

        const std::uint64_t blocksBefore = offset / SCRAMBLE_BLOCK_SIZE;
        offset += want;
        observer.BytesDone(offset, size);
        for (std::uint64_t b = blocksBefore + 1; b <= offset / SCRAMBLE_BLOCK_SIZE; ++b) {
            observer.BlocksDone(b);
            if (options.blockPause.count() > 0) std::this_thread::sleep_for(options.blockPause);
        }
    }
    // The partial last block is written but does not advance the bar.
    observer.BlocksDone(size / SCRAMBLE_BLOCK_SIZE);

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
    if (options.setAsideReplaced) {
        // Let go of the old file first: moving it may need to open it.
        heldDestination.Close();
        if (auto ec = options.setAsideReplaced(destination)) return Fail(PassError::Replace, ec);
    }
    if (auto ec = out.CommitReplacing(heldDestination)) return Fail(PassError::Replace, ec);
    return {};
}

}  // namespace

const char* DescribePassError(PassError error) noexcept {
    switch (error) {
        case PassError::None: return "done";
        case PassError::SourceOpen: return "cannot open the file";
        case PassError::DestinationOpen: return "cannot write the destination";
        case PassError::TemporaryCreate: return "cannot create a file in the folder";
        case PassError::NoMemory: return "not enough memory";
        case PassError::Read: return "read error";
        case PassError::SourceChanged: return "the file changed while it was read";
        case PassError::Write: return "write error";
        case PassError::Replace: return "cannot replace the destination";
        case PassError::DestinationExists: return "the destination already exists";
        case PassError::Stopped: return "stopped";
    }
    return "unknown error";
}

PassResult RunFilePass(Direction direction, const std::filesystem::path& source,
                       const std::filesystem::path& destination, const PassOptions& options) {
    NullObserver silent;
    PassObserver& observer = options.observer ? *options.observer : silent;
    observer.Started(source);

    File in;
    z8x::platform::SourceStamp stamp;
    if (auto ec = z8x::platform::OpenSourceExclusive(source, in, &stamp)) return Fail(PassError::SourceOpen, ec);
    // Refuse at once what we could not replace at the end: a read-only file, a
    // folder of that name, a file someone else holds.
    File heldDestination;
    bool destinationExists = false;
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
    } else if (auto ec = z8x::platform::OpenExistingForWriteExclusive(destination, heldDestination,
                                                                      destinationExists)) {
        return Fail(PassError::DestinationOpen, ec);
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
    PassResult result = CopyTransformed(direction, in, out.file(), size, {buffer.get(), bufferSize}, options, observer);
    if (result.ok()) result = Commit(out, heldDestination, destinationExists, destination, options);
    observer.BlocksDone(0);
    return result;
}
