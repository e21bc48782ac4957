// A report with auto search criteria printed to the screen on a real X server, for
// drive_autosearch.py, which types, tabs, clicks and presses Return and Escape with xdotool.
// The report asks for its values in its own step before the preview, as a user meets it;
// while the dialog is up the program prints the screen points of its controls, every error
// shown and the show-all box's state; once the preview is up it says so and waits for the
// window to be closed; then it prints the result, each criterion's stored values and the
// amounts the preview's page printed.
//     autosearch_underx

#include "platform/core/classes.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/detailband.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/preview/autosearch/autosearchdialog.h"
#include "report/preview/autosearch/autosearchpanels.h"
#include "report/preview/previewstartup.h"
#include "report/templates/templatesstartup.h"
#include "report/ui/reportui.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Output to a pipe is buffered in blocks, so each line is flushed at once; otherwise the driving
// script would wait for lines still held here.
void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Gives "name x y" with the centre of the control in screen coordinates. rect() is relative to the
// widget itself, so the point must go through mapToGlobal before a mouse tool can use it.
QString Place(const char* name, TWinControl* control) {
    const QPoint p = control->Widget()->mapToGlobal(control->Widget()->rect().center());
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(p.x()).arg(p.y());
}

// What the user sees of the dialog now, one line each.
QStringList Seen(TppAutoSearchDialog* dialog) {
    QStringList lines;
    for (TppAutoSearchPanel* panel : dialog->Notebook()->Panels()) {
        // The panels differ in the controls they have. A name that is not found, or a control that
        // is hidden, gives no line.
        for (const char* name : {"edtFirst", "edtSecond", "edtItem", "btnAdd", "lbxValues"}) {
            auto* control = dynamic_cast<TWinControl*>(panel->FindComponent(QLatin1String(name)));
            if (control && control->Visible()) lines << Place(name, control);
        }
        if (panel->ShowAll()->Visible()) {
            lines << Place("chkShowAll", panel->ShowAll());
            // The state is part of the text, so a click on the box yields a new line that the
            // watcher in Run prints.
            lines << QStringLiteral("SHOWALL %1").arg(panel->ShowAll()->Checked() ? 1 : 0);
        }
        if (panel->ErrorLabel()->Visible())
            lines << QStringLiteral("ERROR ") + panel->ErrorLabel()->Caption();
    }
    lines << Place("btnOK", dialog->OkButton()) << Place("btnCancel", dialog->CancelButton());
    return lines;
}

