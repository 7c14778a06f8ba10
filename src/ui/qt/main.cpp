// Z8X33 for Linux: one window; files dropped onto it are scrambled or restored
// beside themselves. The program takes no arguments.

#include <cstdlib>

#include "batch/worker.h"
#include "ui/qt/z8x33.h"

int main(int argc, char* argv[]) {
    {
        CZ8X33App theApp(argc > 0 ? argv[0] : nullptr);
        theApp.InitInstance();  // false: no message loop follows, the program ends
    }
    // Close asked the worker to stop; it leaves the file in hand at its next
    // block boundary, writing nothing. Should it still run past the bound, end
    // at once rather than destroy statics under a live thread.
    if (!JoinWorker(kWorkerJoinBound)) std::quick_exit(EXIT_SUCCESS);
    return EXIT_SUCCESS;
}
