/*
 * Draws a tiny picture onto a canvas over an in-memory image and then reads single pixels back.
 * The fixture fills the image with red, a colour the picture lacks, so untouched pixels can be
 * told from drawn ones. Each test draws, releases the canvas handle and only then looks at the
 * image.
 */
#include "platform/graphics/graphic.h"
#include "report/foundation/drawingaids.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// pixel() returns alpha in the top byte; masking it off lets the expected colours be written as
// plain RRGGBB.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A 2 by 2 picture: white, blue on top; blue, white below.
TOwned<TBitmap> Checker() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetImage(image);
    return bitmap;
}

class DrawingAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.fill(qRgb(255, 0, 0));
        canvas.reset(NewObject<TCanvas>(&target, 600, 600));
    }
    // Declared before the canvas, which points at it, so that the canvas is destroyed first.
    QImage target{8, 8, QImage::Format_RGB32};
    TOwned<TCanvas> canvas;
};

TEST_F(DrawingAidsTest, MaskedPrintingKeepsTheDeviceWhereThePictureIsWhite) {
    TOwned<TBitmap> picture = Checker();
    // The 2 by 2 picture fills a 4 by 4 area, two device pixels for each of its own: (4,2) comes
    // from picture pixel (1,0), which is blue. Right and bottom edges are exclusive, so (6,6)
    // stays red.
    ppPrintGraphic(canvas.get(), Rect(2, 2, 6, 6), picture.get(), cmSrcCopy);
    canvas->ReleaseHandle();
    struct Case {
        int x, y;
        QRgb colour;
    };
    const Case cases[] = {{2, 2, 0xFF0000}, {3, 3, 0xFF0000}, {4, 2, 0x0000FF}, {5, 3, 0x0000FF},
                          {2, 4, 0x0000FF}, {4, 4, 0xFF0000}, {1, 1, 0xFF0000}, {6, 6, 0xFF0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(At(target, c.x, c.y), c.colour);
    }
    EXPECT_EQ(canvas->CopyMode(), cmSrcCopy);
}

TEST_F(DrawingAidsTest, StretchDIBitsCopiesWithTheRasterOperation) {
    TOwned<TBitmap> picture = Checker();
    ppStretchDIBits(canvas.get(), Rect(0, 0, 4, 4), picture.get(), cmSrcCopy);
    canvas->ReleaseHandle();
    EXPECT_EQ(At(target, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(target, 3, 0), 0x0000FFu);
    EXPECT_EQ(At(target, 5, 5), 0xFF0000u);
    // AND: white leaves the device, blue keeps only its blue part of red (nothing).
    target.fill(qRgb(255, 0, 0));
    ppStretchDIBits(canvas.get(), Rect(0, 0, 4, 4), picture.get(), cmSrcAnd);
    canvas->ReleaseHandle();
    EXPECT_EQ(At(target, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(target, 3, 0), 0x000000u);
}

TEST_F(DrawingAidsTest, DeviceCompatibleCanvasIsWhiteAtTheDeviceResolution) {
    TOwned<TppDeviceCompatibleCanvas> memory(
        NewObject<TppDeviceCompatibleCanvas>(canvas.get(), 3, 5));
    EXPECT_EQ(memory->PixelsPerInchY(), 600);
    EXPECT_EQ(memory->Font()->PixelsPerInch(), 600);
    EXPECT_EQ(memory->Font()->Size(), 8);
    EXPECT_EQ(memory->Image().size(), QSize(5, 3));
    EXPECT_EQ(At(memory->Image(), 4, 2), 0xFFFFFFu);
    memory->SetPixel(0, 0, 0x00FF00); // green, as TColor is BGR
    // The area is 5 by 3, the size of the memory image, so nothing is scaled: its corner (4,2)
    // lands on (5,3).
    memory->RenderToDevice(Rect(1, 1, 6, 4), cmSrcCopy);
    canvas->ReleaseHandle();
    EXPECT_EQ(At(target, 1, 1), 0x00FF00u);
    EXPECT_EQ(At(target, 5, 3), 0xFFFFFFu);
    EXPECT_EQ(At(target, 6, 4), 0xFF0000u);
}

} // namespace
