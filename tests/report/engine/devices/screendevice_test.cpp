// The screen device: the zoom it fits to the viewer's box, borders and lines that stay visible
// at any zoom, memos fitted into their zoomed boxes, the page-count texts of the shown page
// following while later pages are calculated, and one command drawn again.

#include "devices_fixtures.h"
#include "image_devices.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/systemvariable.h"
#include "report/components/text/label.h"
#include "report/engine/devices/drawcommandpainter.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// An A4 page: 794 x 1123 screen pixels at 96 pixels per inch.
void SetA4(TppScreenDevice* device) {
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>(nullptr));
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    device->GetPage()->SetPrinterSetup(setup.get());
}

TEST(ScreenZoom, FitsThePageToTheViewersBox) {
    const struct {
        const char* name;
        TppZoomSettingType zoom;
        int percentage;
        TSize box;
        int zoomedWidth;
        int zoomedHeight;
        TSize bitmap;
    } cases[] = {
        // 1000 - 2 x 12 - 14 for the bar: 962.
        {"page width", zsPageWidth, 100, {1000, 700}, 962, 1361, {986, 1385}},
        {"100 %", zs100Percent, 100, {800, 600}, 794, 1123, {842, 1171}},
        {"50 % in a larger box", zsPercentage, 50, {800, 600}, 397, 562, {800, 610}},
        {"whole page", zsWholePage, 100, {800, 600}, 407, 576, {800, 600}},
        // Too narrow: shrinks by quarter inches until it fits.
        {"whole page, narrow", zsWholePage, 100, {300, 600}, 288, 408, {300, 600}},
        // A box lower than the margins still shows a page, never a negative one.
        {"whole page, tiny", zsWholePage, 100, {10, 10}, 1, 1, {10, 10}},
        {"page width, tiny", zsPageWidth, 100, {20, 20}, 1, 1, {25, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeViewer viewer;
        viewer.zoom = c.zoom;
        viewer.percentage = c.percentage;
        viewer.box = c.box;
        TOwned<TppScreenDevice> device(NewObject<TppScreenDevice>(nullptr));
        device->SetViewer(&viewer);
        SetA4(device.get());
        ASSERT_EQ(device->GetPage()->GetPageDef()->GetSpWidth(), 794);
        ASSERT_EQ(device->GetPage()->GetPageDef()->GetSpHeight(), 1123);
        device->RedrawPage();
        EXPECT_EQ(device->ZoomedWidth(), c.zoomedWidth);
        EXPECT_EQ(device->ZoomedHeight(), c.zoomedHeight);
        const QImage& bitmap = device->PageBitmap()->Image();
        EXPECT_EQ(bitmap.width(), c.bitmap.cx);
        EXPECT_EQ(bitmap.height(), c.bitmap.cy);
        // The page is centred and white inside its outline.
        EXPECT_EQ(device->PageLeft(), (bitmap.width() - c.zoomedWidth) / 2);
        if (c.zoomedWidth > 4) {
            EXPECT_EQ(bitmap.pixel(device->PageLeft() + c.zoomedWidth / 2,
                                   device->PageTop() + c.zoomedHeight / 2),
                      qRgb(255, 255, 255));
        }
    }
}

// --- the drawing code at a zoom ---------------------------------------------------------------

class ZoomedDrawing : public ::testing::Test {
protected:
    // thousandths of a millimetre for a whole number of screen pixels at 100 %
    static int MM(int pixels) { return static_cast<int>(std::ceil(pixels * 25400.0 / 96)); }

    void Begin(double scale) {
        image = QImage(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas = std::make_unique<TCanvas>(&image, 96, 96);
        TppDeviceMapping mapping;
        mapping.ScaleX = mapping.ScaleY = scale;
        painter.Begin(canvas.get(), mapping);
    }
    QImage Drawn() {
        canvas->ReleaseHandle();
        return image;
    }

    QImage image;
    std::unique_ptr<TCanvas> canvas;
    TppDrawCommandPainter painter;
};

TEST_F(ZoomedDrawing, BordersAndLinesStayVisibleAtEveryWeightAndZoom) {
    const struct {
        float weight;
        double scale;
        int pixels;
    } cases[] = {
        {1.0f, 1.0, 1},  // a point is 1.33 pixels
        {0.25f, 1.0, 1}, // never thinner than a pixel
        {2.0f, 1.0, 3},  {1.0f, 2.0, 3}, {1.0f, 0.5, 1}, {3.0f, 0.5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.weight << " pt at " << c.scale);
        Begin(c.scale);
        TOwned<TppDrawShape> boxed(NewObject<TppDrawShape>(nullptr));
        boxed->SetBounds(MM(20), MM(20), MM(100), MM(60));
        boxed->Pen()->SetStyle(psClear);
        boxed->Brush()->SetStyle(bsClear);
        boxed->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
        boxed->Border()->SetWeight(c.weight);
        ASSERT_TRUE(painter.Draw(boxed.get()));
        TOwned<TppDrawLine> line(NewObject<TppDrawLine>(nullptr));
        line->SetBounds(MM(20), MM(120), MM(100), MM(20));
        line->SetWeight(c.weight);
        line->SetLinePosition(lpBottom);
        ASSERT_TRUE(painter.Draw(line.get()));

        const QImage drawn = Drawn();
        const TRect box = boxed->GetDrawRect();
        const int middleY = (box.Top + box.Bottom) / 2;
        const int middleX = (box.Left + box.Right) / 2;
        EXPECT_EQ(DarkRun(drawn, box.Left, middleY, 1, 0), c.pixels);
        EXPECT_EQ(DarkRun(drawn, middleX, box.Top, 0, 1), c.pixels);
        // The right and bottom sides go inwards from the rectangle's far edges.
        EXPECT_EQ(DarkRun(drawn, box.Right, middleY, -1, 0), c.pixels);
        EXPECT_EQ(DarkRun(drawn, middleX, box.Bottom, 0, -1), c.pixels);
        // A line at the bottom is drawn up from one pixel above its rectangle's edge.
        const TRect r = line->GetDrawRect();
        EXPECT_EQ(DarkRun(drawn, (r.Left + r.Right) / 2, r.Bottom - 1, 0, -1), c.pixels);
        EXPECT_GE(qGray(drawn.pixel((r.Left + r.Right) / 2, r.Bottom)), 250);
    }
}

TEST_F(ZoomedDrawing, AMemoFitsItsZoomedBox) {
    // Three lines in the box they fill at 100 %.
    TOwned<TppDrawText> memo(NewObject<TppDrawText>(nullptr));
    memo->Font()->SetName(QStringLiteral("Arial"));
    memo->Font()->SetSize(10);
    memo->SetIsMemo(true);
    memo->SetWordWrap(true);
    memo->SetTransparent(true);
    TStringList lines;
    for (const char* line : {"Received from J and M Citizen", "14 Harbour Street, Port Arlen",
                             "the sum of one thousand dollars"})
        lines.Add(QString::fromLatin1(line));
    memo->SetWrappedText(&lines);
    TScreenCanvas measure;
    measure.Font()->Assign(memo->Font());
    int widest = 0;
    for (int i = 0; i < lines.Count(); ++i)
        widest = std::max(widest, measure.TextWidth(lines.Strings(i)));
    const int lineHeight = measure.GetTextMetrics().Height;
    memo->SetBounds(MM(10), MM(10), MM(widest + 2), MM(3 * lineHeight + 1));

    for (double scale : {1.0, 0.75, 0.5, 0.37}) {
        SCOPED_TRACE(scale);
        Begin(scale);
        ASSERT_TRUE(painter.Draw(memo.get()));
        const TRect box = memo->GetDrawRect();
        const QImage drawn = Drawn();
        const TRect ink = InkBox(drawn);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GE(ink.Left, box.Left);
        EXPECT_GE(ink.Top, box.Top);
        EXPECT_LE(ink.Right, box.Right + 1);
        EXPECT_LE(ink.Bottom, box.Bottom + 1);
        // All three lines are there: the ink reaches the last line's third.
        EXPECT_GT(ink.Bottom, box.Top + box.Height() * 2 / 3);
    }
}

// --- the device on a real report ---------------------------------------------------------------

class ScreenDevice : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        screen = NewObject<TppScreenDevice>(form.get());
        viewer.device = screen;
        screen->SetViewer(&viewer);
        screen->SetPublisher(report->Publisher());
        report->AddEventSubscriber(screen);
        // Only the screen asks for pages.
        device->SetPublisher(nullptr);
    }

    TFakeViewer viewer;
    TppScreenDevice* screen = nullptr;
};

TEST_F(ScreenDevice, ThePageCountOfTheShownPageFollowsWhileLaterPagesAreCalculated) {
    Records(60);
    auto* no = AddLabel(Band(ppbtDetail, 11000), "Line", QStringLiteral("Line"), 0, 0);
    no->SetCaption(QStringLiteral("Line"));
    AddSystemVariable(Band(ppbtFooter, 10000), vtPageSetDesc, 0, 0);
    screen->RequestPage();
    ASSERT_EQ(screen->GetAbsolutePageNo(), 1);

    screen->LastPage();
    // Page 2 was only calculated; the first page, still shown, learnt of it.
    EXPECT_TRUE(viewer.repainted.contains(QStringLiteral("Page 1 of 2")))
        << viewer.repainted.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->GetAbsolutePageNo(), 3);
    EXPECT_EQ(screen->Status(), screen->GetPage()->GetDescription());
}

