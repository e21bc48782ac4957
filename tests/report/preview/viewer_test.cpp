// The viewer on a window: zooms, page width on a box 1000 pixels wide, navigation through a
// report of three pages, printing from the preview (also when printing fails), clicks on
// clickable texts, the scroll box's step codes, and every line of a long memo drawn at every
// zoom.

#include "devices_fixtures.h"
#include "fine_printers.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "platform/ui/forms.h"
#include "report/components/data/dbtext.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/engine/devices/drawcommandpainter.h"
#include "report/engine/devices/reporttextfiledevice.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"

#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A report of three pages (24, 24 and 12 records) in a viewer that fills a window.
class Viewer : public DeviceReportTest {
protected:
    // The fixture's own device is taken off the publisher first, so the viewer's screen device
    // receives the pages. The page counter is hooked up last, on a viewer that already has its
    // report.
    void SetUp() override {
        DeviceReportTest::SetUp();
        device->SetPublisher(nullptr);
        // The split over the pages comes from the heights below: a header of 10000 and 24 details
        // of 11000 make 274000, and a 25th detail would need 285000. Changing a height or the
        // number of records moves the page numbers that the tests expect.
        Records(60);
        TppBand* header = Band(ppbtHeader, 10000);
        title = AddLabel(header, "Title", QStringLiteral("Receipts"), 0, 0);
        auto* no = NewObject<TppDBText>(form.get());
        no->SetName(QStringLiteral("No"));
        no->SetBand(Band(ppbtDetail, 11000));
        no->SetDataPipeline(report->DataPipeline());
        no->SetDataField(QStringLiteral("No"));
        no->SetBounds(0, 0, 30000, 5000);

        window = NewObject<TppForm>(nullptr);
        window->SetClientWidth(1000);
        window->SetClientHeight(700);
        viewer = NewObject<TppViewer>(window);
        viewer->SetBevelOuter(bvNone);
        viewer->SetParentForm(window);
        viewer->SetAlign(alClient);
        window->Show();
        viewer->SetReport(report);
        // Pages that arrive only for calculation are left out, so pagesShown grows by one for each
        // page really shown.
        viewer->ScreenDevice()->PageReceivedHandler =
            TppPageEvent::FromFunction([this](TObject*, TppPage* page) {
                if (!page->Calculation()) ++pagesShown;
            });
    }
    // The window owns the viewer and goes first, while the report that the viewer shows still
    // exists. The fixture's own objects follow.
    void TearDown() override {
        if (window) window->Free();
        DeviceReportTest::TearDown();
    }

    TForm* window = nullptr;
    TppViewer* viewer = nullptr;
    TppLabel* title = nullptr;
    int pagesShown = 0;
};

// Values outside 25 to 250 are moved to the nearer end: 10 is kept as 25 and 400 as 250, while 150
// and 75 stay as asked.
TEST_F(Viewer, ZoomsToAPercentageWithinItsRange) {
    viewer->RegenerateReport();
    ASSERT_EQ(viewer->AbsolutePageNo(), 1);
    const struct {
        int asked;
        int kept;
    } cases[] = {{10, 25}, {400, 250}, {150, 150}, {75, 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Leaves the percentage setting before each case. Otherwise the check for zsPercentage
        // would pass from the second case on just because the case before had set it.
        viewer->SetZoomSetting(zsWholePage);
        viewer->SetZoomPercentage(c.asked);
        EXPECT_EQ(viewer->ZoomPercentage(), c.kept);
        EXPECT_EQ(viewer->ZoomSetting(), zsPercentage);
        EXPECT_EQ(viewer->CalculatedZoom(), c.kept);
        // At 100 % the page is 1123 pixels high. At 75 % that is 842.25, so 842. Halves go to the
        // even neighbour in the default rounding mode: 150 % gives 1684.5 and so 1684, 250 % gives
        // 2807.5 and so 2808.
        EXPECT_EQ(viewer->ScreenDevice()->ZoomedHeight(), std::nearbyint(1123 * c.kept / 100.0));
    }
}

TEST_F(Viewer, PageWidthFillsABox1000PixelsWideAndWholePageItsHeight) {
    viewer->RegenerateReport();
    // The 962 below holds only for a box of exactly this width, which the viewer gives because it
    // fills the window and has no outer bevel.
    ASSERT_EQ(viewer->ScrollBox()->Width(), 1000);
    viewer->SetZoomSetting(zsPageWidth);
    // 38 of the 1000 pixels stay free beside the page.
    EXPECT_EQ(viewer->ScreenDevice()->ZoomedWidth(), 962);
    // Taller than the box: it scrolls down, not across.
    auto* area = static_cast<QScrollArea*>(viewer->ScrollBox()->Widget());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer->ScrollBox()->VertRange(), viewer->ScreenDevice()->PageBitmap()->Height());

    viewer->SetZoomSetting(zsWholePage);
    // 24 of the 700 pixels stay free, so the page is 676 high, about 60 % of its 1123.
    EXPECT_EQ(viewer->ScreenDevice()->ZoomedHeight(), 700 - 24);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The window grows: the page grows with it.
    window->SetClientHeight(900);
    // The zoom setting is not made again here: resizing the window alone has to work out the new
    // height of 876.
    EXPECT_EQ(viewer->ScreenDevice()->ZoomedHeight(), 900 - 24);
}

