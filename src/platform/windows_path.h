#pragma once
// Paths as the Windows file functions take them at any length: the extended
// form (\\?\C:\..., \\?\UNC\server\share\...), in which the system takes every
// name literally and applies no 260-character limit. Only the platform layer
// uses it; users and messages see their paths as they gave them.

#include <filesystem>
#include <string>
#include <string_view>

namespace z8x::platform {

// `path` made full against `currentFolder` (a full path itself), with `/` as
// `\`, `.` and `..` resolved, in the extended form. An extended path is kept as
// it is, and so are a device path (\\.\...) and an empty one. A last name that Windows keeps for
// a device (NUL, aux.txt) gives that device (\\.\NUL), as every plain Windows
// path does: no conversion makes a device name into a file.
std::wstring ExtendedPath(std::wstring_view path, std::wstring_view currentFolder);

// The same, against the process's current folder.
std::wstring ExtendedPath(const std::filesystem::path& path);

// The plain form of an extended path (\\?\C:\a -> C:\a, \\?\UNC\s\x -> \\s\x),
// for the few services that take no extended path. Any other path as it is.
std::wstring PlainPath(std::wstring_view path);

// A name Windows keeps for a device: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (and
// COM/LPT with a superscript digit), CONIN$, CONOUT$, in any case, alone or
// followed by an extension or spaces ("nul.txt", "aux.txt.z8x", "CON .x").
bool IsReservedDeviceName(std::wstring_view name);

// Windows drops a name's trailing dots and spaces: "rep." opens "rep".
bool EndsInDotOrSpace(std::wstring_view name);

}  // namespace z8x::platform
