// hand_over_probe SOCKET PATH...: tries to give PATHs to a running Z8X33 at
// SOCKET, as a later start would. Exit status 0 when it took them, 1 when not.
// hand_over_probe SOCKET --many N PREFIX: gives N paths PREFIX000000001 and
// on, more than a command line holds.
// A test tool: it lets another user try, and tries hand-overs of any size.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/qt/instance_channel.h"

namespace {

std::vector<Text> ManyPaths(long count, const std::string& prefix) {
    std::vector<Text> paths;
    paths.reserve(static_cast<std::size_t>(count));
    char number[32];
    for (long i = 1; i <= count; ++i) {
        std::snprintf(number, sizeof number, "%09ld", i);
        paths.push_back(prefix + number);
    }
    return paths;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    QCoreApplication app(argc, argv);
    const std::vector<Text> paths = argc == 5 && std::strcmp(argv[2], "--many") == 0
                                        ? ManyPaths(std::strtol(argv[3], nullptr, 10), argv[4])
                                        : std::vector<Text>(argv + 2, argv + argc);
    InstanceChannel channel(QString::fromLocal8Bit(argv[1]));
    return channel.HandOver(paths) == HandOverResult::Taken ? 0 : 1;
}
