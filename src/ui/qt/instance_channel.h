#pragma once
// One Z8X33 per user session. A second start hands the files it was given to
// the one already running, which queues them as a drop and comes to the
// front; two windows would otherwise run two workers over the same files.
//
// The meeting point is a local socket in a folder only this user may enter
// (XDG_RUNTIME_DIR), and the running instance also checks who connects.
// Paths travel as bytes, whatever their encoding, in frames (app/hand_over.h),
// any number of them; the running instance answers once it has them all, and
// queues them once the start says it heard (app/hand_over_receiver.h).
//
// Threads: everything here runs on the UI thread.

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <vector>

#include "app/hand_over.h"
#include "app/hand_over_receiver.h"
#include "text/text.h"

class InstanceChannel final : public QObject {
    Q_OBJECT

public:
    // `socketPath` empty: the user's own, in the private runtime folder.
    explicit InstanceChannel(QString socketPath = {});
    ~InstanceChannel() override;

    // The user's meeting point, or empty when there is no private folder for it.
    static QString DefaultSocketPath();

    // Gives `paths` to the instance already running.
    HandOverResult HandOver(const std::vector<Text>& paths, bool start = false);
    // Becomes the running instance, in place of a dead one whose socket stayed
    // behind. False when it cannot: the program then runs on its own.
    bool Listen();

    // The window has closed: later starts find nobody here and open their own.
    void StopListening();

    // Both, in turns with other starts: NobodyThere means this one now
    // listens (or runs alone, when it cannot).
    HandOverResult HandOverOrListen(const std::vector<Text>& paths, bool start = false);

Q_SIGNALS:
    // A later start's paths, in the order it was given them (maybe none), and
    // whether it asked for the run to start.
    void HandedOver(const std::vector<Text>& paths, bool start);

private:
    void OnNewConnection();

    QString socketPath_;
    QLocalServer server_;
};
