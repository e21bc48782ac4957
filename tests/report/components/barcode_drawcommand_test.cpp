// The bar code draw command: streamed and copied with every setting, measured with a
// printer or the screen, drawn by the printer and the screen device, and its messages,
// which the screen shows and the printer keeps quiet.

#include "barcode_support.h"

#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

TppDrawBarCode* NewFilled() {
    auto* c = NewObject<TppDrawBarCode>(nullptr);
    c->SetBounds(1000, 2000, 38100, 12700);
    c->Border()->SetBorderPositions({bpLeft, bpTop});
    c->Border()->SetWeight(1.5f);
    c->SetAlignment(taCenter);
    c->SetAddOnCode(QStringLiteral("12"));
    c->SetAutoEncode(true);
    c->SetAutoSize(false);
    c->SetAutoSizeFont(false);
    c->SetBarCodeType(bcUPC_A);
    c->SetBarColor(clNavy);
    c->SetBarWidth(330);
    c->SetBearerBars(true);
    c->SetCalcCheckDigit(false);
    c->SetCodeOK(false);
    c->SetColor(clYellow);
    c->SetData(QStringLiteral("036000291452"));
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(11);
    c->Font()->SetStyle({fsBold});
    c->SetOrientation(orBottomToTop);
    c->SetPrintHumanReadable(false);
    c->SetTransparent(true);
    c->SetWideBarRatio(2.5f);
    return c;
}

void ExpectSameBarCode(const TppDrawBarCode* a, const TppDrawBarCode* b) {
    EXPECT_EQ(b->Left(), a->Left());
    EXPECT_EQ(b->Top(), a->Top());
    EXPECT_EQ(b->Width(), a->Width());
    EXPECT_EQ(b->Height(), a->Height());
    EXPECT_EQ(b->Border()->BorderPositions(), a->Border()->BorderPositions());
    EXPECT_EQ(b->Border()->Weight(), a->Border()->Weight());
    EXPECT_EQ(b->Alignment(), a->Alignment());
    EXPECT_EQ(b->AddOnCode(), a->AddOnCode());
    EXPECT_EQ(b->AutoEncode(), a->AutoEncode());
    EXPECT_EQ(b->AutoSize(), a->AutoSize());
    EXPECT_EQ(b->AutoSizeFont(), a->AutoSizeFont());
    EXPECT_EQ(b->BarCodeType(), a->BarCodeType());
    EXPECT_EQ(b->BarColor(), a->BarColor());
    EXPECT_EQ(b->BarWidth(), a->BarWidth());
    EXPECT_EQ(b->BearerBars(), a->BearerBars());
    EXPECT_EQ(b->CalcCheckDigit(), a->CalcCheckDigit());
    EXPECT_EQ(b->CodeOK(), a->CodeOK());
    EXPECT_EQ(b->Color(), a->Color());
    EXPECT_EQ(b->Data(), a->Data());
    EXPECT_EQ(b->Font()->Name(), a->Font()->Name());
    EXPECT_EQ(b->Font()->Size(), a->Font()->Size());
    EXPECT_EQ(b->Font()->Style(), a->Font()->Style());
    EXPECT_EQ(b->Orientation(), a->Orientation());
    EXPECT_EQ(b->PrintHumanReadable(), a->PrintHumanReadable());
    EXPECT_EQ(b->Transparent(), a->Transparent());
    EXPECT_EQ(b->WideBarRatio(), a->WideBarRatio());
}

QString BarCodeAsText(TComponent* c) {
    TMemoryStream binary;
    WriteComponentToStream(binary, c);
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return QString::fromUtf8(text.Bytes());
}

TEST(BarCodeDrawCommand, StreamsBackAndCopiesEverySetting) {
    TOwned<TppDrawBarCode> original(NewFilled());
    TMemoryStream stream;
    WriteComponentToStream(stream, original.get());
    stream.SetPosition(0);
    TOwned<TComponent> read(ReadComponentFromStream(stream));
    auto* back = dynamic_cast<TppDrawBarCode*>(read.get());
    ASSERT_NE(back, nullptr);
    {
        SCOPED_TRACE("streamed");
        ExpectSameBarCode(original.get(), back);
    }
    TOwned<TppDrawBarCode> copy(NewObject<TppDrawBarCode>(nullptr));
    copy->Assign(original.get());
    SCOPED_TRACE("assigned");
    ExpectSameBarCode(original.get(), copy.get());
    EXPECT_NE(copy->Font(), original->Font()) << "the font is copied, not shared";
}

