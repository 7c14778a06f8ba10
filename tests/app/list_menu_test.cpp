// The queue's context menu: its items, which are enabled, the entry they act
// on, and what each command does to the queue, during a run too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/list_menu.h"
#include "app/main_dialog_presenter.h"
#include "controls/shared_controls.h"
#include "support/shared_state.h"

namespace {

Text T(const char8_t* utf8) { return std::filesystem::path(utf8).native(); }

#ifdef _WIN32
// A DROPFILES block of UTF-16 names, as Windows' clipboard holds CF_HDROP.
std::string DropFiles(const std::vector<std::u16string>& names) {
    std::string block{20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (const auto& name : names) {
        for (const char16_t unit : name + u'\0') {
            block.push_back(static_cast<char>(unit & 0xFF));
            block.push_back(static_cast<char>(unit >> 8));
        }
    }
    block.append(2, '\0');
    return block;
}
#endif

// A window whose chooser and clipboard give what the test put there.
class NoWindow final : public MainDialogWindow {
public:
    void CloseWindow() override {}
    bool PostNotice() override { return false; }
    void BringToFront() override {}
    bool IsActive() const override { return true; }
    void Notify(const Text&) override {}
    std::vector<Text> ChoosePaths(Choose what) override {
        asked.push_back(what);
        return chosen;
    }
    std::vector<ClipboardFormat> ClipboardFiles() const override { return clipboard; }
    std::string HostName() const override { return "this-host"; }

    std::vector<Text> chosen;
    std::vector<Choose> asked;
    std::vector<ClipboardFormat> clipboard;
};

TEST(ListMenu, ItemsComeInOrderAndActOnlyWhereTheyHaveSomethingToActOn) {
    const CListBox::Entry row{5, T(u8"/d/a.txt"), 0, {}};
    constexpr struct {
        const char* name;
        bool onRow;
        int count;
        bool remove, clear, open;
    } kCases[] = {
        {"over a row", true, 3, true, true, true},
        {"over no row", false, 3, false, true, false},
        {"an empty list", false, 0, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ListMenu menu = ListMenuFor(c.onRow ? std::optional(row) : std::nullopt, c.count);
        // Adding is there on an empty list too: the way in without a mouse.
        EXPECT_EQ(menu.items[0].command, ListCommand::AddFiles);
        EXPECT_EQ(menu.items[0].text, T(u8"파일 추가…"));
        EXPECT_EQ(menu.items[0].shortcut, T(u8"Ctrl+O"));
        EXPECT_TRUE(menu.items[0].enabled);
        EXPECT_EQ(menu.items[1].command, ListCommand::AddFolder);
        EXPECT_EQ(menu.items[1].text, T(u8"폴더 추가…"));
        EXPECT_EQ(menu.items[1].shortcut, T(u8"Ctrl+Shift+O"));
        EXPECT_TRUE(menu.items[1].enabled);
        EXPECT_EQ(menu.items[2].command, ListCommand::Remove);
        EXPECT_EQ(menu.items[2].text, T(u8"목록에서 제거"));
        EXPECT_EQ(menu.items[2].enabled, c.remove);
        EXPECT_EQ(menu.items[3].command, ListCommand::Clear);
        EXPECT_EQ(menu.items[3].text, T(u8"목록 비우기"));
        EXPECT_EQ(menu.items[3].enabled, c.clear);
        EXPECT_EQ(menu.items[4].command, ListCommand::OpenLocation);
        EXPECT_EQ(menu.items[4].text, T(u8"파일 위치 열기"));
        EXPECT_EQ(menu.items[4].enabled, c.open);
        // Separators set adding, fixing the queue and leaving it alone apart.
        const std::vector<bool> separators{menu.items[0].separatorBefore, menu.items[1].separatorBefore,
                                           menu.items[2].separatorBefore, menu.items[3].separatorBefore,
                                           menu.items[4].separatorBefore};
        EXPECT_EQ(separators, (std::vector<bool>{false, false, true, false, true}));
        EXPECT_TRUE(menu.items[2].shortcut.empty() && menu.items[3].shortcut.empty() && menu.items[4].shortcut.empty());
        EXPECT_EQ(menu.target.id, c.onRow ? row.id : 0u);
        EXPECT_EQ(menu.target.path, c.onRow ? row.text : Text{});
    }
}

class ListCommands : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetSharedState(); }
    void TearDown() override { testing_support::ResetSharedState(); }

    NoWindow window_;
    std::vector<Text> opened_;
    MainDialogPresenter presenter_{window_, g_listFiles.Queue(), [this](const Text& path) { opened_.push_back(path); }};
};

TEST_F(ListCommands, EachCommandActsOnTheEntryTheMenuWasOpenedOverEvenAfterTheListMoved) {
    const Text a = T(u8"/d/a.txt"), b = T(u8"/d/b.txt"), c = T(u8"/d/사진/c.jpg");
    constexpr struct {
        const char* name;
        ListCommand command;
        int row;  // the row the menu is opened over; -1 for none
        std::size_t left;
        bool opens;
    } kCases[] = {
        {"remove", ListCommand::Remove, 1, 2, false},
        {"remove over no row", ListCommand::Remove, -1, 3, false},
        {"clear", ListCommand::Clear, 0, 0, false},
        {"clear over no row", ListCommand::Clear, -1, 0, false},
        {"open location", ListCommand::OpenLocation, 2, 3, true},
        {"open location over no row", ListCommand::OpenLocation, -1, 3, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        g_listFiles.ResetContent();
        opened_.clear();
        presenter_.Queue({a, b, c});
        const auto row = k.row >= 0 ? g_listFiles.GetEntry(k.row) : std::nullopt;
        const ListMenu menu = presenter_.MenuFor(row);
        presenter_.Queue({T(u8"/a-dropped.txt")});  // every row moves while the menu is open
        presenter_.Run(k.command, menu.target);
        const std::vector<Text> left = g_listFiles.Snapshot();
        EXPECT_EQ(left.size(), k.left == 0 ? 0 : k.left + 1);
        if (row && k.command == ListCommand::Remove) {
            EXPECT_EQ(std::count(left.begin(), left.end(), row->text), 0) << "the wrong entry went";
        }
        EXPECT_EQ(opened_, k.opens ? std::vector<Text>{row->text} : std::vector<Text>{});
    }
}

// The chooser's files and the clipboard's go in as a drop's: sorted, with
// duplicates, trailing separators gone; a cancelled chooser adds nothing.
TEST_F(ListCommands, ChosenAndPastedFilesAreQueuedAsADropsAre) {
    const Text b = T(u8"/d/b.txt"), a = T(u8"/d/사진/a.jpg");
    window_.chosen = {b, a, b};
    presenter_.Run(ListCommand::AddFiles, {});
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{b, b, a}));
    window_.chosen = {};
    presenter_.Run(ListCommand::AddFolder, {});
    EXPECT_EQ(g_listFiles.GetCount(), 3);
    EXPECT_EQ(window_.asked, (std::vector<MainDialogWindow::Choose>{MainDialogWindow::Choose::Files,
                                                                    MainDialogWindow::Choose::Folders}));

