#include "ui/win32/win_app.h"

#include "ui/win32/windows_api.h"

namespace {

void RunMessageLoop() {
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

int RunApplication(CWinApp& app) {
    if (app.InitInstance()) RunMessageLoop();
    return app.ExitInstance();
}
