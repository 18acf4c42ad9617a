/*
 * Serves EventLoop watches and one-shot timers from the Qt event loop. Each id maps to an Entry
 * holding up to two socket notifiers and a timer, created by watch or startTimer and torn down by
 * cancel or the destructor. Callbacks check the map first, so a cancelled id is never reported,
 * and objects are released through deleteLater so cancelling from inside their own signal is
 * allowed.
 */
#include "ui/main/QtEventLoop.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {

// The object may be the sender of the signal being handled: it goes when
// control is back in the event loop.
void dispose(QObject* object)
{
    // Entry members are QPointer, so a notifier or timer that is already destroyed arrives here as
    // null.
    if (!object)
        return;
    // Disconnecting first stops any further signal from reaching a callback that captured this
    // loop.
    object->disconnect();
    object->deleteLater();
}

} // namespace

QtEventLoop::~QtEventLoop()
{
    for (auto& [id, entry] : entries_) {
        dispose(entry.read);
        dispose(entry.write);
        dispose(entry.timer);
    }
}

EventLoop::WatchId QtEventLoop::watch(int fd, unsigned events, std::function<void(unsigned ready)> onReady)
{
    const WatchId id = nextId_++;
    Entry& entry = entries_[id];
    // Each notifier callback goes through this check, so once cancel(id) has erased the entry, a
    // queued activation calls nothing.
    auto notify = [this, id, onReady](unsigned ready) {
        if (entries_.count(id))
            onReady(ready);
    };
    // With both kReadable and kWritable, two notifiers are made and each reports only its own bit,
    // so onReady never gets both bits in one call.
    if (events & kReadable) {
        entry.read = new QSocketNotifier(fd, QSocketNotifier::Read);
        QObject::connect(entry.read, &QSocketNotifier::activated, [notify] { notify(kReadable); });
    }
    if (events & kWritable) {
        entry.write = new QSocketNotifier(fd, QSocketNotifier::Write);
        QObject::connect(entry.write, &QSocketNotifier::activated, [notify] { notify(kWritable); });
    }
    return id;
}

EventLoop::WatchId QtEventLoop::startTimer(std::chrono::milliseconds delay, std::function<void()> onTimeout)
{
    const WatchId id = nextId_++;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    entries_[id].timer = timer;
    // Cancelling before calling onTimeout frees the id first, so the callback may start new timers
    // or cancel others freely.
    QObject::connect(timer, &QTimer::timeout, [this, id, onTimeout] {
        cancel(id);
        onTimeout();
    });
    timer->start(delay);
    return id;
}

void QtEventLoop::cancel(WatchId id)
{
    auto found = entries_.find(id);
    if (found == entries_.end())
        return;
    dispose(found->second.read);
    dispose(found->second.write);
    dispose(found->second.timer);
    entries_.erase(found);
}
