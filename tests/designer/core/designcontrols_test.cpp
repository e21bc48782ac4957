/*
 * Exercises design controls from the choice of their class to the pixels on screen. The registry
 * maps component classes to control classes; the manager uses a report to keep one strip for each
 * band and one control for each component, and follows as the report changes. The manager's tests
 * run without a window, while the painting tests show a designer window, let events run and then
 * read a grabbed image. The registry is shared by the whole process, so the tests that change it
 * put it back afterwards. In the other fixtures the manager or window is freed before the layout
 * that holds its report.
 */
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/controls/designcontrolregistry.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/workspace.h"
#include "designer_fixtures.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/extctrls.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/platform/ui/ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A control class a test registers for a component class.
class TdsMarkedControl : public TppDesignControl {
    // Gives the class the run-time information behind StaticClass and ClassType, by which the
    // registry test recognises the control it gets.
    RL_CLASS(TdsMarkedControl, TppDesignControl)
public:
    explicit TdsMarkedControl(TComponent* owner) : TppDesignControl(owner) {}
};

RL_DEFINE_CLASS(TdsMarkedControl) {}

namespace {

// --- registry ------------------------------------------------------------------------------------

class DesignControlRegistry : public ::testing::Test {
protected:
    // Every test leaves the registry as the start-up made it.
    void TearDown() override { ppRegisterDesignControls(); }
    TdsLayout layout;
};

TEST_F(DesignControlRegistry, AComponentGetsTheControlOfItsNearestRegisteredClass) {
    // The count at start-up is remembered instead of being written as a number, so registering
    // more control classes does not break the test.
    const int rows = TppDesignControlFactory::Count();
    ASSERT_GE(rows, 1);
    EXPECT_EQ(TppDesignControlFactory::Item(0).ComponentClass, TppComponent::StaticClass());
    EXPECT_EQ(TppDesignControlFactory::ControlClassFor(TdsLabel::StaticClass()),
              TppDesignControl::StaticClass());

    TppDesignControlFactory::Register(TdsLabel::StaticClass(), TdsMarkedControl::StaticClass());
    EXPECT_EQ(TppDesignControlFactory::Count(), rows + 1);
    // A class derived from the registered one without a row of its own.
    EXPECT_EQ(TppDesignControlFactory::ControlClassFor(TdsRegion::StaticClass()),
              TdsMarkedControl::StaticClass());
    // The factory hands over a control without an owner here, and the holder frees it at the end
    // of the test.
    TOwned<TppDesignControl> made(TppDesignControlFactory::CreateInstance(layout.label));
    EXPECT_EQ(made->ClassType(), TdsMarkedControl::StaticClass());

    // Registered again: the row keeps its place and takes the new class.
    TppDesignControlFactory::Register(TdsLabel::StaticClass(), TppDesignControl::StaticClass());
    EXPECT_EQ(TppDesignControlFactory::Count(), rows + 1);
    // Rows count from 0, so the row added above has the old count as its index: with 5 rows
    // before, there are now 6 and the new one is row 5.
    EXPECT_EQ(TppDesignControlFactory::Item(rows).ControlClass, TppDesignControl::StaticClass());
}

TEST_F(DesignControlRegistry, CreatingForNothingOrAClassWithoutARowIsAClearError) {
    try {
        TppDesignControlFactory::CreateInstance(nullptr);
        // Reached only when no exception came. An exception of another class is not caught below
        // and fails the test as well.
        FAIL();
    } catch (const EDesignError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TppDesignControlFactory.CreateInstance: aComponent is nil"));
    }
    // Takes away the row of the base class too; otherwise TdsLabel would still find a control
    // class through TppComponent. TearDown registers everything again.
    ppUnRegisterDesignControls();
    try {
        TppDesignControlFactory::CreateInstance(layout.label);
        FAIL();
    } catch (const EDesignError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TppDesignControlFactory.CreateInstance: No design "
                                              "control registered for TdsLabel"));
    }
}

// --- the manager without a window ----------------------------------------------------------------

class DesignControlManager : public ::testing::Test {
protected:
    void SetUp() override {
        manager = NewObject<TppDesignControlManager>(nullptr);
        // Giving the manager a report is what builds the strips and controls; the tests start from
        // that state.
        manager->SetReport(report);
    }
    void TearDown() override { manager->Free(); }

