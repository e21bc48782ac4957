// The printer device on the private print server's queue whose printable area leaves margins:
// jobs read back with poppler-utils. Texts stand where their draw commands put them on the
// paper, copies come in the order asked, borders and lines print at the printer's
// resolution, a transparent picture lets the text below show, and the screen device draws
// the same page with the same ink.

#include "devices_fixtures.h"
#include "image_devices.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/components/image/image.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/foundation/borders.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "tests/support/reference_image.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

// What a printed page held, kept as it came to the test's device.
struct TCommandBox {
    QString Text;
    TRect Box;          // thousandths of a millimetre from the paper's top-left corner
    bool Plain = false; // left aligned, one line, not turned
};

class PrinterDevice : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        if (!queue_.ReceiveOrSkip(report)) return;
        report->PrinterSetup()->SetDocumentName(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        device->PageReceivedHandler = TppPageEvent::FromFunction([this](TObject*, TppPage* page) {
            if (!page->Final() || page->Calculation()) return;
            if (!firstPage_) {
                firstPage_.reset(NewObject<TppPage>(nullptr));
                firstPage_->Assign(page);
            }
        });
    }

    // Prints the report; the job as PDF.
    QString PrintToPdf() {
        report->Print();
        return queue_.WaitForPdf();
    }

    std::vector<TCommandBox> FirstPageCommands() const {
        std::vector<TCommandBox> boxes;
        if (!firstPage_) return boxes;
        for (int i = 0; i < firstPage_->GetDrawCommandCount(); ++i) {
            TppDrawCommand* c = firstPage_->GetDrawCommand(i);
            auto* text = dynamic_cast<TppDrawText*>(c);
            if (!text) continue;
            const bool plain = text->Angle() == 0 && !text->IsMemo() && !text->WordWrap() &&
                               text->TextAlignment() == taLeftJustified &&
                               !text->Text().trimmed().isEmpty();
            boxes.push_back(
                {text->Text(),
                 TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()},
                 plain});
        }
        return boxes;
    }

    TMarginsQueue queue_;
    TOwned<TppPage> firstPage_;
};

// Where a word of the PDF is nearest a point (points).
const TPdfWord* NearestWord(const std::vector<TPdfWord>& words, const QString& text, double x,
                            double y) {
    const TPdfWord* best = nullptr;
    double distance = 1e9;
    for (const TPdfWord& w : words) {
        if (w.Text != text) continue;
        const double d = std::hypot(w.Left - x, w.Top - y);
        if (d < distance) {
            distance = d;
            best = &w;
        }
    }
    return best;
}

TEST_F(PrinterDevice, TextsStandOnThePaperWhereTheirCommandsAreDespiteTheMargins) {
    TppBand* header = Band(ppbtHeader, 60000);
    AddLabel(header, "Agent", QStringLiteral("Vantorin Realty"), 0, 0);
    AddLabel(header, "Number", QStringLiteral("Receipt 4711"), 95000, 12000);
    AddLabel(header, "Amount", QStringLiteral("Amount $1,250.00"), 30000, 41000);
    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "1");
    EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).startsWith("595")) << pdf.toStdString();

    // The queue cannot print the outer 0.25 in and 0.5 in: had the device not taken that
    // off, every text would sit 18 pt right and 36 pt low.
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterSetup(report->PrinterSetup());
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    printer->GetPageOffsets(left, top, right, bottom);
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    const std::vector<TPdfWord> words = PdfWords(pdf, 1);
    int checked = 0;
    for (const TCommandBox& c : FirstPageCommands()) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString first = c.Text.section(QChar(' '), 0, 0);
        const double x = c.Box.Left * kPointsPerThousandth;
        const double y = c.Box.Top * kPointsPerThousandth;
        const TPdfWord* word = NearestWord(words, first, x, y);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->Left, x, 0.5);
        EXPECT_NEAR(word->Top, y, 0.5);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(PrinterDevice, TheReceiptLayoutPrintsOnOneA4Sheet) {
    QStringList skipped;
    TOwned<TPipelineForm> window = ReadStoredMainWindow(skipped);
    auto* receipt = dynamic_cast<TppReport*>(window->FindComponent(QStringLiteral("rptReceipt")));
    ASSERT_NE(receipt, nullptr);
    receipt->SetDeviceType(QStringLiteral("Printer"));
    receipt->SetShowPrintDialog(false);
    receipt->SetShowCancelDialog(false);
    receipt->PrinterSetup()->SetPrinterName(queue_.Name());
    receipt->Print();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "1");
    EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).startsWith("595")) << pdf.toStdString();
    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 1);
    // Each of the two copies on the sheet.
    const struct {
        const char* text;
        int count;
    } expected[] = {{"Original", 1},
                    {"Duplicate", 1},
                    {"Sales Trust Account Receipt Number", 2},
                    {"Received From", 2},
                    {"Amount :", 2}};
    for (const auto& e : expected)
        EXPECT_EQ(texts[0].count(QLatin1String(e.text)), e.count) << e.text;
}

