#include "platform/printing/spooler.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThread>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

// The private print server of scripts/cups-test-server.sh, through the printer objects.
TEST(CupsPrinters, ListsTheQueueAndPrintsAPageToIt) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "CUPS_SERVER is not set; run the tests under scripts/cups-test-server.sh";
    const QString queue = qEnvironmentVariable("RL_CUPS_TEST_PRINTER", QStringLiteral("RL_PDF"));
    const QString output = qEnvironmentVariable("RL_CUPS_TEST_OUTPUT");
    if (!output.isEmpty()) QFile::remove(output);

    ppGetPrinterList()->Refresh();
    TppPrinterInfo* info = ppGetPrinterList()->FindPrinterInfo(queue);
    ASSERT_NE(info, nullptr);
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

    if (output.isEmpty()) return;
    QElapsedTimer timer;
    timer.start();
    QByteArray data;
    while (timer.elapsed() < 30000) {
        QFile file(output);
        if (file.open(QIODevice::ReadOnly)) {
            data = file.readAll();
            if (data.contains("%%EOF")) break;
        }
        QThread::msleep(100);
    }
    EXPECT_TRUE(data.startsWith("%!PS") || data.startsWith("%PDF")) << data.left(20).data();
}
