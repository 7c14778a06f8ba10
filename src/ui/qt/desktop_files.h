#pragma once
// Files as the desktop hands them over: the URLs of a drop, a file manager's
// copy on the clipboard, the system's file chooser. Each is read as bytes and
// goes through app/file_uri.h and app/pasted_files.h, so a name that is not
// UTF-8 reaches the queue exactly as the file system spells it.

#include <string>
#include <vector>

#include "app/main_dialog_presenter.h"
#include "app/pasted_files.h"
#include "text/text.h"

class QMimeData;
class QWidget;

// This machine's name, as a file:// URL may carry it.
std::string ThisHostName();

// The local files of a drop's URLs; none for URLs of other machines or schemes.
std::vector<Text> LocalPathsOf(const QMimeData* mime);

// What the clipboard holds of the formats a file manager's copy offers.
std::vector<ClipboardFormat> ClipboardFileFormats();

// The system's file chooser over `parent`, several files or one folder; the
// full paths chosen, none when cancelled. Named "pathChooser" for tests.
std::vector<Text> ChoosePathsWith(QWidget* parent, MainDialogWindow::Choose what);
