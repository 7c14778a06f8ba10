#pragma once
// Files copied in a file manager, from what its copy put on the clipboard.
// Each toolkit fetches the formats named here as bytes; reading them is
// done here, once. Files pasted are queued as a drop is (a "cut" too: the
// window never moves nor deletes what it is given).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

struct ClipboardFormat {
    std::string type;  // a MIME type, or "CF_HDROP" on Windows
    std::string bytes;
};

// The formats a file manager's copy offers, in the order they are read:
// GNOME's x-special/gnome-copied-files ("copy" or "cut", then a URI a line),
// Nautilus's text/plain of the same under an x-special/nautilus-clipboard
// line, text/uri-list (KDE's too, which marks a cut with
// application/x-kde-cutselection) and Windows' CF_HDROP (a DROPFILES block).
std::span<const char* const> ClipboardFileTypes();

// The local files of the first of `offered` that names any, in its order;
// none when no format names one. `thisHost` is the machine's name, which a
// file:// URI may carry.
std::vector<Text> PathsFromClipboard(const std::vector<ClipboardFormat>& offered, std::string_view thisHost);
