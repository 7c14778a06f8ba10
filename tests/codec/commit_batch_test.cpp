// Passes named together: nothing has its name before the batch completes,
// each pass hears how it ended only then, and a batch never completed leaves
// nothing behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/commit_batch.h"
#include "codec/file_pass.h"
#include "codec/scramble.h"
#include "platform/file.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

Bytes Scrambled(Bytes bytes) {
    TransformAt(Direction::Scramble, 0, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

// Passes use the named fallback while one lives, as where no unnamed files exist.
class PendingFileNames {
public:
    explicit PendingFileNames(bool named) { z8x::platform::PendingFile::UseNamedFilesForTesting(named); }
    ~PendingFileNames() { z8x::platform::PendingFile::UseNamedFilesForTesting(false); }
    PendingFileNames(const PendingFileNames&) = delete;
    PendingFileNames& operator=(const PendingFileNames&) = delete;
};

// The names a user sees: a file waiting in a batch may already have its
// hidden pending name (always on Windows), which is not a final name.
std::vector<std::string> FinalNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : ListFolder(folder)) {
        if (!z8x::platform::IsPendingFileName(name)) names.push_back(name);
    }
    return names;
}

struct Heard {
    std::vector<std::string> names;
    std::vector<PassError> results;
};

PassOptions Batched(CommitBatch& batch, Heard& heard, const std::string& name) {
    PassOptions options;
    options.batch = &batch;
    options.named = [&heard, name](const PassResult& result) {
        heard.names.push_back(name);
        heard.results.push_back(result.error);
    };
    return options;
}

TEST(CommitBatch, NamesNothingUntilItCompletesThenEveryFileInTheOrderGiven) {
    Sandbox box;
    WriteFile(box / "a", PatternBytes(5000, 1));
    WriteFile(box / "b", PatternBytes(70, 2));
    CommitBatch batch(16);
    Heard heard;
    for (const char* name : {"a", "b"}) {
        ASSERT_TRUE(RunFilePass(Direction::Scramble, box / name, box / (std::string(name) + ".z8x"),
                                Batched(batch, heard, name))
                        .ok());
    }
    EXPECT_EQ(FinalNames(box.root()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(heard.names.empty());
    batch.Complete();
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(heard.results, (std::vector<PassError>{PassError::None, PassError::None}));
    EXPECT_EQ(ReadFile(box / "a.z8x"), Scrambled(PatternBytes(5000, 1)));
    EXPECT_EQ(ReadFile(box / "b.z8x"), Scrambled(PatternBytes(70, 2)));
}

TEST(CommitBatch, CompletesOnItsOwnWhenFull) {
    Sandbox box;
    CommitBatch batch(2);
    Heard heard;
    for (const char* name : {"a", "b", "c"}) {
        WriteFile(box / name, PatternBytes(10));
        ASSERT_TRUE(RunFilePass(Direction::Scramble, box / name, box / (std::string(name) + ".z8x"),
                                Batched(batch, heard, name))
                        .ok());
    }
    EXPECT_EQ(heard.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FinalNames(box.root()), (std::vector<std::string>{"a", "a.z8x", "b", "b.z8x", "c"}));
}

TEST(CommitBatch, NeverCompletedItLeavesNothing) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named pending files" : "unnamed pending files");
        PendingFileNames names(named);
        Sandbox box;
        WriteFile(box / "a", PatternBytes(3000));
        Heard heard;
        {
            CommitBatch batch(16);
            ASSERT_TRUE(RunFilePass(Direction::Scramble, box / "a", box / "a.z8x", Batched(batch, heard, "a")).ok());
        }
        EXPECT_TRUE(heard.names.empty());
        EXPECT_EQ(ListFolder(box.root()), std::vector<std::string>{"a"});
    }
}

// What appeared at the destination while the file waited is kept, unless the
// pass may replace it; either way the pass hears so.
TEST(CommitBatch, ADestinationThatAppearedMeanwhileIsKeptUnlessReplacing) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing" : "keeping");
        Sandbox box;
        WriteFile(box / "a", PatternBytes(100, 1));
        CommitBatch batch(16);
        Heard heard;
        PassOptions options = Batched(batch, heard, "a");
        options.replaceExisting = replace;
        ASSERT_TRUE(RunFilePass(Direction::Scramble, box / "a", box / "a.z8x", options).ok());
        WriteFile(box / "a.z8x", PatternBytes(7, 9));
        batch.Complete();
        ASSERT_EQ(heard.results.size(), 1u);
        EXPECT_EQ(heard.results[0], replace ? PassError::None : PassError::DestinationExists);
        EXPECT_EQ(ReadFile(box / "a.z8x"), replace ? Scrambled(PatternBytes(100, 1)) : PatternBytes(7, 9));
        EXPECT_EQ(ListFolder(box.root()), (std::vector<std::string>{"a", "a.z8x"}));
    }
}

}  // namespace
