// How a start of the window reads its arguments, and the lists --files-from names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/start_arguments.h"
#include "i18n/translate.h"

namespace {

namespace fs = std::filesystem;
using Action = StartArguments::Action;
using Source = StartArguments::Source;

Text T(std::string_view ascii) { return TextFromUtf8(ascii); }

std::vector<Text> Args(std::initializer_list<std::string_view> args) {
    std::vector<Text> out;
    for (const auto arg : args) out.push_back(T(arg));
    return out;
}

Source Path(std::string_view p) { return {T(p), false}; }
Source List(std::string_view p) { return {T(p), true}; }

class StartArgumentsTest : public testing::Test {
protected:
    void SetUp() override { z8x::i18n::UseLanguages({"C"}); }
};

TEST_F(StartArgumentsTest, OptionsEndAtDoubleDashAndEverythingElseIsAPath) {
    const struct {
        const char* name;
        std::vector<Text> args;
        Action action;
        std::vector<Source> sources;
        bool start;
    } kCases[] = {
        {"nothing", {}, Action::OpenWindow, {}, false},
        {"files as a file manager gives them",
         Args({"/a b/c.txt", "rel.z8x", "-"}),
         Action::OpenWindow,
         {Path("/a b/c.txt"), Path("rel.z8x"), Path("-")},
         false},
        {"files named as options after --",
         Args({"--start", "--", "-style", "--version", "--", "-h"}),
         Action::OpenWindow,
         {Path("-style"), Path("--version"), Path("--"), Path("-h")},
         true},
        {"lists in their place",
         Args({"a", "--files-from", "l1", "b", "--files-from=l2", "--files-from=-x"}),
         Action::OpenWindow,
         {Path("a"), List("l1"), Path("b"), List("l2"), List("-x")},
         false},
        {"--files-from takes the next argument whatever it is",
         Args({"--files-from", "--", "c"}),
         Action::OpenWindow,
         {List("--"), Path("c")},
         false},
        {"help", Args({"/x", "--help"}), Action::Help, {Path("/x")}, false},
        {"short help", Args({"-h"}), Action::Help, {}, false},
        {"version", Args({"--version"}), Action::Version, {}, false},
        {"short version", Args({"-V", "--start"}), Action::Version, {}, true},
        {"help wins over a misuse", Args({"-style", "fusion", "--help"}), Action::Help, {Path("fusion")}, false},
        {"help after -- is a file", Args({"--", "--help"}), Action::OpenWindow, {Path("--help")}, false},
        {"an unknown option", Args({"-style", "fusion"}), Action::Misused, {Path("fusion")}, false},
        {"an option with nothing after it", Args({"--files-from"}), Action::Misused, {}, false},
        {"bundled letters are no option", Args({"-hV"}), Action::Misused, {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const StartArguments parsed = ParseStartArguments(c.args);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.sources, c.sources);
        EXPECT_EQ(parsed.startAtOnce, c.start);
        if (c.action == Action::Misused) {
            EXPECT_FALSE(parsed.error.empty());
        } else if (c.action == Action::OpenWindow) {
            EXPECT_TRUE(parsed.error.empty());
        }
    }
}

TEST_F(StartArgumentsTest, AMisuseNamesTheOptionAndPointsAtHelp) {
    EXPECT_EQ(StartMisuse("z8x33", ParseStartArguments(Args({"a", "-x", "-y"})).error),
              "z8x33: unrecognized option '-x'\nTry 'z8x33 --help' for more information.\n");
    EXPECT_EQ(ParseStartArguments(Args({"--files-from"})).error, "option '--files-from' requires an argument");
    const std::string usage = StartUsage("z8x33");
    EXPECT_EQ(usage.rfind("Usage: z8x33 [OPTION]... [--] [FILE]...\n", 0), 0u);
    for (const char* option : {"--start", "--files-from LIST", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(StartVersion("z8x33", "1.2.3"), "z8x33 1.2.3\n");
}

TEST(StartList, EntriesEndWithNulWhenTheListHasOneAndWithNewlinesOtherwise) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Text> paths;
    } kCases[] = {
        {"empty", "", {}},
        {"lines", "/a b\n-x\n\n/c", {T("/a b"), T("-x"), T("/c")}},
        {"lines from Windows", "/a\r\n/b\r\n", {T("/a"), T("/b")}},
        {"NUL-ended names keep newlines and CRs", "/a\nb\0/c\r\0\0/d"s, {T("/a\nb"), T("/c\r"), T("/d")}},
        {"one name with a newline, NUL-ended", "/a\nb\0"s, {T("/a\nb")}},
#ifndef _WIN32
        {"bytes that are not UTF-8 pass", "/caf\xe9\0/\xff$`'\"\0"s, {"/caf\xe9", "/\xff$`'\""}},
#else
        {"UTF-8 with its mark", "\xEF\xBB\xBF/\xED\x95\x9C\n/b", {L"/\xD55C", L"/b"}},
        {"UTF-16LE by its mark, a lone surrogate kept", "\xFF\xFE/\0\x00\xD8\0\0/\0b\0"s, {L"/\xD800", L"/b"}},
        {"UTF-16LE lines", "\xFF\xFE/\0a\0\r\0\n\0/\0b\0"s, {L"/a", L"/b"}},
#endif
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathsFromList(c.bytes), c.paths);
    }
}

TEST(StartList, PathsBecomeFullAndListsAreReadInTheirPlace) {
    const fs::path box = fs::weakly_canonical(fs::temp_directory_path()) / "z8x-start-arguments-test";
    fs::create_directories(box);
    const fs::path before = fs::current_path();
    fs::current_path(box);
    {
        const std::string absolute = (box / "abs" / "c").string();
        std::ofstream(box / "list", std::ios::binary) << std::string("sub/b.txt\0", 10) << absolute << '\0';
    }
    std::vector<Text> paths;
    std::string error;
    const bool read = ResolveStartPaths({Path("a.txt"), List("list"), Path("dir/")}, paths, error);
    std::vector<Text> unread = {T("kept")};
    const bool missing = ResolveStartPaths({Path("a.txt"), List("no such list")}, unread, error);
    fs::current_path(before);
    fs::remove_all(box);

    EXPECT_TRUE(read);
    EXPECT_EQ(paths, (std::vector<Text>{(box / "a.txt").native(), (box / "sub" / "b.txt").native(),
                                        (box / "abs" / "c").native(), (box / "dir").native()}));
    EXPECT_FALSE(missing);
    EXPECT_EQ(unread, std::vector<Text>{T("kept")});
    EXPECT_EQ(error, "cannot read the list of files 'no such list'");
}

}  // namespace
