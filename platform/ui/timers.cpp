/*
 * Drives a component's periodic event with a QTimer that is made the first time it is needed. A
 * setter that changes something, and the end of loading, go through UpdateTimer, which alone
 * starts the QTimer; its timeout comes back through Timer to the handler. alive_ is shared with a
 * running Timer call, which can so tell whether the object outlived its handler.
 */
#include "platform/ui/timers.h"

#include "platform/ui/application.h"

#include <QTimer>

RL_DEFINE_CLASS(TTimer) {
    b.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    b.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    b.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    // A handler that frees its own timer runs inside the QTimer's signal.
    *alive_ = false;
    if (timer_ && firing_) {
        timer_->stop();
        timer_.release()->deleteLater();
    }
}

void TTimer::Loaded() {
    inherited::Loaded();
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(int value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // The platform only runs a timer that has somebody to call.
    const bool run = enabled_ && interval_ > 0 && onTimer_.Assigned() && !IsLoading();
    if (!run) {
        if (timer_) timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Timer(); });
    }
    timer_->start(interval_); // restarts the count, as changing the interval does
}

void TTimer::Timer() {
    if (!onTimer_) return;
    firing_ = true;
    // A copy is called, so a handler that replaces OnTimer does not destroy the function it is
    // running in.
    const TNotifyEvent handler = onTimer_;
    const std::shared_ptr<bool> alive = alive_;
    RunGuarded(this, [&] { handler(this); });
    if (*alive) firing_ = false;
}