// The steps run on one viewer, each starting from the page the step before left, so their order
// matters. PriorPage on page 1 and NextPage on page 3 must stay where they are.
TEST_F(Viewer, GoesFromPageToPageAndStopsAtTheEnds) {
    viewer->RegenerateReport();
    // A local copy of the pointer, because a lambda can't capture a member by its name alone.
    TppViewer* v = viewer;
    const struct {
        std::function<void()> step;
        int page;
    } steps[] = {{[v] { v->PriorPage(); }, 1}, {[v] { v->NextPage(); }, 2},
                 {[v] { v->LastPage(); }, 3},  {[v] { v->NextPage(); }, 3},
                 {[v] { v->PriorPage(); }, 2}, {[v] { v->FirstPage(); }, 1}};
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(viewer->AbsolutePageNo(), s.page);
    }
    // The shown page is not asked for again.
    const int shown = pagesShown;
    viewer->GotoPage(1);
    EXPECT_EQ(pagesShown, shown);
}

TEST_F(Viewer, ForgetsAReportThatGoes) {
    viewer->RegenerateReport();
    report->Free();
    // The pointer would dangle after Free, and TearDown still runs after this test.
    report = nullptr;
    EXPECT_EQ(viewer->Report(), nullptr);
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), nullptr);
    // Without a report these calls have no result to compare. The test passes when they simply
    // return.
    viewer->RegenerateReport();
    viewer->NextPage();
    viewer->SetZoomSetting(zsPageWidth);
}

class PrintFromViewer : public Viewer {
protected:
    void SetUp() override {
        Viewer::SetUp();
        // Both dialogs are off so that Print runs through without waiting for a user.
        report->SetShowPrintDialog(false);
        report->SetShowCancelDialog(false);
        // The tests compare the device type with this value after printing, to see that Print puts
        // it back.
        report->SetDeviceType(QStringLiteral("Screen"));
    }
    // The printers are removed last, after the window and the fixture's objects that may still use
    // them are gone.
    void TearDown() override {
        Viewer::TearDown();
        printers.Remove();
    }

    TFinePrinters printers;
    // Refers into printers and therefore stands after it: members are initialised in the order of
    // their declaration.
    TFakeSpooler& spooler = printers.spooler;
};

TEST_F(PrintFromViewer, PrintsTheReportAndComesBackToTheShownPage) {
    report->PrinterSetup()->SetPrinterName(QStringLiteral("Fine"));
    viewer->RegenerateReport();
    // Printing starts from page 2, not 1, so that a preview that falls back to the first page is
    // noticed.
    viewer->NextPage();
    ASSERT_EQ(viewer->AbsolutePageNo(), 2);
    viewer->Print();
    EXPECT_EQ(spooler.Pages().size(), 3);
    // All three pages went to the spooler, yet the report has to stand on page 2 again. Only then
    // does the NextPage below lead to 3.
    EXPECT_EQ(report->CurrentPage(), 2);
    EXPECT_EQ(report->DeviceType(), "Screen");
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), report->Publisher());
    viewer->NextPage();
    EXPECT_EQ(viewer->AbsolutePageNo(), 3);
}