    // Must stay above the pointers that follow, since members are initialised in the order of
    // their declaration and these read from the layout. It is destroyed after TearDown, so the
    // manager is freed while the report still exists.
    TdsLayout layout;
    TdsReport* report = layout.report;
    TppBand* header = layout.header;
    TdsLabel* label = layout.label;
    TppDesignControlManager* manager = nullptr;
};

TEST_F(DesignControlManager, AStripForEveryBandAndAControlForEveryComponent) {
    ASSERT_EQ(manager->BandControls().Count(), report->BandCount());
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        TppBandControl* strip = manager->FindBandControl(band);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->Band(), band);
        EXPECT_EQ(strip->Caption(), QStringLiteral("  ^  ") + band->Caption());
        // The tag carries the band's address as a number, which leads from a strip back to its
        // band. Controls do the same with their component.
        EXPECT_EQ(strip->Tag(), reinterpret_cast<std::intptr_t>(band));
        EXPECT_EQ(strip->Height(), 16);
        EXPECT_TRUE(band->InDesignState(pppcDesigning));
        ASSERT_NE(strip->Ruler(), nullptr);
        EXPECT_EQ(strip->Ruler()->Orientation(), roVertical);
    }
    TppDesignControl* control = manager->FindDesignControl(label);
    ASSERT_NE(control, nullptr);
    // The layout starts with the label as its single component, hence one control. The counts
    // further down build on this.
    EXPECT_EQ(manager->DesignControls().Count(), 1);
    EXPECT_EQ(control->GetComponent(), label);
    EXPECT_EQ(control->Tag(), reinterpret_cast<std::intptr_t>(label));
    EXPECT_TRUE(label->InDesignState(pppcDesigning));
    // The building state holds only while the controls are made and has to be off again once
    // SetReport is done.
    EXPECT_FALSE(report->InDesignState(pppcBuildingControls));

    // A component added to a band gets its control; one leaving the report loses it.
    TdsLabel* total = TdsLabel::Make(report->GetBand(ppbtDetail, 0), QStringLiteral("lblTotal"));
    ASSERT_NE(manager->FindDesignControl(total), nullptr);
    total->Free();
    EXPECT_EQ(manager->DesignControls().Count(), 1);

    // Letting go of the report removes the controls and strips and also takes the designing state
    // off the report and its components, which live on without the manager.
    manager->SetReport(nullptr);
    EXPECT_EQ(manager->DesignControls().Count(), 0);
    EXPECT_EQ(manager->BandControls().Count(), 0);
    EXPECT_FALSE(label->InDesignState(pppcDesigning));
    EXPECT_FALSE(report->InDesignState(pppcDesigning));
}

TEST_F(DesignControlManager, AFreedDesignControlLeavesTheManagersList) {
    TppDesignControl* control = manager->FindDesignControl(label);
    ASSERT_NE(control, nullptr);
    // Freed directly and not through the manager, which has to learn of it from the control. A
    // pointer left in the list would make the next lookup read freed memory.
    control->Free();
    EXPECT_EQ(manager->FindDesignControl(label), nullptr);
    EXPECT_EQ(manager->DesignControls().Count(), 0);
    // Dropping the controls afterwards frees nothing twice.
    manager->SetReport(nullptr);
    EXPECT_EQ(manager->DesignControls().Count(), 0);
}

TEST_F(DesignControlManager, AComponentMovedToAnotherBandGetsANewControl) {
    TppDesignControl* before = manager->FindDesignControl(label);
    before->SetPlaceholderStyle(false); // marks this very control
    label->SetBand(report->GetBand(ppbtDetail, 0));
    TppDesignControl* after = manager->FindDesignControl(label);
    ASSERT_NE(after, nullptr);
    // The new control has the default style, not the mark set above. Comparing the two pointers
    // would prove nothing, because the new control may be given the address of the old one.
    EXPECT_TRUE(after->PlaceholderStyle());
    EXPECT_EQ(manager->DesignControls().Count(), 1);
}

