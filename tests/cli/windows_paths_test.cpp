// Windows paths as Windows has them: -r on folders deeper than 260
// characters, and names Windows cannot keep as given.

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "support/long_paths.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::vector<std::string> kCurrentFolder = {"a.txt", "b.bin", "c.txt"};

// Files in the current folder with the names of the deep ones: a walk that
// lost the deep path would do these instead.
void MakeCurrentFolder(const Sandbox& box) {
    for (const std::string& name : kCurrentFolder) WriteFile(box / name, PatternBytes(7, 9));
}

void FillDeepFolder(const DeepFolder& deep) {
    WriteFile(Extended(deep.path() / "a.txt"), PatternBytes(300, 1));
    WriteFile(Extended(deep.path() / "b.bin"), PatternBytes(40, 2));
    fs::create_directory(Extended(deep.path() / "sub"));
    WriteFile(Extended(deep.path() / "sub" / "c.txt"), PatternBytes(5, 3));
}

TEST(CliWindowsPaths, RecursesIntoAFolderDeeperThanAnyPlainPath) {
    struct Form {
        const char* name;
        std::string (*argument)(const DeepFolder&);
    };
    constexpr Form forms[] = {
        {"relative", [](const DeepFolder& deep) { return DisplayName(deep.relative()); }},
        {"full", [](const DeepFolder& deep) { return DisplayName(deep.path()); }},
        {"forward slashes", [](const DeepFolder& deep) { return DisplayName(deep.relative().generic_wstring()); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        Sandbox box;
        MakeCurrentFolder(box);
        DeepFolder deep(box.root(), 300);
        FillDeepFolder(deep);

        const CliOutcome outcome = RunCliIn(box.root(), "-r " + form.argument(deep));
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(NamesIn(deep.path()), (std::vector<std::string>{"a.txt", "a.txt.z8x", "b.bin", "b.bin.z8x", "sub"}));
        EXPECT_EQ(NamesIn(deep.path() / "sub"), (std::vector<std::string>{"c.txt", "c.txt.z8x"}));
        EXPECT_EQ(ReadFile(Extended(deep.path() / "a.txt")), PatternBytes(300, 1));
        std::vector<std::string> current = kCurrentFolder;
        current.push_back(DisplayName(*deep.relative().begin()));
        std::sort(current.begin(), current.end());
        EXPECT_EQ(NamesIn(box.root()), current);
        for (const std::string& name : kCurrentFolder) EXPECT_EQ(ReadFile(box / name), PatternBytes(7, 9));
    }
}

// An empty name is no folder, not even the current one.
TEST(CliWindowsPaths, AnEmptyNameIsNothingToWalk) {
    Sandbox box;
    MakeCurrentFolder(box);
    const CliOutcome outcome = RunCliIn(box.root(), std::vector<NativeString>{L"-r", L""});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "z8x33-cli: : no such file or directory\n");
    EXPECT_EQ(NamesIn(box.root()), kCurrentFolder);
}

// What the walk finds there is reported by its deep name, as any other.
TEST(CliWindowsPaths, ADeepFileThatFailsIsNamedInFull) {
    Sandbox box;
    MakeCurrentFolder(box);
    DeepFolder deep(box.root(), 280);
    FillDeepFolder(deep);
    WriteFile(Extended(deep.path() / "NUL.z8x"), PatternBytes(3));
    const CliOutcome outcome = RunCliIn(box.root(), "-r " + DisplayName(deep.relative()));
    fs::remove(Extended(deep.path() / "NUL.z8x"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "z8x33-cli: " + DisplayName(deep.relative() / "NUL.z8x") + ": reserved device name\n");
    EXPECT_EQ(NamesIn(deep.path() / "sub"), (std::vector<std::string>{"c.txt", "c.txt.z8x"}));
}

// Windows would write "rep." as "rep", over a file of that name; device names
// would reach the device.
TEST(CliWindowsPaths, NamesWindowsCannotKeepAreRefusedAndNothingIsWritten) {
    struct Case {
        std::vector<const char*> words;
        const char* err;
    };
    const Case cases[] = {
        {{"-d", "rep..z8x"}, "z8x33-cli: rep..z8x: cannot write rep.: name ends in a dot or a space\n"},
        {{"-d", "-f", "rep..z8x"}, "z8x33-cli: rep..z8x: cannot write rep.: name ends in a dot or a space\n"},
        {{"-f", "rep .z8x"}, "z8x33-cli: rep .z8x: cannot write rep : name ends in a dot or a space\n"},
        {{"-d", "NUL.z8x"}, "z8x33-cli: NUL.z8x: reserved device name\n"},
        {{"-f", "CON.z8x"}, "z8x33-cli: CON.z8x: reserved device name\n"},
        {{"-d", "-f", "aux.txt.z8x"}, "z8x33-cli: aux.txt.z8x: reserved device name\n"},
        {{"com1"}, "z8x33-cli: com1: reserved device name\n"},
    };
    constexpr const char* kDeviceNamed[] = {"NUL.z8x", "CON.z8x", "aux.txt.z8x"};
    for (const Case& c : cases) {
        std::vector<NativeString> words;
        for (const char* word : c.words) words.push_back(U8(word).native());
        SCOPED_TRACE(c.err);
        Sandbox box;
        for (const char* name : {"rep..z8x", "rep .z8x"}) WriteFile(box / name, PatternBytes(20, 1));
        WriteFile(box / "rep", PatternBytes(10, 2));
        for (const char* name : kDeviceNamed) WriteFile(Extended(box / name), PatternBytes(10, 3));
        const std::vector<std::string> before = NamesIn(box.root());

        const CliOutcome outcome = RunCliIn(box.root(), words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(ReadFile(box / "rep"), PatternBytes(10, 2));
        EXPECT_EQ(NamesIn(box.root()), before);
        // By their plain names the sandbox's clean-up would meet the devices.
        for (const char* name : kDeviceNamed) fs::remove(Extended(box / name));
    }
}

}  // namespace
