// Where reading ahead on a second thread starts to pay: one file pass over
// files of 256 KiB to 256 MiB, hot in the page cache, on one thread and reading
// ahead, in the same process (so no process start hides the thread's cost).
// The file sits in $TMPDIR, else /tmp; run with TMPDIR=/dev/shm for tmpfs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "codec/file_pass.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp");
}

// A file of random bytes, made once per size and read once so it is cached.
fs::path SourceOf(std::size_t size) {
    const fs::path path = Folder() / ("z8x-read-ahead-bench-" + std::to_string(size) + ".bin");
    if (!fs::exists(path) || fs::file_size(path) != size) {
        std::vector<char> bytes(size);
        std::mt19937 random(7);
        for (auto& b : bytes) b = static_cast<char>(random());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    }
    return path;
}

void BM_Pass(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const fs::path source = SourceOf(size);
    const fs::path destination = source.string() + ".z8x";
    PassOptions options;
    options.readAhead = state.range(1) == 2;
    options.readAheadBesideLoad = options.readAhead;
    for (auto _ : state) {
        const PassResult result = RunFilePass(Direction::Scramble, source, destination, options);
        if (!result.ok()) state.SkipWithError(DescribePassError(result.error));
        state.PauseTiming();
        fs::remove(destination);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_Pass)
    ->ArgNames({"bytes", "threads"})
    ->ArgsProduct({{256 << 10, 1 << 20, 4 << 20, 8 << 20, 16 << 20, 64 << 20, 256 << 20}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
