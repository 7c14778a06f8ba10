#pragma once
// file:// URIs, the form a desktop passes files in (drops, the clipboard, the
// file manager's ShowItems). A name is bytes on Linux and need not be valid
// UTF-8: each byte outside the URI's plain characters travels as %XX, so the
// name comes back exactly.

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

// The local path `uri` names, each %XX its byte: none for another scheme,
// another machine (a host other than none, "localhost" or `thisHost`), an
// empty path or a NUL byte. On Windows "file:///C:/a" is C:\a.
std::optional<Text> PathOfFileUri(std::string_view uri, std::string_view thisHost);

// The file:// URI of a full path: every byte but the unreserved ones and '/'
// as %XX. On Windows, the path's UTF-8.
std::string FileUriOf(const Text& path);