TEST_F(DesignControlManager, ABandShrunkBelowItsComponentsMovesThemUp) {
    // Bottom edge at 8000 + 5000 = 13000, within the header's 13229. At a height of 10000 it
    // sticks out, so the top moves to 10000 - 5000 = 5000. The tall label's 12000 cannot fit and
    // stops at 0, and the low one ends at 3000 and is left alone.
    label->SetBounds(0, 8000, 25400, 5000);
    auto* tall = TdsLabel::Make(header, QStringLiteral("lblTall"));
    tall->SetBounds(30000, 500, 25400, 12000);
    auto* low = TdsLabel::Make(header, QStringLiteral("lblLow"));
    low->SetBounds(60000, 1000, 25400, 2000);
    TppBandControl* strip = manager->FindBandControl(header);
    const int stripTop = strip->Top();
    header->ChangeHeight(10000);
    EXPECT_EQ(header->mmHeight(), 10000);
    // Touches the band's bottom (set in the band's units: inches, to the thousandth).
    EXPECT_NEAR(label->mmTop(), 5000, 1);
    EXPECT_EQ(tall->mmTop(), 0);   // taller than the band
    EXPECT_EQ(low->mmTop(), 1000); // inside: stays
    // The strip moved up with the band's bottom.
    EXPECT_EQ(strip->Top(), stripTop + header->spHeight() - 50);
    EXPECT_EQ(strip->Ruler()->Height(), header->spHeight());
}

TEST_F(DesignControlManager, ABandRefusesAHeightItCannotHave) {
    // Answers each message with OK and records it, so no dialog waits for a user and the texts can
    // be checked afterwards.
    AnsweringMessages answers(mrOk);
    TppBand* detail = report->GetBand(ppbtDetail, 0);
    header->ChangeHeight(0);
    EXPECT_EQ(header->mmHeight(), 13229);
    // An empty band may have no height at all.
    detail->ChangeHeight(0);
    EXPECT_EQ(detail->mmHeight(), 0);
    TppPageDef* page = report->PrinterSetup()->PageDef();
    // One unit above the printable height is the smallest height that must be refused.
    header->ChangeHeight(page->GetPrintableHeight() + 1);
    EXPECT_EQ(header->mmHeight(), 13229);
    // Two messages for three calls that matter here: the empty detail band took its height of 0
    // without one. The check is fatal because both entries are read by index below.
    ASSERT_EQ(answers.requests.size(), 2u);
    EXPECT_EQ(answers.requests[0].Text,
              QStringLiteral("Invalid value: Zero height band cannot contain components."));
    EXPECT_EQ(answers.requests[1].Text,
              QStringLiteral("Invalid value: Height of band cannot exceed height of page."));
    EXPECT_EQ(answers.requests[1].Type, mtWarning);
}

TEST_F(DesignControlManager, AComponentClippedAwayByItsRegionHasAHiddenControl) {
    auto* region = NewObject<TdsRegion>(layout.form);
    region->SetName(QStringLiteral("rgnTotals"));
    region->SetBounds(0, 0, ToMM(100, 0), ToMM(40, 1));
    region->SetBand(header);
    // In pixels the region covers 0 to 100 across and 0 to 40 down, and the label 50 to 130 and 10
    // to 30. They overlap between 50 and 100, so the control stays visible.
    label->SetBounds(ToMM(50, 0), ToMM(10, 1), ToMM(80, 0), ToMM(20, 1));
    label->SetRegion(region);
    TppDesignControl* control = manager->FindDesignControl(label);
    // Cut by the region's right edge: three pixels narrower still.
    EXPECT_TRUE(control->Visible());
    EXPECT_EQ(control->Width(), label->GetSpWidth() - 3);
    EXPECT_EQ(control->Height(), label->GetSpHeight());
    // Now the label starts at 120, past the region's right edge at 100. Nothing of it is left to
    // show and its control is hidden.
    label->SetmmLeft(ToMM(120, 0));
    EXPECT_FALSE(control->Visible());
}

