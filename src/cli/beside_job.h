#pragma once
// One file scrambled or restored into a file beside it, by the shared file pass.

#include <filesystem>
#include <functional>
#include <optional>

#include "codec/scramble.h"
#include "reporter.h"
#include "target.h"

class CommitBatch;

// Existing files are replaced only with `force` or when the user says yes.
// The file joins `batch`: it is named, and its failure (if any) said, when
// the batch completes, and `named` hears the file once it has its name.
// Returns the file it writes, none when the pass failed or was not made.
std::optional<std::filesystem::path> WriteBeside(const Target& source, Direction direction, bool force,
                                                 Reporter& reporter, CommitBatch& batch,
                                                 std::function<void(const std::filesystem::path&)> named = {});
