#pragma once
// Ctrl-C, Ctrl-\, a closed terminal (SIGHUP) and SIGTERM end the program at
// once, as users expect, except while a file pass holds a half-written file:
// that pass is stopped first, so that it removes the file, and the program then
// ends by the same signal.

// Installs the handlers; until then interrupts keep their default action. A
// file-size limit (ulimit -f) is made to fail the write that passes it, with
// its reason, instead of killing the program mid-pass.
void InstallInterruptHandlers();

// The signal that arrived while deferred, or 0.
int PendingInterrupt() noexcept;

// Ends the program by the pending signal, if there is one.
void RaisePendingInterrupt();

// While one exists, an interrupt is only recorded.
class DeferInterrupts {
public:
    DeferInterrupts() noexcept;
    ~DeferInterrupts();
    DeferInterrupts(const DeferInterrupts&) = delete;
    DeferInterrupts& operator=(const DeferInterrupts&) = delete;
};
