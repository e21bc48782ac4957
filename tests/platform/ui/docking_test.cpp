// Tool bars, control bars and docking: the layout of buttons and bands, check groups and
// drop-down arrows, and controls and forms moving between dock sites and floating windows.

#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/docking.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "ui_test_support.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Drives tool bars, control bars and dockable forms through their public calls and simulated mouse
// input, then checks positions, sizes, host sites and windows. The fixture owns one form per test,
// and the bars, docks and tool forms made under it go when that form is freed. Controls dock by
// ManualDock, or by a drag that runs Start, Move and Finish on the shared TDockDrag state. Because
// that state outlives a test body, teardown aborts any drag before freeing the form, then runs the
// event loop for what is deleted later. FormDocking adds a panel with a dock tree and two tool
// forms.
struct Docking : ::testing::Test {
    void TearDown() override {
        TDockDrag::Abort();
        form->Free();
        QCoreApplication::processEvents();
    }
    // Sets Left one past the current end before giving the button its parent, so the bar, which
    // orders controls by Left, puts it last. The bar then assigns the real position: a second
    // control after a 23-pixel button asks for 24 or so and ends at 23.
    TToolButton* Button(TToolBar* bar, TToolButtonStyle style = tbsButton) {
        auto* b = NewObject<TToolButton>(bar);
        b->SetStyle(style);
        b->SetLeft(bar->ControlsWidth() + 1); // the add-control step
        b->SetParent(bar);
        return b;
    }
    // The form owns the bar whatever the parent is. Passing a null parent leaves it unplaced, for
    // tests that dock it with ManualDock or set the parent form afterwards.
    TToolBar* Bar(TWinControl* parent, const char* name) {
        auto* bar = NewObject<TToolBar>(form);
        bar->SetName(QString::fromLatin1(name));
        bar->SetCaption(QString::fromLatin1(name));
        bar->SetDragKind(dkDock);
        bar->SetParent(parent);
        return bar;
    }
    // Made without an owner, so nothing but TearDown frees it.
    TForm* form = NewObject<TForm>(nullptr);
};

TEST_F(Docking, ToolBarLaysItsControlsOutInTheOrderOfTheirLeftAndTakesTheirWidth) {
    form->SetClientWidth(600);
    auto* bar = NewObject<TToolBar>(form);
    bar->SetParentForm(form);
    TToolButton* a = Button(bar);
    TToolButton* separator = Button(bar, tbsSeparator);
    auto* combo = NewObject<TComboBox>(bar);
    combo->SetWidth(148);
    // The combo box does not come from Button, so the same step is done by hand; its Left has to
    // lie beyond the separator before the parent is set.
    combo->SetLeft(bar->ControlsWidth() + 1);
    combo->SetParent(bar);
    TToolButton* b = Button(bar);
    // Positions are running sums of the widths: button 23, separator 8, combo 148. That gives 0,
    // 23, 31 and 179, and a bar 202 wide.
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(separator->Left(), 23);
    EXPECT_EQ(separator->Width(), 8);
    EXPECT_EQ(combo->Left(), 31);
    EXPECT_EQ(b->Left(), 31 + 148);
    EXPECT_EQ(bar->Width(), 31 + 148 + 23);
    EXPECT_EQ(bar->Height(), 22);
    // A hidden control gives up its room, so the combo moves left by the separator's 8 pixels,
    // from 31 to 23.
    separator->Hide();
    EXPECT_EQ(combo->Left(), 23);
    // -5 sorts before the first button's 0. The bar then lays everything out again from 0, so the
    // negative value is not kept.
    b->SetLeft(-5); // moved to the front
    EXPECT_EQ(b->Left(), 0);
    EXPECT_EQ(a->Left(), 23);
    EXPECT_EQ(bar->Buttons(0), b);
}

