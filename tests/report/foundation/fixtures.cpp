#include "fixtures.h"

#include "report/foundation/foundation.h"

#include "platform/ui/application.h"

#include <QApplication>
#include <gtest/gtest.h>

RL_DEFINE_CLASS(TppProbe) {}
RL_DEFINE_CLASS(TppLabel) {
    b.Property("UserName", &TppLabel::GetUserName, &TppLabel::SetUserName,
               TypeInfoTComponentName());
}
RL_DEFINE_CLASS(TppShape) {
    b.Property("UserName", &TppShape::GetUserName, &TppShape::SetUserName,
               TypeInfoTComponentName());
}
RL_DEFINE_CLASS(TTestDesigner) {}

namespace {
class FoundationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Text is measured with fonts and forms are windows: both need the widget
        // application object.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "report_foundation_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
        ppFoundationStartup();
    }
    void TearDown() override {
        FreeApplication(); // forms go before the library and the QApplication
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
