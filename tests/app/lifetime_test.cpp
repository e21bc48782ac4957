// The program's life as main() runs it: the modules started, the main window made from its
// stored form and shown, and once it closes the window freed and every module shut down.
// It runs in a process of its own: after it the application object has ended its loop.

#include "app/form1.h"
#include "platform/core/classes.h"
#include "platform/ui/application.h"
#include "platform/ui/modules.h"

#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Each broken expectation sets a bit of the exit code.
int RunTheProgram() {
    int failures = 0;
    if (!ModulesStarted()) failures |= 1;
    TApplication* app = Application();
    TForm1* form = app->CreateForm<TForm1>();
    if (app->MainForm() != form) failures |= 2;
    bool shown = false;
    QTimer::singleShot(50, [form, &shown] {
        shown = form->Visible();
        form->Close();
    });
    app->Run();
    if (!shown) failures |= 4;
    if (app->MainForm() || app->ComponentCount() != 0) failures |= 8;
    if (ModulesStarted()) failures |= 16;
    // The classes the modules registered went with them.
    if (GetClass(QStringLiteral("TppReport")) || GetClass(QStringLiteral("TForm1"))) failures |= 32;
    return failures;
}

TEST(ProgramLifetime, TheMessageLoopEndsWithTheMainWindowAndTheModulesGoAfterIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the process ends as it stands, without the test program's own tear-down.
    EXPECT_EXIT(std::_Exit(RunTheProgram()), ::testing::ExitedWithCode(0), "");
}

} // namespace