TEST(BarCodeDrawCommand, DefaultsAreNotWrittenAndTheRestAlways) {
    TOwned<TppDrawBarCode> plain(NewObject<TppDrawBarCode>(nullptr));
    const QString text = BarCodeAsText(plain.get());
    for (const char* kept : {"BarCodeType = bcCode39", "BarColor = clBlack", "BarWidth = 254",
                             "Color = clWhite", "WideBarRatio = 3", "Font."})
        EXPECT_TRUE(text.contains(QLatin1String(kept))) << kept;
    for (const char* left : {"Alignment", "AutoEncode", "AutoSize", "BearerBars", "CalcCheckDigit",
                             "CodeOK", "Orientation", "PrintHumanReadable", "Transparent"})
        EXPECT_FALSE(text.contains(QLatin1String(left))) << left;
}

TEST(BarCodeDrawCommand, OnlyThePrinterAndTheScreenDrawIt) {
    TOwned<TppDrawBarCode> c(NewBarCode([] {
        TppBarCodeSymbol s;
        s.Data = "A";
        return s;
    }()));
    c->SetBounds(0, 0, 25400, 12700);
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(400, 200, 300));
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(200, 100, 1.0));
    TOwned<TppDevice> other(NewObject<TppDevice>(nullptr));
    EXPECT_TRUE(c->Draw(printer.get()));
    EXPECT_TRUE(c->Draw(screen.get()));
    EXPECT_FALSE(c->Draw(other.get()));
    EXPECT_FALSE(InkBox(printer->page.Image()).IsEmpty());
    EXPECT_FALSE(InkBox(screen->page.Image()).IsEmpty());
}

// A printer of the fake spooler at 600 pixels per inch.
class BarCodeMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        TFakePrinter& p = spooler_.AddPrinter(QStringLiteral("Labels"));
        p.PaperNames = {QStringLiteral("A4")};
        p.PaperNumbers = {9};
        p.PaperSizes = {{2100, 2970}};
        p.Metrics.LogPixelsX = 600;
        p.Metrics.LogPixelsY = 600;
        ppGetPrinterList()->Refresh();
    }
    void TearDown() override { ppGetPrinterList()->Refresh(); }
    void NoPrinters() {
        swap_.reset();
        swap_ = std::make_unique<TSpoolerOverride>(none_);
        ppGetPrinterList()->Refresh();
    }

    TFakeSpooler spooler_;
    TFakeSpooler none_;
    std::unique_ptr<TSpoolerOverride> swap_ = std::make_unique<TSpoolerOverride>(spooler_);
};

TppDrawBarCode* NewUPCA(TppBarCodeOrientation orientation = orLeftToRight) {
    TppBarCodeSymbol s;
    s.BarCodeType = bcUPC_A;
    s.Data = "01234567890";
    s.BarWidth = 330;
    TppDrawBarCode* c = NewBarCode(s, orientation);
    c->SetPrintHumanReadable(false);
    return c;
}

TEST_F(BarCodeMeasure, ThePrintersPixelsBecomeThousandthsOfAMillimetre) {
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterName(QStringLiteral("Labels"));
    TOwned<TppDrawBarCode> c(NewUPCA());
    c->Measure(printer.get());
    // 95 modules of 8 and two quiet zones of 70: 900 pixels, 1.5 inch; 576 pixels high.
    EXPECT_EQ(c->Measures().Width, 900);
    EXPECT_EQ(c->Measures().Height, 576);
    EXPECT_EQ(c->Width(), 38100);
    EXPECT_EQ(c->Height(), 24384);
    EXPECT_EQ(c->Data(), "012345678905") << "the check digit is appended once";

    TOwned<TppDrawBarCode> upright(NewUPCA(orTopToBottom));
    upright->Measure(printer.get());
    EXPECT_EQ(upright->Width(), 24384);
    EXPECT_EQ(upright->Height(), 38100);
}

TEST_F(BarCodeMeasure, WithoutAPrinterTheSharedPrinterOrElseTheScreenMeasures) {
    spooler_.SetDefaultPrinter(QStringLiteral("Labels"));
    ppGetPrinterList()->Refresh();
    TOwned<TppDrawBarCode> c(NewUPCA());
    c->Measure();
    EXPECT_EQ(c->Measures().Width, 900);

    NoPrinters();
    c->Measure();
    // 0.013 inch at 96: modules of 1, quiet zones of 11 (11.232).
    EXPECT_EQ(c->Measures().Width, 117);
    EXPECT_EQ(c->Measures().Height, 92);
    EXPECT_EQ(c->Width(), 30956);
    EXPECT_EQ(c->Height(), 24342);
}