// A print dialog whose user turns the paper and prints.
class TTurningPrintDialog : public TppForm, public TppCustomPrintDialog {
    RL_CLASS(TTurningPrintDialog, TppForm)
public:
    explicit TTurningPrintDialog(TComponent* owner) : TppForm(owner) {}
    ~TTurningPrintDialog() override = default;
    // Returns at once without showing anything. The orientation is changed before mrOk, so the
    // print that follows already finds the turned paper. Printer is used without a check and has
    // to be set by then.
    TModalResult ShowModal() override {
        Printer->GetPrinterSetup()->SetOrientation(poLandscape);
        return mrOk;
    }
    // Null stands for no background printing. The setters below ignore what they are given for the
    // same reason.
    TppBackgroundPrintSettings* GetBackgroundPrintSettings() override { return nullptr; }
    void SetBackgroundPrintActive(bool) override {}
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings*) override {}
    void InitDialog() override {}
};

TEST_F(PrintFromViewer, APaperTurnedInThePrintDialogIsShownWhenPrintingEnds) {
    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TTurningPrintDialog::StaticClass());
    // Takes the dialog out of the registry however the test ends, also when an ASSERT returns
    // early. Otherwise later tests in the same process would get the turning dialog.
    const auto unregister =
        qScopeGuard([] { ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass()); });
    report->PrinterSetup()->SetPrinterName(QStringLiteral("Fine"));
    // SetUp switched the dialog off, and without it ShowModal would not run and nothing would turn
    // the paper.
    report->SetShowPrintDialog(true);
    // The orientation set in the dialog is expected in the report's own PrinterSetup afterwards,
    // and the page shown again must follow it.
    report->SetSavePrinterSetup(true);
    viewer->SetZoomSetting(zs100Percent);
    viewer->RegenerateReport();
    // The page is upright before printing. The opposite comparison at the end therefore proves
    // that it was turned.
    ASSERT_LT(viewer->ScreenDevice()->ZoomedWidth(), viewer->ScreenDevice()->ZoomedHeight());
    viewer->Print();
    EXPECT_FALSE(spooler.Pages().isEmpty());
    EXPECT_EQ(report->PrinterSetup()->Orientation(), poLandscape);
    EXPECT_EQ(viewer->AbsolutePageNo(), 1);
    EXPECT_GT(viewer->ScreenDevice()->ZoomedWidth(), viewer->ScreenDevice()->ZoomedHeight());
}

TEST_F(PrintFromViewer, APrintThatFailsLeavesThePreviewWorking) {
    report->PrinterSetup()->SetPrinterName(QStringLiteral("Broken"));
    // Switched on so that a Print that turns it off and does not restore it on failure is noticed.
    report->SetShowAutoSearchDialog(true);
    viewer->RegenerateReport();
    // The report never says that this print ended.
    EXPECT_THROW(viewer->Print(), EPrintError);
    // The exception has left Print by now, so the device type, the search flag and the publisher
    // must have been put back on the way out, without waiting for an end of printing.
    EXPECT_EQ(report->DeviceType(), "Screen");
    EXPECT_TRUE(report->ShowAutoSearchDialog());
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), report->Publisher());
    viewer->NextPage();
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
}

