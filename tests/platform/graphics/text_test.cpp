/*
 * Checks measuring and drawing of text against each other: widths and heights asked of the canvas
 * become the expected places of the pixels it draws. The fixture draws in black on a white image
 * and finds the box around the dark pixels. Ink stays on the image until Make replaces it, so a
 * test that draws several times starts each separate drawing with a new Make, which also resets
 * font, brush and justification.
 */
#include "platform/graphics/canvas.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TextFixture : public ::testing::Test {
protected:
    void Make(int w, int h) {
        // The canvas was given the address of image_, so it goes before the image is replaced. For
        // the same reason image_ is declared first and outlives canvas_.
        canvas_.reset();
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.fill(Qt::white);
        canvas_.reset(NewObject<TCanvas>(&image_));
        canvas_->Font()->SetName(QStringLiteral("Arial"));
        canvas_->Font()->SetHeight(-20);
        canvas_->Font()->SetColor(clBlack);
        canvas_->Brush()->SetStyle(bsClear);
    }
    void SetUp() override { Make(200, 200); }
    // Bounding box of the dark pixels (empty when none).
    TRect Ink() {
        canvas_->ReleaseHandle();
        // Starts inside out, so the first dark pixel sets all four sides, and a right of -1 means
        // none was found. Right and bottom end up one past the last dark pixel, as in Rect.
        TRect r{image_.width(), image_.height(), -1, -1};
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                if (qGray(image_.pixel(x, y)) < 128) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r.Right < 0 ? TRect{} : r;
    }

    QImage image_;
    TOwned<TCanvas> canvas_;
};

} // namespace

TEST_F(TextFixture, MetricsOfTheCell) {
    const TTextMetric tm = canvas_->GetTextMetrics();
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    // A character height of 20 pixels: the cell is taller by the internal leading.
    EXPECT_EQ(tm.InternalLeading, tm.Height - 20);
    EXPECT_GT(tm.InternalLeading, 0);
    EXPECT_GE(tm.ExternalLeading, 0);
    EXPECT_GT(tm.AveCharWidth, 5);
    EXPECT_LT(tm.AveCharWidth, 15);
    EXPECT_EQ(canvas_->TextHeight(QStringLiteral("W")), tm.Height);
    // A positive height is the cell height.
    canvas_->Font()->SetHeight(tm.Height);
    EXPECT_NEAR(canvas_->GetTextMetrics().Height, tm.Height, 1);
}

TEST_F(TextFixture, WidthsAddUpAndFollowHorizontalResolution) {
    const int ab = canvas_->TextWidth(QStringLiteral("ab"));
    // Widths must add up without kerning or rounding loss, because later tests build their
    // expected values from sums of widths.
    EXPECT_EQ(canvas_->TextWidth(QStringLiteral("a")) + canvas_->TextWidth(QStringLiteral("b")),
              ab);
    EXPECT_EQ(canvas_->TextWidth(QString()), 0);
    // Twice the horizontal resolution: the same font is twice as wide.
    const int plain = canvas_->TextWidth(QStringLiteral("abcdef"));
    // The font height follows the vertical resolution, which stays at 96, so only the width
    // doubles.
    canvas_->SetPixelsPerInch(192, 96);
    EXPECT_NEAR(canvas_->TextWidth(QStringLiteral("abcdef")), 2 * plain, 1);
}

TEST_F(TextFixture, TextOutDrawsFromTheTopLeftOfTheCell) {
    canvas_->TextOut(10, 30, QStringLiteral("Hxg"));
    const TRect ink = Ink();
    const TTextMetric tm = canvas_->GetTextMetrics();
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Left, 13);
    EXPECT_GE(ink.Top, 30);
    EXPECT_LE(ink.Top, 30 + tm.Ascent - 13); // capitals are at least 0.65 em high
    EXPECT_LE(ink.Bottom, 30 + tm.Height);
    EXPECT_GT(ink.Bottom, 30 + tm.Ascent); // the descender of g
    EXPECT_LE(ink.Right, 10 + canvas_->TextWidth(QStringLiteral("Hxg")) + 1);
    EXPECT_EQ(canvas_->PenPos(), Point(10 + canvas_->TextWidth(QStringLiteral("Hxg")), 30));
}

