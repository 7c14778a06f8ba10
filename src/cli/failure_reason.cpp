#include "failure_reason.h"

#include <cctype>

#include "i18n/translate.h"
#include "platform/errors.h"

namespace {

using z8x::platform::ErrorKind;

// The system's own message, lowercased and without trailing punctuation.
std::string SystemMessage(std::error_code ec) {
    std::string text = ec.message();
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '.')) {
        text.pop_back();
    }
    // Only the first letter: the rest may be a name or an acronym.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

const char* KindWords(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::NotFound: return Tr("no such file or directory");
        case ErrorKind::NotAFolder: return Tr("not a directory");
        case ErrorKind::IsFolder: return Tr("is a directory");
        case ErrorKind::NotRegular: return Tr("not a regular file");
        case ErrorKind::AccessDenied: return Tr("permission denied");
        case ErrorKind::InUse: return Tr("in use by another program");
        case ErrorKind::ReadOnlyFileSystem: return Tr("read-only file system");
        case ErrorKind::NoSpace: return Tr("no space left on device");
        case ErrorKind::TooLarge: return Tr("file too large");
        case ErrorKind::NoMemory: return Tr("not enough memory");
        case ErrorKind::NameTooLong: return Tr("file name too long");
        case ErrorKind::Io: return Tr("input/output error");
        case ErrorKind::ReservedDeviceName: return Tr("reserved device name");
        case ErrorKind::NameEndsInDotOrSpace: return Tr("name ends in a dot or a space");
        case ErrorKind::NotOnDisk: return Tr("could not write to disk");
        case ErrorKind::None:
        case ErrorKind::Other: break;
    }
    return nullptr;
}

std::string With(const std::string& phrase, std::error_code ec) { return ec ? phrase + ": " + Reason(ec) : phrase; }

}  // namespace

std::string Reason(std::error_code ec) {
    if (const char* words = KindWords(z8x::platform::ClassifyError(ec))) return words;
    return SystemMessage(ec);
}

std::string SourceReason(std::error_code ec) {
    std::string reason = Reason(ec);
    if (z8x::platform::ClassifyError(ec) == ErrorKind::IsFolder) return TrFormat("%s (use -r for folders)", {reason});
    return reason;
}

std::string PassFailure(const PassResult& result, const std::string& destination, const std::string& folder) {
    switch (result.error) {
        case PassError::SourceOpen: return result.os ? SourceReason(result.os) : DescribePassError(result.error);
        case PassError::Read: return result.os ? Reason(result.os) : DescribePassError(result.error);
        case PassError::DestinationOpen:
        case PassError::Write: return With(TrFormat("cannot write %s", {destination}), result.os);
        case PassError::TemporaryCreate: return With(TrFormat("cannot create a file in %s", {folder}), result.os);
        case PassError::Replace: return With(TrFormat("cannot replace %s", {destination}), result.os);
        case PassError::SetAside: return With(TrFormat("cannot set %s aside", {destination}), result.os);
        case PassError::NoFileName: return Tr(kNoNameLeft);
        case PassError::Stopped: return Tr("interrupted");
        case PassError::NoMemory: return KindWords(ErrorKind::NoMemory);
        case PassError::DestinationExists: return Tr(kNotReplaced);
        case PassError::NotOnDisk: return Tr("could not write to disk");
        case PassError::SourceChanged:
        case PassError::None: break;
    }
    return DescribePassError(result.error);
}
