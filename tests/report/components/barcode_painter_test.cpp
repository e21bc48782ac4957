// The bar code painter: quiet zones, heights, bars, text and add-on in the symbol's own
// frame, and that frame turned onto the canvas in each orientation.

#include "barcode_support.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/custombarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/reference_image.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TppBarCodeSymbol PaintedSymbol(TppBarCodeType type, const QString& data, int barWidth = 0) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = data;
    s.BarWidth = barWidth ? barWidth : TppCustomBarCode::DefaultBarWidth(type);
    return s;
}

// A command painted onto a white page at (x, y): the page and the command's measures.
struct Painted {
    QImage image;
    TppBarCodeMeasures m;
};

Painted PaintAt(TppDrawBarCode* command, int x, int y, int ppiX = 300, int ppiY = 300) {
    TImagePage probe(1, 1, ppiX);
    probe.Canvas()->SetPixelsPerInch(ppiX, ppiY);
    command->PaintOnCanvas(probe.Canvas());
    TImagePage page(command->CanvasWidth() + 2 * x, command->CanvasHeight() + 2 * y, ppiX);
    page.Canvas()->SetPixelsPerInch(ppiX, ppiY);
    command->Paint(page.Canvas(), x, y, ppiX, ppiY, true);
    return {page.Image(), command->Measures()};
}

// How each orientation turns the symbol's frame (a along the symbol, c across it from the
// bars' top) onto the canvas; wc and hc are its extent there.
struct Turn {
    TppBarCodeOrientation orientation;
    const char* name;
    TRect (*map)(int a1, int c1, int a2, int c2, int wc, int hc);
};

const Turn kTurns[] = {
    {orLeftToRight, "left to right",
     [](int a1, int c1, int a2, int c2, int, int) {
         return TRect{a1, c1, a2, c2};
     }},
    {orRightToLeft, "right to left",
     [](int a1, int c1, int a2, int c2, int wc, int hc) {
         return TRect{wc - a2, hc - c2, wc - a1, hc - c1};
     }},
    {orTopToBottom, "top to bottom",
     [](int a1, int c1, int a2, int c2, int wc, int) {
         return TRect{wc - c2, a1, wc - c1, a2};
     }},
    {orBottomToTop, "bottom to top",
     [](int a1, int c1, int a2, int c2, int, int hc) {
         return TRect{c1, hc - a2, c2, hc - a1};
     }},
};

TEST(BarCodePainter, QuietZoneBarsAndTextInEachOrientation) {
    // Interleaved 2 of 5 at 300 pixels per inch, 0.015 inch: narrow 4, wide 14 columns;
    // 198 columns of pattern and a quiet zone of 198 x 0.03 = 6 on each side.
    const int x = 7, y = 11;
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(t.name);
        TOwned<TppDrawBarCode> c(NewBarCode(PaintedSymbol(bcInt2of5, "1234"), t.orientation));
        c->SetColor(clSilver);
        c->SetAlignment(taCenter);
        const Painted p = PaintAt(c.get(), x, y);
        const TppBarCodeMeasures& m = p.m;
        EXPECT_EQ(c->Pattern().size(), 198);
        EXPECT_EQ(m.QuietZone, 6);
        EXPECT_EQ(m.Width, 210);
        EXPECT_EQ(m.BarHeight, 126); // 210 x 0.6
        EXPECT_EQ(m.Height, 126 + m.TextHeight);
        const int wc = c->CanvasWidth(), hc = c->CanvasHeight();
        const auto at = [&](int a1, int c1, int a2, int c2) {
            const TRect r = t.map(a1, c1, a2, c2, wc, hc);
            return TRect{r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
        };
        EXPECT_EQ(InkBox(p.image), at(0, 0, m.Width, m.Height));
        // The bars from the end of one quiet zone to the start of the other, as high as B.
        EXPECT_EQ(DarkBox(p.image, at(0, 0, m.Width, m.BarHeight)), at(6, 0, 6 + 198, m.BarHeight));
        // The text on the line below, centred along the symbol.
        TImagePage measure(1, 1, 300);
        measure.Canvas()->SetFont(c->Font());
        const int tw = measure.Canvas()->TextWidth(QStringLiteral("1234"));
        const TRect text = DarkBox(p.image, at(0, m.BarHeight, m.Width, m.Height));
        ASSERT_FALSE(text.IsEmpty());
        const TRect line =
            at((m.Width - tw) / 2 - 1, m.BarHeight, (m.Width + tw) / 2 + 1, m.Height);
        EXPECT_EQ(IntersectRect(text, line), text);
    }
}

int DarkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < kDark;
    return n;
}