TEST_F(Viewer, AClickOnAClickableTextRunsItsHandlerAndShowsThePageAgainWhenAsked) {
    int clicks = 0;
    // The handler is set on the label before the report is generated, but it is called with the
    // draw command on the page. Setting RedrawPage there is what makes the viewer show the page
    // once more.
    title->OnDrawCommandClick =
        TppDrawCommandEvent::FromFunction([&clicks](TObject*, TObject* command) {
            ++clicks;
            static_cast<TppDrawCommand*>(command)->SetRedrawPage(true);
        });
    viewer->SetZoomSetting(zs100Percent);
    viewer->RegenerateReport();
    TppPage* page = viewer->CurrentPage();
    // The detail texts have no click handler, so the title in the header is the only clickable
    // command on the page.
    ASSERT_EQ(page->GetClickableCount(), 1);
    const TRect r = page->GetClickable(0)->GetDrawRect();
    // The rectangle of the draw command is used as it is for mouse positions in this widget.
    // Clicks go to the widget, while the hand cursor is read from the paint box.
    QWidget* area = viewer->ScrollBox()->ClientWidget();
    const int shown = pagesShown;
    // Beside it nothing happens.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(r.Right + 40, r.Bottom + 40));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, r.Top + 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pagesShown, shown + 1);
    EXPECT_EQ(viewer->AbsolutePageNo(), 1);
    // Over it the mouse shows the hand.
    QTest::mouseMove(area, QPoint((r.Left + r.Right) / 2, r.Top + 2));
    EXPECT_EQ(viewer->PaintBox()->Cursor(), crHandPoint);
}

TEST_F(Viewer, ShowsThePageOnTheWindow) {
    viewer->SetZoomSetting(zsPageWidth);
    viewer->RegenerateReport();
    // Lets pending layout and paint events run, so that the picture is taken of a finished window.
    QApplication::processEvents();
    const QImage shot = window->Widget()->grab().toImage();
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    shot.save(QStringLiteral(RL_SCREENSHOTS "/viewer-page-width.png"));
    // What the window shows is the device's bitmap, from its top-left corner.
    const QImage& bitmap = viewer->ScreenDevice()->PageBitmap()->Image();
    // Only the viewport is compared, because the scroll bar beside it is no part of the bitmap.
    // Its corner is also the window's corner, as the viewer fills the window without a bevel.
    const QWidget* visible = static_cast<QScrollArea*>(viewer->ScrollBox()->Widget())->viewport();
    int differing = 0;
    // Every third pixel in both directions, about one in nine, is compared. The mask drops the
    // alpha byte, which may differ between a grabbed picture and the bitmap.
    for (int y = 0; y < visible->height(); y += 3)
        for (int x = 0; x < visible->width(); x += 3)
            differing += (shot.pixel(x, y) & 0xFFFFFF) != (bitmap.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

// --- the scroll box ---------------------------------------------------------------------------

TEST(ScrollBox, ReportsEveryStepWithItsCodeAndTheThumbBeforeTheBarMoves) {
    TOwned<TForm> window(NewObject<TForm>(nullptr));
    window->SetClientWidth(300);
    window->SetClientHeight(200);
    auto* box = NewObject<TppScrollBox>(window.get());
    box->SetParentForm(window.get());
    box->SetAlign(alClient);
    // The range of 2000 is far more than the 200 pixels of the window, so there is room for a page
    // step and then 100 more.
    box->SetRanges(300, 2000);
    window->Show();
    QScrollBar* bar = static_cast<QScrollArea*>(box->Widget())->verticalScrollBar();
    QStringList steps;
    // Each entry holds the step's code, the position reported and the bar's value at that very
    // moment. The last one shows whether the event came before or after the bar moved.
    box->OnVerticalScroll = TppVerticalScrollEvent::FromFunction(
        [&](TObject*, std::int16_t position, TppVerticalScrollEventType type) {
            steps << QStringLiteral("%1 %2 bar %3").arg(int(type)).arg(position).arg(bar->value());
        });
    // The click below is worked out from the bar's size, which must be laid out by then.
    QApplication::processEvents();
    // A click below the thumb: a page down, then the end of scrolling.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    ASSERT_EQ(steps.size(), 2);
    // Only the code in front is compared; the position depends on how large the page step is.
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("3 "))) << steps[0].toStdString();
    EXPECT_TRUE(steps[1].startsWith(QStringLiteral("8 "))) << steps[1].toStdString();

    // Dragging the thumb: its position comes before the bar has moved there.
    steps.clear();
    const int before = bar->value();
    // Qt treats a new slider position as a drag only while the slider is down, so it is pressed
    // first and released after the move.
    bar->setSliderDown(true);
    bar->setSliderPosition(before + 100);
    bar->setSliderDown(false);
    ASSERT_FALSE(steps.isEmpty());
    // With the bar at 200, for example, the first entry must read "5 300 bar 200": the new
    // position, but the old value.
    EXPECT_EQ(steps[0], QStringLiteral("5 %1 bar %2").arg(before + 100).arg(before));
}

