#include "ui/win32/z8x33.h"

#include "ui/win32/windows_api.h"

#include "batch/worker.h"
#include "ui/win32/z8x33dlg.h"

bool CZ8X33App::InitInstance() {
    CZ8X33Dlg dlg;
    dlg.DoModal();
    return false;
}

int CZ8X33App::ExitInstance() {
    // Enter ends the dialog without Close's stop; ask again to be sure.
    StopWorker();
    if (!JoinWorker(kWorkerJoinBound)) {
        // Static destructors must not run under a live worker that still uses
        // the shared controls. Not 0: the last file was left unfinished.
        ::ExitProcess(1);
    }
    return 0;
}
