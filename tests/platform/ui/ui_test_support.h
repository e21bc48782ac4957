#pragma once

#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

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

// Answers every message box with a fixed result and records the questions.
class AnsweringMessages {
public:
    explicit AnsweringMessages(int answer = 1) : answer_(answer) {
        previous_ = TMessageService::SetHandler([this](const TMessageRequest& r) {
            requests.push_back(r);
            return answer_;
        });
    }
    ~AnsweringMessages() { TMessageService::SetHandler(previous_); }
    AnsweringMessages(const AnsweringMessages&) = delete;
    AnsweringMessages& operator=(const AnsweringMessages&) = delete;

    std::vector<TMessageRequest> requests;

private:
    int answer_;
    TMessageHandler previous_;
};
