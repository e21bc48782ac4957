// Runs the label wizard on the display Qt is given, over a report of the default bands, and
// saves the report the wizard made as a template file. A script drives the dialog as a user
// does and reads the file back.
//     labelwizard_run OUTPUT.rtm
// Exits 0 once the file is saved, 1 when the wizard was not confirmed.

#include "designer/dialogs/labelwizard/labeltemplatewizard.h"
#include "platform/core/streams.h"
#include "report/model/report/report.h"
#include "report/templates/template.h"

#include "tests/designer/dialogs/xvfb/run_between_layers.h"

#include <QApplication>
#include <cstdio>

namespace {

int Run(const QString& output) {
    TOwned<TppReport> report(NewObject<TppReport>(nullptr));
    report->SetName(QStringLiteral("rptLabels"));
    TOwned<TppLabelTemplateWizard> wizard(NewObject<TppLabelTemplateWizard>(nullptr));
    TppReport* supplied = report.get();
    wizard->OnCreateReport = TppCreateReportEvent::FromFunction(
        [supplied](TObject*, const QString&, TObject*& made) { made = supplied; });
    if (!wizard->Execute()) {
        std::puts("NOT CONFIRMED");
        return 1;
    }
    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    if (!store) return 2;
    TFileStream file(output, fmCreate);
    store->SaveToStream(file);
    std::puts("SAVED");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The list's type-ahead times its keys as they are handled; a sanitized build under load
    // can spend longer than the default 400 ms redrawing the sample between two keys.
    QApplication::setKeyboardInputInterval(10000);
    return RunBetweenLayers(argc, argv, "labelwizard_run", &Run);
}