TEST_F(TextFixture, OpaqueBackgroundFillsTheCell) {
    // Setting a colour also ends the clear style from Make. The black background then covers the
    // cell, so the ink box is the cell itself; later tests use this to locate text exactly.
    canvas_->Brush()->SetColor(clBlack);
    canvas_->TextOut(5, 5, QStringLiteral("ab"));
    const TRect ink = Ink();
    EXPECT_EQ(ink, Bounds(5, 5, canvas_->TextWidth(QStringLiteral("ab")),
                          canvas_->GetTextMetrics().Height));
}

TEST_F(TextFixture, TextRectClips) {
    canvas_->TextRect(Rect(10, 10, 20, 20), 5, 5, QStringLiteral("WWWWWWWW"));
    const TRect ink = Ink();
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 10);
    EXPECT_LE(ink.Right, 20);
    EXPECT_LE(ink.Bottom, 20);
    EXPECT_FALSE(ink.IsEmpty());
}

TEST_F(TextFixture, DrawTextCalcRectAndWordBreak) {
    const int space = canvas_->TextWidth(QStringLiteral(" "));
    const int word = canvas_->TextWidth(QStringLiteral("word"));
    const int lineHeight = canvas_->GetTextMetrics().Height;
    const int external = canvas_->GetTextMetrics().ExternalLeading;
    struct Case {
        const char* Text;
        int Width;
        unsigned Flags;
        int Lines;
        int ResultWidth;
    };
    // The limits are exact: 2 * word + space holds two words on the first line, and one pixel less
    // leaves one word on each of three lines. The blank at a break does not count in the width.
    // With DT_SINGLELINE the line break takes no room, and the & takes none unless DT_NOPREFIX is
    // given.
    const Case cases[] = {
        {"word word word", 2 * word + space, DT_WORDBREAK, 2, 2 * word + space},
        {"word word word", 2 * word + space - 1, DT_WORDBREAK, 3, word},
        {"word word word", 10, DT_WORDBREAK, 3, word}, // a long word is not split
        {"word word word", 10, 0, 1, 3 * word + 2 * space},
        {"word\r\nword\nword", 1000, 0, 3, word},
        {"word\r\nword", 1000, DT_SINGLELINE, 1, 2 * word},
        {"&word", 1000, 0, 1, word},
        {"&word", 1000, DT_NOPREFIX, 1, canvas_->TextWidth(QStringLiteral("&word"))},
        {"", 1000, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // DT_CALCRECT keeps left and top and replaces right and bottom, so the 25 given here must
        // not survive.
        TRect r = Rect(10, 20, 10 + c.Width, 25);
        const int h = canvas_->DrawText(QString::fromLatin1(c.Text), r, c.Flags | DT_CALCRECT);
        EXPECT_EQ(h, c.Lines * lineHeight) << c.Text << " " << c.Width;
        EXPECT_EQ(r, Rect(10, 20, 10 + c.ResultWidth, 20 + h)) << c.Text << " " << c.Width;
    }
    TRect r = Rect(0, 0, 1000, 0);
    EXPECT_EQ(canvas_->DrawText(QStringLiteral("a\nb"), r, DT_CALCRECT | DT_EXTERNALLEADING),
              2 * (lineHeight + external));
    EXPECT_EQ(Ink(), TRect{}); // calculating draws nothing
}

TEST_F(TextFixture, DrawTextAlignsAndClips) {
    const int w = canvas_->TextWidth(QStringLiteral("ab"));
    struct Case {
        unsigned Flags;
        int Left;
    };
    // The rectangle runs from 20 to 120. A text 22 wide, for example, would start at 20, 59 or 98.
    for (const Case& c :
         {Case{DT_LEFT, 20}, Case{DT_CENTER, 20 + (100 - w) / 2}, Case{DT_RIGHT, 120 - w}}) {
        Make(200, 200);
        canvas_->Brush()->SetColor(clBlack); // opaque: the cell shows where the text went
        TRect r = Rect(20, 10, 120, 60);
        canvas_->DrawText(QStringLiteral("ab"), r, c.Flags | DT_SINGLELINE);
        EXPECT_EQ(Ink().Left, c.Left) << c.Flags;
    }
    Make(200, 200);
    canvas_->Brush()->SetColor(clBlack);
    TRect r = Rect(20, 10, 120, 60);
    const int lh = canvas_->GetTextMetrics().Height;
    // With DT_VCENTER the result runs from the top of the rectangle to the bottom of the text: a
    // cell 22 high would give 14 + 22 = 36.
    EXPECT_EQ(canvas_->DrawText(QStringLiteral("ab"), r, DT_SINGLELINE | DT_VCENTER),
              (50 - lh) / 2 + lh);
    EXPECT_EQ(Ink().Top, 10 + (50 - lh) / 2);
    Make(200, 200);
    canvas_->Brush()->SetColor(clBlack);
    r = Rect(20, 10, 30, 15);
    canvas_->DrawText(QStringLiteral("long text"), r, 0);
    // The black cell is larger than the 10 by 5 rectangle both ways, so clipped ink fills the
    // rectangle exactly.
    EXPECT_EQ(Ink(), Rect(20, 10, 30, 15));
    Make(200, 200);
    canvas_->Brush()->SetColor(clBlack);
    r = Rect(20, 10, 30, 15);
    canvas_->DrawText(QStringLiteral("long text"), r, DT_NOCLIP);
    EXPECT_GT(Ink().Right, 30);
}

TEST_F(TextFixture, TabsGoToTheirStops) {
    const int a = canvas_->TextWidth(QStringLiteral("a"));
    const int ave = canvas_->GetTextMetrics().AveCharWidth;
    struct Case {
        std::vector<int> Stops;
        int Width;
    };
    const Case cases[] = {
        {{100, 150}, 150 + a}, // "a\ta\ta": second a at 100, third at 150
        {{40}, 80 + a},        // one stop: a repeat width
        {{}, 16 * ave + a},    // none: eight average characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas_->GetTabbedTextExtent(QStringLiteral("a\ta\ta"), c.Stops).cx, c.Width);
    // Stops count from the tab origin.
    const TSize size = canvas_->TabbedTextOut(30, 10, QStringLiteral("a\tb"), {50}, 10);
    EXPECT_EQ(size.cx, 30 + canvas_->TextWidth(QStringLiteral("b")));
    TRect r = Rect(0, 0, 1000, 0);
    canvas_->DrawText(QStringLiteral("a\ta"), r, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(r.Right, 8 * ave + a);
    // A tab width of its own takes the bits of the other flags, so it can only draw.
    Make(200, 200);
    canvas_->Brush()->SetColor(clBlack);
    r = Rect(0, 0, 1000, 100);
    // The tab width sits in the second byte of the flags, here 4 average characters, so the second
    // a starts at 4 * ave. Its black cell shows where it ends.
    canvas_->DrawText(QStringLiteral("a\ta"), r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(Ink().Right, 4 * ave + a);
}

TEST_F(TextFixture, JustificationSpreadsOverBlanks) {
    const QString text = QStringLiteral("a b c");
    const int plain = canvas_->TextWidth(text);
    // Spreads 7 pixels over 2 blanks. They do not divide evenly, yet the width must grow by
    // exactly 7. The setting stays until it is reset with 0, 0.
    canvas_->SetTextJustification(7, 2);
    EXPECT_EQ(canvas_->TextWidth(text), plain + 7);
    canvas_->TextOut(0, 0, text);
    const int c = canvas_->TextWidth(QStringLiteral("c"));
    EXPECT_LE(Ink().Right, plain + 7);
    EXPECT_GE(Ink().Right, plain + 7 - c);
    canvas_->SetTextJustification(0, 0);
    EXPECT_EQ(canvas_->TextWidth(text), plain);
}

TEST_F(TextFixture, RotatedTextTurnsCounterClockwiseAroundTheCellCorner) {
    const QString text = QStringLiteral("HHHHHHHH");
    const int w = canvas_->TextWidth(text);
    const int h = canvas_->GetTextMetrics().Height;
    struct Case {
        int Tenths;
        TRect Expected; // where the cell lies around the origin (100, 100)
    };
    // At 90 degrees the text runs up from (150, 150) and the cell's height points right: x goes
    // from 150 to 150 + h and y from 150 - w to 150. Each further quarter turn moves both
    // directions on.
    const Case cases[] = {
        {0, Bounds(150, 150, w, h)},
        {900, Rect(150, 150 - w, 150 + h, 150)},  // reads upwards, cell to the right
        {1800, Rect(150 - w, 150 - h, 150, 150)}, // upside down, to the left and above
        {2700, Rect(150 - h, 150, 150, 150 + w)}, // reads downwards, cell to the left
    };
    for (const Case& c : cases) {
        // Make gives the new canvas the same font, so w and h measured at the start still apply.
        Make(300, 300);
        canvas_->Font()->SetEscapement(c.Tenths);
        canvas_->TextOut(150, 150, text);
        const TRect ink = Ink();
        EXPECT_GE(ink.Left, c.Expected.Left - 1) << c.Tenths;
        EXPECT_GE(ink.Top, c.Expected.Top - 1) << c.Tenths;
        EXPECT_LE(ink.Right, c.Expected.Right + 1) << c.Tenths;
        EXPECT_LE(ink.Bottom, c.Expected.Bottom + 1) << c.Tenths;
        // The ink fills most of the cell's length.
        const int along = (c.Tenths / 900) % 2 ? ink.Height() : ink.Width();
        EXPECT_GT(along, w - 4) << c.Tenths;
    }
    // 30 degrees: the line rises to the right by w * sin 30.
    Make(200, 200);
    canvas_->Font()->SetEscapement(300);
    canvas_->TextOut(50, 120, text);
    const TRect ink = Ink();
    // The far corner of the cell bounds the ink; the capitals come close to it.
    const double s30 = std::sin(M_PI / 6);
    const double c30 = std::cos(M_PI / 6);
    // The rightmost corner ends the cell's bottom edge: w * cos 30 along the line plus h * sin 30
    // across it. The highest corner ends the top edge, w * sin 30 above the start.
    EXPECT_LE(ink.Right, 50 + w * c30 + h * s30 + 1);
    EXPECT_GE(ink.Right, 50 + w * c30 - 2);
    EXPECT_GE(ink.Top, 120 - w * s30 - 1);
    EXPECT_LE(ink.Top, 120 - w * s30 + 7);
    EXPECT_GE(ink.Left, 49);
    EXPECT_LE(ink.Bottom, 120 + h + 1);
}

TEST(ScreenCanvas, MeasuresAtScreenResolution) {
    TOwned<TScreenCanvas> canvas(NewObject<TScreenCanvas>());
    EXPECT_EQ(canvas->PixelsPerInchX(), 96);
    EXPECT_EQ(canvas->PixelsPerInchY(), 96);
    canvas->Font()->SetName(QStringLiteral("Arial"));
    EXPECT_GT(canvas->TextWidth(QStringLiteral("Hello")), 10);
}

// On paper (a vector device, here a recorded picture) a text is clipped to its box only when
// its ink crosses it; it must show exactly what the clip shows on a bitmap, where it always
// clips: all of a text that fits, nothing beyond the box of one that does not.
TEST_F(TextFixture, TextOutWithinShowsOnPaperWhatTheBoxShows) {
    struct Case {
        const char* name;
        const char* text;
        TRect box;
    };
    // The text starts at (10, 10) in each case, so a box from y = 16 meets its top and one ending
    // at y = 26 its bottom.
    const Case cases[] = {
        {"fits its box", "Total 12", Rect(10, 10, 190, 60)},
        {"runs past the right", "A line far too long for its box", Rect(10, 10, 70, 60)},
        {"an accent above a short box", "\xc3\x81g", Rect(10, 16, 190, 60)},
        {"descends below a short box", "gjpq", Rect(10, 10, 190, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        Make(200, 80);
        canvas_->TextOutWithin(c.box, 10, 10, text);
        const TRect onBitmap = Ink();

        QPicture picture;
        {
            // The inner scope ends the canvas, and with it the recording, before the picture is
            // played. The painter below has its own scope so that it is done with image_ before
            // the pixels are read.
            TOwned<TCanvas> paper(NewObject<TCanvas>(&picture, 96, 96));
            paper->Font()->Assign(canvas_->Font());
            paper->Brush()->SetStyle(bsClear);
            paper->TextOutWithin(c.box, 10, 10, text);
        }
        // Clears the first drawing, so that the second box holds only what the picture plays back.
        Make(200, 80);
        {
            QPainter painter(&image_);
            picture.play(&painter);
        }
        const TRect onPaper = Ink();
        ASSERT_FALSE(onPaper.IsEmpty());
        EXPECT_GE(onPaper.Left, c.box.Left);
        EXPECT_GE(onPaper.Top, c.box.Top);
        EXPECT_LE(onPaper.Right, c.box.Right);
        EXPECT_LE(onPaper.Bottom, c.box.Bottom);
        EXPECT_LE(std::abs(onPaper.Left - onBitmap.Left), 1);
        EXPECT_LE(std::abs(onPaper.Top - onBitmap.Top), 1);
        EXPECT_LE(std::abs(onPaper.Right - onBitmap.Right), 1);
        EXPECT_LE(std::abs(onPaper.Bottom - onBitmap.Bottom), 1);
    }
}
