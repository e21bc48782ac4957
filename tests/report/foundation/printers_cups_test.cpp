/*
 * Sends one page to a real CUPS queue through the printer objects and checks the bytes that reach
 * the far end. The read-back helper supplies the queue name and must hold the queue before
 * anything is printed; the printer list is then refreshed, a setup built for that name, and the
 * printed job read back. Without a configured server the test skips itself.
 */
#include "platform/printing/spooler.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "tests/support/queue_hold.h"

#include <gtest/gtest.h>

#include <QPainter>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

// The private print server of scripts/cups-test-server.sh, through the printer objects.
TEST(CupsPrinters, ListsTheQueueAndPrintsAPageToIt) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "CUPS_SERVER is not set; run the tests under scripts/cups-test-server.sh";
    const TReadbackQueue readback;
    if (!readback.Available()) GTEST_SKIP() << "the print server has no read-back queue";
    ASSERT_TRUE(readback.Held());
    const QString& queue = readback.Name();

    ppGetPrinterList()->Refresh();
    TppPrinterInfo* info = ppGetPrinterList()->FindPrinterInfo(queue);
    ASSERT_NE(info, nullptr);
    // A lookup that misses returns the default printer, so a non-null entry alone would not show
    // that the queue was found.
    ASSERT_EQ(info->Name(), queue);
    TppPrinterCapabilities* caps = info->GetCapabilities();
    EXPECT_GE(caps->PaperNames()->IndexOf(QStringLiteral("Custom")), 0);
    EXPECT_GE(caps->PaperNumbers()->IndexOf(QStringLiteral("9")), 0);

    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(queue);
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    setup->SetDocumentName(QStringLiteral("Receipt"));
    // 210 x 297 mm, set one side at a time, must resolve to paper number 9.
    EXPECT_EQ(setup->GetPaperSize(), 9);

    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterSetup(setup.get());
    EXPECT_EQ(printer->GetPrinterName(), queue);
    printer->BeginDoc();
    printer->NewPage();
    ASSERT_NE(printer->GetDC()->Painter(), nullptr);
    printer->GetDC()->Painter()->drawText(300, 300, QStringLiteral("Receipt"));
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());

    const QByteArray data = readback.WaitForJob();
    // Either format may arrive, so only the header is checked.
    EXPECT_TRUE(data.startsWith("%!PS") || data.startsWith("%PDF")) << data.left(20).data();
}
