// The receipt layout editor.

#include "app/appmodules.h"
#include "app/form1.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // Has to precede Initialize, which runs the registered start-ups.
    RegisterReceiptModules();
    TApplication* app = Application();
    try {
        app->Initialize();
        app->CreateForm<TForm1>();
    } catch (const Exception& e) {
        std::fprintf(stderr, "receipt-layout: %s\n", qPrintable(e.Message()));
        // Freed on this path as after Run, in both cases while qt still exists, since qt lives
        // until main returns.
        FreeApplication();
        return 1;
    }
    app->Run();
    FreeApplication();
    return 0;
}