TEST_F(DesignControlManager, ABorderOfOnePointShowsTwoPixelLinesAndTheOtherSidesADottedOutline) {
    TppBorder border(nullptr);
    border.SetBorderPositions({bpLeft, bpTop});
    border.SetWeight(1);
    label->SetBorder(&border);
    // A blank caption keeps letters away from the pixels sampled below.
    label->SetCaption(QStringLiteral(" "));
    TppDesignControl* control = manager->FindDesignControl(label);
    // Draws straight into the control's cache bitmap, so the border can be checked without a
    // window. The handle is released before the bitmap is read, so that the drawing is complete.
    TCanvas* canvas = control->GetCacheCanvas();
    control->DrawContent(canvas);
    canvas->ReleaseHandle();
    const QImage image = control->CacheBitmap()->ToImage();
    const int w = image.width();
    const int h = image.height();
    auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
    // Halfway down, columns 1 and 2 are black and column 3 is white again: the line is two pixels
    // wide and starts one pixel in. The top side is checked in the same way by rows.
    EXPECT_EQ(at(1, h / 2), QColor(Qt::black));
    EXPECT_EQ(at(2, h / 2), QColor(Qt::black));
    EXPECT_EQ(at(3, h / 2), QColor(Qt::white));
    EXPECT_EQ(at(w / 2, 1), QColor(Qt::black));
    EXPECT_EQ(at(w / 2, 2), QColor(Qt::black));
    EXPECT_EQ(at(w / 2, 3), QColor(Qt::white));
    // The right and bottom sides carry the grey dotted outline: some pixels grey.
    int greyRight = 0;
    int greyBottom = 0;
    // Four pixels at each end are left out to stay clear of the corners, where the other sides
    // meet. The outline is dotted, so some grey pixels are enough and a full line is not asked
    // for.
    for (int y = 4; y < h - 4; ++y)
        greyRight += at(w - 1, y) == QColor(128, 128, 128);
    for (int x = 4; x < w - 4; ++x)
        greyBottom += at(x, h - 1) == QColor(128, 128, 128);
    EXPECT_GT(greyRight, 0);
    EXPECT_GT(greyBottom, 0);
}

// --- on the window's workspace -------------------------------------------------------------------

class WorkspacePainting : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(layout->report);
        window->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window shows the layout's report, so it has to go before the layout does.
        window->Free();
        layout.reset();
        ConfigDirTest::TearDown();
    }
    QImage Shot() const { return window->Workspace()->Widget()->grab().toImage(); }

    // Held by pointer so that TearDown can end the layout itself, after the window and before the
    // base class cleans up. A plain member would outlive that step.
    std::unique_ptr<TdsLayout> layout = std::make_unique<TdsLayout>();
    TppDesignerWindow* window = nullptr;
};

TEST_F(WorkspacePainting, TheGridShowsAroundComponentsAndThroughTransparentOnes) {
    const QColor grey(128, 128, 128);
    QImage shot = Shot();
    // The points tested here all lie on the 8-pixel grid: 8, 16, 32, 56 and 88 are 1, 2, 4, 7 and
    // 11 times 8. Whether a dot shows therefore depends only on what covers it.
    EXPECT_EQ(shot.pixelColor(8, 32), grey);  // a grid dot of the header band
    EXPECT_NE(shot.pixelColor(8, 56), grey);  // on the strip: no grid
    EXPECT_NE(shot.pixelColor(88, 16), grey); // under the label
    layout->label->SetTransparent(true);
    // The change of transparency leads to a repaint through the event queue, which has to run
    // before the next shot.
    QApplication::processEvents();
    EXPECT_EQ(Shot().pixelColor(88, 16), grey); // through it
    // Grid sizes of 0 or less are ignored.
    window->Workspace()->SetGridSizeX(0);
    window->Workspace()->SetGridSizeY(-4);
    EXPECT_EQ(window->Workspace()->GridSizeX(), 8);
    EXPECT_EQ(window->Workspace()->GridSizeY(), 8);
}

TEST_F(WorkspacePainting, AnOutlineBelongsOnAWorkspaceOnly) {
    // A local of the test body, so the outline is gone before TearDown frees the workspace it was
    // placed on.
    TppBoundsRect rect;
    rect.SetParent(window->Workspace());
    EXPECT_EQ(rect.Parent(), window->Workspace());
    auto* panel = NewObject<TPanel>(nullptr);
    try {
        rect.SetParent(panel);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("TppWorkspaceZone.SetParent: Parent must be of type TppWorkspace"));
    }
    panel->Free();
    // Shown, its dotted frame is painted over the workspace.
    rect.SetBounds(300, 20, 40, 20);
    rect.SetVisible(true);
    QApplication::processEvents();
    const QImage shot = Shot();
    int black = 0;
    // Walks the 40 pixels of the outline's top edge, from x 300 to 339 at y 20. The frame is
    // dotted, so only part of them are black and the check asks for more than 5.
    for (int x = 300; x < 340; ++x)
        black += shot.pixelColor(x, 20) == QColor(Qt::black);
    EXPECT_GT(black, 5);
}

