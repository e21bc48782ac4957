#pragma once
// TTimer: fires OnTimer every Interval milliseconds while enabled; a one-shot timer
// disables itself in its handler. Runs on the main thread's event loop.

#include "platform/core/component.h"
#include "platform/core/events.h"

#include <memory>

class QTimer;

class TTimer : public TComponent {
    RL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* owner);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // 0 stops the timer.
    int Interval() const { return interval_; }
    void SetInterval(int value);
    TNotifyEvent GetOnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);
    void Loaded() override;

protected:
    ~TTimer() override;
    virtual void Timer();

private:
    void UpdateTimer();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    std::unique_ptr<QTimer> timer_;
    bool firing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
