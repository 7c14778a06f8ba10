// The built program as a shell runs it: how it ends when told to, and what the
// system's own streams and limits make of a run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <fstream>

#include "cli_harness.h"
#include "cli_process.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

#include <sys/mount.h>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Large enough that no pass ends before the signal comes.
constexpr std::uintmax_t kLargeFile = std::uintmax_t{4} << 30;

// Allocated but never written, so quick to make: unlike a hole, which a pass
// keeps at once, it is read and written byte for byte.
void MakeLargeFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, static_cast<off_t>(kLargeFile)), 0);
    ::close(fd);
}

TEST(CliProcess, EndsByEachInterruptMidPassLeavingNothingBehind) {
    struct Case {
        int signal;
        const char* name;
    };
    constexpr Case cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
    for (const auto& [signal, name] : cases) {
        SCOPED_TRACE(name);
        Sandbox box;
        MakeLargeFile(box / "big.bin");
        CliProcess cli(Command(box.root(), {"big.bin"}));
        ASSERT_TRUE(cli.WaitUntilWriting(box.root(), box / "big.bin"));
        ::kill(cli.pid(), signal);
        const CliProcessOutcome outcome = cli.Wait();
        EXPECT_FALSE(outcome.exited);
        EXPECT_EQ(outcome.status, signal);
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"big.bin"});
        EXPECT_EQ(fs::file_size(box / "big.bin"), kLargeFile);
    }
}

// A walk whose small files are passed on two threads: the interrupt stops the
// large file's pass wherever it runs, and what waited to be named goes with it.
TEST(CliProcess, AnInterruptMidWalkLeavesOnlyTheOriginals) {
    Sandbox box;
    const fs::path top = box / "top";
    fs::create_directories(top);
    std::vector<std::string> originals;
    for (int i = 0; i < 20; ++i) {
        for (const char* prefix : {"a", "c"}) {
            originals.push_back(std::string(prefix).append(std::to_string(10 + i)));
            WriteFile(top / originals.back(), PatternBytes(100, static_cast<std::uint32_t>(i)));
        }
    }
    originals.push_back("big.bin");
    MakeLargeFile(top / "big.bin");
    std::sort(originals.begin(), originals.end());
    CliProcess cli(Command(box.root(), {"-r", "top"}));
    // Well into the large file's pass: the small files' are far shorter.
    ASSERT_TRUE(cli.WaitUntilWriting(top, top / "big.bin", std::uint64_t{64} << 20));
    ::kill(cli.pid(), SIGINT);
    const CliProcessOutcome outcome = cli.Wait();
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.status, SIGINT);
    EXPECT_EQ(ListFolder(top), originals);
}

// Writes past a file-size limit fail like any other write: named, cleaned up, exit 1.
TEST(CliProcess, AFileSizeLimitFailsTheFileInsteadOfKillingTheProgram) {
    struct Case {
        std::vector<std::string> args;
        bool toFile;
        const char* err;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"big.bin", "small.txt"},
         false,
         "z8x33-cli: big.bin: cannot write big.bin.z8x: file too large\n",
         {"big.bin", "small.txt", "small.txt.z8x"}},
        {{"-c", "big.bin"}, true, "z8x33-cli: standard output: file too large\n", {"big.bin", "small.txt"}},
    };
    for (const auto& [args, toFile, err, left] : cases) {
        SCOPED_TRACE(args.front());
        Sandbox box;
        Sandbox elsewhere;
        WriteFile(box / "big.bin", PatternBytes(3 << 20));
        WriteFile(box / "small.txt", PatternBytes(10));
        CliProcessSetup setup = Command(box.root(), args);
        setup.fileSizeLimit = 1 << 20;
        if (toFile) setup.output = elsewhere / "out";
        const CliProcessOutcome outcome = RunCliProcess(setup);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(ListFolder(box.root()), left);
    }
}

