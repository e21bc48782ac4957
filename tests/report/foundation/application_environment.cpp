// Forms need the widget application object; this program makes it before the other
// set-ups (which then keep it) and frees it after them.

#include "platform/ui/application.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        FreeApplication(); // forms go before the QApplication
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[32] = "report_foundation_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

} // namespace
