#include "platform/file.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <utility>

// Ownership of a pending file is the same everywhere; only discarding it differs.
namespace z8x::platform {

PendingFile::PendingFile(PendingFile&& other) noexcept
    : file_(std::move(other.file_)),
      path_(std::exchange(other.path_, {})),
      target_(std::exchange(other.target_, {})),
      stamp_(other.stamp_),
      sealed_(other.sealed_) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, {});
        target_ = std::exchange(other.target_, {});
        stamp_ = other.stamp_;
        sealed_ = other.sealed_;
    }
    return *this;
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Seal() noexcept {
    if (sealed_) return;
    ApplyStamp();
    sealed_ = true;
}

std::filesystem::path PendingFile::CandidateName(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uint64_t value = rng();
    std::string hex(16, '0');
    for (auto it = hex.rbegin(); it != hex.rend(); ++it, value >>= 4) *it = "0123456789abcdef"[value & 0xF];
    return target.parent_path() / (".z8x-" + hex + ".part");
}

bool PendingFile::DueForLeftoverLook(const std::filesystem::path& folder) noexcept {
    constexpr std::chrono::seconds kLookAgainAfter{30};
    static std::mutex mutex;
    static std::filesystem::path lastFolder;
    static std::chrono::steady_clock::time_point lastLook;
    try {
        std::lock_guard lock(mutex);
        const auto now = std::chrono::steady_clock::now();
        if (folder == lastFolder && now - lastLook < kLookAgainAfter) return false;
        lastFolder = folder;
        lastLook = now;
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // left for another pass
    }
}

}  // namespace z8x::platform
