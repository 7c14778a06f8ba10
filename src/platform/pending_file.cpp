#include "platform/file.h"

#include <utility>

// Ownership of a pending file is the same everywhere; only discarding it differs.
namespace z8x::platform {

PendingFile::PendingFile(PendingFile&& other) noexcept
    : file_(std::move(other.file_)),
      path_(std::exchange(other.path_, {})),
      target_(std::exchange(other.target_, {})) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, {});
        target_ = std::exchange(other.target_, {});
    }
    return *this;
}

PendingFile::~PendingFile() { Discard(); }

}  // namespace z8x::platform
