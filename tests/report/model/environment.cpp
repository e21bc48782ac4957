// One application object and the library's start-up for the whole test program. The
// dialog forms are still widgets, so the application object is the widget one.
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class ModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "report_model_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        InstallFontSubstitutes();
        ppFoundationStartup();
        ppModelStartup();
    }
    void TearDown() override {
        FreeApplication(); // forms go before the library and the QApplication
        ppModelShutdown();
        ppFoundationShutdown();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ModelEnvironment);

} // namespace
