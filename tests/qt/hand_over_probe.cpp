// hand_over_probe SOCKET PATH...: tries to give PATHs to a running Z8X33 at
// SOCKET, as a later start would. Exit status 0 when it took them, 1 when not.
// A test tool: it lets another user try.

#include <QCoreApplication>
#include <vector>

#include "ui/qt/instance_channel.h"

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    QCoreApplication app(argc, argv);
    std::vector<Text> paths(argv + 2, argv + argc);
    InstanceChannel channel(QString::fromLocal8Bit(argv[1]));
    return channel.HandOver(paths) ? 0 : 1;
}