// The two vertical orientations exchange width and height; right to left and the vertical
// ones are the left-to-right drawing turned: bars and add-on pixel for pixel, the text
// drawn turned within a pixel or two of where the turn puts it.
TEST(BarCodePainter, EachOrientationIsTheFirstTurned) {
    const TppBarCodeSymbol symbols[] = {
        [] {
            TppBarCodeSymbol s = PaintedSymbol(bcUPC_A, "01234567890");
            s.AddOnCode = "12";
            return s;
        }(),
        PaintedSymbol(bcCode128, StartB + QStringLiteral("Receipt 42")),
        PaintedSymbol(bcPostnet, "12345-6789"),
    };
    for (const TppBarCodeSymbol& s : symbols) {
        SCOPED_TRACE(s.Data.toStdString());
        for (bool text : {false, true}) {
            TOwned<TppDrawBarCode> first(NewBarCode(s));
            first->SetPrintHumanReadable(text);
            const QImage upright = PrintUpright(first.get(), 300, 1000);
            const TRect ink = DarkBox(upright, TRect{0, 0, upright.width(), upright.height()});
            const int dark = DarkCount(upright);
            for (const Turn& t : kTurns) {
                TOwned<TppDrawBarCode> c(NewBarCode(s, t.orientation));
                c->SetPrintHumanReadable(text);
                const QImage turned = PrintUpright(c.get(), 300, 1000);
                const bool vertical =
                    t.orientation == orTopToBottom || t.orientation == orBottomToTop;
                EXPECT_EQ(c->CanvasWidth(),
                          vertical ? first->CanvasHeight() : first->CanvasWidth());
                if (!text) {
                    EXPECT_TRUE(turned == upright) << t.name;
                    continue;
                }
                ASSERT_EQ(turned.size(), upright.size()) << t.name;
                const TRect box = DarkBox(turned, TRect{0, 0, turned.width(), turned.height()});
                for (int d : {box.Left - ink.Left, box.Top - ink.Top, box.Right - ink.Right,
                              box.Bottom - ink.Bottom})
                    EXPECT_LE(std::abs(d), 2) << t.name;
                EXPECT_NEAR(DarkCount(turned), dark, dark / 50) << t.name;
            }
        }
    }
}

TEST(BarCodePainter, HeightsFollowTheSymbolType) {
    struct Case {
        TppBarCodeSymbol symbol;
        int width;
        int height;
        const char* why;
    };
    // 300 pixels per inch, without text.
    const Case cases[] = {
        {PaintedSymbol(bcUPC_A, "01234567890"), 450, 288, "73.85 modules of 0.013 inch"},
        {PaintedSymbol(bcEAN_13, "400638133393"), 450, 323, "the pattern's 380 columns x 0.85"},
        {PaintedSymbol(bcInt2of5, "1234"), 210, 126, "the width x 0.6"},
        {PaintedSymbol(bcCode128, StartB + QStringLiteral("ABC")), 204, 75,
         "a quarter inch, more than the width x 0.15"},
        {PaintedSymbol(bcCode39, "A"), 153, 38, "the width x 0.25"},
        {PaintedSymbol(bcCodabar, "A1B"), 120, 30, "the width x 0.25"},
        {PaintedSymbol(bcPostnet, "12345"), 440, 38, "an eighth of an inch, 37.5 to even"},
        {PaintedSymbol(bcFIM, "A"), 162, 180, "20 modules of 9 columns"},
        {PaintedSymbol(bcMSI, "12"), 135, 27, "the width x 0.2"},
    };
    for (const Case& c : cases) {
        TOwned<TppDrawBarCode> command(NewBarCode(c.symbol));
        command->SetPrintHumanReadable(false);
        TImagePage probe(1, 1, 300);
        command->PaintOnCanvas(probe.Canvas());
        EXPECT_EQ(command->Measures().Width, c.width) << c.why;
        EXPECT_EQ(command->Measures().Height, c.height) << c.why;
        EXPECT_EQ(command->Measures().BarHeight, c.height) << c.why;
    }
}

TEST(BarCodePainter, QuietZonesAreNineModulesForUPCAndEANOnly) {
    struct Case {
        TppBarCodeSymbol symbol;
        int resolution;
        int module;
        int quietZone;
        int width;
    };
    TppBarCodeSymbol withAddOn = PaintedSymbol(bcUPC_A, "01234567890");
    withAddOn.AddOnCode = "12";
    const Case cases[] = {
        // 0.013 x 600 = 7.8 -> 8; 0.013 x 9 x 600 = 70.2 -> 70, not 9 x 8.
        {PaintedSymbol(bcUPC_A, "01234567890"), 600, 8, 70, 95 * 8 + 140},
        // The add-on (20 modules) follows nine modules after the symbol.
        {withAddOn, 600, 8, 70, 95 * 8 + 140 + 9 * 8 + 20 * 8},
        {PaintedSymbol(bcEAN_8, "9638507"), 300, 4, 35, 67 * 4 + 70},
        {PaintedSymbol(bcInt2of5, "1234"), 300, 4, 6, 198 + 12},
        {PaintedSymbol(bcCode39, "A"), 300, 3, 0, 153},
        {PaintedSymbol(bcPostnet, "12345"), 300, 6, 0, 440},
    };
    for (const Case& c : cases) {
        TOwned<TppDrawBarCode> command(NewBarCode(c.symbol));
        TImagePage probe(1, 1, c.resolution);
        command->PaintOnCanvas(probe.Canvas());
        const TppBarCodeMeasures& m = command->Measures();
        EXPECT_EQ(m.Module, c.module) << c.symbol.Data.toStdString();
        EXPECT_EQ(m.QuietZone, c.quietZone) << c.symbol.Data.toStdString();
        EXPECT_EQ(m.Width, c.width) << c.symbol.Data.toStdString();
    }
}

