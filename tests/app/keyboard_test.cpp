// The window without a mouse: what its keys do, where the focus goes after
// Delete, what the status line says over a failing entry, and the files a
// file manager's copy puts on the clipboard.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/file_uri.h"
#include "app/focused_row.h"
#include "app/pasted_files.h"
#include "app/row_look.h"
#include "app/window_keys.h"

namespace {

Text T(const char8_t* utf8) { return std::filesystem::path(utf8).native(); }

TEST(WindowKeys, EachKeyDoesItsOneThingWhereItCounts) {
    using K = WindowKey;
    using A = KeyAction;
    struct Case {
        const char* name;
        KeyPress press;
        KeyFocus focus;
        std::optional<KeyAction> action;
    };
    const std::array<Case, 25> cases{{
        {"Ctrl+O on a button", {K::O, true}, KeyFocus::Elsewhere, A::AddFiles},
        {"Ctrl+O in the list", {K::O, true}, KeyFocus::List, A::AddFiles},
        {"Ctrl+Shift+O", {K::O, true, true}, KeyFocus::Elsewhere, A::AddFolder},
        {"O alone", {K::O}, KeyFocus::List, std::nullopt},  // the list's type-ahead
        {"Ctrl+Alt+O", {K::O, true, false, true}, KeyFocus::List, std::nullopt},
        {"Ctrl+V", {K::V, true}, KeyFocus::Elsewhere, A::Paste},
        {"Shift+Insert", {K::Insert, false, true}, KeyFocus::List, A::Paste},
        {"Insert alone", {K::Insert}, KeyFocus::List, std::nullopt},
        {"Ctrl+Shift+V", {K::V, true, true}, KeyFocus::List, std::nullopt},
        {"Delete in the list", {K::Delete}, KeyFocus::List, A::RemoveFocused},
        {"Delete on a button", {K::Delete}, KeyFocus::Elsewhere, std::nullopt},
        {"Shift+Delete", {K::Delete, false, true}, KeyFocus::List, std::nullopt},
        {"Shift+F10 in the list", {K::F10, false, true}, KeyFocus::List, A::OpenListMenu},
        {"Shift+F10 on a button", {K::F10, false, true}, KeyFocus::Elsewhere, std::nullopt},
        {"F10 alone", {K::F10}, KeyFocus::List, std::nullopt},
        {"Menu in the list", {K::Menu}, KeyFocus::List, A::OpenListMenu},
        {"Enter in the list", {K::Enter}, KeyFocus::List, A::Nothing},
        {"Enter on a button", {K::Enter}, KeyFocus::Elsewhere, std::nullopt},  // the default button's
        {"Ctrl+Enter in the list", {K::Enter, true}, KeyFocus::List, std::nullopt},
        // No control took it: Close, by the one way the window closes.
        {"Enter at the window", {K::Enter}, KeyFocus::Window, A::Close},
        {"Shift+Enter at the window", {K::Enter, false, true}, KeyFocus::Window, std::nullopt},
        {"Ctrl+O at the window", {K::O, true}, KeyFocus::Window, A::AddFiles},
        {"Ctrl+V at the window", {K::V, true}, KeyFocus::Window, A::Paste},
        {"Delete at the window", {K::Delete}, KeyFocus::Window, std::nullopt},
        {"another key", {K::Other, true}, KeyFocus::List, std::nullopt},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ActionForKey(c.press, c.focus), c.action);
    }
    EXPECT_EQ(ShortcutText(KeyAction::AddFiles), T(u8"Ctrl+O"));
    EXPECT_EQ(ShortcutText(KeyAction::AddFolder), T(u8"Ctrl+Shift+O"));
    EXPECT_EQ(ShortcutText(KeyAction::Paste), T(u8"Ctrl+V"));
    EXPECT_EQ(ShortcutText(KeyAction::OpenListMenu), T(u8"Shift+F10"));
}

TEST(FocusedRow, DeleteHandsTheFocusToTheNextRowOrThePreviousAtTheEnd) {
    struct Case {
        int row, rows, next;
    };
    constexpr std::array<Case, 7> cases{{
        {0, 3, 1},
        {1, 3, 2},
        {2, 3, 1},   // the last: the one before
        {0, 1, -1},  // nothing left
        {-1, 3, -1},
        {3, 3, -1},  // no row
        {0, 0, -1},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " of " + std::to_string(c.rows));
        EXPECT_EQ(RowToFocusAfterRemoving(c.row, c.rows), c.next);
    }
}

TEST(FocusedRow, TheStatusLineTellsWhyTheFocusedEntryWaitsWhileNoFileIsInHand) {
    const Text status = T(u8"/d/big.bin파일 진행중");
    const QueueEntry failing{7, T(u8"/d/locked.txt"), 3, T(u8"다른 프로그램이 사용 중입니다")};
    const QueueEntry waiting{8, T(u8"/d/a.txt"), 0, {}};
    const Text why = T(u8"다른 프로그램이 사용 중입니다 (3번 시도)");
    struct Case {
        const char* name;
        std::optional<QueueEntry> focused;
        bool inHand;
        Text shown;
    };
    const std::array<Case, 4> cases{{
        {"a failing entry, no file in hand", failing, false, why},
        {"a failing entry while a file is in hand", failing, true, status},
        {"an entry that has not failed", waiting, false, status},
        {"no focused entry", std::nullopt, false, status},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusLineOf(status, c.focused, c.inHand), c.shown);
    }
    EXPECT_EQ(why, FailureNote(failing));  // the words of the row's tooltip
}

#ifndef _WIN32
// Names are bytes: what is not UTF-8 goes through a URI and comes back whole.
TEST(FileUri, PathsGoThereAndBackByteForByte) {
    struct Case {
        const char* path;
        const char* uri;
    };
    constexpr std::array<Case, 5> cases{{
        {"/home/u/a.txt", "file:///home/u/a.txt"},
        {"/home/u/보고서 1.docx", "file:///home/u/%EB%B3%B4%EA%B3%A0%EC%84%9C%201.docx"},
        {"/tmp/x\xff\xfe.bin", "file:///tmp/x%FF%FE.bin"},
        {"/a#b?c%d", "file:///a%23b%3Fc%25d"},
        {"/~-_.", "file:///~-_."},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(FileUriOf(c.path), c.uri);
        EXPECT_EQ(PathOfFileUri(c.uri, "host"), std::optional<Text>(c.path));
    }
}

TEST(FileUri, OnlyFilesOfThisMachineAreTaken) {
    struct Case {
        const char* uri;
        std::optional<Text> path;
    };
    const std::array<Case, 12> cases{{
        {"file:///a/b", "/a/b"},
        {"FILE:///a/b", "/a/b"},
        {"file://localhost/a/b", "/a/b"},
        {"file://My-Host/a/b", "/a/b"},  // this machine's name, in any case
        {"file:/a/b", "/a/b"},           // KDE's short form
        {"file:///a/b%2", "/a/b%2"},     // a stray % is itself
        {"file:///a/b#frag", "/a/b"},
        {"file://other-host/a/b", std::nullopt},
        {"https://example.invalid/a", std::nullopt},
        {"file://", std::nullopt},
        {"file:relative", std::nullopt},
        {"file:///a%00b", std::nullopt},  // no NUL in a name
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(PathOfFileUri(c.uri, "my-host"), c.path);
    }
}

TEST(PastedFiles, EachFileManagersCopyGivesItsFiles) {
    using Paths = std::vector<Text>;
    struct Case {
        const char* name;
        std::vector<ClipboardFormat> offered;
        Paths paths;
    };
    const std::vector<Case> cases{
        {"GNOME's copy",
         {{"x-special/gnome-copied-files", "copy\nfile:///d/a.txt\nfile:///d/%ED%95%9C.txt"}},
         Paths{"/d/a.txt", "/d/한.txt"}},
        {"GNOME's cut is a copy for us",
         {{"x-special/gnome-copied-files", "cut\nfile:///d/a.txt\n"}},
         Paths{"/d/a.txt"}},
        {"GNOME's without its first line", {{"x-special/gnome-copied-files", "file:///d/a.txt"}}, Paths{}},
        {"Nautilus's text",
         {{"text/plain", "x-special/nautilus-clipboard\ncopy\nfile:///d/a.txt\n"}},
         Paths{"/d/a.txt"}},
        {"plain text is no copy", {{"text/plain", "/d/a.txt\nfile:///d/b.txt"}}, Paths{}},
        {"a URI list, CRLF and a comment",
         {{"text/uri-list", "# from Dolphin\r\nfile:///d/a.txt\r\n\r\nfile:///d/b%20c.txt\r\n"}},
         Paths{"/d/a.txt", "/d/b c.txt"}},
        {"KDE's cut: its URI list",
         {{"application/x-kde-cutselection", "1"}, {"text/uri-list", "file:///d/a.txt"}},
         Paths{"/d/a.txt"}},
        {"web addresses are left",
         {{"text/uri-list", "https://example.invalid/a\nfile:///d/a.txt"}},
         Paths{"/d/a.txt"}},
        {"another machine's files", {{"text/uri-list", "file://far-away/d/a.txt"}}, Paths{}},
        {"GNOME's first, whatever the order offered",
         {{"text/uri-list", "file:///d/from-list"}, {"x-special/gnome-copied-files", "copy\nfile:///d/from-gnome"}},
         Paths{"/d/from-gnome"}},
        {"an empty GNOME copy falls to the list",
         {{"x-special/gnome-copied-files", "copy\n"}, {"text/uri-list", "file:///d/from-list"}},
         Paths{"/d/from-list"}},
        {"nothing offered", {}, Paths{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathsFromClipboard(c.offered, "my-host"), c.paths);
    }
}
#endif

// DROPFILES as Windows' clipboard holds it (CF_HDROP), read on any platform.
TEST(PastedFiles, WindowsDropFilesBlocksGiveTheirNames) {
    const auto header = [](std::uint32_t offset, bool wide) {
        std::string block(20, '\0');
        block[0] = static_cast<char>(offset);
        block[16] = wide ? 1 : 0;
        return block;
    };
    const auto wide = [](std::u16string names) {
        std::string bytes;
        for (const char16_t unit : names) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    };
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string block;
        std::vector<Text> paths;
    };
    const std::vector<Case> cases{
        {"two UTF-16 names",
         header(20, true) + wide(u"C:\\보고서.docx\0D:\\a b.txt\0\0"s),
         {T(u8"C:\\보고서.docx"), T(u8"D:\\a b.txt")}},
        {"a name past the BMP", header(20, true) + wide(u"C:\\\U0001F600.txt\0\0"s), {T(u8"C:\\\U0001F600.txt")}},
        {"names after a gap", header(24, true) + "\0\0\0\0"s + wide(u"C:\\a\0\0"s), {T(u8"C:\\a")}},
        {"one-byte names", header(20, false) + "C:\\a.txt\0C:\\b.txt\0\0"s, {T(u8"C:\\a.txt"), T(u8"C:\\b.txt")}},
        {"cut short", header(20, true) + wide(u"C:\\a"s), {}},
        {"an offset past the end", header(200, true) + wide(u"C:\\a\0\0"s), {}},
        {"an offset inside the header", header(4, true) + wide(u"C:\\a\0\0"s), {}},
        {"too short for a header", "\x14\0\0"s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathsFromClipboard({{"CF_HDROP", c.block}}, ""), c.paths);
    }
}

}  // namespace
