#include "batch/wait_reason.h"

#include "i18n/translate.h"
#include "platform/errors.h"

namespace {

using z8x::platform::ErrorKind;

WaitReason SourceReason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound:
        case ErrorKind::NotAFolder: return WaitReason::NotFound;
        case ErrorKind::NameTooLong: return WaitReason::NameTooLong;
        case ErrorKind::IsFolder: return WaitReason::IsFolder;
        case ErrorKind::NotRegular: return WaitReason::NotRegularFile;
        case ErrorKind::AccessDenied: return WaitReason::NoReadPermission;
        case ErrorKind::InUse: return WaitReason::InUse;
        case ErrorKind::NoMemory: return WaitReason::NoMemory;
        default: return WaitReason::ReadError;
    }
}

// The destination exists and could not be opened for writing.
WaitReason DestinationReason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::AccessDenied: return WaitReason::DestinationReadOnly;
        case ErrorKind::IsFolder: return WaitReason::FolderHasDestinationName;
        case ErrorKind::NotRegular: return WaitReason::NotRegularFile;
        case ErrorKind::InUse: return WaitReason::InUse;
        case ErrorKind::ReadOnlyFileSystem: return WaitReason::FolderTakesNoFile;
        case ErrorKind::NotFound:
        case ErrorKind::NotAFolder: return WaitReason::NotFound;
        case ErrorKind::NameTooLong: return WaitReason::NameTooLong;
        case ErrorKind::NoMemory: return WaitReason::NoMemory;
        default: return WaitReason::CannotReplace;
    }
}

WaitReason CreateReason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NoSpace: return WaitReason::DiskFull;
        case ErrorKind::NoMemory: return WaitReason::NoMemory;
        case ErrorKind::NameTooLong: return WaitReason::NameTooLong;
        default: return WaitReason::FolderTakesNoFile;
    }
}

WaitReason WriteReason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NoSpace: return WaitReason::DiskFull;
        case ErrorKind::NoMemory: return WaitReason::NoMemory;
        default: return WaitReason::WriteError;
    }
}

WaitReason ReplaceReason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NoSpace: return WaitReason::DiskFull;
        case ErrorKind::InUse: return WaitReason::InUse;
        case ErrorKind::NameTooLong: return WaitReason::NameTooLong;
        default: return WaitReason::CannotReplace;
    }
}

// A name Windows cannot take is the reason, whichever step met it.
std::optional<WaitReason> NameReason(ErrorKind kind) {
    if (kind == ErrorKind::ReservedDeviceName) return WaitReason::ReservedDeviceName;
    if (kind == ErrorKind::NameEndsInDotOrSpace) return WaitReason::NameEndsInDotOrSpace;
    return std::nullopt;
}

}  // namespace

std::optional<WaitReason> WaitReasonOf(const PassResult& result) {
    const ErrorKind kind = z8x::platform::ClassifyError(result.os);
    if (result.error != PassError::None && result.error != PassError::Stopped) {
        if (auto reason = NameReason(kind)) return reason;
    }
    switch (result.error) {
        case PassError::None:
        case PassError::Stopped: return std::nullopt;
        case PassError::SourceOpen: return SourceReason(kind);
        case PassError::DestinationOpen: return DestinationReason(kind);
        case PassError::TemporaryCreate: return CreateReason(kind);
        case PassError::NoMemory: return WaitReason::NoMemory;
        case PassError::Read: return kind == ErrorKind::NoMemory ? WaitReason::NoMemory : WaitReason::ReadError;
        case PassError::SourceChanged: return WaitReason::SourceChanged;
        case PassError::Write: return WriteReason(kind);
        case PassError::Replace: return ReplaceReason(kind);
        case PassError::SetAside: return WaitReason::TrashRefused;
        case PassError::NoFileName: return WaitReason::NoNameLeft;
        // The window always replaces; were it ever told not to, that is what it could not do.
        case PassError::DestinationExists: return WaitReason::CannotReplace;
        case PassError::NotOnDisk: return WaitReason::NotOnDisk;
    }
    return WaitReason::ReadError;
}

std::optional<WaitReason> WaitReasonOf(const PassResult& result, const std::filesystem::path& source) {
    const auto reason = WaitReasonOf(result);
    if (result.error != PassError::SourceOpen ||
        (reason != WaitReason::IsFolder && reason != WaitReason::NoReadPermission)) {
        return reason;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(source, ec))) return reason;
    const std::filesystem::directory_iterator listing(source, ec);
    return ec ? WaitReason::FolderNotReadable : WaitReason::IsFolder;
}

Text WaitReasonText(WaitReason reason) {
    const char* utf8 = "";
    switch (reason) {
        case WaitReason::NotFound: utf8 = TrNoop("파일을 찾을 수 없습니다"); break;
        case WaitReason::IsFolder: utf8 = TrNoop("폴더는 처리할 수 없습니다"); break;
        case WaitReason::FolderNotReadable: utf8 = TrNoop("폴더를 읽을 권한이 없습니다"); break;
        case WaitReason::NotRegularFile: utf8 = TrNoop("일반 파일이 아닙니다"); break;
        case WaitReason::NoReadPermission: utf8 = TrNoop("파일을 읽을 권한이 없습니다"); break;
        case WaitReason::InUse: utf8 = TrNoop("다른 프로그램이 사용 중입니다"); break;
        case WaitReason::DestinationReadOnly: utf8 = TrNoop("만들 파일이 읽기 전용입니다"); break;
        case WaitReason::FolderHasDestinationName: utf8 = TrNoop("같은 이름의 폴더가 있습니다"); break;
        case WaitReason::FolderTakesNoFile: utf8 = TrNoop("폴더에 파일을 만들 수 없습니다"); break;
        case WaitReason::DiskFull: utf8 = TrNoop("디스크 공간이 부족합니다"); break;
        case WaitReason::NoMemory: utf8 = TrNoop("메모리가 부족합니다"); break;
        case WaitReason::ReadError: utf8 = TrNoop("파일을 읽는 중 오류가 발생했습니다"); break;
        case WaitReason::WriteError: utf8 = TrNoop("파일을 쓰는 중 오류가 발생했습니다"); break;
        case WaitReason::SourceChanged: utf8 = TrNoop("읽는 동안 파일이 바뀌었습니다"); break;
        case WaitReason::CannotReplace: utf8 = TrNoop("기존 파일을 바꿀 수 없습니다"); break;
        case WaitReason::NameTooLong: utf8 = TrNoop("이름이 너무 깁니다"); break;
        case WaitReason::NoNameLeft: utf8 = TrNoop("z8x를 떼면 남는 이름이 없습니다"); break;
        case WaitReason::TrashRefused: utf8 = TrNoop("휴지통에 옮길 수 없어 기존 파일을 그대로 두었습니다"); break;
        case WaitReason::QueuedNameClash: utf8 = TrNoop("목록의 다른 파일과 이름이 겹칩니다"); break;
        case WaitReason::ReservedDeviceName: utf8 = TrNoop("Windows에서 쓸 수 없는 장치 이름입니다"); break;
        case WaitReason::NameEndsInDotOrSpace: utf8 = TrNoop("이름이 점이나 공백으로 끝납니다"); break;
        case WaitReason::NotOnDisk: utf8 = TrNoop("디스크에 기록하지 못했습니다"); break;
        case WaitReason::Unexpected: utf8 = TrNoop("예기치 않은 오류가 발생했습니다"); break;
    }
    return TextFromUtf8(Tr(utf8));
}
