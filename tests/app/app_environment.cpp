// The program's own start-up for the whole test program: the widget application object and
// every module started as main() starts them; afterwards the windows go, then the modules.

#include "app/appmodules.h"
#include "platform/ui/application.h"
#include "platform/ui/modules.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        RegisterReceiptModules();
        Application()->Initialize();
    }
    void TearDown() override {
        FreeApplication();
        StopModules();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
