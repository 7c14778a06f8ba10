// Names Windows cannot keep as given are refused with their own reasons, and
// pending files are hidden until they take their names.

#include <gtest/gtest.h>

#include <functional>

#include "codec/file_pass.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "support/long_paths.h"
#include "support/os_helpers.h"
#include "support/sandbox.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;
using z8x::platform::ErrorKind;

using Operation = std::function<std::error_code(const fs::path&)>;

std::error_code OpenSource(const fs::path& path) {
    z8x::platform::File file;
    return z8x::platform::OpenSourceExclusive(path, file);
}

std::error_code OpenDestination(const fs::path& path) {
    z8x::platform::File file;
    bool existed = false;
    return z8x::platform::OpenExistingForWriteExclusive(path, file, existed);
}

std::error_code LookAt(const fs::path& path) {
    z8x::platform::Occupant occupant{};
    return z8x::platform::WhatIsAt(path, occupant);
}

std::error_code CreatePending(const fs::path& path) {
    z8x::platform::PendingFile pending;
    return z8x::platform::PendingFile::Create(path, {}, pending);
}

constexpr const char* kDeviceNamed[] = {"NUL.z8x", "CON.z8x", "aux.txt.z8x", "com1.txt"};

TEST(WindowsNames, DevicesAndTrailingDotsOrSpacesAreRefusedWithTheirOwnKind) {
    Sandbox box;
    // Made through the extended form, as a Linux program could name them.
    for (const char* name : kDeviceNamed) WriteFile(Extended(box / name), PatternBytes(16));
    for (const char* name : {"rep", "rep..z8x"}) WriteFile(box / name, PatternBytes(16));
    struct Case {
        const char* what;
        Operation operation;
        std::string name;
        ErrorKind kind;
    };
    // One more than a Windows file system keeps in a name.
    const std::string tooLong(256, 'n');
    const Case cases[] = {
        {"source", OpenSource, "NUL.z8x", ErrorKind::ReservedDeviceName},
        {"source", OpenSource, "CON.z8x", ErrorKind::ReservedDeviceName},
        {"source", OpenSource, "aux.txt.z8x", ErrorKind::ReservedDeviceName},
        {"source", OpenSource, "com1.txt", ErrorKind::ReservedDeviceName},
        {"source", OpenSource, "rep..z8x", ErrorKind::None},
        {"destination", OpenDestination, "rep.", ErrorKind::NameEndsInDotOrSpace},
        {"destination", OpenDestination, "rep ", ErrorKind::NameEndsInDotOrSpace},
        {"destination", OpenDestination, "NUL", ErrorKind::ReservedDeviceName},
        {"destination", OpenDestination, "aux.txt", ErrorKind::ReservedDeviceName},
        {"destination", OpenDestination, "rep", ErrorKind::None},
        {"look", LookAt, "rep.", ErrorKind::NameEndsInDotOrSpace},
        {"look", LookAt, "CON", ErrorKind::ReservedDeviceName},
        {"look", LookAt, "rep", ErrorKind::None},
        {"pending", CreatePending, "rep. ", ErrorKind::NameEndsInDotOrSpace},
        {"pending", CreatePending, "lpt1", ErrorKind::ReservedDeviceName},
        {"destination", OpenDestination, tooLong, ErrorKind::NameTooLong},
        {"look", LookAt, tooLong, ErrorKind::NameTooLong},
        {"pending", CreatePending, tooLong, ErrorKind::NameTooLong},
        {"destination", OpenDestination, tooLong.substr(1), ErrorKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.name);
        EXPECT_EQ(z8x::platform::ClassifyError(c.operation(box / c.name)), c.kind);
    }
    EXPECT_EQ(NamesIn(box.root()),
              (std::vector<std::string>{"CON.z8x", "NUL.z8x", "aux.txt.z8x", "com1.txt", "rep", "rep..z8x"}));
    // By their plain names the sandbox's clean-up would meet the devices.
    for (const char* name : kDeviceNamed) fs::remove(Extended(box / name));
}

// Windows would write "rep." as "rep": an unrelated file of that name.
TEST(WindowsNames, RestoringToANameEndingInADotWritesNothing) {
    Sandbox box;
    WriteFile(box / "rep..z8x", PatternBytes(100, 1));
    WriteFile(box / "rep", PatternBytes(10, 2));
    for (bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replacing" : "keeping");
        PassOptions options;
        options.replaceExisting = replace;
        const PassResult result = RunFilePass(Direction::Restore, box / "rep..z8x", box / "rep.", options);
        EXPECT_EQ(result.error, PassError::DestinationOpen);
        EXPECT_EQ(z8x::platform::ClassifyError(result.os), ErrorKind::NameEndsInDotOrSpace);
        EXPECT_EQ(ReadFile(box / "rep"), PatternBytes(10, 2));
        EXPECT_EQ(NamesIn(box.root()), (std::vector<std::string>{"rep", "rep..z8x"}));
    }
}

TEST(WindowsNames, PendingFilesAreHiddenUntilNamed) {
    Sandbox box;
    WriteFile(box / "old.txt", PatternBytes(10));
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        const fs::path target = box / (replacing ? "old.txt" : "new.txt");
        z8x::platform::PendingFile pending;
        ASSERT_FALSE(z8x::platform::PendingFile::Create(target, {}, pending));
        std::vector<std::string> partNames;
        for (const std::string& name : NamesIn(box.root())) {
            if (z8x::platform::IsPendingFileName(name)) partNames.push_back(name);
        }
        ASSERT_EQ(partNames.size(), 1u);
        EXPECT_TRUE(IsHidden(box / partNames.front()));

        z8x::platform::File held;
        bool existed = false;
        ASSERT_FALSE(z8x::platform::OpenExistingForWriteExclusive(target, held, existed));
        ASSERT_EQ(existed, replacing);
        ASSERT_FALSE(replacing ? pending.CommitReplacing(held) : pending.CommitAsNew());
        EXPECT_FALSE(IsHidden(target));
    }
    EXPECT_EQ(NamesIn(box.root()), (std::vector<std::string>{"new.txt", "old.txt"}));
}

}  // namespace
