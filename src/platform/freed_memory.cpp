#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace z8x::platform {

void ReturnFreedMemory() noexcept {
#if defined(__GLIBC__)
    // Trims every arena, not only the main one, down to the pages still in use.
    malloc_trim(0);
#endif
}

}  // namespace z8x::platform
