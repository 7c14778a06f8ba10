#pragma once
// Answers SIGTERM, SIGHUP, SIGINT and SIGQUIT on the UI thread: the signal
// handler only writes to a pipe (platform/termination_signals.h), and a socket
// notifier here reads it and calls back, so the program ends as Close ends it.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

class TerminationWatcher final : public QObject {
    Q_OBJECT

public:
    // `onSignal` runs on the UI thread, once per signal received.
    explicit TerminationWatcher(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationWatcher() override;

private:
    void Read();

    std::function<void()> onSignal_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
