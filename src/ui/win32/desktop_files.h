#pragma once
// Files the Windows desktop hands over besides a drop: a copy in Explorer on
// the clipboard (CF_HDROP, read by app/pasted_files.h) and the system's file
// chooser (IFileOpenDialog). UI thread only.

#include <string>
#include <vector>

#include "ui/win32/windows_api.h"

#include "app/main_dialog_presenter.h"
#include "app/pasted_files.h"

// What the clipboard holds of the formats a copy in Explorer offers.
std::vector<ClipboardFormat> ClipboardFileFormats(HWND owner);

// The system's chooser over `owner`, several files (or folders) to choose;
// the full paths chosen, none when it was cancelled or could not open.
std::vector<std::wstring> ChoosePathsWith(HWND owner, MainDialogWindow::Choose what);
