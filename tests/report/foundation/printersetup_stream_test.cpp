/*
 * Checks that a printer setup nested in a component survives streaming, in the current format and
 * in an older text format. Each test runs against a fake spooler with two papers, installed before
 * the global printer list is refreshed. The first test writes a holder, inspects the stream as
 * text, swaps in a different spooler and reads the same bytes back. The second turns handwritten
 * object text into binary and loads it through a holder whose Loaded converts the old size values.
 */
#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"

#include <gtest/gtest.h>

namespace {

// A report stand-in that streams its printer setup like reports do.
class TSetupHolder : public TComponent {
    RL_CLASS(TSetupHolder, TComponent)
public:
    explicit TSetupHolder(TComponent* owner = nullptr)
        : TComponent(owner), setup_(NewObject<TppPrinterSetup>(this)) {}
    ~TSetupHolder() override { setup_->Free(); }
    TppPrinterSetup* PrinterSetup() const { return setup_; }
    // Copies the contents into the existing setup, so the holder keeps the one object it created
    // and must free.
    void SetPrinterSetup(TppPrinterSetup* value) { setup_->Assign(value); }

private:
    TppPrinterSetup* setup_;
};

RL_DEFINE_CLASS(TSetupHolder) {
    b.Property("PrinterSetup", &TSetupHolder::PrinterSetup, &TSetupHolder::SetPrinterSetup);
}

// Rewinds before converting, since the stream stands at its end after writing, and rewinds again
// so that the caller can read the same stream from the start.
QString Text(TMemoryStream& binary) {
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    binary.SetPosition(0);
    return QString::fromLatin1(
        QByteArray(static_cast<const char*>(text.Memory()), static_cast<int>(text.Size())));
}

class PrinterSetupStream : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenPixelsPerInch(96);
        name_ = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Names, numbers and sizes belong together by index: A4 is entry 1 in all three lists,
        // with number 9 and 2100 x 2970 tenths of a millimeter.
        TFakePrinter& p = spooler_.AddPrinter(name_);
        p.PaperNames = {"Letter", "A4"};
        p.PaperNumbers = {1, 9};
        p.PaperSizes = {{2159, 2794}, {2100, 2970}};
        // The list is global, so it has to be rebuilt before it reflects the printer just added.
        ppGetPrinterList()->Refresh();
    }
    // The override goes first, so that the refresh no longer lists the fake printer. Otherwise the
    // global list would carry it into the next test.
    void TearDown() override {
        override_.reset();
        ppGetPrinterList()->Refresh();
    }
    TFakeSpooler spooler_;
    // Declared after the spooler it refers to, and therefore destroyed before it.
    std::unique_ptr<TSpoolerOverride> override_ = std::make_unique<TSpoolerOverride>(spooler_);
    QString name_;
};

} // namespace

TEST_F(PrinterSetupStream, TheReceiptsSetupWritesItsExtrasAndReadsBack) {
    TOwned<TSetupHolder> holder(NewObject<TSetupHolder>());
    TppPrinterSetup* setup = holder->PrinterSetup();
    setup->SetUnits(utMillimeters);
    setup->SetPaperName("A4");
    setup->SetUnits(utInches);
    TMemoryStream stream;
    {
        // The inner block ends the writer before the stream is read.
        TWriter writer(stream);
        writer.WriteRootComponent(holder.get());
    }
    QString text = Text(stream);
    // Sizes are in thousandths of a millimeter and fall on whole pixels at 96 per inch: 210 mm is
    // 793.7 pixels, and 794 pixels give 794 / 96 * 25400 = 210079. In the same way 1123 pixels
    // give 297127. A margin of 6350 is a quarter inch.
    for (const char* line :
         {"PrinterSetup.PaperName = 'A4'", "PrinterSetup.PrinterName = 'Default'",
          "PrinterSetup.mmMarginBottom = 6350", "PrinterSetup.mmMarginLeft = 6350",
          "PrinterSetup.mmPaperHeight = 297127", "PrinterSetup.mmPaperWidth = 210079",
          "PrinterSetup.PaperSize = 9"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("PrinterSetup.Copies"))) << text.toStdString();

    // Another machine's printer names paper 9 otherwise; the stored printer is not there.
    TFakeSpooler other;
    TFakePrinter& p = other.AddPrinter(name_ + ".other");
    p.PaperNames = {"DIN A4", "Letter"};
    p.PaperNumbers = {9, 1};
    p.PaperSizes = {{2100, 2970}, {2159, 2794}};
    TSpoolerOverride swap(other);
    ppGetPrinterList()->Refresh();
    TOwned<TSetupHolder> read(NewObject<TSetupHolder>());
    {
        TReader reader(stream);
        reader.ReadRootComponent(read.get());
    }
    TppPrinterSetup* back = read->PrinterSetup();
    // The exact streamed size must win over the 210000 that this printer's own entry for paper 9
    // would give.
    EXPECT_EQ(back->PageDef()->mmWidth(), 210079);
    EXPECT_EQ(back->PageDef()->mmHeight(), 297127);
    EXPECT_EQ(back->PageDef()->mmMarginTop(), 6350);
    EXPECT_EQ(back->PrinterName(), "Default");
    // The stream says 'A4', but the name follows the paper number to what the current printer
    // calls it.
    EXPECT_EQ(back->PaperName(), "DIN A4");
    EXPECT_EQ(back->GetPaperSize(), 9);
}

