#pragma once
// Why a file was not done, in the plain lowercase words that follow its name:
// "z8x33-cli: report.docx: permission denied". One wording per kind of failure,
// whichever file it struck and on whichever system.

#include <string>
#include <system_error>

#include "codec/file_pass.h"
#include "i18n/translate.h"

// What a file already at the destination's name gets, as zstd words it.
inline constexpr const char* kNotReplaced = TrNoop("already exists; not replaced (use -f to replace it)");

// A name that restoring leaves empty, or leaves naming a folder ("z8x", "..z8x").
inline constexpr const char* kNoNameLeft = TrNoop("no file name is left after removing z8x");

// The system's reason in our words: "in use by another program", "permission denied", ...
std::string Reason(std::error_code ec);

// The same for a file that was to be read; a folder adds the hint "(use -r for folders)".
std::string SourceReason(std::error_code ec);

// Why a pass from a source to `destination` failed; both are display names.
// `folder` is the destination's folder, where the pending file was to be made.
std::string PassFailure(const PassResult& result, const std::string& destination, const std::string& folder);
