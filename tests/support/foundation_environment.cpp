// The widget application and the started report library for a whole test program.
// Test folders whose code uses the report foundation with forms or text link this file.

#include "tests/support/foundation_environment.h"

#include "platform/ui/application.h"
#include "report/foundation/foundation.h"
#include "report/foundation/language.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<void (*)(), void (*)()>>& LayerSteps() {
    static std::vector<std::pair<void (*)(), void (*)()>> steps;
    return steps;
}

// Every text number a case made the code ask for must be in the program's own table: a
// missing one leaves a hint, caption or message empty in every language without a module.
class MissingTexts : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        Take(QStringLiteral("%1.%2").arg(QLatin1String(test.test_suite_name()),
                                         QLatin1String(test.name())));
    }
    void Take(const QString& who) {
        QStringList numbers;
        for (int n : ppTakeMissingLanguageTexts())
            numbers << QString::number(n);
        if (!numbers.isEmpty())
            found_ << who + QStringLiteral(" asked for ") + numbers.join(QStringLiteral(", "));
    }
    QStringList Found() const { return found_; }

private:
    QStringList found_;
};

class FoundationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        missing_ = new MissingTexts;
        ::testing::UnitTest::GetInstance()->listeners().Append(missing_);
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
        missing_->Take(QStringLiteral("the start-up"));
    }
    void TearDown() override {
        const QStringList missing = missing_->Found();
        EXPECT_TRUE(missing.isEmpty()) << "texts the library table lacks:\n"
                                       << qPrintable(missing.join(QLatin1Char('\n')));
        FreeApplication(); // forms go before the library and the QApplication
        for (auto it = LayerSteps().rbegin(); it != LayerSteps().rend(); ++it)
            it->second();
        ppFoundationShutdown();
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
    MissingTexts* missing_ = nullptr; // the listener list owns it
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FoundationEnvironment);

} // namespace

bool rlAddLayerStartup(void (*startup)(), void (*shutdown)()) {
    LayerSteps().emplace_back(startup, shutdown);
    return true;
}
