#pragma once
// Passes named together, as many files are made durable fast: each pass's
// bytes start out to the disk as it ends, the batch then makes all of them
// durable in one call where the file system allows it (else one flush per
// file, their writing already under way), gives them their names, and syncs
// each folder once. Only then does each pass hear how it ended.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct FinishedPass;
class CommitBatch;

// Where a pass whose bytes are all written waits for its name.
class PassCollector {
public:
    virtual void Add(std::unique_ptr<FinishedPass> pass, std::uint64_t bytes) = 0;

protected:
    PassCollector() = default;
    PassCollector(const PassCollector&) = default;
    PassCollector& operator=(const PassCollector&) = default;
    ~PassCollector() = default;
};

// One finished pass, written on one thread and handed on another to its
// batch, in the order that thread keeps. Dropped unhanded, it leaves nothing.
class HeldPass final : public PassCollector {
public:
    HeldPass();
    HeldPass(HeldPass&&) noexcept;
    HeldPass& operator=(HeldPass&&) noexcept;
    ~HeldPass();

    void Add(std::unique_ptr<FinishedPass> pass, std::uint64_t bytes) override;
    // Into `batch`, which may then complete and name it.
    void HandTo(CommitBatch& batch);
    bool empty() const { return !pass_; }

private:
    std::unique_ptr<FinishedPass> pass_;
    std::uint64_t bytes_ = 0;
};

class CommitBatch final : public PassCollector {
public:
    // At most `capacity` passes wait at once (each holds a file open), and
    // about `byteLimit` bytes: a larger batch saves no more flushes.
    explicit CommitBatch(std::size_t capacity, std::uint64_t byteLimit = kDefaultByteLimit);
    CommitBatch(const CommitBatch&) = delete;
    CommitBatch& operator=(const CommitBatch&) = delete;
    // Passes never completed leave nothing: no name, no pending file.
    ~CommitBatch();

    // A capacity as large as the process's open files allow.
    static std::size_t DefaultCapacity();

    // Takes a pass whose bytes are all written; completes the batch when full.
    void Add(std::unique_ptr<FinishedPass> pass, std::uint64_t bytes) override;
    // Makes every waiting pass durable and named, and tells each (its
    // PassOptions::named) how it ended.
    void Complete();
    bool empty() const { return passes_.empty(); }
    std::size_t capacity() const { return capacity_; }

    static constexpr std::uint64_t kDefaultByteLimit = std::uint64_t{1} << 30;

private:
    std::size_t capacity_;
    std::uint64_t byteLimit_;
    std::uint64_t bytes_ = 0;
    std::vector<std::unique_ptr<FinishedPass>> passes_;
};
