// The designer's File Print from the Preview page prints the shown report on the printer:
// the job read back from the private print server's PDF queue holds the report's texts,
// and the designer stays on its Preview page with the printing state cleared.
#include "devices_fixtures.h"

#include "designer/core/designerstartup.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/preview/previewstartup.h"
#include "tests/support/foundation_environment.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown) &&
    rlAddLayerStartup(&ppPreviewStartup, &ppPreviewShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown);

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

} // namespace
