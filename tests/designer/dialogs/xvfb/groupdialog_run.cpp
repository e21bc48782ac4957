// Shows the group dialog on the display Qt is given, over a report of three groups breaking
// on Name, City and Country, and saves the report as a template file once the dialog closes,
// whichever way it closed. A script drives the dialog as a user does and reads the file back.
//     groupdialog_run OUTPUT.rtm
// Exits 0 once the file is saved.

#include "platform/core/streams.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/dialogforms.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"
#include "tests/support/test_groups.h"
#include "tests/support/test_pipeline.h"

#include "tests/designer/dialogs/xvfb/run_between_layers.h"

#include <QApplication>
#include <cstdio>

namespace {

int Run(const QString& output) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("ppReport1"));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    pipeline->SetUserName(QStringLiteral("Customers"));
    for (const char* field : {"Name", "City", "Country"})
        pipeline->AddField(QLatin1String(field));
    report->SetDataPipeline(pipeline);
    for (const char* field : {"Name", "City", "Country"})
        MakeGroupWithBands(form.get(), report, QStringLiteral("grp") + QLatin1String(field),
                           pipeline, QLatin1String(field));

    auto* dialog = ppCreateDialog<TppCustomGroupDialog>(nullptr);
    if (!dialog) {
        std::puts("NO GROUP DIALOG");
        return 2;
    }
    dialog->SetReport(report);
    const bool confirmed = dialog->ShowModal() == mrOk;
    dialog->FreeForm();
    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    TFileStream file(output, fmCreate);
    store->SaveToStream(file);
    std::puts(confirmed ? "SAVED OK" : "SAVED CANCELLED");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunBetweenLayers(argc, argv, "groupdialog_run", &Run);
}
