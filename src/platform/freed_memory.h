#pragma once
// Handing freed heap back to the system. glibc keeps what a program frees for
// its next allocations, and a thread's own arena is never trimmed unless asked:
// after a walk or a drop of 100,000 paths, the transient lists of them stayed
// resident, tens of megabytes a user sees as the window's size. Elsewhere
// (Windows' heap, other C libraries) this does nothing.

namespace z8x::platform {

// Returns the free pages of every heap arena to the system. Costs a pass over
// the heap (milliseconds for a large one): call it once after a large batch of
// work, not per item.
void ReturnFreedMemory() noexcept;

}  // namespace z8x::platform