// Builds the data and the report, prints it while a timer reports on the dialog, then waits for
// the preview to close and prints what came of it. The handlers capture local variables by
// reference and are used while Run is still active.
int Run(TComponent* owner) {
    const QString regions[] = {QStringLiteral("North"), QStringLiteral("South"),
                               QStringLiteral("East"), QStringLiteral("West")};
    std::vector<TppTestPipeline::Row> all;
    // Amounts run from 100 to 4000 and regions take turns by i % 4, ten rows each: 100 is South,
    // 200 East, 300 West, 400 North. North therefore has the multiples of 400.
    for (int i = 1; i <= 40; ++i)
        all.push_back({Variant(i * 100), Variant(regions[i % 4])});
    auto* pipeline = NewObject<TppTestPipeline>(owner);
    pipeline->SetName(QStringLiteral("plOrders"));
    pipeline->AddField(QStringLiteral("Amount"), dtInteger);
    pipeline->AddField(QStringLiteral("Region"));
    pipeline->SetRecords(all);
    auto* report = NewObject<TppReport>(owner);
    report->SetName(QStringLiteral("rptOrders"));
    report->SetDataPipeline(pipeline);
    report->SetDeviceType(QStringLiteral("Screen"));
    // With a preview that is not modal, Print returns while the window is still open, and the
    // waiting loop below can run.
    report->SetModalPreview(false);
    TppDetailBand* detail = report->DetailBand();
    auto* amount = NewObject<TppDBText>(owner);
    amount->SetName(QStringLiteral("dbtAmount"));
    amount->SetBand(detail);
    amount->SetDataPipeline(pipeline);
    amount->SetDataField(QStringLiteral("Amount"));
    amount->SetBounds(0, 0, 40000, 5000);
    QStringList printed;
    // Notes the amount of the current record each time the detail band is about to print; repeats
    // are removed before the output.
    detail->BeforePrint = TNotifyEvent::FromFunction(
        [&](TObject*) { printed << pipeline->Value(QStringLiteral("Amount")).AsString(); });

    report->SetShowAutoSearchDialog(true);
    report->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"),
                                     soBetween, QString(), true);
    // Criteria are read back by index in the order they were created: 0 is the amount range, 1 the
    // region list.
    auto* between = dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(0));
    between->SetDataType(dtInteger);
    report->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Region"), soInList,
                                     QStringLiteral("North"), false);
    auto* inList = dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(1));
    // The report's handler keeps the records the values ask for.
    report->OnGetAutoSearchValues = TNotifyEvent::FromFunction([&](TObject*) {
        std::vector<TppTestPipeline::Row> rows;
        // Filtering starts from the full set in all, not from the pipeline's current records, so a
        // second search is not narrowed by the first.
        for (const auto& row : all) {
            const int n = row[0].AsInteger();
            // A region passes if all values are asked for or if it equals one in the list; the
            // amount must also lie within both limits, which are included. With 500 to 1500 and
            // North, the rows 800 and 1200 remain.
            bool wanted = inList->ShowAllValues();
            for (int v = 0; v < inList->GetValueCount(); ++v)
                wanted = wanted || inList->GetValues(v).AsString() == row[1].AsString();
            if (n >= between->GetValues(0).AsInteger() && n <= between->GetValues(1).AsInteger() &&
                wanted)
                rows.push_back(row);
        }
        pipeline->SetRecords(rows);
    });

    QTimer watch;
    QStringList said;
    // The timer fires inside the event loop of the dialog while Print is blocked, which is the
    // only time these lines can be gathered.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TppAutoSearchDialog*>(report->AutoSearchDialog());
        // The timer also fires before the dialog exists or while it is hidden; there is nothing to
        // measure then.
        if (!dialog || !dialog->Visible() || !dialog->Notebook()) return;
        const QStringList lines = Seen(dialog);
        for (const QString& line : lines)
            if (!said.contains(line)) Say(line);
        // READY follows the first full set of points, so a reader that waits for it already has
        // them.
        if (said.isEmpty()) Say(QStringLiteral("READY"));
        said = lines;
    });
    watch.start(200);
    report->Print();
    watch.stop();
    // A preview form after Print means the search was accepted; none is reported as Cancel.
    const bool previewed = report->PreviewForm() != nullptr;
    if (previewed) {
        Say(QStringLiteral("PREVIEW"));
        QElapsedTimer clock;
        clock.start();
        // Events must be processed here for the window to paint and react. The loop ends when the
        // preview form is gone or after 60 seconds, so an unattended run does not hang.
        while (report->PreviewForm() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    Say(QStringLiteral("RESULT %1")
            .arg(previewed ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    for (int i = 0; i < report->AutoSearchFieldCount(); ++i) {
        auto* c = dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(i));
        QStringList values;
        for (int v = 0; v < c->GetValueCount(); ++v)
            values << c->GetValues(v).AsString();
        // Values are joined with a bar, for example "VALUES Amount 500|1500".
        Say(QStringLiteral("VALUES %1 %2").arg(c->FieldName(), values.join(u'|')));
    }
    printed.removeDuplicates();
    Say(QStringLiteral("PRINTED %1").arg(printed.join(u' ')));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any widget is created, so it comes ahead of the
    // startup calls.
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppReportUIStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppEngineStartup();
    ppPreviewStartup();
    RegisterClass(TppTestPipeline::StaticClass());
    int code = 0;
    {
        // The report and pipeline are created with this owner; the block ends its life before
        // FreeApplication runs.
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        code = Run(owner.get());
    }
    FreeApplication();
    return code;
}
