#include "batch/wait_reason.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors.h"

namespace {

std::string Utf8(const Text& text) {
    const auto s = std::filesystem::path(text).u8string();
    return std::string(s.begin(), s.end());
}

TEST(WaitReason, EachFailureOfAPassReadsAsTheUserSeesIt) {
    using z8x::platform::FileError;
    const auto sys = [](std::errc e) { return std::make_error_code(e); };
    struct Case {
        PassError error;
        std::error_code os;
        const char* text;
    };
    const Case cases[] = {
        {PassError::SourceOpen, sys(std::errc::no_such_file_or_directory), "파일을 찾을 수 없습니다"},
        {PassError::SourceOpen, sys(std::errc::is_a_directory), "폴더는 처리할 수 없습니다"},
        {PassError::SourceOpen, FileError::NotRegularFile, "일반 파일이 아닙니다"},
        {PassError::SourceOpen, sys(std::errc::permission_denied), "파일을 읽을 권한이 없습니다"},
        {PassError::SourceOpen, FileError::InUse, "다른 프로그램이 사용 중입니다"},
        {PassError::DestinationOpen, FileError::InUse, "다른 프로그램이 사용 중입니다"},
        {PassError::DestinationOpen, sys(std::errc::permission_denied), "만들 파일이 읽기 전용입니다"},
        {PassError::DestinationOpen, sys(std::errc::is_a_directory), "같은 이름의 폴더가 있습니다"},
        {PassError::TemporaryCreate, sys(std::errc::permission_denied), "폴더에 파일을 만들 수 없습니다"},
        {PassError::TemporaryCreate, sys(std::errc::read_only_file_system), "폴더에 파일을 만들 수 없습니다"},
        {PassError::TemporaryCreate, sys(std::errc::no_space_on_device), "디스크 공간이 부족합니다"},
        {PassError::Write, sys(std::errc::no_space_on_device), "디스크 공간이 부족합니다"},
        {PassError::NoMemory, sys(std::errc::not_enough_memory), "메모리가 부족합니다"},
        {PassError::Read, sys(std::errc::io_error), "파일을 읽는 중 오류가 발생했습니다"},
        {PassError::Write, sys(std::errc::io_error), "파일을 쓰는 중 오류가 발생했습니다"},
        {PassError::SourceChanged, {}, "읽는 동안 파일이 바뀌었습니다"},
        {PassError::Replace, sys(std::errc::permission_denied), "기존 파일을 바꿀 수 없습니다"},
        {PassError::DestinationOpen, sys(std::errc::filename_too_long), "이름이 너무 깁니다"},
        {PassError::SourceOpen, sys(std::errc::filename_too_long), "이름이 너무 깁니다"},
        {PassError::Replace, sys(std::errc::filename_too_long), "이름이 너무 깁니다"},
        {PassError::SourceOpen, sys(std::errc::not_a_directory), "파일을 찾을 수 없습니다"},
        {PassError::NoFileName, {}, "z8x를 떼면 남는 이름이 없습니다"},
        // Whatever the trash said: no trash here, one that cannot be written, or a failure in it.
        {PassError::SetAside, sys(std::errc::operation_not_supported),
         "휴지통에 옮길 수 없어 기존 파일을 그대로 두었습니다"},
        {PassError::SetAside, sys(std::errc::permission_denied), "휴지통에 옮길 수 없어 기존 파일을 그대로 두었습니다"},
        {PassError::SetAside, sys(std::errc::io_error), "휴지통에 옮길 수 없어 기존 파일을 그대로 두었습니다"},
        {PassError::DestinationOpen, FileError::OwnReadOnly, "만들 파일이 읽기 전용입니다"},
        {PassError::SourceOpen, FileError::ReservedDeviceName, "Windows에서 쓸 수 없는 장치 이름입니다"},
        {PassError::DestinationOpen, FileError::ReservedDeviceName, "Windows에서 쓸 수 없는 장치 이름입니다"},
        {PassError::DestinationOpen, FileError::NameEndsInDotOrSpace, "이름이 점이나 공백으로 끝납니다"},
        {PassError::TemporaryCreate, FileError::NameEndsInDotOrSpace, "이름이 점이나 공백으로 끝납니다"},
        {PassError::NotOnDisk, FileError::NotOnDisk, "디스크에 기록하지 못했습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DescribePassError(c.error)) + " / " + c.os.message());
        const auto reason = WaitReasonOf(PassResult{c.error, c.os});
        ASSERT_TRUE(reason);
        EXPECT_EQ(Utf8(WaitReasonText(*reason)), c.text);
    }
}

TEST(WaitReason, AnEntryClashingWithAnotherSaysSo) {
    EXPECT_EQ(Utf8(WaitReasonText(WaitReason::QueuedNameClash)), "목록의 다른 파일과 이름이 겹칩니다");
}

// The source is looked at where the pass met a folder or a refusal: a folder
// is told as a folder (the one that cannot be listed: tests/app/folders_test).
TEST(WaitReason, AFolderAtTheSourceIsToldAsAFolder) {
    const auto sys = [](std::errc e) { return std::make_error_code(e); };
    const std::filesystem::path here = std::filesystem::temp_directory_path();
    EXPECT_EQ(WaitReasonOf(PassResult{PassError::SourceOpen, sys(std::errc::is_a_directory)}, here),
              WaitReason::IsFolder);
    EXPECT_EQ(WaitReasonOf(PassResult{PassError::SourceOpen, sys(std::errc::permission_denied)}, here),
              WaitReason::IsFolder);
    EXPECT_EQ(WaitReasonOf(PassResult{PassError::SourceOpen, sys(std::errc::permission_denied)}, here / "no-such-file"),
              WaitReason::NoReadPermission);
    EXPECT_EQ(WaitReasonOf(PassResult{PassError::DestinationOpen, sys(std::errc::permission_denied)}, here),
              WaitReason::DestinationReadOnly);
    EXPECT_EQ(Utf8(WaitReasonText(WaitReason::FolderNotReadable)), "폴더를 읽을 권한이 없습니다");
}

TEST(WaitReason, ADoneOrStoppedPassIsNoFailure) {
    EXPECT_FALSE(WaitReasonOf(PassResult{}));
    EXPECT_FALSE(WaitReasonOf(PassResult{PassError::Stopped, {}}));
}

}  // namespace
