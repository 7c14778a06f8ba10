// The extended form every Windows file operation goes through, and the names
// Windows cannot keep as given.

#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using z8x::platform::EndsInDotOrSpace;
using z8x::platform::ExtendedPath;
using z8x::platform::IsReservedDeviceName;
using z8x::platform::PlainPath;

std::string Narrow(std::wstring_view text) {
    const auto utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

TEST(WindowsPath, EveryPathTakesTheExtendedForm) {
    struct Case {
        const wchar_t* path;
        const wchar_t* current;
        const wchar_t* extended;
    };
    constexpr Case cases[] = {
        // Drive paths.
        {L"C:\\a\\b.txt", L"D:\\x", L"\\\\?\\C:\\a\\b.txt"},
        {L"c:\\a\\..\\b\\.\\c.txt", L"D:\\x", L"\\\\?\\C:\\b\\c.txt"},
        {L"C:\\..\\..\\a", L"D:\\x", L"\\\\?\\C:\\a"},
        {L"C:\\", L"D:\\x", L"\\\\?\\C:\\"},
        {L"C:\\a\\\\b\\", L"D:\\x", L"\\\\?\\C:\\a\\b"},
        // Forward slashes.
        {L"C:/a/b/c.txt", L"D:\\x", L"\\\\?\\C:\\a\\b\\c.txt"},
        {L"//server/share/a/b", L"C:\\x", L"\\\\?\\UNC\\server\\share\\a\\b"},
        {L"sub/c.txt", L"C:\\x", L"\\\\?\\C:\\x\\sub\\c.txt"},
        // UNC.
        {L"\\\\server\\share\\a.txt", L"C:\\x", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"\\\\server\\share\\a\\..\\..\\b", L"C:\\x", L"\\\\?\\UNC\\server\\share\\b"},
        {L"\\\\server\\share", L"C:\\x", L"\\\\?\\UNC\\server\\share\\"},
        // Already extended, and device paths: as they are, slashes and dots included.
        {L"\\\\?\\C:\\a\\rep.", L"D:\\x", L"\\\\?\\C:\\a\\rep."},
        {L"\\\\?\\UNC\\server\\share\\a", L"D:\\x", L"\\\\?\\UNC\\server\\share\\a"},
        {L"\\\\?\\C:\\a/b", L"D:\\x", L"\\\\?\\C:\\a/b"},
        {L"\\\\.\\pipe\\name", L"C:\\x", L"\\\\.\\pipe\\name"},
        {L"", L"C:\\x", L""},
        // Relative paths made full against the current folder.
        {L"a.txt", L"C:\\work", L"\\\\?\\C:\\work\\a.txt"},
        {L".\\a.txt", L"C:\\work\\", L"\\\\?\\C:\\work\\a.txt"},
        {L"..\\a.txt", L"C:\\work\\sub", L"\\\\?\\C:\\work\\a.txt"},
        {L"..\\..\\..\\a.txt", L"C:\\work", L"\\\\?\\C:\\a.txt"},
        {L"a.txt", L"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\dir\\a.txt"},
        {L"..\\a.txt", L"\\\\server\\share", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"\\top\\a.txt", L"C:\\work", L"\\\\?\\C:\\top\\a.txt"},
        {L"\\top\\a.txt", L"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\top\\a.txt"},
        {L"c:a.txt", L"C:\\work", L"\\\\?\\C:\\work\\a.txt"},
        {L"D:a.txt", L"C:\\work", L"\\\\?\\D:\\a.txt"},
        {L"a.txt", L"\\\\?\\C:\\long\\work", L"\\\\?\\C:\\long\\work\\a.txt"},
        {L"a.txt", L"\\\\?\\UNC\\server\\share\\work", L"\\\\?\\UNC\\server\\share\\work\\a.txt"},
        // Every other name is taken literally, as the extended form does.
        {L"C:\\a\\rep.", L"D:\\x", L"\\\\?\\C:\\a\\rep."},
        {L"C:\\a\\rep ", L"D:\\x", L"\\\\?\\C:\\a\\rep "},
        {L"C:\\a\\파일.txt", L"D:\\x", L"\\\\?\\C:\\a\\파일.txt"},
        // A device's name stays the device, as in every plain path.
        {L"C:\\a\\NUL", L"D:\\x", L"\\\\.\\NUL"},
        {L"aux.txt.z8x", L"C:\\work", L"\\\\.\\aux"},
        {L"con", L"C:\\work", L"\\\\.\\con"},
        {L"C:\\nul\\a.txt", L"D:\\x", L"\\\\?\\C:\\nul\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path) + " from " + Narrow(c.current));
        EXPECT_EQ(Narrow(ExtendedPath(c.path, c.current)), Narrow(c.extended));
    }
}

TEST(WindowsPath, AnyLengthKeepsEveryName) {
    std::wstring path = L"C:\\top";
    for (int level = 0; level < 40; ++level) path += L"\\" + std::wstring(30, static_cast<wchar_t>(L'a' + level % 26));
    path += L"\\file.txt";
    ASSERT_GT(path.size(), 1000u);
    EXPECT_EQ(ExtendedPath(path, L"D:\\"), L"\\\\?\\" + path);
    EXPECT_EQ(PlainPath(ExtendedPath(path, L"D:\\")), path);
}

TEST(WindowsPath, ThePlainFormIsTheOneUsersKnow) {
    struct Case {
        const wchar_t* path;
        const wchar_t* plain;
    };
    constexpr Case cases[] = {
        {L"\\\\?\\C:\\a\\b", L"C:\\a\\b"},
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a"},
        {L"C:\\a", L"C:\\a"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(Narrow(PlainPath(c.path)), Narrow(c.plain));
    }
}

TEST(WindowsPath, NamesWindowsKeepsForDevices) {
    struct Case {
        const wchar_t* name;
        bool reserved;
    };
    constexpr Case cases[] = {
        {L"NUL", true},          {L"nul.z8x", true},       {L"CON.z8x", true},  {L"aux.txt.z8x", true},
        {L"Prn", true},          {L"COM1", true},          {L"com9.log", true}, {L"LPT1.z8x", true},
        {L"lpt0", true},         {L"COM\u00B9.txt", true}, {L"CON .txt", true}, {L"conin$", true},
        {L"CONOUT$.z8x", true},  {L"nul:", true},          {L"null", false},    {L"nul_.txt", false},
        {L"my.nul", false},      {L"COM", false},          {L"COM10", false},   {L"LPTA", false},
        {L"console.txt", false}, {L"auxiliary", false},    {L".nul", false},    {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(IsReservedDeviceName(c.name), c.reserved);
    }
}

TEST(WindowsPath, NamesEndingInADotOrASpace) {
    struct Case {
        const wchar_t* name;
        bool ends;
    };
    constexpr Case cases[] = {
        {L"rep.", true}, {L"rep ", true},     {L"rep. .", true},   {L".", true},
        {L"rep", false}, {L"rep.txt", false}, {L".hidden", false}, {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(EndsInDotOrSpace(c.name), c.ends);
    }
}

}  // namespace
