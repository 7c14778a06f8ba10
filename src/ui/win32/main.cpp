// Z8X33.exe: the program's entry and its one application object.

#include "ui/win32/windows_api.h"

#include "ui/win32/z8x33.h"

namespace {

CZ8X33App theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunApplication(theApp); }
