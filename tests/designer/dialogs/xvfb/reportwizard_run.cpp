// Runs the report wizard on the display Qt is given, over a pipeline of six fields ("F000"
// ... "F005", shown as "Field 0" ... "Field 5") with three records, and saves the report the
// wizard built as a template file. Beside it, OUTPUT.txt names the wizard's choices and the
// detail band's width in pixels. When the private print server's margins queue is there,
// the report is printed to it and the job kept as OUTPUT.job. A script drives the dialog as a
// user does and reads the files back.
//     reportwizard_run OUTPUT.rtm
// Exits 0 once the file is saved, 1 when the wizard was not confirmed.

#include "designer/dialogs/reportwizard/reportwizard.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/data/field.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"
#include "tests/support/queue_hold.h"
#include "tests/support/test_pipeline.h"

#include "tests/designer/dialogs/xvfb/run_between_layers.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

// Prints to the margins queue, holding it as the print tests do, and keeps the whole job.
bool PrintToTheQueue(TppReport* report, const QString& job) {
    const THeldQueue queue("RL_CUPS_TEST_MARGINS", "RL_CUPS_TEST_MARGINS_OUTPUT");
    if (!queue.Available() || !queue.Held()) return false;
    ppGetPrinterList()->Refresh();
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    report->PrinterSetup()->SetPrinterName(queue.Name());
    report->Print();
    const QByteArray data = queue.WaitForJob();
    if (data.isEmpty()) return false;
    QFile copy(job);
    return copy.open(QIODevice::WriteOnly) && copy.write(data) == data.size();
}

int Run(const QString& output) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    std::vector<TppField*> fields;
    for (int i = 0; i < 6; ++i) {
        TppField* field = pipeline->AddField(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')));
        field->SetFieldAlias(QStringLiteral("Field %1").arg(i));
        field->SetDisplayWidth(9);
        fields.push_back(field);
    }
    const char* rows[3][6] = {{"North", "Coast", "Vantorin", "Oslo", "Ardent", "Amber"},
                              {"North", "Inland", "Quorvex", "Bergen", "Brisk", "Birch"},
                              {"South", "Coast", "Marlow", "Lyon", "Calm", "Cedar"}};
    std::vector<TppTestPipeline::Row> records;
    for (const auto& row : rows) {
        TppTestPipeline::Row record;
        for (const char* value : row)
            record.push_back(Variant(QString::fromLatin1(value)));
        records.push_back(record);
    }
    pipeline->SetRecords(records);
    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptWizard"));
    report->SetDataPipeline(pipeline);

    TOwned<TppReportWizard> wizard(NewObject<TppReportWizard>(nullptr));
    wizard->OnGetDataNames = TppGetDataNamesEvent::FromFunction(
        [](TObject*, TStrings* list) { list->Add(QStringLiteral("Customers")); });
    wizard->OnGetFields =
        TppGetFieldsEvent::FromFunction([&fields](TObject*, const QString&, TStrings* list) {
            for (TppField* f : fields)
                list->AddObject(f->FieldAlias(), f);
        });
    wizard->OnCreateReport = TppCreateReportEvent::FromFunction(
        [report](TObject*, const QString&, TObject*& made) { made = report; });
    if (!wizard->Execute()) {
        std::puts("NOT CONFIRMED");
        return 1;
    }
    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    {
        TFileStream file(output, fmCreate);
        store->SaveToStream(file);
    }
    QString groups;
    for (TppField* f : wizard->GroupFields())
        groups += (groups.isEmpty() ? QString() : QStringLiteral(",")) + f->FieldName();
    QFile facts(output + QStringLiteral(".txt"));
    if (!facts.open(QIODevice::WriteOnly | QIODevice::Text)) return 2;
    facts.write(QStringLiteral("layout %1\nstyle %2\nadjust %3\nbandwidth %4\ngroups %5\n"
                               "finish %6\ntitle %7\n")
                    .arg(wizard->Choices().Layout)
                    .arg(wizard->StyleType())
                    .arg(wizard->AdjustFieldWidths ? 1 : 0)
                    .arg(report->DetailBand()->spWidth())
                    .arg(groups.isEmpty() ? QStringLiteral("-") : groups)
                    .arg(wizard->FinishAction)
                    .arg(wizard->GetReportName())
                    .toUtf8());
    facts.close();
    std::puts("SAVED");
    if (PrintToTheQueue(report, output + QStringLiteral(".job"))) std::puts("PRINTED");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunBetweenLayers(argc, argv, "reportwizard_run", &Run, true);
}
