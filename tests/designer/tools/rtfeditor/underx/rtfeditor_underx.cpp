// The rich text editor shown modally on a real X server over a report with a pipeline, for a
// script to drive with xdotool. Prints where the controls are (screen pixels) and READY; once
// the editor closes, prints its result and writes its plain text to TEXT_FILE.
//     rtfeditor_underx TEXT_FILE

#include "designer/tools/rtfeditor/rtfeditor.h"
#include "designer/tools/rtfeditor/rtfruler.h"
#include "designer/tools/toolsstartup.h"
#include "designer/tools/trees/explorers.h"
#include "platform/richtext/richedit.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/components/componentsstartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>

namespace {

// Prints a name, then x, y, width and height. The corner is mapped to the screen, and the size is
// taken as it is. A null rectangle, the default, stands for the whole widget.
void PrintPlace(const char* what, QWidget* widget, QRect local = {}) {
    if (local.isNull()) local = widget->rect();
    const QPoint at = widget->mapToGlobal(local.topLeft());
    std::printf("%s %d %d %d %d\n", what, at.x(), at.y(), local.width(), local.height());
}

// The form owns the pipeline and the report and goes when this function returns. The editor has no
// owner, so it is freed by hand, and before the form, because it was given the form's report.
int Run(const QString& textFile) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    pipeline->AddField(QStringLiteral("Client"));
    pipeline->AddField(QStringLiteral("Amount"), dtDouble);
    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptReceipt"));
    report->SetDataPipeline(pipeline);

    auto* editor = NewObject<TppRTFEditor>(nullptr);
    editor->SetReport(report);
    editor->MailMerge = true;
    // ShowModal below does not return until the editor closes, so the printing is queued first and
    // runs inside the modal loop, 800 ms in, when the window is up and laid out.
    QTimer::singleShot(800, [editor] {
        PrintPlace("RICHEDIT", editor->RichEdit()->Widget());
        PrintPlace("BOLD", editor->Button(QStringLiteral("BoldButton"))->Widget());
        PrintPlace("SAVE", editor->Button(QStringLiteral("SaveButton"))->Widget());
        auto* tree = static_cast<QTreeWidget*>(editor->Explorer()->ListView()->Widget());
        const QList<QTreeWidgetItem*> rows =
            tree->findItems(QStringLiteral("Amount"), Qt::MatchExactly);
        // Without a row named Amount the AMOUNT line is left out. An item's rectangle is relative
        // to the tree's viewport, so the viewport does the mapping, not the tree.
        if (!rows.isEmpty())
            PrintPlace("AMOUNT", tree->viewport(), tree->visualItemRect(rows.first()));
        PrintPlace("FORMAT", editor->DisplayFormatEdit()->Widget());
        PrintPlace("ADDFIELD", editor->AddFieldButton()->Widget());
        // The right indent marker within the ruler, as first shown.
        std::printf("RIGHTINDENT %d RULER %d\n", editor->RightIndentMarker()->Left(),
                    editor->Ruler()->Widget()->width());
        if (QMenuBar* bar = editor->MenuBar())
            PrintPlace("FILEMENU", bar, bar->actionGeometry(bar->actions().value(0)));
        std::printf("READY\n");
        // Output to a pipe is held back in blocks. Without the flush a script waiting for READY
        // would not see it while the editor is open.
        std::fflush(stdout);
    });
    // Closing ends the modal loop but leaves the editor object alive, so its text and file name
    // can still be read until Free.
    const TModalResult result = editor->ShowModal();
    QFile out(textFile);
    if (out.open(QIODevice::WriteOnly))
        out.write(editor->RichEdit()->Edit()->Text().replace(u'\r', u'\n').toUtf8());
    std::printf("RESULT %d FILE %s\n", static_cast<int>(result), qPrintable(editor->FileName()));
    std::fflush(stdout);
    editor->Free();
    return 0;
}

} // namespace

// The layers start from the foundation up and shut down in reverse, each while those under it
// still stand. QApplication comes first because no widget may exist before it. A missing argument
// gives exit code 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEXT_FILE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppDesignerToolsStartup();
    const int result = Run(QString::fromLocal8Bit(argv[1]));
    FreeApplication();
    ppDesignerToolsShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return result;
}
