// ThreadSanitizer defaults for the window tests.
//
// Debian's Qt is not built with TSan. QtGui converts and scales larger images
// (the 256-pixel icon, the window's backing store) on its own thread pool and
// hands the memory back and forth with its own, uninstrumented, locks, so TSan
// reports races that lie wholly inside Qt (new in one Qt thread, delete in
// another). ignore_noninstrumented_modules makes TSan disregard the memory
// operations that uninstrumented libraries perform through its interceptors;
// every access made by our own (instrumented) code is still checked. Options
// given in TSAN_OPTIONS are read after these and add to them.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