TEST(BarCodePainter, TheTextLineAddsToTheTypesHeightOrShortensTheBars) {
    TOwned<TppDrawBarCode> c(NewBarCode(PaintedSymbol(bcCode39, "A")));
    TImagePage probe(1, 1, 300);
    c->PaintOnCanvas(probe.Canvas());
    const int th = c->Measures().TextHeight;
    ASSERT_GT(th, 0);
    EXPECT_EQ(c->Measures().BarHeight, 38);
    EXPECT_EQ(c->Measures().Height, 38 + th);

    // Without automatic size the command's height holds bars and text.
    c->SetAutoSize(false);
    c->SetHeight(12700); // half an inch
    c->PaintOnCanvas(probe.Canvas());
    EXPECT_EQ(c->Measures().Height, 150);
    EXPECT_EQ(c->Measures().BarHeight, 150 - c->Measures().TextHeight);
    c->SetPrintHumanReadable(false);
    c->PaintOnCanvas(probe.Canvas());
    EXPECT_EQ(c->Measures().BarHeight, 150);

    // Turned upright, the command's width is the height across the bars.
    c->SetOrientation(orBottomToTop);
    c->SetWidth(8467); // a third of an inch
    c->PaintOnCanvas(probe.Canvas());
    EXPECT_EQ(c->Measures().Height, 100);
    EXPECT_EQ(c->CanvasWidth(), 100);
    EXPECT_EQ(c->CanvasHeight(), 153);
}

// A printer of 300 by 600 pixels per inch: lengths along an upright symbol are vertical
// pixels, lengths across it horizontal ones, so the symbol fills its box.
TEST(BarCodePainter, AnUprightSymbolFitsItsBoxOnAPrinterThatIsNotSquare) {
    TOwned<TppDrawBarCode> c(NewBarCode(PaintedSymbol(bcCode39, "A"), orTopToBottom));
    c->SetAutoSize(false);
    c->SetPrintHumanReadable(false);
    c->SetWidth(12700); // half an inch across the bars
    c->SetColor(clSilver);
    const Painted p = PaintAt(c.get(), 0, 0, 300, 600);
    EXPECT_EQ(p.m.Module, 6);                            // 0.01 inch at 600 along the symbol
    EXPECT_EQ(p.m.Height, 150);                          // half an inch at 300 across it
    EXPECT_EQ(InkBox(p.image), (TRect{0, 0, 150, 306})); // 153 modules at 600
}

TEST(BarCodePainter, AnAddOnLiesNineModulesAfterTheSymbolOneTextLineLower) {
    TppBarCodeSymbol s = PaintedSymbol(bcUPC_A, "01234567890");
    s.AddOnCode = "12";
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    const Painted p = PaintAt(c.get(), 0, 0);
    const TppBarCodeMeasures& m = p.m;
    const int start = m.QuietZone + 95 * m.Module + 9 * m.Module;
    const int length = static_cast<int>(c->AddOnPattern().size());
    EXPECT_EQ(length, 20 * m.Module);
    // Its bars, between the text line on top and the main bars' foot.
    EXPECT_EQ(DarkBox(p.image, TRect{start - 9 * m.Module, m.TextHeight, m.Width, m.BarHeight}),
              (TRect{start, m.TextHeight, start + length, m.BarHeight}));
    // Its digits above it, right-aligned with its end.
    const TRect digits = DarkBox(p.image, TRect{start, 0, m.Width, m.TextHeight});
    ASSERT_FALSE(digits.IsEmpty());
    EXPECT_LE(digits.Right, start + length);
    EXPECT_GT(digits.Right, start + length - m.Module * 3);
    // The main symbol's bars start at the top.
    EXPECT_EQ(DarkBox(p.image, TRect{0, 0, start, m.TextHeight}).Top, 0);
}

