#include "failure_reason.h"

#include <cctype>

#include "platform/errors.h"

namespace {

std::string Display(const std::filesystem::path& path) { return path.empty() ? std::string(".") : path.string(); }

// "cannot write x: permission denied", or the phrase alone when the OS gave no reason.
std::string WithOsReason(std::string phrase, std::error_code ec) {
    if (!ec) return phrase;
    return phrase + ": " + OsReason(ec);
}

// What opening a source may run into, in the words a user expects for it.
std::string SourceOpenReason(std::error_code ec) {
    using z8x::platform::ErrorKind;
    const ErrorKind kind = z8x::platform::ClassifyError(ec);
    if (kind == ErrorKind::InUse) return "in use by another program";
    if (kind == ErrorKind::NotRegular) return "not a regular file";
    if (!ec) return DescribePassError(PassError::SourceOpen);
    return OsReason(ec);
}

}  // namespace

std::string OsReason(std::error_code ec) {
    std::string text = ec.message();
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '.')) {
        text.pop_back();
    }
    // Only the first letter: the rest may be a name or an acronym.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FailureReason(const PassResult& result, const std::filesystem::path& destination) {
    switch (result.error) {
        case PassError::SourceOpen: return SourceOpenReason(result.os);
        case PassError::DestinationOpen: return WithOsReason("cannot write " + Display(destination), result.os);
        case PassError::TemporaryCreate:
            return WithOsReason("cannot create a file in " + Display(destination.parent_path()), result.os);
        case PassError::Replace: return WithOsReason("cannot replace " + Display(destination), result.os);
        case PassError::Stopped: return "interrupted";
        case PassError::NoMemory:
        case PassError::SourceChanged: return DescribePassError(result.error);
        case PassError::DestinationExists:
        case PassError::Read:
        case PassError::Write:
        case PassError::None: break;
    }
    return WithOsReason(DescribePassError(result.error), result.os);
}
