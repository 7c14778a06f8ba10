// One file pass with a chosen request size and pause, for bench/run and
// bench/read-ahead to time:
//   z8x_pass_bench REQUEST_BYTES PAUSE_MS SOURCE DESTINATION [THREADS]
// 262144 10 is the window's pass; 262144 0 the command line's. THREADS 1
// keeps the pass on one thread (no reading ahead); 2, the default, lets it
// read ahead as the program does.

#include <charconv>
#include <cstdio>
#include <string_view>

#include "codec/file_pass.h"

namespace {

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t request = 0;
    std::size_t pause = 0;
    std::size_t threads = 2;
    if ((argc != 5 && argc != 6) || !ParseCount(argv[1], request) || !ParseCount(argv[2], pause) || request == 0 ||
        (argc == 6 && (!ParseCount(argv[5], threads) || threads < 1 || threads > 2))) {
        std::fprintf(stderr, "usage: z8x_pass_bench REQUEST_BYTES PAUSE_MS SOURCE DESTINATION [1|2]\n");
        return 2;
    }
    PassOptions options;
    options.requestSize = request;
    options.blockPause = std::chrono::milliseconds{pause};
    options.readAhead = threads == 2;
    const PassResult result = RunFilePass(Direction::Scramble, argv[3], argv[4], options);
    if (!result.ok()) {
        std::fprintf(stderr, "z8x_pass_bench: %s: %s\n", DescribePassError(result.error), result.os.message().c_str());
        return 1;
    }
    return 0;
}
