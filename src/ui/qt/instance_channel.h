#pragma once
// One Z8X33 per user session. A second start hands the files it was given to
// the one already running, which queues them as a drop and comes to the
// front; two windows would otherwise run two workers over the same files.
//
// The meeting point is a local socket in a folder only this user may enter
// (XDG_RUNTIME_DIR), and the running instance also checks who connects.
// Paths travel as bytes, whatever their encoding.
//
// Threads: everything here runs on the UI thread.

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "text/text.h"

// The hand-over on the wire: a tag, the count, then each path's length and bytes.
QByteArray EncodeHandOver(const std::vector<Text>& paths);
// The paths of one complete message at the start of `data`, and how many
// bytes it took; nothing yet when it is incomplete; a malformed message
// gives `malformed`.
struct DecodedHandOver {
    std::vector<Text> paths;
    qsizetype used = 0;
    bool malformed = false;
};
std::optional<DecodedHandOver> DecodeHandOver(const QByteArray& data);

class InstanceChannel final : public QObject {
    Q_OBJECT

public:
    // `socketPath` empty: the user's own, in the private runtime folder.
    explicit InstanceChannel(QString socketPath = {});
    ~InstanceChannel() override;

    // The user's meeting point, or empty when there is no private folder for it.
    static QString DefaultSocketPath();

    // Gives `paths` to the instance already running: true when it took them.
    bool HandOver(const std::vector<Text>& paths);
    // Becomes the running instance, in place of a dead one whose socket stayed
    // behind. False when it cannot: the program then runs on its own.
    bool Listen();

    // Both, in turns with other starts: true when a running instance took the paths.
    bool HandOverOrListen(const std::vector<Text>& paths);

Q_SIGNALS:
    // A later start's paths, in the order it was given them (maybe none).
    void HandedOver(const std::vector<Text>& paths);

private:
    void OnNewConnection();

    QString socketPath_;
    QLocalServer server_;
};