// A text whose drawing fails.
class TFailingText : public TppDrawText {
    RL_CLASS(TFailingText, TppDrawText)
public:
    explicit TFailingText(TComponent* owner) : TppDrawText(owner) {}
    bool Draw(TppDevice*) override {
        transparentWhenDrawn = Transparent();
        throw EPrintError(QStringLiteral("the font is gone"));
    }
    bool transparentWhenDrawn = true;
};

TEST_F(ScreenDevice, ATextDrawnAgainIsOpaqueThatOnceAlsoWhenDrawingFails) {
    AddLabel(Band(ppbtHeader, 10000), "Title", QStringLiteral("Receipt"), 0, 0);
    screen->RequestPage();
    ASSERT_EQ(screen->GetAbsolutePageNo(), 1);

    // A transparent text drawn again covers what it showed before with its colour.
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    text->SetBounds(20000, 20000, 40000, 5000);
    text->SetText(QStringLiteral("Page 2"));
    text->SetTransparent(true);
    text->SetColor(clYellow);
    EXPECT_TRUE(screen->RedrawDrawCommand(text.get()));
    EXPECT_TRUE(text->Transparent());
    const TRect r = text->GetDrawRect();
    EXPECT_EQ(screen->PageBitmap()->Image().pixel(r.Right - 2, r.Bottom - 2), qRgb(255, 255, 0));

    TOwned<TFailingText> failing(NewObject<TFailingText>(nullptr));
    failing->SetTransparent(true);
    EXPECT_THROW(screen->RedrawDrawCommand(failing.get()), EPrintError);
    EXPECT_FALSE(failing->transparentWhenDrawn);
    EXPECT_TRUE(failing->Transparent());
}

RL_DEFINE_CLASS(TFailingText) {}

} // namespace