TEST_F(PrinterDevice, CopiesComeInTheOrderAsked) {
    // Three pages of 24 records each; the header tells the page.
    Records(60);
    TppBand* header = Band(ppbtHeader, 10000);
    TppLabel* mark = AddLabel(header, "Mark", QString(), 0, 0);
    header->BeforePrint = TNotifyEvent::FromFunction([this, mark](TObject*) {
        mark->SetCaption(QStringLiteral("Sheet%1").arg(report->PageNo()));
    });
    auto* no = NewObject<TppDBText>(form.get());
    no->SetName(QStringLiteral("No"));
    no->SetBand(Band(ppbtDetail, 11000));
    no->SetDataPipeline(report->DataPipeline());
    no->SetDataField(QStringLiteral("No"));
    no->SetBounds(0, 0, 30000, 5000);

    const struct {
        bool collation;
        const char* order;
    } cases[] = {{true, "1 2 3 1 2 3 1 2 3"}, {false, "1 1 1 2 2 2 3 3 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collation ? "collated" : "not collated");
        report->PrinterSetup()->SetCopies(3);
        report->PrinterSetup()->SetCollation(c.collation);
        const QString pdf = PrintToPdf();
        ASSERT_FALSE(pdf.isEmpty());
        QStringList order;
        static const QRegularExpression sheet(QStringLiteral("Sheet(\\d+)"));
        for (const QString& page : PdfPageTexts(pdf))
            order << sheet.match(page).captured(1);
        EXPECT_EQ(order.join(QChar(' ')), QLatin1String(c.order));
    }
}

TEST_F(PrinterDevice, BordersAndLinesPrintAtThePrintersResolution) {
    TppBand* header = Band(ppbtHeader, 80000);
    TppLabel* boxed = AddLabel(header, "Boxed", QStringLiteral("Boxed"), 20000, 10000);
    boxed->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    boxed->Border()->SetWeight(1);
    TppLine* line = AddLine(header, "Rule", 20000, 30000, 100000, 2000);
    line->SetWeight(1);
    TppShape* frame = AddShape(header, "Frame", 20000, 40000, 60000, 30000);
    frame->Brush()->SetStyle(bsClear);

    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterSetup(report->PrinterSetup());
    int ppiX = 0;
    int ppiY = 0;
    printer->GetPixelsPerInch(ppiX, ppiY);
    ASSERT_GT(ppiX, 96);
    // Read back at the printer's own resolution, a 1-point line is round(ppi / 72) pixels.
    const QImage page = PdfPageImage(pdf, 1, ppiX);
    ASSERT_FALSE(page.isNull());
    const int expected = static_cast<int>(std::nearbyint(ppiX / 72.0));
    auto px = [&](int thousandths) {
        return static_cast<int>(std::lround((thousandths + 10000) / 25400.0 * ppiX));
    };
    // The border's left side, across from outside the box.
    const int row = px(12500);
    int x = px(20000) - expected;
    while (x < px(20000) + expected && qGray(page.pixel(x, row)) >= 128)
        ++x;
    EXPECT_NEAR(DarkRun(page, x, row, 1, 0), expected, 1);
    // The rule, down from its top.
    const int column = px(60000);
    int y = px(30000) - expected;
    while (y < px(30000) + expected && qGray(page.pixel(column, y)) >= 128)
        ++y;
    EXPECT_NEAR(DarkRun(page, column, y, 0, 1), expected, 1);
    // A shape with a clear brush is an outline: its middle stays white.
    EXPECT_GE(qGray(page.pixel(px(50000), px(55000))), 250);
    EXPECT_LT(qGray(page.pixel(px(20000) + 1, px(55000))), 128);
}

TEST_F(PrinterDevice, ATransparentPictureLetsTheTextBelowShow) {
    TppBand* header = Band(ppbtHeader, 40000);
    AddLabel(header, "Below", QStringLiteral("WWWWWWWW"), 10000, 10000);
    // White with a black block on its right half.
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetSize(120, 40);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect{0, 0, 120, 40});
    bitmap->Canvas()->Brush()->SetColor(clBlack);
    bitmap->Canvas()->FillRect(TRect{60, 0, 120, 40});
    auto* image = NewObject<TppImage>(form.get());
    image->SetName(QStringLiteral("Stamp"));
    image->SetBand(header);
    image->Picture()->Assign(bitmap.get());
    image->SetStretch(true);
    image->SetTransparent(true);
    image->SetBounds(10000, 8000, 40000, 10000);

    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QImage page = PdfPageImage(pdf, 1, 300);
    auto px = [](int thousandths) {
        return static_cast<int>(std::lround((thousandths + 10000) / 25400.0 * 300));
    };
    // The text under the picture's white half still prints.
    const TRect left{px(10000), px(10000), px(29000), px(15000)};
    int dark = 0;
    for (int y = left.Top; y < left.Bottom; ++y)
        for (int x = left.Left; x < left.Right; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    // The black half prints black.
    EXPECT_LT(qGray(page.pixel(px(40000), px(12000))), 64);
}

TEST_F(PrinterDevice, TheScreenDrawsThePrintedPageWithTheSameInk) {
    TppBand* header = Band(ppbtHeader, 80000);
    // 12 points are whole pixels on the screen (16) and on the printer, so the texts are
    // as long on both.
    AddLabel(header, "Agent", QStringLiteral("Vantorin Realty"), 0, 0)->Font()->SetSize(12);
    TppLabel* boxed = AddLabel(header, "Boxed", QStringLiteral("Receipt 4711"), 60000, 12000);
    boxed->Font()->SetSize(12);
    boxed->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    AddLine(header, "Rule", 0, 25000, 150000, 1000)->SetWeight(0.5f);
    TppShape* shape = AddShape(header, "Box", 100000, 40000, 40000, 20000);
    shape->SetShape(stEllipse);
    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_TRUE(firstPage_);

    TOwned<TppScreenDevice> screen(NewObject<TppScreenDevice>(nullptr));
    screen->ReceivePage(firstPage_.get());
    const QImage shown = PageImage(screen.get());
    const QImage printed = PdfPageImage(pdf, 1, 96);
    ASSERT_EQ(shown.size(), printed.size());
    TppPage* page = screen->GetPage();
    // Four drawn commands and the page's copy of the outline, which draws nothing.
    ASSERT_EQ(page->GetDrawCommandCount(), 5);
    ASSERT_TRUE(page->GetOutlineDrawCommand());
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        TppDrawCommand* c = page->GetDrawCommand(i);
        if (c == page->GetOutlineDrawCommand()) continue;
        SCOPED_TRACE(c->ClassName().toStdString());
        TRect area = c->GetDrawRect();
        area = TRect{area.Left - screen->PageLeft() - 2, area.Top - screen->PageTop() - 2,
                     area.Right - screen->PageLeft() + 3, area.Bottom - screen->PageTop() + 3};
        const TRect onScreen = DarkBox(shown, area);
        const TRect onPaper = DarkBox(printed, area);
        ASSERT_FALSE(onScreen.IsEmpty());
        EXPECT_NEAR(onScreen.Left, onPaper.Left, 1);
        EXPECT_NEAR(onScreen.Top, onPaper.Top, 1);
        EXPECT_NEAR(onScreen.Right, onPaper.Right, 1);
        EXPECT_NEAR(onScreen.Bottom, onPaper.Bottom, 1);
    }
}

} // namespace
