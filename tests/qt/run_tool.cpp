// z8x33_run_tool PATH...: the program exactly as main runs it, except that
// PATHs are queued and Start pressed before the window opens, as if they had
// been dropped. A tool for tests that end the program from outside.

#include "batch/worker.h"
#include "controls/shared_controls.h"
#include "ui/qt/z8x33.h"

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) g_listFiles.AddString(Text(argv[i]));
    StartWorker(g_listFiles.Queue());
    // Its arguments were the files; the program itself is given none.
    return RunProgram(1, argv);
}
