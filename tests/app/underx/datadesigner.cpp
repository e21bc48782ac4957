// The real designer on a report bound to an in-memory pipeline of customers, for the X
// drives: every module started as receipt-layout starts them, the designer shown modally
// and, once the user has closed it, the report saved as a template file.
//     data-designer OUTPUT.rtm
// The report has a header band 40 pixels high, a detail band 150 high and a footer band 40
// high, no components, and its pipeline "Customers" has the fields Name, City and Amount.
// Prints "SAVED" once the file is written.

#include "app/appmodules.h"
#include "designer/core/designer.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/modules.h"
#include "report/model/bands/band.h"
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

int Run(const QString& output) {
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
    pipeline->SetRecords(records);

    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptCustomers"));
    report->SetDataPipeline(pipeline);
    report->EnsureDefaultBands();
    const int heights[] = {40, 150, 40};
    for (int i = 0; i < report->BandCount() && i < 3; ++i)
        report->Bands(i)->SetspHeight(heights[i]);

    auto* designer = NewObject<TppDesigner>(form.get());
    designer->SetName(QStringLiteral("ppDesigner1"));
    designer->SetReport(report);
    designer->ShowModal();

    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    {
        TFileStream file(output, fmCreate);
        store->SaveToStream(file);
    }
    std::puts("SAVED");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: data-designer OUTPUT.rtm\n");
        return 2;
    }
    RegisterReceiptModules();
    int code = 1;
    try {
        Application()->Initialize();
        code = Run(QString::fromLocal8Bit(argv[1]));
    } catch (const Exception& e) {
        std::fprintf(stderr, "data-designer: %s\n", qPrintable(e.Message()));
    }
    StopModules();
    FreeApplication();
    return code;
}
