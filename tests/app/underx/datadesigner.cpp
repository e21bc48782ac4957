// The real designer on a report bound to an in-memory pipeline of customers, for the X
// drives: every module started as receipt-layout starts them, the designer shown modally
// and, once the user has closed it, the report saved as a template file.
//     data-designer OUTPUT.rtm [--records=N] [--no-print-cancel]
// The report has a header band 40 pixels high, a detail band 150 high and a footer band 40
// high, no components, and its pipeline "Customers" has the fields Name, City and Amount.
// Prints "SAVED" once the file is written.
// For a long print job: --records=N gives N customers named "Customer 1" to "Customer N", a
// data text of Name on the detail band saved to text files, and printing to a file allowed;
// --no-print-cancel makes the report allow no cancelling of its jobs (set as the cancel
// dialog is made).

#include "app/appmodules.h"
#include "designer/core/designer.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/modules.h"
#include "report/components/data/dbtext.h"
#include "report/foundation/dialogforms.h"
#include "report/model/bands/band.h"
#include "report/model/bands/detailband.h"
#include "report/model/data/field.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct TOptions {
    QString output;
    int records = 0;
    bool noPrintCancel = false;
};

int Run(const TOptions& options) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    pipeline->SetUserName(QStringLiteral("Customers"));
    for (auto [name, width] :
         {std::pair{"Name", 20}, std::pair{"City", 12}, std::pair{"Amount", 8}})
        pipeline->AddField(QString::fromLatin1(name))->SetDisplayWidth(width);
    std::vector<TppTestPipeline::Row> records;
    for (auto [name, city, amount] :
         {std::tuple{"Ardent", "Oslo", "120"}, std::tuple{"Brisk", "Bergen", "75"},
          std::tuple{"Calm", "Lyon", "300"}})
        records.push_back({Variant(QString::fromLatin1(name)), Variant(QString::fromLatin1(city)),
                           Variant(QString::fromLatin1(amount))});
    if (options.records > 0) {
        records.clear();
        for (int i = 1; i <= options.records; ++i)
            records.push_back({Variant(QStringLiteral("Customer %1").arg(i)),
                               Variant(QStringLiteral("Oslo")), Variant(QStringLiteral("1"))});
    }
    pipeline->SetRecords(records);

    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptCustomers"));
    report->SetDataPipeline(pipeline);
    report->EnsureDefaultBands();
    const int heights[] = {40, 150, 40};
    for (int i = 0; i < report->BandCount() && i < 3; ++i)
        report->Bands(i)->SetspHeight(heights[i]);
    if (options.records > 0) {
        auto* name = NewObject<TppDBText>(form.get());
        name->SetName(QStringLiteral("dbtName"));
        name->SetBand(report->DetailBand());
        name->SetDataPipeline(pipeline);
        name->SetDataField(QStringLiteral("Name"));
        name->SetBounds(0, 0, 50000, 5000);
        name->SetSave(true);
        report->DetailBand()->SetSave(true);
        report->SetAllowPrintToFile(true);
    }
    if (options.noPrintCancel)
        report->OnCancelDialogCreate = TNotifyEvent::FromFunction(
            [report](TObject*) {
                if (TppCustomCancelDialog* dialog = report->CancelDialog())
                    dialog->AllowPrintCancel = false;
            },
            report);

    auto* designer = NewObject<TppDesigner>(form.get());
    designer->SetName(QStringLiteral("ppDesigner1"));
    designer->SetReport(report);
    designer->ShowModal();

    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    {
        TFileStream file(options.output, fmCreate);
        store->SaveToStream(file);
    }
    std::puts("SAVED");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    TOptions options;
    bool understood = argc >= 2;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--records=")))
            options.records = arg.mid(10).toInt();
        else if (arg == QLatin1String("--no-print-cancel"))
            options.noPrintCancel = true;
        else
            understood = false;
    }
    if (!understood) {
        std::fprintf(stderr, "usage: data-designer OUTPUT.rtm [--records=N] [--no-print-cancel]\n");
        return 2;
    }
    options.output = QString::fromLocal8Bit(argv[1]);
    RegisterReceiptModules();
    int code = 1;
    try {
        Application()->Initialize();
        code = Run(options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "data-designer: %s\n", qPrintable(e.Message()));
    }
    StopModules();
    FreeApplication();
    return code;
}
