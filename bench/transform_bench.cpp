// The whole-block transform against memcpy of the same 50,000,000 bytes, out of
// place, timed in turn within one run so that both see the same machine state.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <span>

#include "codec/scramble.h"
#include "stream_pass.h"

namespace {

constexpr std::size_t kSize = SCRAMBLE_BLOCK_SIZE;

// Filled, so that no page is first touched while timed.
struct Buffers {
    Buffers()
        : in(std::make_unique_for_overwrite<std::byte[]>(kSize)),
          out(std::make_unique_for_overwrite<std::byte[]>(kSize)) {
        for (std::size_t i = 0; i < kSize; ++i) in[i] = static_cast<std::byte>(i * 131 + (i >> 13));
        std::memset(out.get(), 0, kSize);
    }
    std::span<const std::byte> source() const { return {in.get(), kSize}; }
    std::span<std::byte> sink() const { return {out.get(), kSize}; }
    std::unique_ptr<std::byte[]> in;
    std::unique_ptr<std::byte[]> out;
};

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counters: each one's throughput in GB/s and transform ÷ memcpy (1.0 = as fast).
void BM_ScrambleVersusMemcpy(benchmark::State& state) {
    Buffers buffers;
    double memcpySeconds = 0;
    double scrambleSeconds = 0;
    for (auto _ : state) {
        memcpySeconds += Seconds([&] { std::memcpy(buffers.out.get(), buffers.in.get(), kSize); });
        benchmark::DoNotOptimize(buffers.out.get());
        benchmark::ClobberMemory();
        scrambleSeconds += Seconds([&] { ScrambleBytes(buffers.source(), buffers.sink(), 0x72); });
        benchmark::DoNotOptimize(buffers.out.get());
        benchmark::ClobberMemory();
    }
    const double bytes = static_cast<double>(kSize) * static_cast<double>(state.iterations());
    state.counters["memcpy_GBps"] = bytes / memcpySeconds / 1e9;
    state.counters["scramble_GBps"] = bytes / scrambleSeconds / 1e9;
    state.counters["ratio"] = memcpySeconds / scrambleSeconds;
}
BENCHMARK(BM_ScrambleVersusMemcpy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Memcpy(benchmark::State& state) {
    Buffers buffers;
    for (auto _ : state) {
        std::memcpy(buffers.out.get(), buffers.in.get(), kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

template <void (*Transform)(std::span<const std::byte>, std::span<std::byte>, std::uint8_t) noexcept>
void BM_OutOfPlace(benchmark::State& state) {
    Buffers buffers;
    for (auto _ : state) {
        Transform(buffers.source(), buffers.sink(), 0x72);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_OutOfPlace<ScrambleBytes>)->Name("BM_Scramble")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutOfPlace<RestoreBytes>)->Name("BM_Restore")->Unit(benchmark::kMillisecond);

// As the command line uses it: one request in place, within the CPU caches.
void BM_TransformAtInPlaceCliRequest(benchmark::State& state) {
    constexpr std::size_t kRequest = kPassRequestSize;
    Buffers buffers;
    const std::span<std::byte> chunk = buffers.sink().first(kRequest);
    std::uint64_t offset = 0;
    for (auto _ : state) {
        TransformAt(Direction::Scramble, offset, chunk);
        offset += kRequest;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kRequest));
}
BENCHMARK(BM_TransformAtInPlaceCliRequest);

}  // namespace

BENCHMARK_MAIN();
