#pragma once
// One pass: a source file carried through the transform into a new file. The
// window and the command line share this one implementation; only the request
// size, the pause between blocks and what observes the progress differ.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <system_error>

#include "codec/scramble.h"

class PassCollector;

enum class PassError {
    None,
    SourceOpen,       // missing, locked, not a regular file, not readable
    DestinationOpen,  // existing destination not writable, locked, or not a regular file
    TemporaryCreate,  // the folder does not take a new file
    NoMemory,         // the working buffer cannot be had
    Read,
    SourceChanged,  // the source grew or shrank while we read it
    Write,
    Replace,            // the finished file could not take the destination's place
    SetAside,           // the file to be replaced could not be set aside, so it stays
    DestinationExists,  // and the caller asked not to replace it
    NoFileName,         // the destination names no file beside the source
    Stopped,
    NotOnDisk,  // the system could not make the new file or its name durable: no name is left
};

struct PassResult {
    PassError error = PassError::None;
    std::error_code os;  // the operating system's reason, when there is one
    bool ok() const noexcept { return error == PassError::None; }
};

// A short English phrase for a reason, for messages that name the OS error beside it.
const char* DescribePassError(PassError error) noexcept;

// Called on the thread that runs the pass, in this order: Started once, then
// BlockCount, BlocksDone and BytesDone as the pass goes, BlocksDone(0) at the end.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    // Before the source is opened.
    virtual void Started(const std::filesystem::path& source) { (void)source; }
    // Blocks of SCRAMBLE_BLOCK_SIZE, counting the last, partial (possibly empty) one.
    virtual void BlockCount(std::uint64_t blocks) { (void)blocks; }
    // Whole blocks written so far; the partial last block never counts.
    virtual void BlocksDone(std::uint64_t blocks) { (void)blocks; }
    virtual void BytesDone(std::uint64_t done, std::uint64_t total) { (void)done, (void)total; }
    // Just before the pause after a whole block that held data (PassOptions::blockPause).
    virtual void Pausing(std::chrono::milliseconds pause) { (void)pause; }
};

// Bytes per read and write, for the window and the command line alike (the
// window's bar and pauses still go by 50,000,000-byte blocks). Each request
// passes through the CPU's L2 cache three times (read, transform, write). On a
// quiet machine 256 KiB and 1 MiB both keep pace with cp; with another process
// busy, 1 MiB (a whole L2 here) fell to 1.7 x cp's time and 256 KiB stayed
// near 1.1 x (docs/PERFORMANCE.md).
inline constexpr std::size_t kPassRequestSize = std::size_t{256} << 10;

// Files from this size on are read ahead on a second thread (PassOptions::
// readAhead); below it, starting a thread and handing buffers over cost more
// than they save: on an idle machine 4 and 8 MiB files took 30-60 % longer
// read ahead, 16 MiB ones 6-12 % less (docs/PERFORMANCE.md).
inline constexpr std::uint64_t kReadAheadFrom = std::uint64_t{16} << 20;
// Larger requests are not read ahead: the ring would hold several of them.
inline constexpr std::size_t kLargestReadAheadRequest = std::size_t{4} << 20;

struct PassOptions {
    // Bytes per read and write; also the size of each working buffer.
    std::size_t requestSize = kPassRequestSize;
    // Read and transform on a second thread while this one writes, for files
    // of kReadAheadFrom bytes or more where the process may use a second processor.
    // The bytes written, the progress and every failure are the same either way.
    bool readAhead = true;
    // Read ahead even while other work keeps the second processor busy, where
    // a pass otherwise stays on one thread (ReadAheadPays): for those who must
    // take the two-thread path, as tests and benchmarks of it do.
    bool readAheadBesideLoad = false;
    // Where given, asked instead of the machine whether a second processor is
    // free, at the start and now and then during a pass on one thread (tests).
    std::function<bool()> secondProcessorFree;
    // After each whole block that held data; none unless the caller asks for one.
    std::chrono::milliseconds blockPause{0};
    // Looked at before every request: a stopped pass leaves no trace.
    std::stop_token stop;
    PassObserver* observer = nullptr;
    // False: a destination that exists, at the start or by the time the new
    // file is complete, is left alone and the pass fails with DestinationExists.
    bool replaceExisting = true;
    // A destination that refuses writing but is the user's own (made
    // read-only) is replaced too: the command line's -f.
    bool replaceReadOnly = false;
    // Called on the pass's thread just before an existing destination is
    // replaced, to keep the old file somewhere the user can find it. An error
    // fails the pass (SetAside) with the old file left where it is.
    std::function<std::error_code(const std::filesystem::path& replaced)> setAsideReplaced;
    // Called when the new file then could not take the old one's name: puts
    // the old file back where it was.
    std::function<void(const std::filesystem::path& replaced)> putBackReplaced;
    // Where given, a pass whose bytes are all written is not named at once:
    // it joins the batch (a CommitBatch, or a HeldPass that takes it to one),
    // which names it with others (durable in fewer flushes) and then calls
    // `named` with how it ended. The pass itself then reports success; only
    // `named` says the file is done.
    PassCollector* batch = nullptr;
    std::function<void(const PassResult&)> named;
};

// False when `destination` names no file in `source`'s folder: restoring
// "z8x", ".z8x" or "..z8x" leaves the folder itself or its parent, or nothing.
bool NamesAFileBeside(const std::filesystem::path& source, const std::filesystem::path& destination);

// Writes `destination` only when every byte of `source` went through, and
// returns (or, batched, calls `named`) only once the new file and its name
// are on disk, so that the caller may delete the source; until then
// an existing destination stays exactly as it was, and no end of the process
// leaves a partial file behind. The new file has the source's dates (and
// permission bits and, for root, owner on POSIX). `source` is never changed.
// A link at `destination` is replaced, never written through. Holes in the
// source stay holes: a zero byte scrambles and restores to zero under every key.
PassResult RunFilePass(Direction direction, const std::filesystem::path& source,
                       const std::filesystem::path& destination, const PassOptions& options);
