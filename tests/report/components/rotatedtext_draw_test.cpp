// Rotated text measured and drawn with real fonts: the extent at any angle and resolution,
// five angles drawn from their computed start points compared with a reference picture,
// the ink inside the computed bounds, fixed boxes by alignment, a border's room, and the
// canvas left as it was.
#include "image_devices.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/text/rotatedtext.h"
#include "report/foundation/borders.h"
#include "report/foundation/units.h"
#include "tests/support/reference_image.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kText = QStringLiteral("Receipt 42");

class RotatedTextOnCanvas : public testing::Test {
protected:
    void SetUp() override {
        InstallFontSubstitutes();
        font->SetName(QStringLiteral("Arial"));
        font->SetSize(14);
    }

    // The page's pixel rectangle of a box in thousandths of a millimetre.
    static TRect Pixels(const TImagePage& page, const TRect& r) {
        const int ppi = page.PixelsPerInch();
        return TRect{MMToPixels(r.Left, ppi), MMToPixels(r.Top, ppi), MMToPixels(r.Right, ppi),
                     MMToPixels(r.Bottom, ppi)};
    }

    // Draws the text of a box from its start point as a device does; answers the box in
    // pixels.
    TRect Draw(TImagePage& page, const TRect& box, int angle, bool autoSize, TAlignment alignment,
               const TppBorder* border = nullptr) {
        const TPoint origin =
            TppRotatedText::CalcRotatedOrigin(page.Canvas(), kText, font.get(), box.Width(),
                                              box.Height(), angle, autoSize, alignment, border);
        const int ppi = page.PixelsPerInch();
        TPoint start{MMToPixels(box.Left + origin.X, ppi), MMToPixels(box.Top + origin.Y, ppi)};
        if (border) ppBorderInsetPoint(*border, angle, start, nullptr, start.Y, start.X);
        TppRotatedText::TextOutRotated(page.Canvas(), font.get(), start.X, start.Y, angle, kText);
        return Pixels(page, box);
    }

    TOwned<TFont> font{NewObject<TFont>()};
};

TEST_F(RotatedTextOnCanvas, MeasuresTheUnturnedLineAtAnyAngleAndResolution) {
    TImagePage screen(8, 8, 96);
    TCanvas* canvas = screen.Canvas();
    canvas->Font()->SetName(QStringLiteral("Courier New"));
    canvas->Font()->SetSize(8);

    const TSize extent = TppRotatedText::MeasureText(canvas, kText, taLeftJustify, 0, font.get());
    // The canvas's font is back as it was.
    EXPECT_EQ(canvas->Font()->Name(), "Courier New");
    EXPECT_EQ(canvas->Font()->Size(), 8);
    EXPECT_EQ(canvas->Font()->Escapement(), 0);

    TImagePage plain(8, 8, 96);
    plain.Canvas()->SetFont(font.get());
    const TSize pixels = plain.Canvas()->TextExtent(kText);
    EXPECT_EQ(extent, (TSize{ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, pixels.cx),
                             ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, pixels.cy)}));
    EXPECT_GT(extent.cx, 3 * extent.cy);

    for (int angle : {30, 90, 180, 270})
        for (TAlignment alignment : {taRightJustify, taCenter})
            EXPECT_EQ(TppRotatedText::MeasureText(canvas, kText, alignment, angle, font.get()),
                      extent)
                << angle;
    // Without a canvas a scratch one measures as the screen does.
    EXPECT_EQ(TppRotatedText::MeasureText(nullptr, kText, taLeftJustify, 90, font.get()), extent);

    // A printer's canvas measures the same text in its own finer pixels (a little narrower
    // than the screen's whole-pixel advances), also with its own font, whose pixels per inch
    // are the printer's.
    TImagePage printer(8, 8, 600);
    printer.Canvas()->SetFont(font.get());
    ASSERT_EQ(printer.Canvas()->Font()->PixelsPerInch(), 600);
    const TSize fine =
        TppRotatedText::MeasureText(printer.Canvas(), kText, taLeftJustify, 90, font.get());
    EXPECT_NEAR(fine.cx, extent.cx, extent.cx / 20);
    EXPECT_NEAR(fine.cy, extent.cy, 265); // one screen pixel
    EXPECT_EQ(TppRotatedText::MeasureText(printer.Canvas(), kText, taLeftJustify, 90,
                                          printer.Canvas()->Font()),
              fine);
}