// Registered with the class registry at start-up: a stored form can make the box and bind
// its scroll events to handlers by name.
TEST(ScrollBox, TheRegisteredClassMakesABoxWithItsScrollEventsPublished) {
    TClass cls = GetClass(QStringLiteral("TppScrollBox"));
    ASSERT_EQ(cls, TppScrollBox::StaticClass());
    for (const char* name : {"OnVerticalScroll", "OnHorizontalScroll"}) {
        const TPropInfo* event = cls->FindProperty(QLatin1String(name));
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(event->Kind(), tkMethod) << name;
    }
    TOwned<TForm> window(NewObject<TForm>(nullptr));
    // Made through the class object alone, as a form loader would do it. The window is the owner
    // and frees the box.
    TObject* made = cls->Create(window.get());
    EXPECT_NE(dynamic_cast<TppScrollBox*>(made), nullptr);
}

// A paint device that keeps the texts drawn on it and their baselines.
class TTextsDrawn : public QPaintDevice {
public:
    // Entry n here belongs to entry n of baselines; the engine adds to both lists in one go.
    QStringList texts;
    std::vector<double> baselines;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The sides of 4000 hold the page at the largest zoom used, 150 % or about 1685 pixels. The 96
    // dots per inch match the canvas that the test opens on this device.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this value as a fixed-point number, so a ratio of 1 is the scale itself and not
        // 1.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine(QStringList& texts, std::vector<double>& baselines)
            : texts_(texts), baselines_(baselines) {}
        // QPainter becomes active only when this returns true.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // This and the overrides below swallow everything that is not text.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        // The position arrives in the painter's own coordinates. Mapping it through the transform
        // gives device pixels, which can be compared with the rectangles of the draw commands.
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            texts_ << item.text();
            baselines_.push_back(painter()->transform().map(at).y());
        }
        Type type() const override { return User; }

    private:
        QStringList& texts_;
        std::vector<double>& baselines_;
    };
    // Mutable because paintEngine() is const but has to hand out a pointer that can be changed. It
    // stands after texts and baselines, to which it keeps references.
    mutable Engine engine_{texts, baselines};
};

// A memo that stretches over both columns of the page in a viewer at whole page (about 78 %),
// and at other zooms: every line the page holds is drawn, as the text device writes it. The
// viewer's page is drawn again with its screen device's mapping onto a device that keeps the
// texts drawn.
class ViewerMemo : public DeviceReportTest {};

