// Pictures drawn by code: the inclusive canvas routines pixel by pixel, the bitmap a picture
// class makes, and the three-column page.

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/ui/metabitmap.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels that are not white on a white 40 by 30 bitmap after draw.
Pixels Inked(const std::function<void(TCanvas*)>& draw) {
    TBitmap bitmap;
    bitmap.SetSize(40, 30);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect({0, 0, 40, 30});
    draw(bitmap.Canvas());
    Pixels inked;
    const QImage& image = bitmap.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) inked.insert({x, y});
    return inked;
}

Pixels Box(int x1, int y1, int x2, int y2) {
    Pixels box;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            box.insert({x, y});
    return box;
}

TEST(MetaCanvas, RoutinesIncludeTheirEndPoints) {
    const struct {
        const char* name;
        std::function<void(TCanvas*)> draw;
        Pixels expected;
    } cases[] = {
        {"horizontal line", [](TCanvas* c) { ppMetaLine(c, 2, 3, 5, 3, clBlack); },
         Box(2, 3, 5, 3)},
        {"vertical line", [](TCanvas* c) { ppMetaLine(c, 7, 1, 7, 4, clBlack); }, Box(7, 1, 7, 4)},
        {"single point", [](TCanvas* c) { ppMetaLine(c, 4, 1, 4, 1, clBlack); }, Box(4, 1, 4, 1)},
        {"one-pixel fill", [](TCanvas* c) { ppMetaFillRect(c, 0, 0, 0, 0, clBlack); },
         Box(0, 0, 0, 0)},
        {"fill", [](TCanvas* c) { ppMetaFillRect(c, 3, 2, 6, 4, clBlack); }, Box(3, 2, 6, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inked(c.draw), c.expected);
    }
}

TEST(MetaCanvas, FrameAndEllipseStayInsideTheInclusiveRectangle) {
    Pixels frame = Box(2, 2, 8, 6);
    for (const auto& p : Box(3, 3, 7, 5))
        frame.erase(p);
    EXPECT_EQ(Inked([](TCanvas* c) { ppMetaFrameRect(c, 2, 2, 8, 6, clBlack); }), frame);

    const Pixels ellipse = Inked([](TCanvas* c) { ppMetaEllipse(c, 2, 2, 12, 10, clBlack); });
    const Pixels bounds = Box(2, 2, 12, 10);
    for (const auto& p : ellipse)
        EXPECT_TRUE(bounds.count(p)) << p.first << "," << p.second;
    EXPECT_TRUE(ellipse.count({7, 6})); // filled
    EXPECT_TRUE(ellipse.count({2, 6}) && ellipse.count({12, 6}));
    EXPECT_FALSE(ellipse.count({2, 2}));
}

TEST(MetaCanvas, FloodFillStopsAtAnotherColour) {
    const Pixels inked = Inked([](TCanvas* c) {
        ppMetaFrameRect(c, 0, 0, 10, 10, clBlack);
        ppMetaFloodFill(c, 5, 5, clRed);
    });
    EXPECT_EQ(inked, Box(0, 0, 10, 10)); // the inside filled, nothing outside
}

TEST(MetaCanvas, RightAlignedTextEndsAtItsX) {
    const Pixels inked = Inked([](TCanvas* c) {
        c->Font()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        ppMetaAlignedText(c, 30, 10, QStringLiteral("WW"), 1);
    });
    ASSERT_FALSE(inked.empty());
    int right = 0;
    for (const auto& p : inked)
        right = std::max(right, p.first);
    // A glyph's ink may stop a pixel short of its advance, never beyond.
    EXPECT_LE(right, 30);
    EXPECT_GE(right, 29);
    EXPECT_TRUE(Inked([](TCanvas* c) { ppMetaAlignedText(c, 30, 10, "WW", 2); }).empty());
}

// A 16 by 16 picture on green that records the bitmap as Draw finds it.
class TGreenPicture : public TppMetaBitmap {
public:
    TGreenPicture() {
        SetSize(16, 16);
        SetBackgroundColor(clGreen);
    }
    void Draw(TCanvas* canvas) override {
        seen = canvas->Pixel(15, 15);
        ppMetaLine(canvas, 0, 0, 3, 0, clBlack);
    }
    static inline TColor seen = clNone;
};

TEST(MetaBitmap, APictureClassMakesABitmapOfItsSizeAndBackground) {
    std::unique_ptr<TBitmap> bitmap(ppCreateMetaBitmap<TGreenPicture>());
    ASSERT_EQ(bitmap->Width(), 16);
    ASSERT_EQ(bitmap->Height(), 16);
    EXPECT_EQ(TGreenPicture::seen, clGreen);
    EXPECT_EQ(QColor(bitmap->Image().pixel(8, 8)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(bitmap->Image().pixel(3, 0)), QColor(Qt::black));

    // Drawn into a graphic that is not a bitmap: refused, not scribbled on.
    TMetafile metafile;
    EXPECT_THROW(ppDrawMetaBitmap(&ppMetaBitmapClass<TGreenPicture>, &metafile), EInvalidGraphic);
}

TEST(MetaBitmap, ColumnPageHighlightsOnlyTheChosenColumns) {
    TBitmap bitmap;
    bitmap.SetSize(40, 30);
    TppMetaBitmap::DrawColumnPage(bitmap.Canvas(), 2, 1, false, true, false);
    const QImage& image = bitmap.Image();
    const auto at = [&](int x, int y) { return QColor(image.pixel(2 + x, 1 + y)); };
    EXPECT_EQ(at(0, 0), QColor(0, 0, 128)); // the title strip covers the frame's top
    EXPECT_EQ(at(30, 2), QColor(0, 0, 128));
    EXPECT_EQ(at(0, 10), QColor(Qt::black));  // frame
    EXPECT_EQ(at(30, 24), QColor(Qt::black)); // frame, inclusive
    EXPECT_EQ(at(31, 24), QColor(Qt::white));
    EXPECT_EQ(at(1, 23), QColor(Qt::white));    // page
    EXPECT_EQ(at(12, 5), QColor(Qt::black));    // highlighted column, first line
    EXPECT_EQ(at(11, 6), QColor(0, 255, 255));  // its aqua ground
    EXPECT_EQ(at(3, 5), QColor(128, 128, 128)); // plain column in grey
    EXPECT_EQ(at(2, 6), QColor(Qt::white));
    EXPECT_EQ(at(21, 21), QColor(128, 128, 128)); // ninth line of column 3
}

} // namespace