TEST_F(Docking, GroupedCheckButtonsKeepOneDownAndSeparatorsEndAGroup) {
    auto* bar = NewObject<TToolBar>(form);
    bar->SetParentForm(form);
    std::vector<TToolButton*> align;
    for (int i = 0; i < 3; ++i) {
        align.push_back(Button(bar, tbsCheck));
        align.back()->SetGrouped(true);
    }
    Button(bar, tbsSeparator);
    // Not grouped, so it toggles alone: the two clicks further down press it and release it again.
    TToolButton* bold = Button(bar, tbsCheck);
    TToolButton* other = Button(bar, tbsCheck);
    other->SetGrouped(true);
    // The second click has to release the first button, since both are grouped with no separator
    // between them.
    align[0]->Click();
    align[2]->Click();
    EXPECT_FALSE(align[0]->Down());
    EXPECT_TRUE(align[2]->Down());
    align[2]->Click(); // without AllowAllUp it stays down
    EXPECT_TRUE(align[2]->Down());
    other->Click(); // another group beyond the separator
    EXPECT_TRUE(align[2]->Down());
    bold->Click();
    bold->Click();
    EXPECT_FALSE(bold->Down());
    for (TToolButton* b : align)
        b->SetAllowAllUp(true);
    // With AllowAllUp set on the whole group, the same click that left the button down before now
    // releases it, and no button in the group is down.
    align[2]->Click();
    EXPECT_FALSE(align[2]->Down());
    align[1]->SetDown(true); // by code, the group rule holds too
    align[0]->SetDown(true);
    EXPECT_FALSE(align[1]->Down());
}

TEST_F(Docking, DropDownArrowOpensTheMenuOnlyAndTheFaceClicks) {
    auto* bar = NewObject<TToolBar>(form);
    bar->SetParentForm(form);
    TToolButton* button = Button(bar, tbsDropDown);
    auto* menu = NewObject<TPopupMenu>(form);
    int popups = 0;
    int clicks = 0;
    // Both handlers capture the counters by reference, so they may fire only while this test body
    // runs.
    menu->OnPopup = TNotifyEvent::FromFunction([&](TObject*) { ++popups; });
    button->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    button->SetDropdownMenu(menu);
    form->Show();
    auto* widget = static_cast<QToolButton*>(button->Widget());
    // Three pixels from the right edge hits the arrow part; the later click at x = 3 hits the
    // face. The counters together show that each part does only its own work.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() - 3, 10));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(menu->PopupWidget(), nullptr); // an empty menu stays closed
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_EQ(clicks, 1);
    // The button still refers to the menu here. Freeing the menu has to clear that reference, or
    // the button would keep a dangling pointer.
    menu->Free();
    EXPECT_EQ(button->DropdownMenu(), nullptr);
}