TEST(CliProcess, StandardStreamFailuresNameTheSystemsReason) {
    struct Case {
        std::vector<std::string> args;
        fs::path input;
        fs::path output;
        const char* err;
    };
    const Case cases[] = {
        {{"-c", "a.txt"}, "/dev/null", "/dev/full", "z8x33-cli: standard output: no space left on device\n"},
        {{"--help"}, "/dev/null", "/dev/full", "z8x33-cli: standard output: no space left on device\n"},
        {{"-s", "-"}, ".", "", "z8x33-cli: standard input: is a directory\n"},
    };
    for (const auto& [args, input, output, err] : cases) {
        SCOPED_TRACE(args.front());
        Sandbox box;
        WriteFile(box / "a.txt", PatternBytes(10));
        CliProcessSetup setup = Command(box.root(), args);
        setup.input = input == "." ? box.root() : input;
        setup.output = output;
        const CliProcessOutcome outcome = RunCliProcess(setup);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"a.txt"});
    }
}

TEST(CliProcess, ScramblesAndRestoresAKoreanNameThroughTheSystemsStreams) {
    Sandbox box;
    const Bytes plain = PatternBytes(100'000);
    WriteFile(box / U8("보고서.docx"), plain);
    EXPECT_EQ(RunCliProcess(Command(box.root(), {"보고서.docx"})).status, 0);
    fs::rename(box / U8("보고서.docx"), box / "original");
    const CliProcessOutcome restored = RunCliProcess(Command(box.root(), {"보고서.docx.z8x"}));
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(restored.err, "");
    EXPECT_TRUE(ReadFile(box / U8("보고서.docx")) == plain);

    CliProcessSetup piped = Command(box.root(), {"-d", "-"});
    piped.input = box / U8("보고서.docx.z8x");
    const CliProcessOutcome streamed = RunCliProcess(piped);
    EXPECT_EQ(streamed.status, 0);
    EXPECT_TRUE(Bytes(streamed.out.begin(), streamed.out.end()) == plain);

    const CliProcessOutcome missing = RunCliProcess(Command(box.root(), {"없는.txt"}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "z8x33-cli: 없는.txt: no such file or directory\n");
}

// A small file system of its own for a test that could fill one: should the
// program append its input to itself, it stops at 4 MiB, not at a full disk.
class SmallMount {
public:
    explicit SmallMount(const fs::path& at) : at_(at) {
        fs::create_directory(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~SmallMount() {
        if (mounted_) ::umount(at_.c_str());
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

// "-sc big >> big" would grow big until the disk is full: as cat does, an
// input that is the output itself is refused, and the other inputs go on.
TEST(CliProcess, AnInputThatIsTheOutputItselfIsRefused) {
    if (!RunningAsRoot()) GTEST_SKIP() << "mounting the small file system this needs takes root";
    struct Case {
        std::vector<std::string> args;
        bool bigAsInput;
        const char* err;
        std::uintmax_t grows;
    };
    const Case cases[] = {
        {{"-sc", "big"}, false, "z8x33-cli: big: input file is output file\n", 0},
        {{"-c", "big"}, false, "z8x33-cli: big: input file is output file\n", 0},
        {{"-sc", "-"}, true, "z8x33-cli: standard input: input file is output file\n", 0},
        {{"-sc", "other", "big"}, false, "z8x33-cli: big: input file is output file\n", 1000},
    };
    for (const auto& [args, bigAsInput, err, grows] : cases) {
        SCOPED_TRACE(args.back());
        Sandbox box;
        SmallMount small(box / "small");
        ASSERT_TRUE(small.mounted());
        WriteFile(box / "small" / "big", PatternBytes(100'000));
        WriteFile(box / "small" / "other", PatternBytes(1000, 2));
        CliProcessSetup setup = Command(box / "small", args);
        setup.output = box / "small" / "big";
        setup.appendOutput = true;
        if (bigAsInput) setup.input = box / "small" / "big";
        const CliProcessOutcome outcome = RunCliProcess(setup);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(fs::file_size(box / "small" / "big"), 100'000 + grows);
    }
}

}  // namespace
