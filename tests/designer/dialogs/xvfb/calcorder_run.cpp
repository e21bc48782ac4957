// Shows the calculation order dialog on the display Qt is given, over a report whose detail
// band holds the variables varA, varB and varC (in that order) with the detail band selected,
// then saves the report as a template file, whatever way the dialog was closed. A script
// moves a variable as a user does and reads the saved orders back.
//     calcorder_run OUTPUT.rtm
// Prints "CLOSED <modal result>" and exits 0 once the file is saved.

#include "platform/core/streams.h"
#include "report/components/data/variable.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"

#include "tests/designer/dialogs/xvfb/run_between_layers.h"

#include <QApplication>
#include <cstdio>

namespace {

int Run(const QString& output) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptOrders"));
    TppBand* detail = report->DetailBand();
    for (const char* name : {"varA", "varB", "varC"}) {
        auto* variable = NewObject<TppVariable>(form.get());
        variable->SetName(QLatin1String(name));
        variable->SetBand(detail);
    }
    auto* dialog = ppCreateDialog<TppCustomCalcOrderDialog>(nullptr);
    if (!dialog) return 2;
    dialog->SetReport(report);
    dialog->SelectObject(detail);
    const TModalResult result = dialog->ShowModal();
    dialog->FreeForm();
    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    TFileStream file(output, fmCreate);
    store->SaveToStream(file);
    std::printf("CLOSED %d\n", static_cast<int>(result));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunBetweenLayers(argc, argv, "calcorder_run", &Run);
}