TEST_F(ViewerMemo, EveryLineOfAMemoOverTwoColumnsIsDrawnAtEveryZoom) {
    device->SetPublisher(nullptr);
    report->SetColumns(2);
    TppBand* detail = Band(ppbtDetail, 10000);
    // The band has to grow with the stretching memo; at a fixed height the 90 lines would have no
    // room.
    detail->SetPrintHeight(phDynamic);
    auto* memo = NewObject<TppMemo>(form.get());
    memo->SetName(QStringLiteral("memReceived"));
    memo->SetBand(detail);
    memo->SetBounds(0, 0, 80000, 10000);
    memo->Font()->SetName(QStringLiteral("Arial"));
    memo->Font()->SetSize(10);
    memo->SetStretch(true);
    TStringList text;
    // Even at only 10 points a line, 90 lines need 900 points. A page of 1123 pixels at 96 an inch
    // has 842, so the memo must run on into the second column.
    for (int i = 1; i <= 90; ++i)
        text.Add(QStringLiteral("Received line %1").arg(i));
    memo->SetLines(&text);

    TOwned<TppForm> window(NewObject<TppForm>(nullptr));
    window->SetClientWidth(1150);
    window->SetClientHeight(900);
    auto* viewer = NewObject<TppViewer>(window.get());
    viewer->SetBevelOuter(bvNone);
    viewer->SetParentForm(window.get());
    viewer->SetAlign(alClient);
    window->Show();
    viewer->SetReport(report);
    // Whole page leaves 900 - 24 = 876 pixels for the height, and 876 / 1123 is 78 %.
    viewer->SetZoomSetting(zsWholePage);
    viewer->RegenerateReport();
    ASSERT_EQ(viewer->AbsolutePageNo(), 1);
    TppScreenDevice* screen = viewer->ScreenDevice();
    // Fetched once and used at every zoom, so a change of zoom must keep this page object alive.
    TppPage* page = screen->GetPage();

    TOwned<TppReportTextFileDevice> textFile(NewObject<TppReportTextFileDevice>(nullptr));
    QTemporaryDir dir;
    textFile->SetFileName(dir.filePath(QStringLiteral("page.txt")));
    // The page is handed over directly, without a publisher, so the test itself has to open and
    // end the job. The file is read only after EndJob, when everything has been written.
    textFile->StartJob();
    textFile->ReceivePage(page);
    textFile->EndJob();
    QFile written(dir.filePath(QStringLiteral("page.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(written.readAll());

    // The steps build on each other: page width and 150 % run in the window that the second step
    // made 600 high. That step itself gives 576 / 1123, about 51 %.
    const std::function<void()> zooms[] = {
        [] {}, // whole page in the window as it is
        [&] { window->SetClientHeight(600); },
        [&] { viewer->SetZoomSetting(zsPageWidth); },
        [&] { viewer->SetZoomPercentage(150); },
    };
    for (const auto& zoom : zooms) {
        zoom();
        SCOPED_TRACE(::testing::Message() << screen->CalculatedZoom() << " %");
        // A new device for each zoom, so that the lists hold the texts of one drawing only.
        TTextsDrawn drawn;
        {
            TCanvas canvas(&drawn, 96, 96);
            TppDeviceMapping mapping;
            mapping.PixelsPerInchX = mapping.PixelsPerInchY = ScreenPixelsPerInch();
            mapping.ScaleX = screen->HorizontalZoom();
            mapping.ScaleY = screen->VerticalZoom();
            mapping.OffsetX = screen->PageLeft();
            mapping.OffsetY = screen->PageTop();
            TppDrawCommandPainter painter;
            painter.Begin(&canvas, mapping);
            for (int i = 0; i < page->GetDrawCommandCount(); ++i)
                painter.Draw(page->GetDrawCommand(i));
            // Lets go of the device before the canvas ends and before the lists are read.
            canvas.ReleaseHandle();
        }
        int columns = 0;
        for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
            auto* column = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i));
            // Other commands are skipped. The memo leaves one command for each column it fills,
            // and these are counted.
            if (!column || !column->IsMemo()) continue;
            ++columns;
            // Read after the zoom and the drawing, so that the box belongs to the same scale as
            // the baselines.
            const TRect box = column->GetDrawRect();
            TStrings* lines = column->WrappedText();
            // Keeps the loop below from passing on a column that holds next to nothing.
            ASSERT_GT(lines->Count(), 10);
            for (int n = 0; n < lines->Count(); ++n) {
                const QString line = lines->Strings(n);
                EXPECT_TRUE(file.contains(line)) << qPrintable(line) << " is not in the text file";
                const qsizetype at = drawn.texts.indexOf(line);
                // Has to stop the test, because the position is used as an index into baselines
                // further down.
                ASSERT_GE(at, 0) << qPrintable(line) << " of " << lines->Count()
                                 << " lines is not drawn";
                // A line drawn twice, for instance at the end of one column and the top of the
                // next, fails here.
                EXPECT_EQ(drawn.texts.count(line), 1) << qPrintable(line);
                // Its baseline lies in the memo's box.
                EXPECT_LE(drawn.baselines[size_t(at)], box.Bottom) << qPrintable(line);
            }
        }
        EXPECT_EQ(columns, 2) << "the memo goes on in the second column";
    }
    EXPECT_GT(screen->CalculatedZoom(), 0);
}

} // namespace

// Goes with RL_CLASS in the class. It stands outside the unnamed namespace, whose names are still
// visible in this file.
RL_DEFINE_CLASS(TTurningPrintDialog) {}
