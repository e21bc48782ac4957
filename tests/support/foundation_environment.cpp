// The widget application and the started report library for a whole test program.
// Test folders whose code uses the report foundation with forms or text link this file.

#include "tests/support/foundation_environment.h"

#include "platform/ui/application.h"
#include "report/foundation/foundation.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<void (*)(), void (*)()>>& LayerSteps() {
    static std::vector<std::pair<void (*)(), void (*)()>> steps;
    return steps;
}

class FoundationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Text is measured with fonts and forms are windows: both need the widget
        // application object.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
        ppFoundationStartup();
        for (const auto& step : LayerSteps())
            step.first();
    }
    void TearDown() override {
        FreeApplication(); // forms go before the library and the QApplication
        for (auto it = LayerSteps().rbegin(); it != LayerSteps().rend(); ++it)
            it->second();
        ppFoundationShutdown();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FoundationEnvironment);

} // namespace

bool rlAddLayerStartup(void (*startup)(), void (*shutdown)()) {
    LayerSteps().emplace_back(startup, shutdown);
    return true;
}
