#pragma once
// Acts on a modal window once it is up, as a user would: each step runs on a tick of its
// own while a modal window is shown (so that what a step started, such as a question
// answered through the message service, has settled before the next).

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class ModalDriver {
public:
    using Step = std::function<void(QWidget* window)>;

    explicit ModalDriver(Step act) : ModalDriver(std::vector<Step>{std::move(act)}) {}
    explicit ModalDriver(std::vector<Step> steps) : ModalDriver(QString(), std::move(steps)) {}
    // Acts only on a modal window of that title (any window for an empty title): a window
    // shown modally before it (one that runs the event loop while it is made) is left alone.
    ModalDriver(const QString& title, std::vector<Step> steps)
        : ModalDriver(
              [title](QWidget* window) {
                  return title.isEmpty() || window->windowTitle() == title;
              },
              std::move(steps)) {}
    // Acts only on a modal window that takes: a driver made while another modal window runs
    // (to answer what comes up inside a step on it) leaves that one alone, however long the
    // step takes to bring up its own.
    ModalDriver(std::function<bool(QWidget*)> takes, std::vector<Step> steps)
        : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, takes = std::move(takes)] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || next_ >= steps_.size()) return;
            if (!takes(window)) return;
            if (++next_ == steps_.size()) timer_.stop();
            steps_[next_ - 1](window);
        });
        timer_.start();
    }
    // The first step ran.
    bool Ran() const { return next_ > 0; }
    // Every step ran.
    bool Done() const { return next_ == steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer timer_;
};

inline void Press(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}
