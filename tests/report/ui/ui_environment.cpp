// The widget application object and the library for the whole test program.
#include "platform/ui/application.h"
#include "report/foundation/foundation.h"
#include "report/ui/reportui.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "report_ui_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        ppFoundationStartup();
        ppReportUIStartup();
    }
    void TearDown() override {
        FreeApplication(); // forms go before the library and the QApplication
        ppReportUIShutdown();
        ppFoundationShutdown();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

} // namespace
