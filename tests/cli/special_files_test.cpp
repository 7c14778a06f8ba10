// What is not a regular file: left out of -r with its reason, refused as a
// file to write beside, and read as a stream with -c.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <fstream>
#include <thread>

#include "cli_harness.h"
#include "codec/scramble.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// A listening socket's name in the file system; it stays when the socket closes.
void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Everything a folder may hold besides files and folders.
void MakeMixedTree(const Sandbox& box) {
    fs::create_directories(box / "tree" / "sub");
    WriteFile(box / "tree" / "a.txt", PatternBytes(10, 1));
    WriteFile(box / "tree" / "sub" / "c.txt", PatternBytes(30, 3));
    WriteFile(box / "tree" / ".z8x-00000000deadbeef.part", PatternBytes(7, 7));
    fs::create_symlink("nowhere", box / "tree" / "dangling");
    fs::create_symlink("a.txt", box / "tree" / "link-to-a");
    fs::create_directory_symlink("sub", box / "tree" / "link-to-sub");
    fs::create_symlink("loop", box / "tree" / "loop");
    ASSERT_TRUE(MakeFifo(box / "tree" / "pipe"));
    MakeSocket(box / "tree" / "socket");
}

TEST(CliRecursiveSpecialFiles, EachIsNamedWithItsReasonAndNothingIsDoneTwice) {
    constexpr const char* kFailures =
        "z8x33-cli: tree/dangling: no such file or directory\n"
        "%links-to-a%"
        "%links-to-sub%"
        "z8x33-cli: tree/loop: too many levels of symbolic links\n"
        "z8x33-cli: tree/pipe: not a regular file\n"
        "z8x33-cli: tree/socket: not a regular file\n";
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "-q" : "");
        Sandbox box;
        MakeMixedTree(box);
        const CliOutcome outcome = RunCliIn(box.root(), quiet ? "-qr tree" : "-r tree");
        EXPECT_EQ(outcome.status, 1);
        // Links met on the way are a note, not a failure, and -q keeps notes back.
        std::string expected = kFailures;
        expected.replace(expected.find("%links-to-a%"), 12,
                         quiet ? "" : "z8x33-cli: tree/link-to-a: symbolic link; left out\n");
        expected.replace(expected.find("%links-to-sub%"), 14,
                         quiet ? "" : "z8x33-cli: tree/link-to-sub: symbolic link; left out\n");
        EXPECT_EQ(outcome.err, expected);
        // The leftover pending file is not taken up as a file of the tree;
        // the pass in its folder sweeps it, as no process holds it.
        EXPECT_EQ(Tree(box / "tree"),
                  "a.txt a.txt.z8x dangling link-to-a link-to-sub loop pipe socket sub sub/c.txt sub/c.txt.z8x");
    }
}

TEST(CliRecursiveSpecialFiles, ALinkNamedOnTheCommandLineIsFollowed) {
    Sandbox box;
    MakeMixedTree(box);
    EXPECT_EQ(RunCliIn(box / "tree", "link-to-a a.txt").status, 0);
    EXPECT_TRUE(ReadFile(box / "tree" / "link-to-a.z8x") == ReadFile(box / "tree" / "a.txt.z8x"));
    EXPECT_TRUE(fs::is_symlink(box / "tree" / "link-to-a"));
}

Bytes Scrambled(const std::string& text) {
    Bytes out;
    for (const char c : text) out.push_back(ScrambleByte(static_cast<std::uint8_t>(c), g_KeyTable[0]));
    return out;
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A FIFO, a pipe (as <(cmd) gives) and a character device may feed -c; a file
// is never written beside any of them.
TEST(CliStreamInputs, PipesFifosAndDevicesAreReadWithCAndRefusedWithout) {
    const std::string payload = "from a pipe\n";
    for (const std::string_view kind : {"fifo", "pipe", "device"}) {
        SCOPED_TRACE(kind);
        Sandbox box;
        fs::path input;
        std::string expected = payload;
        std::thread writer;
        int pipeEnds[2] = {-1, -1};
        if (kind == "fifo") {
            ASSERT_TRUE(MakeFifo(box / "fifo"));
            input = box / "fifo";
            // Opening blocks until the reader comes, as a shell's writer would.
            writer = std::thread([&] { std::ofstream(box / "fifo", std::ios::binary) << payload; });
        } else if (kind == "pipe") {
            ASSERT_EQ(::pipe(pipeEnds), 0);
            ASSERT_EQ(::write(pipeEnds[1], payload.data(), payload.size()), static_cast<ssize_t>(payload.size()));
            ::close(pipeEnds[1]);
            input = "/dev/fd/" + std::to_string(pipeEnds[0]);
        } else {
            input = "/dev/null";
            expected.clear();
        }
        const auto before = Tree(box.root());
        const CliOutcome outcome = RunCliIn(box.root(), "-sc " + input.string());
        if (writer.joinable()) writer.join();
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_TRUE(AsBytes(outcome.out) == Scrambled(expected));

        const CliOutcome refused = RunCliIn(box.root(), "-s " + input.string());
        if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "z8x33-cli: " + input.string() + ": not a regular file\n");
        EXPECT_EQ(Tree(box.root()), before);
    }
}

