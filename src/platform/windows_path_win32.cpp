#include "platform/windows_path.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <vector>

namespace z8x::platform {

namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameLetters(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](wchar_t x, wchar_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// A full path taken apart: its root ("C:" or "UNC\server\share") and its names.
struct Location {
    std::wstring root;
    std::vector<std::wstring> names;
};

// Adds the names of `rest`, resolving "." and ".." as Windows does for plain
// paths; ".." never climbs above the root.
void AddNames(Location& where, std::wstring_view rest) {
    std::size_t at = 0;
    while (at <= rest.size()) {
        std::size_t end = at;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::wstring_view name = rest.substr(at, end - at);
        if (name == L"..") {
            if (!where.names.empty()) where.names.pop_back();
        } else if (!name.empty() && name != L".") {
            where.names.emplace_back(name);
        }
        at = end + 1;
    }
}

// "\\server\share\rest": the root, and where the rest begins.
std::size_t UncRoot(std::wstring_view path, Location& where) {
    std::size_t at = 2;
    for (int part = 0; part < 2 && at < path.size(); ++part) {
        while (at < path.size() && !IsSeparator(path[at])) ++at;
        if (part == 0 && at < path.size()) ++at;
    }
    std::wstring root = L"UNC\\";
    for (wchar_t c : path.substr(2, at - 2)) root.push_back(IsSeparator(c) ? L'\\' : c);
    where.root = std::move(root);
    return at;
}

// `path` as a full location; relative forms take what they lack from `current`.
Location Locate(std::wstring_view path, const Location& current) {
    Location where;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        AddNames(where, path.substr(UncRoot(path, where)));
    } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        where.root = {AsciiUpper(path[0]), L':'};
        const bool fromRoot = path.size() >= 3 && IsSeparator(path[2]);
        // "D:name" is relative to the current folder when that is on D:, else to D:'s root.
        if (!fromRoot && SameLetters(where.root, current.root)) where = current;
        AddNames(where, path.substr(2));
    } else if (!path.empty() && IsSeparator(path[0])) {
        where.root = current.root;
        AddNames(where, path);
    } else {
        where = current;
        AddNames(where, path);
    }
    return where;
}

// The device a reserved last name stands for: "aux.txt" -> "aux".
std::wstring_view DeviceOf(std::wstring_view name) {
    name = name.substr(0, std::min(name.find(L'.'), name.find(L':')));
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    return name;
}

}  // namespace

bool IsReservedDeviceName(std::wstring_view name) {
    const std::wstring_view device = DeviceOf(name);
    static constexpr std::array<std::wstring_view, 6> kNames = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (std::wstring_view reserved : kNames) {
        if (SameLetters(device, reserved)) return true;
    }
    if (device.size() != 4) return false;
    const bool port = SameLetters(device.substr(0, 3), L"COM") || SameLetters(device.substr(0, 3), L"LPT");
    const wchar_t digit = device[3];
    // Windows counts the superscripts 1, 2 and 3 as digits in these names.
    return port && ((digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3');
}

bool EndsInDotOrSpace(std::wstring_view name) { return !name.empty() && (name.back() == L'.' || name.back() == L' '); }

std::wstring PlainPath(std::wstring_view path) {
    if (path.starts_with(kExtendedUnc)) return L"\\\\" + std::wstring(path.substr(kExtendedUnc.size()));
    if (path.starts_with(kExtended)) return std::wstring(path.substr(kExtended.size()));
    return std::wstring(path);
}

std::wstring ExtendedPath(std::wstring_view path, std::wstring_view currentFolder) {
    // An empty path names nothing, not the current folder.
    if (path.empty() || path.starts_with(kExtended)) return std::wstring(path);
    std::wstring slashed(path);
    std::replace(slashed.begin(), slashed.end(), L'/', L'\\');
    if (slashed.starts_with(kDevice)) return slashed;

    const std::wstring plainCurrent = PlainPath(currentFolder);
    const Location current = Locate(plainCurrent, Location{});
    const Location where = Locate(slashed, current);
    // Without a current folder a relative path has nothing to be made full with.
    if (where.root.empty()) return slashed;
    if (!where.names.empty() && IsReservedDeviceName(where.names.back())) {
        return std::wstring(kDevice) + std::wstring(DeviceOf(where.names.back()));
    }
    std::wstring full(kExtended);
    full += where.root;
    if (where.names.empty()) full.push_back(L'\\');
    for (const std::wstring& name : where.names) {
        full.push_back(L'\\');
        full += name;
    }
    return full;
}

std::wstring ExtendedPath(const std::filesystem::path& path) {
    std::wstring current;
    for (DWORD size = MAX_PATH;;) {
        current.resize(size);
        const DWORD length = ::GetCurrentDirectoryW(size, current.data());
        // A failure leaves the path relative to nothing: it then names what it would from a root.
        if (length == 0) {
            current.clear();
            break;
        }
        if (length < size) {
            current.resize(length);
            break;
        }
        size = length;
    }
    return ExtendedPath(path.native(), current);
}

}  // namespace z8x::platform