TEST_F(RotatedTextOnCanvas, FiveAnglesMatchTheReferenceAndStayInTheirBounds) {
    TImagePage page(440, 110, 96);
    const std::vector<int> angles{0, 30, 90, 180, 270};
    int cellLeft = 5000;
    for (int angle : angles) {
        SCOPED_TRACE(angle);
        // Sized from nothing, then placed: measuring the placed text keeps its box.
        const TRect grown = TppRotatedText::CalcBounds(page.Canvas(), kText, font.get(), 0, 0, 0, 0,
                                                       angle, true, taLeftJustify, nullptr);
        const TRect box{cellLeft, 3000, cellLeft + grown.Width(), 3000 + grown.Height()};
        EXPECT_EQ(TppRotatedText::CalcBounds(page.Canvas(), kText, font.get(), box.Left, box.Top,
                                             box.Width(), box.Height(), angle, true, taLeftJustify,
                                             nullptr),
                  box);

        const TRect pixels = Draw(page, box, angle, true, taLeftJustify);
        const TRect ink = DarkBox(page.Image(), TRect{pixels.Left - 10, 0, pixels.Right + 10, 110});
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GE(ink.Left, pixels.Left - 1);
        EXPECT_GE(ink.Top, pixels.Top - 1);
        EXPECT_LE(ink.Right, pixels.Right + 1);
        EXPECT_LE(ink.Bottom, pixels.Bottom + 1);
        // And it fills them: the glyphs leave only their side bearings and the cell's
        // leading free.
        EXPECT_GE(ink.Width() * 10, pixels.Width() * 7);
        EXPECT_GE(ink.Height() * 10, pixels.Height() * 7);

        // A light frame just outside the box shows it in the picture.
        page.Canvas()->Brush()->SetColor(clSilver);
        page.Canvas()->FrameRect(
            TRect{pixels.Left - 1, pixels.Top - 1, pixels.Right + 1, pixels.Bottom + 1});
        cellLeft = box.Right + 5000;
    }
    ExpectMatchesReference(page.Image(), QStringLiteral("text/rotated-text-angles.png"));
}

struct FixedCase {
    int angle;
    TAlignment alignment;
};

TEST_F(RotatedTextOnCanvas, FixedBoxesPlaceTheTextByAlignment) {
    // A tall box at 90 degrees: the text runs up from the bottom (left), ends at the top
    // (right) or sits in the middle (centred). A wide box at 180: it runs left from the
    // right edge, ends at the left edge or is centred.
    const TRect tall{2000, 2000, 12000, 62000};
    const TRect wide{20000, 2000, 80000, 12000};
    for (const FixedCase c : {FixedCase{90, taLeftJustify}, FixedCase{90, taRightJustify},
                              FixedCase{90, taCenter}, FixedCase{180, taLeftJustify},
                              FixedCase{180, taRightJustify}, FixedCase{180, taCenter}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.alignment);
        TImagePage page(330, 250, 96);
        const TRect& box = c.angle == 90 ? tall : wide;
        const TRect pixels = Draw(page, box, c.angle, false, c.alignment);
        const TRect ink = DarkBox(page.Image(), TRect{0, 0, 330, 250});
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GE(ink.Left, pixels.Left - 1);
        EXPECT_LE(ink.Right, pixels.Right + 1);
        EXPECT_GE(ink.Top, pixels.Top - 1);
        EXPECT_LE(ink.Bottom, pixels.Bottom + 1);
        // Both runs start at the bottom or right end of their box and end at the other.
        const bool upright = c.angle == 90;
        const int startGap = upright ? pixels.Bottom - ink.Bottom : pixels.Right - ink.Right;
        const int endGap = upright ? ink.Top - pixels.Top : ink.Left - pixels.Left;
        switch (c.alignment) {
        case taLeftJustify:
            EXPECT_LE(startGap, 3);
            EXPECT_GT(endGap, 50);
            break;
        case taRightJustify:
            EXPECT_LE(endGap, 3);
            EXPECT_GT(startGap, 50);
            break;
        case taCenter:
            EXPECT_NEAR(startGap, endGap, 4);
            break;
        }
    }
}

TEST_F(RotatedTextOnCanvas, AnAutoSizedTextLeavesRoomForItsBorder) {
    TImagePage page(200, 200, 96);
    TppBorder border(nullptr);
    border.SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    border.SetWeight(3); // 4 pixels at 96 pixels per inch
    const int lines = border.GetScreenPixelWeight();
    ASSERT_EQ(lines, 4);
    for (int angle : {90, 200}) {
        SCOPED_TRACE(angle);
        page.Canvas()->Brush()->SetColor(clWhite);
        page.Canvas()->FillRect(TRect{0, 0, 200, 200});
        const TRect grown = TppRotatedText::CalcBounds(page.Canvas(), kText, font.get(), 0, 0, 0, 0,
                                                       angle, true, taLeftJustify, &border);
        const TRect box{3000, 3000, 3000 + grown.Width(), 3000 + grown.Height()};
        const TRect pixels = Draw(page, box, angle, true, taLeftJustify, &border);
        // The text stays inside the lines the device draws around the box.
        const TRect ink = DarkBox(page.Image(), TRect{0, 0, 200, 200});
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GE(ink.Left, pixels.Left + lines - 1);
        EXPECT_GE(ink.Top, pixels.Top + lines - 1);
        EXPECT_LE(ink.Right, pixels.Right - lines + 1);
        EXPECT_LE(ink.Bottom, pixels.Bottom - lines + 1);
    }
}

TEST_F(RotatedTextOnCanvas, DrawingThatFailsLeavesTheCanvasAsItWas) {
    TCanvas canvas; // no device: drawing raises the platform's error
    canvas.Font()->SetName(QStringLiteral("Courier New"));
    canvas.Font()->SetSize(8);
    canvas.Brush()->SetStyle(bsSolid);
    EXPECT_ANY_THROW(TppRotatedText::TextOutRotated(&canvas, font.get(), 10, 10, 90, kText));
    EXPECT_EQ(canvas.Font()->Name(), "Courier New");
    EXPECT_EQ(canvas.Font()->Size(), 8);
    EXPECT_EQ(canvas.Font()->Escapement(), 0);
    EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
}

} // namespace
