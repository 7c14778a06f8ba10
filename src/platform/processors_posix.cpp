#include "platform/processors.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace z8x::platform {

unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails only on machines with more processors than a cpu_set_t holds.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::max(std::thread::hardware_concurrency(), 1u);
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

unsigned OnlineProcessors() {
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

std::optional<unsigned> RunnableFromLoadAverage(std::string_view text) {
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = text.find(' ', at);
        if (at == std::string_view::npos) return std::nullopt;
        ++at;
    }
    const std::string_view rest = text.substr(at);
    unsigned runnable = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), runnable);
    if (ec != std::errc{} || end == rest.data() || end == rest.data() + rest.size() || *end != '/') {
        return std::nullopt;
    }
    return runnable;
}

namespace {

// /proc/loadavg, open for a few looks.
struct LoadLine {
    LoadLine() = default;
    LoadLine(const LoadLine&) = delete;
    LoadLine& operator=(const LoadLine&) = delete;
    ~LoadLine() {
        if (fd >= 0) ::close(fd);
    }
    int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
};

// Each read from its start makes the line anew.
std::optional<unsigned> LookOnce(int loadavg) {
    char text[128];
    const ssize_t got = ::pread(loadavg, text, sizeof text, 0);
    if (got <= 0) return std::nullopt;
    return RunnableFromLoadAverage(std::string_view(text, static_cast<std::size_t>(got)));
}

}  // namespace

std::optional<unsigned> RunnableThreads() {
    constexpr int kLooks = 3;
    const LoadLine line;
    if (line.fd < 0) return std::nullopt;
    std::optional<unsigned> least;
    for (int look = 0; look < kLooks; ++look) {
        const auto now = LookOnce(line.fd);
        if (!now) return std::nullopt;
        least = least ? std::min(*least, *now) : *now;
    }
    return least;
}

}  // namespace z8x::platform
