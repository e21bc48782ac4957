// One QApplication for the whole test program.

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QApplication>(argc_, argv_);
        // A box nobody answers would block the run.
        TMessageService::SetHandler([](const TMessageRequest& r) {
            ADD_FAILURE() << "unexpected message box: " << r.Text.toStdString();
            return 2; // mrCancel
        });
    }
    void TearDown() override {
        FreeApplication(); // forms go before the QApplication
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "ui-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
