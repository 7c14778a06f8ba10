#pragma once
// A FindFirstFileExW search that ends with its owner. Hold only a search that
// began: INVALID_HANDLE_VALUE is not null, and FindClose would be called on it.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

namespace z8x::platform {

struct FindCloser {
    void operator()(HANDLE find) const noexcept { ::FindClose(find); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

}  // namespace z8x::platform
