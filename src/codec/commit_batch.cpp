#include "codec/commit_batch.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "codec/finished_pass.h"
#include "platform/errors.h"
#include "platform/file.h"

namespace {

using z8x::platform::PendingFile;

PassResult NotOnDisk(std::error_code ec) { return PassResult{PassError::NotOnDisk, ec}; }

// One file system for the whole batch: one flush of it may do.
bool OnOneFileSystem(const std::vector<std::unique_ptr<FinishedPass>>& passes) {
    bool first = true;
    std::uint64_t device = 0;
    for (const auto& pass : passes) {
        z8x::platform::FileId id;
        bool regular = false;
        if (pass->out.file().Identify(id, regular)) return false;
        if (!first && id.device != device) return false;
        device = id.device;
        first = false;
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

HeldPass::HeldPass() = default;
HeldPass::HeldPass(HeldPass&&) noexcept = default;
HeldPass& HeldPass::operator=(HeldPass&&) noexcept = default;
HeldPass::~HeldPass() = default;

void HeldPass::Add(std::unique_ptr<FinishedPass> pass, std::uint64_t bytes) {
    pass_ = std::move(pass);
    bytes_ = bytes;
}

void HeldPass::HandTo(CommitBatch& batch) {
    if (pass_) batch.Add(std::move(pass_), std::exchange(bytes_, 0));
}

CommitBatch::CommitBatch(std::size_t capacity, std::uint64_t byteLimit)
    : capacity_(std::max<std::size_t>(capacity, 1)), byteLimit_(byteLimit) {}

CommitBatch::~CommitBatch() = default;

std::size_t CommitBatch::DefaultCapacity() { return z8x::platform::FilesABatchMayHold(); }

void CommitBatch::Add(std::unique_ptr<FinishedPass> pass, std::uint64_t bytes) {
    passes_.push_back(std::move(pass));
    bytes_ += bytes;
    if (passes_.size() >= capacity_ || bytes_ >= byteLimit_) Complete();
}

void CommitBatch::Complete() {
    std::vector<std::unique_ptr<FinishedPass>> passes = std::move(passes_);
    passes_.clear();
    bytes_ = 0;
    if (passes.empty()) return;
    std::vector<PassResult> results(passes.size());

    // The bytes, all of them, before any name.
    const bool allFlushed = OnOneFileSystem(passes) && !passes.front()->out.file().FlushFileSystem();
    if (!allFlushed) {
        for (std::size_t i = 0; i < passes.size(); ++i) {
            if (auto ec = passes[i]->out.file().Flush()) results[i] = NotOnDisk(ec);
        }
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (results[i].ok()) results[i] = CommitFinished(*passes[i], PendingFile::Durability::Batch);
    }

    // Then the names, each folder once.
    std::vector<std::filesystem::path> folders;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (!results[i].ok()) continue;
        auto folder = FolderOf(passes[i]->destination);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    for (const auto& folder : folders) {
        const std::error_code ec = z8x::platform::SyncFolder(folder);
        if (!ec) continue;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            if (!results[i].ok() || FolderOf(passes[i]->destination) != folder) continue;
            // A new name that may not last is taken back; a replaced file cannot come back.
            std::error_code ignored;
            if (!passes[i]->destinationExisted) std::filesystem::remove(passes[i]->destination, ignored);
            results[i] = NotOnDisk(ec);
        }
    }

    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (passes[i]->options.named) passes[i]->options.named(results[i]);
    }
}
