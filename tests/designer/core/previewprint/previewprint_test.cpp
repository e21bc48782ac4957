// The designer's File Print from the Preview page prints the shown report on the printer:
// the job read back from the private print server's PDF queue holds the report's texts,
// and the designer stays on its Preview page with the printing state cleared. And the
// Preview page left while its report still generates.
#include "devices_fixtures.h"

#include "designer/core/designerstartup.h"
#include "designer/core/designerwindow.h"
#include "platform/core/classes.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/components/componentsstartup.h"
#include "report/components/text/label.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/previewstartup.h"
#include "report/preview/viewer.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"
#include "tests/support/modal_driver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown) &&
    rlAddLayerStartup(&ppPreviewStartup, &ppPreviewShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown);

// Stands for the scripting module: the designer knows it by its class name only.
class TraCodeModule : public TppRelative {
    RL_CLASS(TraCodeModule, TppRelative)
public:
    explicit TraCodeModule(TComponent* owner) : TppRelative(owner) {}
};

RL_DEFINE_CLASS(TraCodeModule) {}

namespace {

class DesignerPrint : public DeviceReportTest {};

TEST_F(DesignerPrint, FilePrintFromThePreviewPagePrintsTheReport) {
    TMarginsQueue queue;
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    TppBand* header = Band(0, 20000);
    AddLabel(header, "lblTitle", QStringLiteral("Trust Receipt"), 5000, 5000);
    report->PrinterSetup()->SetDocumentName(QStringLiteral("DesignerPrint"));
    report->SetDeviceType(QStringLiteral("Screen"));

    TppDesignerWindow* window = NewObject<TppDesignerWindow>(nullptr);
    window->SetReport(report);
    window->PageControl()->SelectPage(window->PreviewSheet());
    ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());

    queue.Receive(report);
    report->SetDeviceType(QStringLiteral("Screen")); // the viewer switches to the printer
    // Printing from the designer always asks with the print dialog: OK as a user would.
    ModalDriver ok([](QWidget* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK")) {
                button->click();
                return;
            }
    });
    window->FindMenuItem(QStringLiteral("mniFilePrint"))->Click();
    EXPECT_TRUE(ok.Ran());
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Trust Receipt"))) << pages[0].toStdString();
    EXPECT_FALSE(report->DesignState() & pppcPrinting);
    EXPECT_EQ(report->DeviceType(), QStringLiteral("Screen"));
    EXPECT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
    window->Free();
}

// A click on Design arriving through the messages the generation lets through: the
// generation is cancelled, the Design page comes back working, and the snapshot of a report
// with a code module is read back only once the generation has unwound.
TEST_F(DesignerPrint, LeavingPreviewWhileGeneratingCancelsFirst) {
    RegisterClass(TraCodeModule::StaticClass());
    const auto unregister = qScopeGuard([] { UnRegisterClass(TraCodeModule::StaticClass()); });
    Records(3000);
    report->SetPassSetting(psTwoPass);
    TppBand* title = Band(ppbtTitle, 10000);
    TppLabel* label = AddLabel(title, "lblTitle", QStringLiteral("Receipt"), 5000, 2000);
    TppBand* detail = Band(ppbtDetail, 8000);
    AddLabel(detail, "lblRecord", QStringLiteral("Record"), 5000, 1000);
    auto* module = NewObject<TraCodeModule>(form.get());
    module->SetName(QStringLiteral("raCodeModule1"));
    module->SetParent(report);
    report->SetDeviceType(QStringLiteral("Screen"));

    TppDesignerWindow* window = NewObject<TppDesignerWindow>(nullptr);
    const auto freeWindow = qScopeGuard([window] { window->Free(); });
    window->SetReport(report);
    int records = 0;
    bool printingWhenLeft = false;
    bool snapshotWhenLeft = false;
    detail->BeforePrint = TNotifyEvent::FromFunction([&](TObject*) {
        // The preview's "code" changes the layout as it runs.
        if (++records == 1) label->SetCaption(QStringLiteral("Changed by code"));
        if (records != 500) return;
        printingWhenLeft = report->Printing();
        snapshotWhenLeft = window->SnapshotPending();
        window->PageControl()->SelectPage(window->DesignSheet());
    });
    window->PageControl()->SelectPage(window->PreviewSheet());

    EXPECT_TRUE(printingWhenLeft);
    EXPECT_TRUE(snapshotWhenLeft);
    EXPECT_LT(records, 3000) << "the generation was not cancelled";
    EXPECT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
    EXPECT_FALSE(window->InState(dsPreviewing));
    EXPECT_FALSE(report->Printing());
    EXPECT_FALSE(window->Preview()->Viewer()->Busy());
    for (const char* name : {"mniEdit", "mniView", "mniReport"})
        EXPECT_TRUE(window->FindMenuItem(QLatin1String(name))->Enabled()) << name;

    const QDeadlineTimer deadline(10000);
    while (window->SnapshotPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(window->SnapshotPending());
    auto* restored = dynamic_cast<TppLabel*>(form->FindComponent(QStringLiteral("lblTitle")));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Caption(), QStringLiteral("Receipt"));
}

} // namespace