// As gzip -f: a link where the twin goes is replaced by the twin; what it led
// to is never opened. Without -f it is an existing file like any other.
TEST(CliDestinations, ALinkIsReplacedWithForceAndItsTargetIsNeverOpened) {
    struct Case {
        const char* target;
        bool reader;
    };
    constexpr Case cases[] = {{"fifo", false}, {"fifo", true}, {"/dev/null", false}, {"kept.txt", false}};
    for (const auto& [target, withReader] : cases) {
        SCOPED_TRACE(std::string(target) + (withReader ? " with a reader" : ""));
        Sandbox box;
        WriteFile(box / "doc", PatternBytes(100));
        WriteFile(box / "kept.txt", PatternBytes(10, 2));
        ASSERT_TRUE(MakeFifo(box / "fifo"));
        fs::create_symlink(target, box / "doc.z8x");
        const int reader = withReader ? ::open((box / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;

        const CliOutcome kept = RunCliIn(box.root(), "doc");
        EXPECT_EQ(kept.status, 1);
        EXPECT_EQ(kept.err, "z8x33-cli: doc.z8x: already exists; not replaced (use -f to replace it)\n");
        EXPECT_TRUE(fs::is_symlink(box / "doc.z8x"));

        const CliOutcome forced = RunCliIn(box.root(), "-f doc");
        EXPECT_EQ(forced.status, 0);
        EXPECT_EQ(forced.err, "");
        EXPECT_FALSE(fs::is_symlink(box / "doc.z8x"));
        EXPECT_EQ(fs::file_size(box / "doc.z8x"), 100u);
        if (reader >= 0) {
            EXPECT_FALSE(WriterCame(reader));
            ::close(reader);
        }
        EXPECT_TRUE(fs::is_fifo(box / "fifo"));
        EXPECT_TRUE(ReadFile(box / "kept.txt") == PatternBytes(10, 2));
    }
}

// One wording per failure: a FIFO where the twin goes reads the same whether
// someone reads it or not, and it is never opened.
TEST(CliDestinations, AFifoAtTheDestinationReadsTheSameWithOrWithoutAReader) {
    for (const bool withReader : {false, true}) {
        SCOPED_TRACE(withReader ? "with a reader" : "without a reader");
        Sandbox box;
        WriteFile(box / "doc", PatternBytes(100));
        ASSERT_TRUE(MakeFifo(box / "doc.z8x"));
        const int reader = withReader ? ::open((box / "doc.z8x").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const CliOutcome outcome = RunCliIn(box.root(), "-f doc");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "z8x33-cli: doc: cannot write doc.z8x: not a regular file\n");
        if (reader >= 0) {
            EXPECT_FALSE(WriterCame(reader));
            ::close(reader);
        }
        EXPECT_EQ(Tree(box.root()), "doc doc.z8x");
    }
}

TEST(CliDestinations, AFileNamedAsAFolderIsNotADirectory) {
    for (const std::string_view command : {"f/", "-c f/", "f/x", "-f f/"}) {
        SCOPED_TRACE(command);
        Sandbox box;
        WriteFile(box / "f", PatternBytes(10));
        const CliOutcome outcome = RunCliIn(box.root(), command);
        EXPECT_EQ(outcome.status, 1);
        const std::string name(
            command.substr(command.rfind(' ') == std::string_view::npos ? 0 : command.rfind(' ') + 1));
        EXPECT_EQ(outcome.err, "z8x33-cli: " + name + ": not a directory\n");
        EXPECT_EQ(Tree(box.root()), "f");
    }
}

}  // namespace
