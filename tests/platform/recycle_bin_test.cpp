// A Recycle Bin that would delete a file for good, not keep it (turned off,
// or smaller than the file): the file stays where it is, and the caller is
// told that no trash takes it there, as on a drive with no bin.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <optional>

#include "platform/trash.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr const wchar_t* kBinSettings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";

// One of the user's Recycle Bin settings, set for the test's length and put back after.
class BinSettingForTest {
public:
    BinSettingForTest(const wchar_t* name, DWORD value) : name_(name) {
        DWORD old = 0;
        DWORD size = sizeof old;
        if (::RegGetValueW(HKEY_CURRENT_USER, kBinSettings, name, RRF_RT_REG_DWORD, nullptr, &old, &size) ==
            ERROR_SUCCESS) {
            old_ = old;
        }
        set_ = ::RegSetKeyValueW(HKEY_CURRENT_USER, kBinSettings, name, REG_DWORD, &value, sizeof value) ==
               ERROR_SUCCESS;
    }
    ~BinSettingForTest() {
        if (old_) {
            ::RegSetKeyValueW(HKEY_CURRENT_USER, kBinSettings, name_, REG_DWORD, &*old_, sizeof *old_);
        } else {
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kBinSettings, name_);
        }
    }
    BinSettingForTest(const BinSettingForTest&) = delete;
    BinSettingForTest& operator=(const BinSettingForTest&) = delete;
    bool Set() const { return set_; }

private:
    const wchar_t* name_;
    std::optional<DWORD> old_;
    bool set_ = false;
};

TEST(RecycleBin, AFileTheBinWouldNotKeepStaysWhereItIs) {
    struct Case {
        const char* name;
        const wchar_t* setting;
        DWORD value;
        std::size_t size;
    };
    const Case cases[] = {
        {"the bin turned off", L"NukeOnDelete", 1, 10},
        {"a bin of 1 MB, a file of 2 MB", L"MaxCapacity", 1, 2 * 1024 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        const fs::path file = box / "replaced.txt";
        WriteFile(file, PatternBytes(c.size));
        BinSettingForTest setting(c.setting, c.value);
        ASSERT_TRUE(setting.Set());
        EXPECT_EQ(z8x::platform::MoveToTrash(file), std::errc::operation_not_supported);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::file_size(file), c.size);
    }
}

// A twin's name that is a link to a file elsewhere: the link goes, what it
// leads to stays, as on Linux.
TEST(RecycleBin, ALinkGoesAndWhatItLeadsToStays) {
    Sandbox box;
    const fs::path target = box / "elsewhere.txt";
    const fs::path link = box / "doc.z8x";
    WriteFile(target, PatternBytes(300, 4));
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        GTEST_SKIP() << "no symbolic links here";
    }
    // Wine 8 makes a link it then neither follows nor shows as one.
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "the link made here is not seen as one";
    }
    const std::error_code moved = z8x::platform::MoveToTrash(link);
    EXPECT_FALSE(moved) << moved.message();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    ASSERT_TRUE(fs::exists(target));
    EXPECT_TRUE(ReadFile(target) == PatternBytes(300, 4));
}

}  // namespace
