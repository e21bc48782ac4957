/*
 * Draws on tiny in-memory images through TCanvas and checks single pixels, which pins down the
 * rules for edges, pens, brushes, copy modes, fills and clipping. The fixture shares image_ and
 * canvas_ with its tests: a test draws through canvas_, then Rows() or At() releases the handle
 * and reads image_ directly. Make() starts over with a white image and a new canvas, so one test
 * can run several cases.
 */
#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A small white image with a canvas; Rows() shows dark pixels as '#'.
class CanvasFixture : public ::testing::Test {
protected:
    // The canvas draws on image_ through its address, so the image gets its size and white fill
    // first. Pen, brush, clip and copy mode also start over, since they belong to the replaced
    // canvas.
    void Make(int w, int h) {
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.fill(Qt::white);
        canvas_.reset(NewObject<TCanvas>(&image_));
    }
    void SetUp() override { Make(10, 8); }
    QStringList Rows() {
        // Pixels are read once the canvas has let go of its handle on the image. Drawing may go on
        // afterwards with the same pen, as PenModesInvertAndXor does inside its loop.
        canvas_->ReleaseHandle();
        QStringList rows;
        for (int y = 0; y < image_.height(); ++y) {
            QString row;
            // The limit is on brightness, not colour: pure red has a qGray of 87 and would show as
            // '#', so the patterns tell where something was drawn, not in which colour.
            for (int x = 0; x < image_.width(); ++x)
                row += qGray(image_.pixel(x, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
            rows << row;
        }
        return rows;
    }
    TColor At(int x, int y) {
        canvas_->ReleaseHandle();
        return QColorToColor(QColor(image_.pixel(x, y)));
    }

    QImage image_;
    // Declared after image_ so that it is destroyed first, while the image it points to still
    // exists.
    TOwned<TCanvas> canvas_;
};

} // namespace

TEST_F(CanvasFixture, EdgeRulesOfShapes) {
    struct Case {
        const char* Name;
        std::function<void(TCanvas*)> Draw;
        QStringList Expected;
    };
    const std::vector<Case> cases = {
        {"FillRect leaves out right and bottom",
         [](TCanvas* c) {
             c->Brush()->SetColor(clBlack);
             c->FillRect(Rect(1, 1, 4, 3));
         },
         {"..........", ".###......", ".###......", "..........", "..........", "..........",
          "..........", ".........."}},
        {"Rectangle outline inside its bounds",
         [](TCanvas* c) {
             c->Brush()->SetStyle(bsClear);
             c->Rectangle(1, 1, 6, 5);
         },
         {"..........", ".#####....", ".#...#....", ".#...#....", ".#####....", "..........",
          "..........", ".........."}},
        {"FrameRect one pixel in the brush colour",
         [](TCanvas* c) {
             c->Brush()->SetColor(clBlack);
             c->FrameRect(Rect(2, 2, 5, 6));
         },
         {"..........", "..........", "..###.....", "..#.#.....", "..#.#.....", "..###.....",
          "..........", ".........."}},
        {"LineTo leaves out the last pixel",
         [](TCanvas* c) {
             c->MoveTo(1, 1);
             c->LineTo(5, 1);
             c->MoveTo(8, 1);
             c->LineTo(8, 4);
             // A line back to its own start is all last pixel, so nothing is drawn at (0, 7).
             c->MoveTo(0, 7);
             c->LineTo(0, 7);
         },
         {"..........", ".####...#.", "........#.", "........#.", "..........", "..........",
          "..........", ".........."}},
        {"Polyline as connected lines",
         [](TCanvas* c) {
             // The corner (4, 1) is the left-out end of the first line but the start of the
             // second, so it is drawn; (4, 4) ends the last line and stays white.
             c->Polyline({Point(1, 1), Point(4, 1), Point(4, 4)});
         },
         {"..........", ".####.....", "....#.....", "....#.....", "..........", "..........",
          "..........", ".........."}},
        {"Clear pen draws nothing",
         [](TCanvas* c) {
             c->Pen()->SetStyle(psClear);
             c->Brush()->SetStyle(bsClear);
             c->Rectangle(0, 0, 10, 8);
             c->MoveTo(0, 0);
             c->LineTo(9, 0);
         },
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"Clipping keeps drawing inside",
         [](TCanvas* c) {
             c->SetClipRect(Rect(2, 2, 4, 4));
             c->Brush()->SetColor(clBlack);
             c->FillRect(Rect(0, 0, 10, 8));
         },
         {"..........", "..........", "..##......", "..##......", "..........", "..........",
          "..........", ".........."}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps a clip or a clear pen from leaking into the next one.
        Make(10, 8);
        c.Draw(canvas_.get());
        EXPECT_EQ(Rows(), c.Expected) << c.Name;
    }
}

TEST_F(CanvasFixture, RectangleFillsInsideWithBrush) {
    canvas_->Brush()->SetColor(clRed);
    canvas_->Pen()->SetColor(clBlue);
    canvas_->Rectangle(1, 1, 5, 5);
    EXPECT_EQ(At(1, 1), clBlue);
    EXPECT_EQ(At(4, 4), clBlue);
    EXPECT_EQ(At(2, 2), clRed);
    EXPECT_EQ(At(3, 3), clRed);
    EXPECT_EQ(At(5, 5), clWhite);
}

TEST_F(CanvasFixture, EllipseAndRoundRectStayInBounds) {
    canvas_->Brush()->SetColor(clBlack);
    // The bounds cover columns 1 to 8 and rows 1 to 6, so a margin of one pixel must stay white.
    canvas_->Ellipse(1, 1, 9, 7);
    const QStringList rows = Rows();
    EXPECT_EQ(rows[0], QStringLiteral(".........."));
    EXPECT_EQ(rows[7], QStringLiteral(".........."));
    for (const QString& row : rows) {
        EXPECT_EQ(row[0], QLatin1Char('.'));
        EXPECT_EQ(row[9], QLatin1Char('.'));
    }
    EXPECT_EQ(rows[4][5], QLatin1Char('#'));
    Make(10, 8);
    canvas_->Brush()->SetColor(clBlack);
    canvas_->RoundRect(0, 0, 10, 8, 4, 4);
    EXPECT_EQ(At(0, 0), clWhite); // corner cut
    EXPECT_EQ(At(5, 4), clBlack);
    EXPECT_EQ(At(9, 4), clBlack);
}

TEST_F(CanvasFixture, PenModesInvertAndXor) {
    canvas_->Brush()->SetColor(clBlack);
    canvas_->FillRect(Rect(0, 0, 5, 8));
    canvas_->Pen()->SetMode(pmNot);
    canvas_->MoveTo(0, 2);
    canvas_->LineTo(10, 2);
    EXPECT_EQ(At(1, 2), clWhite);
    EXPECT_EQ(At(7, 2), clBlack);
    // Xor twice gives the picture back, as rubber-band frames rely on.
    canvas_->Pen()->SetMode(pmXor);
    canvas_->Pen()->SetColor(clRed);
    for (int i = 0; i < 2; ++i) {
        canvas_->MoveTo(0, 5);
        canvas_->LineTo(10, 5);
        // Xor with red flips the red channel only: black turns red, and white (255, 255, 255)
        // turns into (0, 255, 255). The second pass flips it back.
        if (i == 0) {
            EXPECT_EQ(At(1, 5), clRed);
            EXPECT_EQ(At(7, 5), RGB(0, 255, 255));
        }
    }
    EXPECT_EQ(At(1, 5), clBlack);
    EXPECT_EQ(At(7, 5), clWhite);
}

TEST_F(CanvasFixture, CopyModes) {
    QImage source(4, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 255, 255));
    source.setPixel(1, 0, qRgb(0, 0, 0));
    source.setPixel(2, 0, qRgb(255, 0, 0));
    source.setPixel(3, 0, qRgb(255, 255, 255));
    TOwned<TCanvas> src(NewObject<TCanvas>(&source));
    struct Case {
        TCopyMode Mode;
        TColor Expected[4];
    };
    // The destination is green where the source lies.
    const Case cases[] = {
        {cmSrcCopy, {clWhite, clBlack, clRed, clWhite}},
        {cmSrcAnd, {clLime, clBlack, clBlack, clLime}}, // white is transparent
        {cmSrcPaint, {clWhite, clLime, clYellow, clWhite}},
        {cmSrcInvert, {RGB(255, 0, 255), clLime, clYellow, RGB(255, 0, 255)}},
        {cmNotSrcCopy, {clBlack, clWhite, clAqua, clBlack}},
        {cmBlackness, {clBlack, clBlack, clBlack, clBlack}},
        {cmDstInvert, {RGB(255, 0, 255), RGB(255, 0, 255), RGB(255, 0, 255), RGB(255, 0, 255)}},
    };
    for (const Case& c : cases) {
        Make(6, 2);
        canvas_->Brush()->SetColor(clLime);
        canvas_->FillRect(Rect(0, 0, 6, 2));
        // The modes work bit by bit on source and destination. For the red pixel on green, "and"
        // gives black, "or" gives yellow, and xor gives yellow too, because the two colours share
        // no bits. cmBlackness and cmDstInvert ignore the source, so their four results are equal.
        canvas_->SetCopyMode(c.Mode);
        canvas_->CopyRect(Rect(1, 0, 5, 1), src.get(), Rect(0, 0, 4, 1));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(At(1 + i, 0), c.Expected[i]) << std::hex << c.Mode << " pixel " << i;
        EXPECT_EQ(At(0, 0), clLime);
        EXPECT_EQ(At(5, 0), clLime);
        EXPECT_EQ(At(1, 1), clLime);
    }
}

TEST_F(CanvasFixture, CopyRectStretchesAndCopiesWithinItself) {
    canvas_->Brush()->SetColor(clBlack);
    canvas_->FillRect(Rect(0, 0, 2, 2));
    // Each source pixel grows to two by two, filling columns 4 to 7 and rows 2 to 5.
    canvas_->CopyRect(Rect(4, 2, 8, 6), canvas_.get(), Rect(0, 0, 2, 2));
    EXPECT_EQ(At(4, 2), clBlack);
    EXPECT_EQ(At(7, 5), clBlack);
    EXPECT_EQ(At(8, 5), clWhite);
    EXPECT_EQ(At(7, 6), clWhite);
}

TEST_F(CanvasFixture, FloodFillSurfaceAndBorder) {
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->Rectangle(0, 0, 6, 6);
    // Setting a colour also makes the clear brush solid again, so the fill paints in red.
    canvas_->Brush()->SetColor(clRed);
    canvas_->FloodFill(2, 2, clWhite, fsSurface);
    EXPECT_EQ(At(1, 1), clRed);
    EXPECT_EQ(At(4, 4), clRed);
    EXPECT_EQ(At(0, 0), clBlack);
    EXPECT_EQ(At(7, 7), clWhite); // outside the frame
    Make(10, 8);
    canvas_->Brush()->SetStyle(bsClear);
    canvas_->Rectangle(0, 0, 6, 6);
    canvas_->Brush()->SetColor(clBlue);
    // fsSurface above spreads over pixels that have the given colour; fsBorder spreads until it
    // meets that colour, so here the black of the frame is passed.
    canvas_->FloodFill(2, 2, clBlack, fsBorder);
    EXPECT_EQ(At(3, 3), clBlue);
    EXPECT_EQ(At(0, 3), clBlack);
    EXPECT_EQ(At(8, 7), clWhite);
}

TEST_F(CanvasFixture, PixelsAndClipRect) {
    canvas_->SetPixel(3, 4, clNavy);
    EXPECT_EQ(canvas_->Pixel(3, 4), clNavy);
    EXPECT_EQ(canvas_->Pixel(20, 4), clNone);
    EXPECT_EQ(canvas_->ClipRect(), Rect(0, 0, 10, 8));
    canvas_->SetClipRect(Rect(1, 1, 5, 5));
    canvas_->IntersectClipRect(Rect(3, 0, 9, 3));
    // Left and top take the larger value, right and bottom the smaller: max(1, 3), max(1, 0),
    // min(5, 9), min(5, 3).
    EXPECT_EQ(canvas_->ClipRect(), Rect(3, 1, 5, 3));
    const TCanvasClip saved = canvas_->SaveClip();
    canvas_->ClearClip();
    EXPECT_EQ(canvas_->ClipRect(), Rect(0, 0, 10, 8));
    canvas_->RestoreClip(saved);
    EXPECT_EQ(canvas_->ClipRect(), Rect(3, 1, 5, 3));
}

TEST(Canvas, WithoutDeviceCannotDraw) {
    TOwned<TCanvas> canvas(NewObject<TCanvas>());
    // Making a canvas without an image is allowed; the error comes with the drawing call.
    EXPECT_THROW(canvas->FillRect(Rect(0, 0, 2, 2)), EInvalidOperation);
}