// The printer places the symbol at the command's position, inside a left and top border,
// and draws the border around the command's rectangle.
TEST(BarCodeDrawCommand, ThePrinterDrawsInsideTheBorder) {
    struct Case {
        TppBorderPositions sides;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{bpLeft, bpTop}, 6, 6}, // 1.5 point at 300: 6.25 -> 6
        {{bpRight, bpBottom}, 0, 0},
    };
    for (const Case& k : cases) {
        TppBarCodeSymbol s;
        s.BarCodeType = bcCode39;
        s.Data = "AB";
        TOwned<TppDrawBarCode> c(NewBarCode(s));
        c->SetColor(clSilver);
        c->SetBounds(2540, 5080, 25400, 12700); // at (30, 60) pixels
        c->Border()->SetBorderPositions(k.sides);
        c->Border()->SetWeight(1.5f);
        TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(400, 300, 300));
        ASSERT_TRUE(c->Draw(printer.get()));
        const TRect ink = InkBox(printer->page.Image());
        EXPECT_EQ(ink, (TRect{30 + k.dx, 60 + k.dy, 30 + k.dx + c->CanvasWidth(),
                              60 + k.dy + c->CanvasHeight()}));
        EXPECT_EQ(printer->page.borders,
                  k.sides.Empty() ? QStringList() : QStringList{"border 30 60 330 210"});
    }
}

// The screen paints the symbol at its own resolution and stretches it into the zoomed
// rectangle, inside a left and top border.
TEST(BarCodeDrawCommand, TheScreenStretchesTheSymbolIntoTheZoomedRectangle) {
    TppBarCodeSymbol s;
    s.BarCodeType = bcCode39;
    s.Data = "AB";
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    c->SetColor(clSilver);
    c->Measure();
    c->SetLeft(2540); // 0.1 inch: 10 screen pixels, 20 at twice the size
    c->SetTop(2540);
    c->Border()->SetBorderPositions({bpLeft, bpTop});
    c->Border()->SetWeight(1.5f); // 96 x 1.5 / 72 x 2 = 4
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(800, 400, 2.0));
    ASSERT_TRUE(c->Draw(screen.get()));
    const TRect rect = c->GetDrawRect();
    EXPECT_EQ(rect.Left, 20);
    EXPECT_EQ(rect.Width(), MMToPixels(c->Width(), 96) * 2);
    EXPECT_EQ(InkBox(screen->page.Image()),
              (TRect{rect.Left + 4, rect.Top + 4, rect.Right, rect.Bottom}));
    EXPECT_EQ(screen->page.borders, QStringList{QStringLiteral("border %1 %2 %3 %4")
                                                    .arg(rect.Left)
                                                    .arg(rect.Top)
                                                    .arg(rect.Right)
                                                    .arg(rect.Bottom)});
}

TEST(BarCodeDrawCommand, ATransparentSymbolLeavesThePageVisibleAroundItsBars) {
    for (bool transparent : {false, true}) {
        TppBarCodeSymbol s;
        s.BarCodeType = bcCode39;
        s.Data = "AB";
        TOwned<TppDrawBarCode> c(NewBarCode(s));
        c->SetTransparent(transparent);
        c->Measure();
        TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(300, 150, 1.0));
        TCanvas* page = screen->GetCanvas();
        page->Brush()->SetColor(clYellow);
        page->FillRect(TRect{0, 0, 300, 150});
        c->Draw(screen.get());
        const QImage image = screen->page.Image();
        const TRect r = c->GetDrawRect();
        int yellow = 0, white = 0, black = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const QRgb p = image.pixel(x, y);
                yellow += p == qRgb(255, 255, 0);
                white += p == qRgb(255, 255, 255);
                black += p == qRgb(0, 0, 0);
            }
        EXPECT_GT(black, 0) << transparent;
        EXPECT_EQ(yellow > 0, transparent);
        EXPECT_EQ(white > 0, !transparent);
        EXPECT_EQ(page->CopyMode(), cmSrcCopy) << "the page's copy mode comes back";
    }
}

// An invalid symbol draws only its background. Drawn on a page, on the printer or on the
// screen (the preview), it says nothing: the report is printing, and a box would stop it
// page after page. Measured as the designer measures it, its message is shown once.
TEST(BarCodeDrawCommand, MessagesShowWhenMeasuredAndNeverOnAPage) {
    struct Case {
        const char* why;
        TppBarCodeSymbol symbol;
        QString message;
        bool codeOK; // afterwards: invalid data is invalid on every device
    };
    TppBarCodeSymbol noStart;
    noStart.BarCodeType = bcCode128;
    noStart.Data = "1234";
    // 40,000 modules: more than any device's pattern holds.
    TppBarCodeSymbol long39;
    long39.BarCodeType = bcCode39;
    long39.Data = QString(2500, u'A');
    const Case cases[] = {
        {"no start character", noStart, ppGetLanguageText(451), false},
        {"too wide for the device", long39,
         QStringLiteral("The bar code is too wide: at 96 pixels per inch it needs more than 7999 "
                        "pixel columns"),
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        AnsweringMessages messages;
        TOwned<TppDrawBarCode> c(NewBarCode(k.symbol));
        c->SetColor(clSilver);
        c->SetBounds(0, 0, 25400, 12700);
        TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(400, 200, 96));
        c->Draw(printer.get());
        TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(400, 200, 1.0));
        c->Draw(screen.get());
        EXPECT_TRUE(messages.requests.empty()) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(c->CodeOK(), k.codeOK);
        EXPECT_TRUE(DarkBox(printer->page.Image(), TRect{0, 0, 400, 200}).IsEmpty());
        EXPECT_TRUE(DarkBox(screen->page.Image(), TRect{0, 0, 400, 200}).IsEmpty());

        TOwned<TppDrawBarCode> measured(NewBarCode(k.symbol));
        TOwned<TScreenCanvas> canvas(NewObject<TScreenCanvas>());
        measured->PaintOnCanvas(canvas.get());
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].Text, k.message);
        EXPECT_EQ(messages.requests[0].Type, mtInformation);
        EXPECT_EQ(messages.requests[0].Buttons, TMsgDlgButtons{mbOK});
        // Once shown, measuring again keeps quiet.
        measured->PaintOnCanvas(canvas.get());
        EXPECT_EQ(messages.requests.size(), 1u);
    }
}