TEST(SelectionMarks, EachMarkIsTheSilverCircleDrawnInItsPlace) {
    // Over a background of stripes, marks around a rectangle and the same circles drawn
    // one by one must give the same pixels.
    QImage background(80, 60, QImage::Format_ARGB32_Premultiplied);
    // The stripes are three pixels wide and shift with each row: in row 0, x 0 to 2 is navy and 3
    // to 5 is white. Over such a pattern a mark that is off by a pixel or wrongly blended changes
    // the result.
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixelColor(x, y, (x / 3 + y) % 2 ? QColor(Qt::white) : QColor(0, 0, 128));
    TppBoundsRect rect;
    rect.SetBounds(11, 9, 50, 33);
    TOwned<TppSelectionHandles> marks(NewObject<TppSelectionHandles>(nullptr));
    marks->Place(&rect);
    // A copy that separates from the background once it is painted on, so both drawings start from
    // the same pixels and the background stays unpainted for the last check.
    QImage painted = background;
    {
        // The inner block ends the canvas, and with it the painting, before the image is compared.
        TCanvas canvas(&painted);
        marks->Paint(&canvas);
    }
    QImage drawn = background;
    {
        TCanvas canvas(&drawn);
        // Brush and pen both get the silver colour, so the circle's rim does not differ from its
        // inside.
        canvas.Brush()->SetColor(TColor(0xC0C0C0));
        canvas.Pen()->SetColor(TColor(0xC0C0C0));
        for (int i = 0; i < 4; ++i) {
            const TPoint p = marks->Mark(i).Position;
            canvas.Ellipse(p.X, p.Y, p.X + 7, p.Y + 7);
        }
    }
    EXPECT_EQ(painted, drawn);
    // Makes sure that marks were drawn at all; two untouched images would be equal as well.
    EXPECT_NE(painted, background);
}

// What a widget's paint events covered.
class PaintedRegion : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Adds up the regions of all paint events since the last reset, because one round of
        // events may bring several.
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget; true would swallow it and the workspace would
        // not be painted.
        return false;
    }
    QRegion painted;
};

TEST_F(WorkspacePainting, EveryMarkedAreaIsPaintedAndManyAtOnceMakeOneWholePaint) {
    TppWorkspace* workspace = window->Workspace();
    QWidget* widget = workspace->Widget();
    PaintedRegion region;
    widget->installEventFilter(&region);
    // Only what shows of the workspace in its scroll box is ever painted.
    const QRegion visible = widget->visibleRegion();
    ASSERT_FALSE(visible.isEmpty());
    // Clears the record, marks the given number of small areas, lets the paints happen and returns
    // the part of the marked areas that can be seen. Parts scrolled out of view get no paint and
    // must not be expected.
    const auto markAndPaint = [&](int areas) {
        region.painted = QRegion();
        QRegion marked;
        for (int i = 0; i < areas; ++i) {
            // Small areas spread over the workspace (769 by 198 pixels).
            const int x = 4 + 7 * i % 600, y = 2 + 3 * i % 140;
            // Each area is 4 by 3 pixels. For i = 100, x is 4 + 700 % 600 = 104 and y is 2 + 300 %
            // 140 = 22, so the area runs from 104, 22 to 108, 25.
            const TControlRect r{x, y, x + 4, y + 3};
            workspace->InvalidateRect(r);
            marked += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        }
        QApplication::processEvents();
        return marked.intersected(visible);
    };
    const auto unpainted = [&](const QRegion& area) { return area.subtracted(region.painted); };
    // A few areas: those are painted, not the rest of the workspace.
    QRegion marked = markAndPaint(3);
    EXPECT_TRUE(unpainted(marked).isEmpty());
    // Something visible must stay unpainted, which shows that a few marks are not widened to the
    // whole workspace.
    EXPECT_FALSE(unpainted(visible).isEmpty());
    // Hundreds: nothing is lost, the whole is painted once.
    marked = markAndPaint(200);
    EXPECT_TRUE(unpainted(marked).isEmpty());
    // 200 areas of 12 pixels cover 2400 at most, far less than the workspace, so nothing left
    // unpainted means that the marks were replaced by one paint of the whole.
    EXPECT_TRUE(unpainted(visible).isEmpty());
    // After that paint, single areas are marked on their own again.
    marked = markAndPaint(1);
    EXPECT_TRUE(unpainted(marked).isEmpty());
    // The switch to a whole paint must end with that paint. If it stuck, this single mark would
    // again repaint everything that is visible.
    EXPECT_FALSE(unpainted(visible).isEmpty());
    widget->removeEventFilter(&region);
}

} // namespace
