#pragma once
// A pass whose bytes are all written, waiting for its name: what the file
// pass hands a CommitBatch. Inside the codec only.

#include <filesystem>

#include "codec/file_pass.h"
#include "platform/file.h"

struct FinishedPass {
    z8x::platform::PendingFile out;
    z8x::platform::File heldDestination;
    bool destinationExisted = false;
    std::filesystem::path destination;
    // The pass's own, without its observer, stop and batch, which end with the pass.
    PassOptions options;
};

// Gives the finished file the destination's name; with Durability::Batch the
// caller has made its bytes durable and syncs the folder afterwards.
PassResult CommitFinished(FinishedPass& pass, z8x::platform::PendingFile::Durability durability);
