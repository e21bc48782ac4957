/*
 * Checks the spooler that tests use in place of a real one. A test describes its printers through
 * the TFakePrinter that AddPrinter or FindPrinter hands out, prints through an ordinary device
 * context, and then reads back the recorded calls and pages. Failures are switched on by flags on
 * the printer. The last test covers the scope object that makes such a spooler the current one.
 */
#include "platform/printing/fakespooler.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

class FakeSpooler : public ::testing::Test {
protected:
    FakeSpooler() {
        TFakePrinter& office = spooler_.AddPrinter(QStringLiteral("Office"));
        // Lengths deliberately disagree: the report side reconciles them.
        office.PaperNames = {"Letter", "A4", "Custom Size"};
        // Three names and three sizes stand against two numbers, and below two bin names against
        // one number. The fake must hand these out as they are, without padding or cutting them.
        office.PaperNumbers = {1, 9};
        office.PaperSizes = {{2159, 2794}, {2100, 2970}, {0, 0}};
        office.BinNames = {"Upper", "Manual"};
        office.BinNumbers = {1};
        office.Duplex = true;
        office.DefaultMode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
        office.DefaultMode.PaperSize = 1;
        office.DefaultMode.DefaultSource = 15;
        office.Metrics.LogPixelsX = office.Metrics.LogPixelsY = 600;
        // The second argument makes the printer a remote one, which EnumPrinters reports as not
        // local.
        spooler_.AddPrinter(QStringLiteral("Remote"), false).Color = false;
        spooler_.SetDefaultPrinter(QStringLiteral("Office"));
    }

    TFakeSpooler spooler_;
};

TEST_F(FakeSpooler, ReportsPrintersAndListsAsGiven) {
    const QList<TPrinterEntry> printers = spooler_.EnumPrinters();
    ASSERT_EQ(printers.size(), 2);
    EXPECT_EQ(printers[0].Name, QStringLiteral("Office"));
    EXPECT_TRUE(printers[0].Local);
    EXPECT_TRUE(printers[0].IsDefault);
    EXPECT_FALSE(printers[1].Local);
    EXPECT_EQ(spooler_.DefaultPrinterName(), QStringLiteral("Office"));
    EXPECT_EQ(spooler_.PaperNames("Office").size(), 3);
    EXPECT_EQ(spooler_.PaperNumbers("Office").size(), 2);
    EXPECT_EQ(spooler_.BinNumbers("Office"), QList<int>{1});
    // An unknown printer gives an empty list, not an exception; CreateDC, by contrast, throws for
    // one.
    EXPECT_TRUE(spooler_.PaperNames("Nowhere").isEmpty());
    EXPECT_TRUE(spooler_.SupportsDuplex("Office"));
    EXPECT_FALSE(spooler_.SupportsColor("Remote"));
    TDeviceMode mode;
    ASSERT_TRUE(spooler_.DefaultDeviceMode("Office", mode));
    EXPECT_EQ(mode.DefaultSource, 15);
    // With this off, DefaultDeviceMode must report failure although the printer exists and has a
    // mode set.
    spooler_.FindPrinter("Office")->HasDeviceMode = false;
    EXPECT_FALSE(spooler_.DefaultDeviceMode("Office", mode));
}

TEST_F(FakeSpooler, RecordsTheDocumentCallsAndEachPagesMode) {
    TDeviceMode mode;
    ASSERT_TRUE(spooler_.DefaultDeviceMode("Office", mode));
    {
        auto dc = spooler_.CreateDC("Office", &mode);
        dc->StartDoc("Receipt");
        dc->StartPage();
        ASSERT_NE(dc->Painter(), nullptr);
        dc->Painter()->drawLine(0, 0, 10, 10);
        dc->EndPage();
        // Each page keeps the mode it was printed with: this change may show only in the second
        // page, after ResetDC, while the first stays portrait.
        mode.Orientation = DMORIENT_LANDSCAPE;
        dc->ResetDC(mode);
        dc->StartPage();
        dc->EndPage();
        dc->EndDoc();
    }
    // DeleteDC is recorded when the context is destroyed, so the calls are read after the inner
    // block. Drawing leaves no entry.
    EXPECT_EQ(spooler_.Calls(),
              QStringList({"CreateDC Office", "StartDoc Office Receipt", "StartPage Office",
                           "EndPage Office", "ResetDC Office", "StartPage Office", "EndPage Office",
                           "EndDoc Office", "DeleteDC Office"}));
    const QList<TFakePage> pages = spooler_.Pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].Document, QStringLiteral("Receipt"));
    EXPECT_EQ(pages[0].Mode.Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(pages[1].Mode.Orientation, DMORIENT_LANDSCAPE);
}

TEST_F(FakeSpooler, FailuresRaisePrinterErrors) {
    EXPECT_THROW(spooler_.CreateDC("Nowhere", nullptr), EPrinterError);
    TFakePrinter& office = *spooler_.FindPrinter("Office");
    office.FailCreateDC = true;
    EXPECT_THROW(spooler_.CreateDC("Office", nullptr), EPrinterError);
    // Cleared before going on, as the rest of the test needs a context from the same printer.
    office.FailCreateDC = false;

    office.FailStartDoc = true;
    auto dc = spooler_.CreateDC("Office", nullptr);
    EXPECT_THROW(dc->StartDoc("x"), EPrinterError);
    EXPECT_FALSE(dc->Printing());
    // The context made earlier must see the flag change, so the flags have to be read at the time
    // of each call. The same context then starts a document after its failed attempt.
    office.FailStartDoc = false;

    office.FailEndDoc = true;
    dc->StartDoc("x");
    dc->StartPage();
    // A failing EndDoc still closes the document, so the context does not stay in the printing
    // state.
    EXPECT_THROW(dc->EndDoc(), EPrinterError);
    EXPECT_FALSE(dc->Printing());

    auto ic = spooler_.CreateIC("Office", nullptr);
    EXPECT_THROW(ic->StartDoc("x"), EPrinterError);
    EXPECT_EQ(ic->Metrics().LogPixelsY, 600);
}

TEST_F(FakeSpooler, ADocumentLeftOpenIsAbortedWhenTheContextGoes) {
    {
        auto dc = spooler_.CreateDC("Office", nullptr);
        dc->StartDoc("x");
        dc->StartPage();
    }
    const QStringList calls = spooler_.Calls();
    ASSERT_GE(calls.size(), 2);
    // The last entry is the context's deletion, so the abort has to be the one just before it.
    EXPECT_EQ(calls[calls.size() - 2], QStringLiteral("AbortDoc Office"));
}

TEST(Spooler, WithoutPrintersTheDefaultIsScreen) {
    TFakeSpooler empty;
    EXPECT_EQ(empty.DefaultPrinterName(), QStringLiteral("Screen"));
}

TEST(Spooler, ATestSpoolerReplacesTheCurrentOneForItsScope) {
    TSpooler* before = &Spooler();
    {
        TFakeSpooler fake;
        fake.AddPrinter("Only");
        // Declared after the fake, so it is destroyed first and the former spooler is back before
        // the fake goes away.
        TSpoolerOverride use(fake);
        EXPECT_EQ(&Spooler(), &fake);
        EXPECT_EQ(Spooler().DefaultPrinterName(), QStringLiteral("Only"));
    }
    EXPECT_EQ(&Spooler(), before);
}

} // namespace
