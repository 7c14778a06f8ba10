#pragma once
// Why a file was not done, in the plain lowercase words that follow its name:
// "z8x33-cli: report.docx: permission denied".

#include <filesystem>
#include <string>
#include <system_error>

#include "codec/file_pass.h"

// The operating system's reason, lowercased and without trailing punctuation.
std::string OsReason(std::error_code ec);

// `destination` is the file the pass was to write; the reason names it when it was the one at fault.
std::string FailureReason(const PassResult& result, const std::filesystem::path& destination);
