#pragma once

#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <algorithm>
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

// Answers every message box with a fixed result, or with the given results in turn (the
// last one again once they are used up), and records the questions.
class AnsweringMessages {
public:
    explicit AnsweringMessages(int answer = 1) : AnsweringMessages(std::vector<int>{answer}) {}
    explicit AnsweringMessages(std::vector<int> answers) : answers_(std::move(answers)) {
        previous_ = TMessageService::SetHandler([this](const TMessageRequest& r) {
            requests.push_back(r);
            const size_t at = std::min(requests.size(), answers_.size()) - 1;
            return answers_.empty() ? 1 : answers_[at];
        });
    }
    ~AnsweringMessages() { TMessageService::SetHandler(previous_); }
    AnsweringMessages(const AnsweringMessages&) = delete;
    AnsweringMessages& operator=(const AnsweringMessages&) = delete;

    std::vector<TMessageRequest> requests;

    // The texts asked, in order.
    QStringList Texts() const {
        QStringList texts;
        for (const TMessageRequest& r : requests)
            texts << r.Text;
        return texts;
    }

private:
    std::vector<int> answers_;
    TMessageHandler previous_;
};
