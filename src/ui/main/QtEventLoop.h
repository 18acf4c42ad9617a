#pragma once

#include "grid/EventLoop.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QSocketNotifier;
class QTimer;

// The event loop of the window: Qt's socket notifiers and single-shot
// timers on the GUI thread, so that the core's descriptors and timers are
// served by the application's own event loop.
class QtEventLoop : public EventLoop {
public:
    QtEventLoop() = default;
    ~QtEventLoop() override;
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;

    WatchId watch(int fd, unsigned events, std::function<void(unsigned ready)> onReady) override;
    WatchId startTimer(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
    void cancel(WatchId id) override;

private:
    struct Entry {
        QPointer<QSocketNotifier> read;
        QPointer<QSocketNotifier> write;
        QPointer<QTimer> timer;
    };

    WatchId nextId_ = 1;
    std::map<WatchId, Entry> entries_;
};
