// One Z8X33 per user session: files on the command line join the queue, and a
// later start hands its files to the window already open.

#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "support/child_process.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/z8x33.h"

namespace win32_testing {
namespace {

// Names a file manager may pass: Korean, a lone surrogate (Windows names need
// not be valid UTF-16), and longer than the 260 characters of old.
const std::vector<std::wstring> kOddPaths = {
    L"C:\\사용자\\보고서.docx.z8x",
    L"C:\\data\\odd\xD800name.bin",
    L"C:\\data\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b'),
};

// The program built beside these tests: build/src/ui/win32 from build/tests/win32.
fs::path ProgramPath() {
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return (fs::path(self).parent_path() / L"..\\..\\src\\ui\\win32\\Z8X33.exe").lexically_normal();
}

TEST(HandOverBlock, CarriesEveryPathUnchanged) {
    const std::wstring block = EncodeHandOver(kOddPaths);
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(block.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(block.data())};
    EXPECT_EQ(DecodeHandOver(data), kOddPaths);
    const std::wstring none = EncodeHandOver({});
    data.cbData = static_cast<DWORD>(none.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(none.data());
    EXPECT_TRUE(DecodeHandOver(data).empty());
    // Another program's WM_COPYDATA is not a hand-over.
    data.dwData = 1;
    data.lpData = const_cast<wchar_t*>(block.data());
    EXPECT_TRUE(DecodeHandOver(data).empty());
}

TEST(CommandLine, FilesBecomeFullPaths) {
    const auto files = FilesFromCommandLine(L"\"C:\\Program Files\\Z8X33\\Z8X33.exe\" \"C:\\a b\\c.txt\" D:\\x.z8x");
    EXPECT_EQ(files, (std::vector<std::wstring>{L"C:\\a b\\c.txt", L"D:\\x.z8x"}));
    EXPECT_TRUE(FilesFromCommandLine(L"Z8X33.exe").empty());
}

using Instance = DialogFixture;

// The second start is the real program, as Explorer would run it.
TEST_F(Instance, ALaterStartHandsItsFilesToTheOpenWindowAndEnds) {
    const SingleInstance first;
    ASSERT_TRUE(first.IsFirst());
    ASSERT_NO_FATAL_FAILURE(OpenDialog([](CZ8X33Dlg& dlg) { dlg.ReceiveHandOvers(); }));

    std::vector<fs::path> arguments(kOddPaths.begin(), kOddPaths.end());
    testing_support::ChildProcess second(ProgramPath(), arguments);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(PumpUntil(hwnd_, [&] { return !second.Running(); }));
    EXPECT_EQ(second.Wait(), 0);
    PumpPending(hwnd_);

    std::vector<Text> queued = g_listFiles.Snapshot();
    std::vector<Text> expected(kOddPaths.begin(), kOddPaths.end());
    std::sort(queued.begin(), queued.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
}

}  // namespace
}  // namespace win32_testing
