// One Z8X33 per user session: files on the command line join the queue, and a
// later start hands its files to the window already open.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/hand_over.h"
#include "dialog_fixture.h"
#include "support/child_process.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/unique_handle.h"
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

TEST(HandOverFrame, OnlyAWholeFrameWithTheTagIsOne) {
    const std::string frame = HandOverFrames(std::vector<Text>(kOddPaths.begin(), kOddPaths.end()), 9).front();
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(frame.size()), const_cast<char*>(frame.data())};
    const auto taken = FrameOf(data);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->paths, std::vector<Text>(kOddPaths.begin(), kOddPaths.end()));
    EXPECT_TRUE(taken->last);
    // Less than a frame, or more.
    data.cbData = static_cast<DWORD>(frame.size() - 1);
    EXPECT_FALSE(FrameOf(data));
    const std::string twice = frame + frame;
    data = {kHandOverTag, static_cast<DWORD>(twice.size()), const_cast<char*>(twice.data())};
    EXPECT_FALSE(FrameOf(data));
    // Another program's WM_COPYDATA is not a hand-over.
    data = {1, static_cast<DWORD>(frame.size()), const_cast<char*>(frame.data())};
    EXPECT_FALSE(FrameOf(data));
}

TEST(CommandLine, ArgumentsAreSplitAsWindowsSplitsThemAndReadAsBothWindowsRead) {
    const auto files = ArgumentsFromCommandLine(
        L"\"C:\\Program Files\\Z8X33\\Z8X33.exe\" --start \"C:\\a b\\c.txt\" -- -x D:\\x.z8x");
    EXPECT_EQ(files.action, StartArguments::Action::OpenWindow);
    EXPECT_TRUE(files.startAtOnce);
    EXPECT_EQ(files.sources, (std::vector<StartArguments::Source>{{L"C:\\a b\\c.txt"}, {L"-x"}, {L"D:\\x.z8x"}}));
    EXPECT_TRUE(ArgumentsFromCommandLine(L"Z8X33.exe").sources.empty());
    EXPECT_EQ(ArgumentsFromCommandLine(L"Z8X33.exe \"--version\"").action, StartArguments::Action::Version);
}

using Instance = DialogFixture;

// A frame that comes after its start stopped waiting is refused, so the
// files that start said were not taken are not queued when the window wakes.
TEST_F(Instance, AFrameComingAfterItsStartGaveUpIsRefusedAndNothingQueued) {
    ASSERT_NO_FATAL_FAILURE(OpenDialog([](CZ8X33Dlg& dlg) { dlg.ReceiveHandOvers(); }));
    const std::string frame = HandOverFrames({L"C:\\q\\late.txt"}, 7).front();
    COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(frame.size()), const_cast<char*>(frame.data())};
    const WPARAM passed = static_cast<WPARAM>(::GetTickCount64() - 1);
    EXPECT_EQ(::SendMessageW(hwnd_, WM_COPYDATA, passed, reinterpret_cast<LPARAM>(&data)), FALSE);
    PumpUntil(
        hwnd_, [] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(g_listFiles.GetCount(), 0);
    // In time, the same frame is taken.
    EXPECT_EQ(::SendMessageW(hwnd_, WM_COPYDATA, HandOverDeadline(), reinterpret_cast<LPARAM>(&data)), TRUE);
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return g_listFiles.GetCount() == 1; }));
}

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
    // Queued just after the answer.
    ASSERT_TRUE(PumpUntil(hwnd_, [] { return g_listFiles.GetCount() == 3; }));

    std::vector<Text> queued = g_listFiles.Snapshot();
    std::vector<Text> expected(kOddPaths.begin(), kOddPaths.end());
    std::sort(queued.begin(), queued.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
}

// More paths than a command line holds: the later start's own channel, on a
// thread of its own, into the one window's queue. The list control is left
// out: 100,001 rows of it take minutes under Wine, which is the list's own
// matter, not the hand-over's.
TEST_F(Instance, AHandOverOf100001PathsReachesTheOneWindowWhole) {
    const SingleInstance first(L"Local\\Z8X33-test-many");
    ASSERT_TRUE(first.IsFirst());
    ASSERT_NO_FATAL_FAILURE(OpenDialog([](CZ8X33Dlg& dlg) { dlg.ReceiveHandOvers(); }));
    g_listFiles.Journal().Unbind();
    std::vector<std::wstring> paths;
    for (int i = 1; i <= 100'001; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"C:\\q\\%09d", i);
        paths.emplace_back(name);
    }
    std::atomic<int> result{-1};
    std::thread later([&] {
        const SingleInstance second(L"Local\\Z8X33-test-many");
        result = second.IsFirst() ? -2 : static_cast<int>(second.HandOver(paths));
    });
    const bool ended = PumpUntil(
        hwnd_, [&] { return result.load() != -1; }, 120s);
    later.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(result.load(), static_cast<int>(HandOverResult::Taken));
    ASSERT_TRUE(PumpUntil(
        hwnd_, [] { return g_listFiles.GetCount() == 100'001; }, 120s));
    Text text;
    ASSERT_TRUE(g_listFiles.GetText(100'000, text));
    EXPECT_EQ(text, L"C:\\q\\000100001");
}

// One runs, but its window never answers: the later start names its files
// on standard error and ends with status 1; no second window opens.
TEST(InstanceUnanswered, ALaterStartSaysSoAndEnds) {
    const SingleInstance first;  // the user's own name, as the program takes it
    ASSERT_TRUE(first.IsFirst());
    testing_support::Sandbox box;
    const fs::path err = box / L"err.txt";
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    UniqueHandle<HANDLE, &::CloseHandle> errFile(::CreateFileW(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(errFile.get() != INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errFile.get();
    std::wstring command = L"\"" + ProgramPath().native() + L"\" C:\\q\\a.txt";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process));
    const UniqueHandle<HANDLE, &::CloseHandle> owned(process.hProcess), thread(process.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.hProcess, 60'000), WAIT_OBJECT_0);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 1u);
    errFile.reset();
    std::ifstream in(err, std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(said, "Z8X33: the window already open did not take these files:\n  C:\\q\\a.txt\n");
}

}  // namespace
}  // namespace win32_testing