// Each device decides at its own resolution. Bars that round to nothing on the screen are
// left out there, without a message, and the page drawn on the screen prints afterwards
// from the same command at 600 pixels per inch, where they are two pixels wide, and scans.
TEST(BarCodeDrawCommand, BarsTooNarrowForTheScreenStillPrintAt600PixelsPerInch) {
    struct Case {
        TppBarCodeType type;
        QString data;
        QByteArray scanned;
    };
    const Case cases[] = {
        {bcUPC_A, "01234567890", "012345678905"},
        {bcCode128, "RL-2024", "RL-2024"},
        {bcCode39, "AB12", "AB12"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.data.toStdString());
        TppBarCodeSymbol s;
        s.BarCodeType = k.type;
        s.Data = k.data;
        s.AutoEncode = k.type == bcCode128;
        s.BarWidth = 102; // 0.004 inch: 0.384 screen pixels
        AnsweringMessages messages;
        TOwned<TppDrawBarCode> c(NewBarCode(s));
        // Measured as a component measures it when there is no printer: on the screen.
        c->Measure();
        TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(400, 200, 1.0));
        EXPECT_TRUE(c->Draw(screen.get()));
        EXPECT_TRUE(messages.requests.empty());
        EXPECT_TRUE(c->CodeOK());
        EXPECT_EQ(c->Measures().Module, 0);

        const std::vector<ScannedSymbol> found = ScanBarCodes(PrintUpright(c.get(), 600, 2540));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Data, k.scanned);
        EXPECT_EQ(c->Measures().Module, 2);
        EXPECT_TRUE(messages.requests.empty());
    }
}

// A symbol too wide for the printer's resolution prints nothing there, and the same command
// still shows on the screen.
TEST(BarCodeDrawCommand, ASymbolTooWideForThePrinterStillShowsOnTheScreen) {
    TppBarCodeSymbol s;
    s.BarCodeType = bcCode128;
    s.AutoEncode = true;
    s.Data = QString(150, u'a'); // 1,685 modules: 10,110 columns at 600 pixels per inch
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    c->SetBounds(0, 0, 25400, 12700);
    AnsweringMessages messages;
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(600, 300, 600));
    c->Draw(printer.get());
    EXPECT_TRUE(DarkBox(printer->page.Image(), TRect{0, 0, 600, 300}).IsEmpty());
    EXPECT_FALSE(c->SymbolFits());
    EXPECT_TRUE(c->CodeOK());

    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(2000, 200, 1.0));
    c->Draw(screen.get());
    EXPECT_TRUE(c->SymbolFits());
    EXPECT_EQ(c->Pattern().size(), 1685);
    EXPECT_FALSE(DarkBox(screen->page.Image(), TRect{0, 0, 2000, 200}).IsEmpty());
    EXPECT_TRUE(messages.requests.empty());
}

} // namespace

// A damaged page archive may hold any size: the printer draws what falls on its page, the
// screen leaves out a picture larger than it can show, without a box in the preview.
TEST(BarCodeDrawCommand, ADamagedCommandTooLargeForTheScreenIsLeftOut) {
    TppBarCodeSymbol s;
    s.BarCodeType = bcCode39;
    s.Data = "AB";
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    c->SetAutoSize(false);
    c->SetBounds(0, 0, 25400, 2000000000);
    AnsweringMessages messages;
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(200, 100, 300));
    EXPECT_TRUE(c->Draw(printer.get()));
    EXPECT_EQ(DarkBox(printer->page.Image(), TRect{0, 0, 200, 100}).Bottom, 100);
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(200, 100, 1.0));
    EXPECT_FALSE(c->Draw(screen.get()));
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_TRUE(InkBox(screen->page.Image()).IsEmpty());
}
