// What the exclusive opens say when they refuse: the kinds the front-ends word.

#include "platform/errors.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
using z8x::platform::ErrorKind;
using z8x::platform::File;
namespace fs = std::filesystem;

ErrorKind SourceRefusal(const fs::path& path) {
    File file;
    return z8x::platform::ClassifyError(z8x::platform::OpenSourceExclusive(path, file));
}

ErrorKind DestinationRefusal(const fs::path& path) {
    File file;
    bool existed = false;
    return z8x::platform::ClassifyError(z8x::platform::OpenExistingForWriteExclusive(path, file, existed));
}

TEST(FileOpen, RefusalsComeWithTheirKind) {
    Sandbox box;
    WriteFile(box / u8"파일.txt", PatternBytes(10));
    fs::create_directory(box / "folder");
    File holder;
    ASSERT_FALSE(z8x::platform::OpenSourceExclusive(box / u8"파일.txt", holder));

    EXPECT_EQ(SourceRefusal(box / "missing.txt"), ErrorKind::NotFound);
    EXPECT_EQ(SourceRefusal(box / "no-such-folder" / "a.txt"), ErrorKind::NotFound);
    EXPECT_EQ(SourceRefusal(box / "folder"), ErrorKind::IsFolder);
    EXPECT_EQ(SourceRefusal(box / u8"파일.txt"), ErrorKind::InUse);
    EXPECT_EQ(DestinationRefusal(box / "folder"), ErrorKind::IsFolder);
    EXPECT_EQ(DestinationRefusal(box / u8"파일.txt"), ErrorKind::InUse);
    EXPECT_EQ(DestinationRefusal(box / "missing.txt"), ErrorKind::None);
#ifndef _WIN32
    ASSERT_TRUE(MakeFifo(box / "pipe"));
    EXPECT_EQ(SourceRefusal(box / "pipe"), ErrorKind::NotRegular);
    EXPECT_EQ(SourceRefusal("/dev/null"), ErrorKind::NotRegular);
#else
    // A device's name is refused as that, before anything is opened.
    EXPECT_EQ(SourceRefusal(L"NUL"), ErrorKind::ReservedDeviceName);
#endif
}

}  // namespace
