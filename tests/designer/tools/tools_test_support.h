#pragma once
// Helpers of the tool layer's tests.

#include "platform/core/object.h"
#include "platform/ui/timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

// Runs the event loop until done() or the time is up; true when done.
inline bool SpinUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the timer's handler as its tick would, without waiting for it.
inline void Tick(TTimer* timer) {
    if (TNotifyEvent handler = timer->GetOnTimer()) handler(timer);
}
