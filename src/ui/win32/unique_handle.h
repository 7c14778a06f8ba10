#pragma once
// Sole ownership of one OS handle, given back by `Release` when the owner goes.

#include <utility>

#include "ui/win32/windows_api.h"

template <typename Handle, auto Release>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    // Hands the handle to whoever now frees it (e.g. a message's receiver).
    Handle release() noexcept { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) noexcept {
        if (handle_) Release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

// An icon from LoadImageW without LR_SHARED, which the loader does not free for us.
using UniqueIcon = UniqueHandle<HICON, &::DestroyIcon>;
// A drop's file list; DragFinish frees it.
using UniqueDrop = UniqueHandle<HDROP, &::DragFinish>;
using UniqueGlobal = UniqueHandle<HGLOBAL, &::GlobalFree>;
// A font of CreateFontIndirectW; no window may still use it when it goes.
inline void DeleteFontObject(HFONT font) noexcept { ::DeleteObject(font); }
using UniqueFont = UniqueHandle<HFONT, &DeleteFontObject>;