TEST_F(Docking, ButtonsShowTheirImageAndFollowAReplacedOne) {
    // Held by the test body, so the list is destroyed before TearDown frees the form: the tool bar
    // outlives the image list it was given.
    TOwned<TImageList> images(NewObject<TImageList>(nullptr));
    auto bitmap = [](QColor c) {
        auto* b = NewObject<TBitmap>();
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(c);
        b->SetImage(image);
        return TOwned<TBitmap>(b);
    };
    images->Add(bitmap(Qt::red).get(), nullptr);
    auto* bar = NewObject<TToolBar>(form);
    bar->SetParentForm(form);
    bar->SetImages(images.get());
    TToolButton* button = Button(bar);
    button->SetImageIndex(0);
    form->Show();
    auto* widget = static_cast<QToolButton*>(button->Widget());
    // Samples the middle of the 16 by 16 image, away from its edges.
    EXPECT_EQ(widget->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    images->Replace(0, bitmap(Qt::blue).get(), nullptr);
    widget->grab(); // the next painting takes the list's change
    EXPECT_EQ(widget->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST_F(Docking, ControlBarPutsBandsInRowsClosesEmptyRowsAndSizesToThem) {
    form->SetClientWidth(800);
    auto* dock = NewObject<TControlBar>(form);
    dock->SetParentForm(form);
    dock->SetAlign(alTop);
    TToolBar* standard = Bar(dock, "Standard");
    Button(standard);
    TToolBar* format = Bar(dock, "Format");
    Button(format);
    TToolBar* edit = Bar(dock, "Edit");
    Button(edit);
    // Tops choose the rows, which are 26 high with the band one pixel down: 1 is the first row and
    // 27 the second. Two rows make the dock 52 high.
    standard->SetTop(1);
    format->SetTop(26 + 1);
    edit->SetTop(26 + 1);
    edit->SetLeft(0); // asks for the front of the row, behind nothing
    EXPECT_EQ(dock->Height(), 52);
    // Left 0 cannot be kept, because the grip is drawn to the left of the band. The bar lands at
    // GripWidth, and the format bar is pushed behind it with one pixel and its own grip between
    // them.
    EXPECT_EQ(edit->Left(), TControlBar::GripWidth);
    EXPECT_EQ(format->Left(), edit->Left() + edit->Width() + 1 + TControlBar::GripWidth);
    EXPECT_EQ(format->Top(), 27);
    standard->Hide(); // row 1 empties: the others move up
    EXPECT_EQ(format->Top(), 1);
    EXPECT_EQ(dock->Height(), 26);
    format->Hide();
    edit->Hide();
    EXPECT_EQ(dock->Height(), 0);
    edit->Show();
    // x = 2 is inside the grip in front of the band; GripWidth + 2 is already on the tool bar,
    // where there is no grip to find.
    EXPECT_EQ(dock->GripAt(2, 5), edit);
    EXPECT_EQ(dock->GripAt(TControlBar::GripWidth + 2, 5), nullptr);
}

TEST_F(Docking, ToolBarFloatsInAWindowOfItsOwnAndDocksBackByDrag) {
    form->SetClientWidth(600);
    form->SetClientHeight(400);
    auto* dock = NewObject<TControlBar>(form);
    dock->SetName(QStringLiteral("dckDesignTop"));
    dock->SetParentForm(form);
    dock->SetAlign(alTop);
    TToolBar* bar = Bar(nullptr, "Nudge");
    Button(bar);
    Button(bar);
    bar->ManualDock(dock);
    EXPECT_EQ(bar->HostDockSite(), dock);
    EXPECT_EQ(dock->DockClientCount(), 1);
    form->Show();

    // Only the position of this rectangle matters for the window: its 10 by 10 size gives way to
    // the bar's size plus the caption height, as checked below.
    bar->ManualFloat(Bounds(300, 200, 10, 10));
    TFloatingWindow* window = bar->FloatingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(bar->Floating());
    EXPECT_EQ(bar->HostDockSite(), nullptr);
    EXPECT_EQ(dock->DockClientCount(), 0);
    EXPECT_EQ(window->Caption(), "Nudge");
    EXPECT_EQ(window->ClientWidth(), bar->Width());
    EXPECT_EQ(window->ClientHeight(), bar->Height() + window->DockCaptionHeight());
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(window->Widget()->windowFlags() & Qt::FramelessWindowHint);
    bar->Hide(); // the window hides with it
    EXPECT_FALSE(window->Visible());
    bar->Show();

    // Dragged by the window's caption onto the bar it docks there.
    const QPoint onDock = dock->Widget()->mapToGlobal(QPoint(50, 5));
    // The dock object passes to the drag through the unique_ptr. The start point is 5 pixels in
    // from the window's corner at (300, 200), inside its caption.
    TDockDrag::Start(std::unique_ptr<TDragDockObject>(window->CreateDockObject({305, 205})),
                     {305, 205});
    TDockDrag::Move({onDock.x(), onDock.y()});
    // An assertion that stops the test, because the next line dereferences the current drag.
    ASSERT_NE(TDockDrag::Current(), nullptr);
    EXPECT_EQ(TDockDrag::Current()->DragTarget(), dock);
    TDockDrag::Finish({onDock.x(), onDock.y()});
    EXPECT_FALSE(TDockDrag::Active());
    EXPECT_EQ(bar->HostDockSite(), dock);
    EXPECT_FALSE(bar->Floating());
    EXPECT_EQ(bar->Parent(), dock);
    EXPECT_EQ(bar->Top(), 1);
    // Taken while the window still exists, as it is deleted only when events are processed. The
    // QPointer turns null by itself then, whereas the plain window pointer must not be used
    // afterwards.
    QPointer<QWidget> windowWidget = window->Widget();
    QCoreApplication::processEvents(); // the empty window goes after the drop
    EXPECT_TRUE(windowWidget.isNull());
}

// Counts mouse moves as an event filter and returns false, so the button still receives them and
// can start its hint.
struct MoveCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) ++count;
        return false;
    }
};