namespace {

// Loads like a report: a stream older than version 3000 gives its setup the report's
// units and lets it take the paper size it carried.
class TOldReport : public TSetupHolder {
    RL_CLASS(TOldReport, TSetupHolder)
public:
    explicit TOldReport(TComponent* owner = nullptr) : TSetupHolder(owner) {}
    // The units come first because the old numbers carry none: 297.0 taken as millimeters becomes
    // 297000.
    void Loaded() override {
        PrinterSetup()->SetUnits(utMillimeters);
        PrinterSetup()->ConvertStreamedPaperSize();
        inherited::Loaded();
    }
};

RL_DEFINE_CLASS(TOldReport) {}

// Takes the object in text form, whose first line must name TOldReport, and hands the loaded
// report to the caller as its owner.
TOwned<TOldReport> ReadOldReport(const QByteArray& text) {
    TMemoryStream in;
    in.WriteBuffer(text.constData(), text.size());
    in.SetPosition(0);
    TMemoryStream binary;
    ObjectTextToBinary(in, binary);
    binary.SetPosition(0);
    TOwned<TOldReport> report(NewObject<TOldReport>());
    TReader reader(binary);
    reader.ReadRootComponent(report.get());
    return report;
}

} // namespace

TEST_F(PrinterSetupStream, StreamsOlderThanVersion3000KeepTheirPaperSize) {
    TOwned<TOldReport> report =
        ReadOldReport("object TOldReport\r\n"
                      "  PrinterSetup.PaperName = 'A4'\r\n"
                      "  PrinterSetup.PaperHeight = 297.000000000000000000\r\n"
                      "  PrinterSetup.PaperWidth = 210.000000000000000000\r\n"
                      "end\r\n");
    TppPrinterSetup* setup = report->PrinterSetup();
    // Exactly 297 mm here, without the rounding to pixels seen in the test above.
    EXPECT_EQ(setup->PageDef()->mmHeight(), 297000);
    EXPECT_EQ(setup->PageDef()->mmWidth(), 210000);
    EXPECT_FLOAT_EQ(setup->PaperHeight(), 297.0f);
    EXPECT_EQ(setup->PaperName(), "A4");
    EXPECT_EQ(setup->GetPaperSize(), 9);

    // A size the stream does not carry stays as it was.
    TOwned<TOldReport> widthOnly = ReadOldReport("object TOldReport\r\n"
                                                 "  PrinterSetup.PaperWidth = 100.0\r\n"
                                                 "end\r\n");
    TOwned<TSetupHolder> fresh(NewObject<TSetupHolder>());
    EXPECT_EQ(widthOnly->PrinterSetup()->PageDef()->mmWidth(), 100000);
    EXPECT_EQ(widthOnly->PrinterSetup()->PageDef()->mmHeight(),
              fresh->PrinterSetup()->PageDef()->mmHeight());
}
