#pragma once
// The window's passes: one file scrambled or restored beside itself, with the
// path on the status label and the blocks on the progress bar.

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>

#include "codec/file_pass.h"
#include "text/text.h"

class CommitBatch;

// After each whole block: room for the window's UI thread between large writes.
inline constexpr std::chrono::milliseconds kWindowBlockPause{10};

// Where the window's worker names its files in batches: a pass that joins
// `batch` is done only when `named` hears so.
struct WindowBatch {
    CommitBatch* batch = nullptr;
    std::function<void(const PassResult&)> named;
};

// 1 when the file is done (or, batched, written and waiting for its name), 0
// when it is not (the reason goes to `why`, if given).
int ScrambleFile(const std::filesystem::path& path, std::stop_token stop = {}, PassResult* why = nullptr,
                 const WindowBatch& batch = {});
int RestoreFile(const std::filesystem::path& path, std::stop_token stop = {}, PassResult* why = nullptr,
                const WindowBatch& batch = {});

// "<path>파일 진행중": the path, then "file in progress", no space between.
Text StatusText(const std::filesystem::path& path);

// Reports a pass to the shared status label and progress bar. The bar's range is
// 16-bit: counts above 65,535 blocks are scaled so it still moves to its end.
class ControlsProgress final : public PassObserver {
public:
    void Started(const std::filesystem::path& source) override;
    void BlockCount(std::uint64_t blocks) override;
    void BlocksDone(std::uint64_t blocks) override;

private:
    std::uint64_t blocks_ = 1;
    std::uint16_t upper_ = 1;
};