// Dragged out of its dock with the mouse, through the window system as a user drags it, a
// tool bar floats; the mouse is then the window system's again: moved onto a button of the
// floating bar, without a click, it reaches that button, whose hint comes up.
TEST_F(Docking, AfterAToolBarIsDraggedAfloatTheMouseReachesItsButtonsAndTheirHintsShow) {
    form->SetClientWidth(600);
    form->SetClientHeight(400);
    auto* dock = NewObject<TControlBar>(form);
    dock->SetParentForm(form);
    dock->SetAlign(alTop);
    TToolBar* bar = Bar(nullptr, "Align");
    TToolButton* button = Button(bar);
    button->SetHint(QStringLiteral("Align Left"));
    Button(bar)->SetHint(QStringLiteral("Align Middle"));
    bar->ManualDock(dock);
    form->Show();
    // Events go to the QWindow rather than to a widget, so Qt itself picks the receiving widget,
    // including any that still holds the mouse. Sending straight to the button would hide a mouse
    // grab left over from the drag.
    QWindow* designer = form->Widget()->window()->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(designer));

    // The grip lies left of the bar, hence 4 pixels before its Left. The point is mapped to the
    // top-level window because that is where the events are sent.
    const QPoint grip =
        dock->Widget()->mapTo(form->Widget()->window(), QPoint(bar->Left() - 4, bar->Top() + 8));
    const QPoint away = grip + QPoint(300, 200);
    QTest::mousePress(designer, Qt::LeftButton, {}, grip);
    // Moves in four steps of (75, 50), ending at (300, 200) from the grip, well below the dock at
    // the top.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(designer, grip + (away - grip) * step / 4);
    ASSERT_TRUE(TDockDrag::Active());
    QTest::mouseRelease(designer, Qt::LeftButton, {}, away);
    ASSERT_FALSE(TDockDrag::Active());
    ASSERT_TRUE(bar->Floating());

    QWidget* shown = button->Widget();
    // Fetched only after the drop, since floating has put the button into another top-level
    // window.
    QWindow* floating = shown->window()->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    MoveCounter moves;
    shown->installEventFilter(&moves);
    const QPoint onButton = shown->mapTo(shown->window(), QPoint(10, 10));
    // Two different points, so that the second is a real change of position and ends on the
    // button.
    QTest::mouseMove(floating, onButton + QPoint(3, 3));
    QTest::mouseMove(floating, onButton);
    EXPECT_GT(moves.count, 0) << "the mouse still goes to the dock pressed before the drag";
    // The hint comes from a timer, so the event loop has to run until it shows.
    EXPECT_TRUE(SpinUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Align Left");
    // Tool tips are shared by the whole program; one left open would satisfy the next test's
    // visibility check at once.
    QToolTip::hideText();
}

