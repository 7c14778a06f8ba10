// On a Windows console, names and messages are shown as the characters they
// are, whatever the console's code page, and the progress line leaves no trace.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "cli_harness.h"
#include "process_streams.h"
#include "run_cli.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;

// A console of this process's own, standard error writing to it, for the test's life.
class OwnConsole {
public:
    OwnConsole() {
        ::FreeConsole();
        if (!::AllocConsole()) return;
        screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        previous_ = ::GetStdHandle(STD_ERROR_HANDLE);
        ::SetStdHandle(STD_ERROR_HANDLE, screen_);
        // A code page that cannot show Korean: the text must not go through it.
        ::SetConsoleOutputCP(437);
    }
    ~OwnConsole() {
        ::SetStdHandle(STD_ERROR_HANDLE, previous_);
        if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
        ::FreeConsole();
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    bool ok() const { return screen_ != INVALID_HANDLE_VALUE; }

    // The screen's first `rows` rows, each without its trailing blanks.
    std::wstring Rows(short rows) const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(screen_, &info);
        std::wstring text;
        for (short row = 0; row < rows; ++row) {
            std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(screen_, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
            line.resize(line.find_last_not_of(L' ') + 1);
            text += line + L"\n";
        }
        return text;
    }

private:
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    HANDLE previous_ = nullptr;
};

TEST(CliConsole, ShowsKoreanNamesAsCharactersAndErasesTheProgressLine) {
    Sandbox box;
    WriteFile(box / U8("보고서.docx"), PatternBytes(3 << 20));
    OwnConsole console;
    ASSERT_TRUE(console.ok());
    CurrentFolder here(box.root());
    ProcessStreams streams;
    ASSERT_TRUE(streams.io().errIsTerminal);
    EXPECT_GT(streams.io().errColumns, 20u);
    const int status = RunCli(Words("보고서.docx 없는.txt"), streams.io());
    EXPECT_EQ(status, 1);
    // The progress line was drawn and erased in place: only the failure is left.
    EXPECT_EQ(console.Rows(2), L"z8x33-cli: \uC5C6\uB294.txt: no such file or directory\n\n");
    EXPECT_EQ(Tree(box.root()), "보고서.docx 보고서.docx.z8x");
}

}  // namespace