TEST(BarCodePainter, TheFontIsTheLargestWhoseDigitsFitUnderTheirBars) {
    struct Case {
        TppBarCodeSymbol symbol;
        QString sample; // the digits that must fit
        int modules;    // into this many modules
    };
    const Case cases[] = {
        {PaintedSymbol(bcEAN_13, "400638133393"), "000000", 42},
        {PaintedSymbol(bcEAN_8, "9638507"), "0000", 28},
        {PaintedSymbol(bcUPC_A, "01234567890"), "00000", 36},
    };
    for (const Case& c : cases) {
        TOwned<TppDrawBarCode> command(NewBarCode(c.symbol));
        command->Font()->SetSize(40);
        TImagePage probe(1, 1, 300);
        command->PaintOnCanvas(probe.Canvas());
        const int size = command->Font()->Size();
        const int room = c.modules * command->Measures().Module;
        TCanvas* canvas = probe.Canvas();
        canvas->SetFont(command->Font());
        EXPECT_LE(canvas->TextWidth(c.sample), room) << c.sample.toStdString();
        canvas->Font()->SetSize(size + 1);
        EXPECT_GT(canvas->TextWidth(c.sample), room) << c.sample.toStdString();
    }
    // Without automatic font size the command's font is used as it is.
    TOwned<TppDrawBarCode> fixed(NewBarCode(PaintedSymbol(bcCode39, "A")));
    fixed->SetAutoSizeFont(false);
    fixed->Font()->SetSize(40);
    TImagePage probe(1, 1, 300);
    fixed->PaintOnCanvas(probe.Canvas());
    EXPECT_EQ(fixed->Font()->Size(), 40);
}

TEST(BarCodePainter, InvalidDataShowsOnlyTheBackgroundAndATransparentOneNothing) {
    // Two quiet zones wide, without bars or digits.
    TOwned<TppDrawBarCode> c(NewBarCode(PaintedSymbol(bcUPC_A, "01234567890")));
    c->SetCodeOK(false);
    c->SetColor(clSilver);
    const Painted p = PaintAt(c.get(), 5, 5);
    EXPECT_EQ(InkBox(p.image), (TRect{5, 5, 5 + 70, 5 + p.m.Height}));
    EXPECT_TRUE(DarkBox(p.image, InkBox(p.image)).IsEmpty());
    c->SetTransparent(true);
    EXPECT_TRUE(InkBox(PaintAt(c.get(), 5, 5).image).IsEmpty());
}

// Bars that round to nothing at the canvas's resolution are left out; the text is still
// written where it belongs, below where the bars would be.
TEST(BarCodePainter, ASymbolWhoseBarsRoundToNothingStillWritesItsText) {
    TppBarCodeSymbol s = PaintedSymbol(bcCode128, "RL-42", 102); // 0.384 pixels at 96 ppi
    s.AutoEncode = true;
    AnsweringMessages messages;
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    c->SetAutoSizeFont(false);
    c->Font()->SetSize(10);
    const Painted p = PaintAt(c.get(), 60, 5, 96, 96);
    EXPECT_TRUE(c->Pattern().isEmpty());
    EXPECT_TRUE(c->CodeOK());
    const TRect ink = DarkBox(p.image, TRect{0, 0, p.image.width(), p.image.height()});
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Top, 5 + p.m.BarHeight);
    EXPECT_GE(ink.Left, 60);
    EXPECT_TRUE(messages.requests.empty());
}

TEST(BarCodePainter, BearerBarsFrameTheBars) {
    TOwned<TppDrawBarCode> c(NewBarCode(PaintedSymbol(bcInt2of5, "1234")));
    c->SetBearerBars(true);
    c->SetPrintHumanReadable(false);
    const Painted p = PaintAt(c.get(), 0, 0);
    const int thick = 3 * p.m.Module;
    // Across the whole width, quiet zones included, three modules thick.
    for (int y : {0, thick - 1, p.m.BarHeight - thick, p.m.BarHeight - 1})
        EXPECT_EQ(DarkBox(p.image, TRect{0, y, p.m.Width, y + 1}), (TRect{0, y, p.m.Width, y + 1}));
    EXPECT_EQ(DarkBox(p.image, TRect{0, thick, p.m.QuietZone, p.m.BarHeight - thick}), TRect{});
}

TEST(BarCodePainter, AUPCSymbolWithItsDigitsAndAddOnMatchesItsPicture) {
    TppBarCodeSymbol s = PaintedSymbol(bcUPC_A, "03600029145");
    s.AddOnCode = "12";
    TOwned<TppDrawBarCode> c(NewBarCode(s));
    c->SetColor(clSilver);
    // The smaller side digits reach below the symbol's background, as they are placed.
    ExpectMatchesReference(PaintAt(c.get(), 10, 24).image,
                           QStringLiteral("barcode/upca-addon-300dpi.png"));
}

} // namespace