// The toolkit shows a hint only in the active window and the windows it owns; while another
// window of the program is active (a second floating tool), a floating bar's buttons still
// show theirs.
TEST_F(Docking, AFloatingToolBarShowsItsHintsWhileAnotherWindowOfTheProgramIsActive) {
    form->SetClientWidth(600);
    form->SetClientHeight(400);
    auto* dock = NewObject<TControlBar>(form);
    dock->SetParentForm(form);
    dock->SetAlign(alTop);
    TToolBar* bar = Bar(dock, "Align");
    TToolButton* button = Button(bar);
    button->SetHint(QStringLiteral("Align Left"));
    form->Show();
    bar->ManualFloat(Bounds(300, 200, 10, 10));
    TToolBar* other = Bar(dock, "Nudge");
    Button(other);
    other->ManualFloat(Bounds(700, 500, 10, 10));
    QWidget* active = other->FloatingWindow()->Widget();
    // The other bar must be active before the mouse moves, or the hint could show merely because
    // its own window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(active));

    QWidget* shown = button->Widget();
    QWindow* floating = shown->window()->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    const QPoint onButton = shown->mapTo(shown->window(), QPoint(10, 10));
    QTest::mouseMove(floating, onButton + QPoint(3, 3));
    QTest::mouseMove(floating, onButton);
    EXPECT_TRUE(SpinUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Align Left");
    // Still the other window, so the hint did not come from activating the bar under the mouse.
    EXPECT_EQ(QApplication::activeWindow(), active);
    QToolTip::hideText();
}

TEST_F(Docking, ADragWhoseControlGoesEndsQuietly) {
    TToolBar* bar = Bar(nullptr, "Size");
    bar->SetParentForm(form);
    TDockDrag::Start(std::unique_ptr<TDragDockObject>(bar->CreateDockObject({10, 10})), {10, 10});
    TDockDrag::Move({40, 40});
    // Freed in the middle of the drag, which has to end there. The Move and Finish that follow
    // must do nothing instead of reaching the freed bar.
    bar->Free();
    EXPECT_FALSE(TDockDrag::Active());
    TDockDrag::Move({50, 50});
    TDockDrag::Finish({50, 50});
}

// A tool window that records how its dock site changes.
class ToolForm : public TForm {
    RL_CLASS(ToolForm, TForm)
public:
    explicit ToolForm(TComponent* owner) : TForm(owner) {
        SetDragKind(dkDock);
        SetBorderStyle(bsSizeToolWin);
    }
    QStringList log;

protected:
    // Both overrides only append to the log, so its order shows that the change is announced
    // before it is made known as done.
    void DockHostChanging() override { log << "changing"; }
    void DockHostChanged() override { log << "changed"; }
};

RL_DEFINE_CLASS(ToolForm) {}

struct FormDocking : Docking {
    void SetUp() override {
        form->SetClientWidth(800);
        form->SetClientHeight(600);
        site = NewObject<TPanel>(form);
        site->SetParentForm(form);
        site->SetAlign(alLeft);
        site->SetWidth(200);
        // Without a bevel the zones can use the full panel, which is why the tests expect
        // rectangles from 0 to 200 across and 0 to 600 down.
        site->SetBevelOuter(bvNone);
        site->SetDockSite(true);
        site->SetDockManager(new TDockTree(site));
        for (const char* name : {"ReportOutline", "DataTree"}) {
            auto* tool = NewObject<ToolForm>(form);
            tool->SetName(QString::fromLatin1(name));
            tool->SetCaption(QString::fromLatin1(name));
            // Differs from the site's width of 200, so a test can tell a docked width from the one
            // restored on floating.
            tool->SetClientWidth(180);
            tool->SetClientHeight(300);
            tools.push_back(tool);
        }
        form->Show();
    }
    TPanel* site = nullptr;
    std::vector<ToolForm*> tools;
};

TEST_F(FormDocking, DockedFormsStackUnderTheirCaptionBarsAndShareTheHeight) {
    tools[0]->ManualDock(site);
    tools[0]->Show();
    tools[1]->ManualDock(site, alBottom);
    tools[1]->Show();
    // Exactly one pair: docking reports one change of host, and Show adds none.
    EXPECT_EQ(tools[0]->log, QStringList({"changing", "changed"}));
    EXPECT_EQ(site->DockClientCount(), 2);
    TDockTree* tree = site->DockManager();
    const TRect upper = tree->ZoneRect(tools[0]);
    const TRect lower = tree->ZoneRect(tools[1]);
    EXPECT_EQ(upper.Top, 0);
    EXPECT_EQ(lower.Bottom, 600);
    // Strictly greater, so a gap must remain between the two zones.
    EXPECT_GT(lower.Top, upper.Bottom);
    // Each form's window lies in the site below its 15-pixel caption bar.
    QWidget* w = tools[1]->Widget();
    EXPECT_EQ(w->parentWidget(), site->Widget());
    EXPECT_EQ(w->geometry(), QRect(0, lower.Top + 15, 200, lower.Height() - 15));
    EXPECT_EQ(tools[1]->Width(), 200);
    EXPECT_FALSE(tools[1]->Floating());

    tools[0]->Hide(); // the other takes the whole site
    EXPECT_EQ(tree->ZoneRect(tools[1]), Rect(0, 0, 200, 600));
    EXPECT_EQ(site->VisibleDockClientCount(), 1);
    // The close cross of a caption bar closes its form.
    const TRect zone = tree->ZoneRect(tools[1]);
    const TRect cross = tree->CloseButtonRect(zone);
    QTest::mouseClick(site->Widget(), Qt::LeftButton, {},
                      QPoint((cross.Left + cross.Right) / 2, (cross.Top + cross.Bottom) / 2));
    EXPECT_FALSE(tools[1]->Visible());
}

TEST_F(FormDocking, DraggingACaptionBarOutFloatsTheFormWithItsOwnCaption) {
    tools[0]->ManualDock(site);
    tools[0]->Show();
    // y = 5 lies in the 15-pixel caption bar at the top of the form's zone.
    const QPoint onBar = site->Widget()->mapToGlobal(QPoint(40, 5));
    TDockDrag::Start(
        std::unique_ptr<TDragDockObject>(tools[0]->CreateDockObject({onBar.x(), onBar.y()})),
        {onBar.x(), onBar.y()});
    // x becomes 440 in the site's points, beyond its width of 200, so no site is the target and
    // the drop floats the form.
    const TPoint away{onBar.x() + 400, onBar.y() + 100};
    TDockDrag::Move(away);
    EXPECT_EQ(TDockDrag::Current()->DragTarget(), nullptr);
    // Copied by value before Finish, because the current drag is over afterwards.
    const TRect floatAt = TDockDrag::Current()->DockRect;
    TDockDrag::Finish(away);
    EXPECT_TRUE(tools[0]->Floating());
    EXPECT_EQ(site->DockClientCount(), 0);
    EXPECT_EQ(tools[0]->Left(), floatAt.Left);
    EXPECT_EQ(tools[0]->Width(), 180); // its size before it docked
    EXPECT_TRUE(tools[0]->HasDockCaption());
    EXPECT_EQ(tools[0]->ClientTop(), tools[0]->DockCaptionHeight());
    QWidget* w = tools[0]->Widget();
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FormDocking, FormsInASiteThatGoesLeaveItHidden) {
    tools[0]->ManualDock(site);
    tools[0]->Show();
    // The form owns the tools, not the site, so they survive it: the docked one becomes a floating
    // window but stays hidden.
    site->Free();
    EXPECT_TRUE(tools[0]->Floating());
    EXPECT_FALSE(tools[0]->Visible());
    EXPECT_TRUE(tools[0]->Widget()->isWindow());
    // And a docked form that goes leaves its site.
    auto* other = NewObject<TPanel>(form);
    other->SetParentForm(form);
    other->SetDockSite(true);
    other->SetDockManager(new TDockTree(other));
    tools[1]->ManualDock(other);
    // From here the second entry in tools dangles; only the site's client count may be checked.
    tools[1]->Free();
    EXPECT_EQ(other->DockClientCount(), 0);
}

} // namespace
