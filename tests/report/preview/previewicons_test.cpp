// The tool-button glyphs: key pixels at the places the shapes are given, the disabled half
// in grey, the occurrence glyphs in maroon, the background turned transparent for buttons,
// and all of them on one contact sheet compared with its reference.

#include "platform/graphics/graphic.h"
#include "report/preview/previewicons.h"
#include "tests/support/reference_image.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The caller owns the new bitmap, hence the unique_ptr. RGB32 makes each pixel opaque, so
// comparisons depend on the colour alone.
QImage Drawn(TppMetaBitmapClass cls) {
    std::unique_ptr<TBitmap> bitmap(ppCreateMetaBitmap(cls));
    return bitmap->Image().convertToFormat(QImage::Format_RGB32);
}

const QColor kBlack(0, 0, 0), kGrey(128, 128, 128), kMaroon(128, 0, 0), kWhite(255, 255, 255),
    kGreen(0, 128, 0), kTeal(0, 128, 128), kNavy(0, 0, 128);

struct Pixel {
    int x, y;
    QColor color;
};

// Samples single pixels, so a glyph that is shifted, mirrored or recoloured fails with its name
// and the spot. The ground of "first" is not a fixed colour: it is taken from clBtnFace, red in
// the lowest byte, then green, then blue, and so follows the button face in force.
TEST(PreviewGlyphs, ShapesSitWhereTheyAreGiven) {
    const struct {
        const char* name;
        TppMetaBitmapClass cls;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"printer",
         &ppMetaBitmapClass<TppPrinterIcon>,
         {{5, 2, kWhite}, {1, 9, kBlack}, {14, 12, kBlack}, {0, 0, kGreen}}},
        {"auto search",
         &ppMetaBitmapClass<TppAutoSearchIcon>,
         {{0, 5, kBlack}, {6, 6, QColor(192, 192, 192)}, {13, 13, kNavy}}},
        {"whole page",
         &ppMetaBitmapClass<TppZoomWholePageIcon>,
         {{2, 2, kBlack},
          {13, 13, kBlack},
          {3, 12, kTeal},
          {5, 4, kBlack},
          {11, 10, kBlack},
          {6, 5, kWhite},
          {1, 4, kGrey}}},
        {"page width",
         &ppMetaBitmapClass<TppZoomPageWidthIcon>,
         {{4, 5, kBlack}, {13, 11, kBlack}, {5, 7, kWhite}}},
        {"100 %",
         &ppMetaBitmapClass<TppZoom100PercentIcon>,
         {{5, 5, kBlack}, {7, 7, kBlack}, {8, 8, kBlack}, {9, 9, kWhite}, {11, 11, kBlack}}},
        // Navigation: the enabled shape on the left, the same 16 pixels on in grey.
        {"first",
         &ppMetaBitmapClass<TppFirstIcon>,
         {{3, 1, kBlack},
          {4, 13, kBlack},
          {7, 7, kBlack},
          {12, 2, kBlack},
          {12, 13, kBlack},
          {6, 7,
           QColor(ColorToRGB(clBtnFace) & 0xFF, (ColorToRGB(clBtnFace) >> 8) & 0xFF,
                  (ColorToRGB(clBtnFace) >> 16) & 0xFF)},
          {19, 1, kGrey},
          {23, 7, kGrey},
          {28, 13, kGrey}}},
        {"prior",
         &ppMetaBitmapClass<TppPriorIcon>,
         {{4, 7, kBlack}, {9, 2, kBlack}, {9, 13, kBlack}, {20, 8, kGrey}}},
        {"next",
         &ppMetaBitmapClass<TppNextIcon>,
         {{10, 7, kBlack}, {5, 2, kBlack}, {5, 13, kBlack}, {26, 8, kGrey}}},
        {"last",
         &ppMetaBitmapClass<TppLastIcon>,
         {{7, 7, kBlack}, {2, 13, kBlack}, {10, 1, kBlack}, {11, 13, kBlack}, {27, 5, kGrey}}},
        {"first occurrence",
         &ppMetaBitmapClass<TppFirstSearchOccurrenceIcon>,
         {{3, 1, kMaroon}, {7, 7, kMaroon}, {19, 1, kGrey}}},
        {"last occurrence",
         &ppMetaBitmapClass<TppLastSearchOccurrenceIcon>,
         {{7, 7, kMaroon}, {23, 7, kGrey}}},
        {"text search",
         &ppMetaBitmapClass<TppTextSearchIcon>,
         {{3, 3, kBlack}, {3, 8, kWhite}, {19, 3, kGrey}, {19, 8, QColor(255, 255, 0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Drawn(c.cls);
        // Coordinates must lie inside the glyph. An x of 16 or more is valid only for the double
        // glyphs, where it falls in the disabled half.
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(QColor(image.pixel(p.x, p.y)), p.color) << p.x << "," << p.y;
    }
}

// Glyphs without a disabled half are 16 by 16. The others put the enabled and the disabled picture
// side by side, which makes them 32 wide.
TEST(PreviewGlyphs, SizesFollowSingleAndDoubleGlyphs) {
    EXPECT_EQ(Drawn(&ppMetaBitmapClass<TppPrinterIcon>).size(), QSize(16, 16));
    EXPECT_EQ(Drawn(&ppMetaBitmapClass<TppZoom100PercentIcon>).size(), QSize(16, 16));
    EXPECT_EQ(Drawn(&ppMetaBitmapClass<TppNextIcon>).size(), QSize(32, 16));
    EXPECT_EQ(Drawn(&ppMetaBitmapClass<TppTextSearchIcon>).size(), QSize(32, 16));
}

TEST(PreviewGlyphs, AButtonGlyphLosesItsBackgroundOnly) {
    const QImage single = TppPreviewIcon::CreateGlyphHandle<TppPrinterIcon>();
    EXPECT_EQ(qAlpha(single.pixel(0, 0)), 0); // green ground
    EXPECT_EQ(qAlpha(single.pixel(0, 15)), 0);
    // The same white pixel the shape test reads. It must stay opaque, as only the ground colour
    // may turn transparent.
    EXPECT_EQ(qAlpha(single.pixel(5, 2)), 255); // the sheet
    const QImage twice = TppPreviewIcon::CreateGlyphHandle<TppNextIcon>();
    EXPECT_EQ(qAlpha(twice.pixel(0, 0)), 0); // button face
    // The ground of the disabled half on the right has to go as well.
    EXPECT_EQ(qAlpha(twice.pixel(31, 0)), 0);
    EXPECT_EQ(QColor::fromRgba(twice.pixel(10, 7)), kBlack);
    // The grey partner of the black pixel at x = 10 lies 16 further on, at x = 26.
    EXPECT_EQ(QColor::fromRgba(twice.pixel(26, 7)), kGrey);
}

TEST(PreviewGlyphs, ContactSheetMatchesItsReference) {
    // The order here is the order of the rows in the reference picture. Adding, removing or moving
    // a class shifts the rows below it, so the reference has to be made anew.
    const TppMetaBitmapClass classes[] = {&ppMetaBitmapClass<TppPrinterIcon>,
                                          &ppMetaBitmapClass<TppAutoSearchIcon>,
                                          &ppMetaBitmapClass<TppZoomWholePageIcon>,
                                          &ppMetaBitmapClass<TppZoomPageWidthIcon>,
                                          &ppMetaBitmapClass<TppZoom100PercentIcon>,
                                          &ppMetaBitmapClass<TppFirstIcon>,
                                          &ppMetaBitmapClass<TppPriorIcon>,
                                          &ppMetaBitmapClass<TppNextIcon>,
                                          &ppMetaBitmapClass<TppLastIcon>,
                                          &ppMetaBitmapClass<TppTextSearchIcon>,
                                          &ppMetaBitmapClass<TppFirstSearchOccurrenceIcon>,
                                          &ppMetaBitmapClass<TppPriorSearchOccurrenceIcon>,
                                          &ppMetaBitmapClass<TppNextSearchOccurrenceIcon>,
                                          &ppMetaBitmapClass<TppLastSearchOccurrenceIcon>};
    // Each glyph four times its size, one per row.
    QImage sheet(32 * 4 + 8, static_cast<int>(std::size(classes)) * (16 * 4 + 4),
                 QImage::Format_RGB32);
    // The sheet is 32 * 4 + 8 = 136 pixels wide and 14 rows of 68, or 952, high. A new QImage
    // holds uninitialised data, so it must be filled before anything is drawn.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 0;
    for (TppMetaBitmapClass cls : classes) {
        const QImage glyph = Drawn(cls);
        // A double glyph covers 128 pixels and leaves 4 free on either side; each row keeps 2
        // above and 2 below. Without the smooth-transform hint the painter repeats pixels when it
        // enlarges, so edges stay sharp and the picture is repeatable.
        painter.drawImage(QRect(4, y + 2, glyph.width() * 4, glyph.height() * 4), glyph);
        y += 16 * 4 + 4;
    }
    // The painter has to let go of the image before the sheet is compared.
    painter.end();
    ExpectMatchesColourReference(sheet, QStringLiteral("preview/glyphs.png"), 8);
}

} // namespace