    g_listFiles.ResetContent();
#ifdef _WIN32
    window_.clipboard = {{"text/plain", "C:\\d\\not-a-copy.txt"},
                         {"CF_HDROP", DropFiles({u"/d/사진/a.jpg", u"/d/b.txt"})}};
#else
    window_.clipboard = {{"text/plain", "/d/not-a-copy.txt"},
                         {"x-special/gnome-copied-files", "copy\nfile:///d/%EC%82%AC%EC%A7%84/a.jpg\nfile:///d/b.txt"}};
#endif
    EXPECT_EQ(presenter_.Paste(), 2);
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{b, a}));
    window_.clipboard = {{"text/plain", "/d/c.txt"}};  // text is no file
    EXPECT_EQ(presenter_.Paste(), 0);
    EXPECT_EQ(g_listFiles.GetCount(), 2);
}

TEST_F(ListCommands, DeleteRemovesTheSelectedEntryByIdentity) {
    presenter_.Queue({T(u8"/d/b.txt"), T(u8"/d/b.txt"), T(u8"/d/c.txt")});
    const auto first = g_listFiles.GetEntry(0);
    const auto second = g_listFiles.GetEntry(1);  // the same path, dropped twice
    ASSERT_TRUE(first && second);
    presenter_.Remove(TargetOf(second));
    EXPECT_EQ(g_listFiles.Snapshot(), (std::vector<Text>{T(u8"/d/b.txt"), T(u8"/d/c.txt")}));
    EXPECT_EQ(g_listFiles.GetEntry(0)->id, first->id);
    presenter_.Remove({});  // nothing selected
    EXPECT_EQ(g_listFiles.GetCount(), 2);
}

}  // namespace
