#pragma once
// One file scrambled or restored into a file beside it, by the shared file pass.

#include <filesystem>
#include <functional>
#include <optional>

#include "codec/scramble.h"
#include "reporter.h"
#include "target.h"

#include <stop_token>
#include <string>

#include "codec/commit_batch.h"
#include "codec/file_pass.h"

// Existing files are replaced only with `force` or when the user says yes.
// The file joins `batch`: it is named, and its failure (if any) said, when
// the batch completes, and `named` hears the file once it has its name.
// Returns the file it writes, none when the pass failed or was not made.
std::optional<std::filesystem::path> WriteBeside(const Target& source, Direction direction, bool force,
                                                 Reporter& reporter, CommitBatch& batch,
                                                 std::function<void(const std::filesystem::path&)> named = {});

// A file of a walk written beside its source as WriteBeside writes it, but
// passed on any thread and told of afterwards on the reporting thread, in the
// walk's order: many small files go through on two processors. No questions
// (existing files are kept, or with `force` replaced) and no progress line.
class LaneFile {
public:
    // Any thread. Reads no state but its own; `stop`, requested by an
    // interrupt or by the reporting thread, ends the pass within a request.
    // `reporter` and `named` are only kept, for when the batch names the file.
    void Pass(const Target& source, Direction direction, bool force, std::stop_source stop, Reporter& reporter,
              std::function<void(const std::filesystem::path&)> named);
    // The reporting thread, once Pass is over: says what failed and hands the
    // file to `batch`. Returns the file it writes, as WriteBeside does.
    std::optional<std::filesystem::path> Report(Reporter& reporter, CommitBatch& batch);

private:
    Target source_;
    std::optional<std::filesystem::path> destination_;
    std::string refused_;
    PassResult result_;
    HeldPass held_;
};
