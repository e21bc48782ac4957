/*
 * Checks the containers of the UI layer together with the Qt widgets behind them: layout by
 * anchors, constraints and alignment, the making of widgets, status bar panels, paged and tabbed
 * controls, and menus. The tests build components with NewObject, mostly owned by the fixture's
 * form, change them through their setters, and compare the component's state with the QTabBar,
 * QMenu or QMenuBar that shows it. User actions are played by driving those Qt objects, so control
 * runs from Qt into the component and out through its event handlers. The handlers record what
 * they see in locals captured by reference, which are gone by the time TearDown frees the form.
 */
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct ContainersTest : ::testing::Test {
    // Freeing the form frees the components it owns, so a test frees by hand only what it made
    // without that owner or wants gone early.
    void TearDown() override { form->Free(); }
    // GoogleTest builds a new fixture object for each test, so no test sees a form that another
    // one has changed.
    TForm* form = NewObject<TForm>(nullptr);
};

// A 200 x 100 area grows to 260 x 140 (on the form, and inside a panel): each control keeps
// its distance to the edges it is anchored to.
TEST_F(ContainersTest, AnchoredControlsFollowTheEdgesTheyAreAnchoredTo) {
    struct Case {
        const char* why;
        TAnchors anchors;
        // Left, top, right, bottom: the bounds 10, 20 with size 50 x 30 read back as {10, 20, 60,
        // 50}.
        TControlRect after;
    };
    // The area grows by 60 across and 40 down. Anchored right and bottom, the control shifts by
    // all of it: 10 + 60 = 70 and 20 + 40 = 60. Anchored to both sides it keeps its left edge and
    // widens, 60 + 60 = 120. With no anchor it shifts by half the growth, 10 + 30 = 40 and 20 + 20
    // = 40, and keeps its 50 x 30 size.
    const Case cases[] = {
        {"left and top: stays", {akLeft, akTop}, {10, 20, 60, 50}},
        {"right and bottom: moves", {akRight, akBottom}, {70, 60, 120, 90}},
        {"left and right: stretches", {akLeft, akTop, akRight}, {10, 20, 120, 50}},
        {"top and bottom: stretches", {akLeft, akTop, akBottom}, {10, 20, 60, 90}},
        {"no side: keeps its centre in proportion", {}, {40, 40, 90, 70}},
    };
    for (bool inPanel : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (inPanel ? " in a panel" : " on the form"));
            // A form for each case, freed at the end of the round, so that no size or anchor
            // carries over to the next one.
            TForm* f = NewObject<TForm>(nullptr);
            f->SetClientWidth(200);
            f->SetClientHeight(100);
            auto* control = NewObject<TPanel>(f);
            TPanel* panel = nullptr;
            if (inPanel) {
                panel = NewObject<TPanel>(f);
                panel->SetParentForm(f);
                // Without a bevel the panel's inner area is as large as the form's, so one table
                // of expected bounds serves both rounds. An outer bevel would take a pixel off
                // each side.
                panel->SetBevelOuter(bvNone);
                // Makes the panel follow the form's size, which passes the growth on to the
                // control inside it.
                panel->SetAlign(alClient);
                control->SetParent(panel);
            } else {
                control->SetParentForm(f);
            }
            // Bounds and anchors are set while the area is still 200 x 100, since the distances to
            // the edges are those of this size.
            control->SetBounds(10, 20, 50, 30);
            control->SetAnchors(c.anchors);
            // Width and height change in two steps, so the layout runs once with only one of them
            // grown; the end result must not depend on that.
            f->SetClientWidth(260);
            f->SetClientHeight(140);
            EXPECT_EQ(control->BoundsRect(), c.after);
            // Back to the first size: back where it was set.
            f->SetClientWidth(200);
            f->SetClientHeight(100);
            // The way back must leave no drift: the unanchored control, for example, returns from
            // 40 to 10 on both axes.
            EXPECT_EQ(control->BoundsRect(), (TControlRect{10, 20, 60, 50}));
            f->Free();
        }
    }
}

TEST_F(ContainersTest, AFormKeepsWithinItsSizeConstraints) {
    form->SetClientWidth(300);
    form->SetClientHeight(300);
    // The order is least width, least height, greatest width, greatest height. The new limits act
    // at once on the present size: width 300 lies within 235..436 and stays, height 300 is raised
    // to 327. With both height limits equal, the height is fixed.
    form->SetConstraints({235, 327, 436, 327});
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 327);
    form->SetClientWidth(1000);
    EXPECT_EQ(form->ClientWidth(), 436);
    form->SetClientWidth(10);
    EXPECT_EQ(form->ClientWidth(), 235);
    // A resize coming from the window is held to the same limits as one from code: 600 falls to
    // 436 and 200 rises to 327.
    form->WindowResizedByUser(600, 200);
    EXPECT_EQ(form->ClientWidth(), 436);
    EXPECT_EQ(form->ClientHeight(), 327);
    // Empty constraints lift the limits, so a height of 50, far below the former 327, is now
    // accepted.
    form->SetConstraints({});
    form->SetClientHeight(50);
    EXPECT_EQ(form->ClientHeight(), 50);
}

TEST_F(ContainersTest, AlignedControlsShareTheParentInThePlatformsOrder) {
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* top1 = NewObject<TPanel>(form);
    // Made before top2 and left but given what they leave over: the client area is shared out
    // last, whatever the order of creation.
    auto* client = NewObject<TPanel>(form);
    auto* top2 = NewObject<TPanel>(form);
    auto* bottom = NewObject<TStatusBar>(form); // aligned to the bottom, 19 high
    auto* left = NewObject<TPanel>(form);
    for (TPanel* p : {top1, client, top2, left})
        p->SetParentForm(form);
    bottom->SetParentForm(form);
    top1->SetBounds(0, 0, 10, 2);
    // Starting at 5, below top1, it ends up stacked directly under it: the gap between them closes
    // and only its height of 3 counts.
    top2->SetBounds(0, 5, 10, 3);
    left->SetWidth(23);
    top1->SetAlign(alTop);
    top2->SetAlign(alTop);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);

    // Top and bottom controls span the full width of 400 and keep their own heights.
    EXPECT_EQ(top1->BoundsRect(), (TControlRect{0, 0, 400, 2}));
    EXPECT_EQ(top2->BoundsRect(), (TControlRect{0, 2, 400, 5}));
    // The status bar takes the lowest 19 pixels: 300 - 19 = 281.
    EXPECT_EQ(bottom->BoundsRect(), (TControlRect{0, 281, 400, 300}));
    // The left control comes after top and bottom, so it runs only from 5, below both top panels,
    // to 281, and keeps its width of 23.
    EXPECT_EQ(left->BoundsRect(), (TControlRect{0, 5, 23, 281}));
    EXPECT_EQ(client->BoundsRect(), (TControlRect{23, 5, 400, 281}));

    // A hidden control gives its room away; the form's new size is shared out again.
    top2->Hide();
    // Without top2's 3 pixels the client area starts at 2 instead of 5, and it ends at 200 - 19 =
    // 181.
    form->SetClientHeight(200);
    EXPECT_EQ(client->BoundsRect(), (TControlRect{23, 2, 400, 181}));
    // Children inside a panel's bevel.
    auto* inner = NewObject<TPanel>(form);
    // The client panel is now 377 x 179 (400 - 23 by 181 - 2). Its bevel takes one pixel on each
    // side, and the child's bounds count from the panel's own corner, which gives 1..376 and
    // 1..178.
    inner->SetParent(client);
    inner->SetAlign(alClient);
    EXPECT_EQ(inner->BoundsRect(), (TControlRect{1, 1, 376, 178}));
    // A freed aligned control leaves its room too.
    left->Free();
    // Nothing is resized here: freeing the control must by itself share the room out again, moving
    // the client's left edge from 23 to 0.
    EXPECT_EQ(client->BoundsRect(), (TControlRect{0, 2, 400, 181}));
}

TEST_F(ContainersTest, AWindowMakesTheWidgetsOfItsControls) {
    auto* panel = NewObject<TPanel>(form);
    panel->SetParentForm(form);
    auto* inner = NewObject<TPanel>(form);
    inner->SetParent(panel);
    // Setting parents alone makes no widget; that waits until the window is asked for.
    EXPECT_FALSE(inner->HandleAllocated());
    // Called for its effect: making the form's widget makes those of the controls on it, down
    // through the nested panels.
    form->Widget();
    ASSERT_TRUE(inner->HandleAllocated());
    // The Qt parents must mirror the control parents, or Qt would place and clip the inner widget
    // against the wrong area.
    EXPECT_EQ(inner->Widget()->parentWidget(), panel->Widget());
    // A control joining a window that exists gets its widget at once.
    auto* late = NewObject<TPanel>(form);
    late->SetParent(inner);
    EXPECT_TRUE(late->HandleAllocated());
    EXPECT_EQ(late->Widget()->parentWidget(), inner->Widget());
}

TEST_F(ContainersTest, StatusBarPanelsAndTheirResize) {
    auto* bar = NewObject<TStatusBar>(form);
    int resizes = 0;
    bar->OnResize = TNotifyEvent::FromFunction([&resizes](TObject*) { ++resizes; });
    // Add hands back the new panel itself, so writing to the result changes the bar's own entry.
    bar->Panels().Add().Text = QStringLiteral("Ready");
    bar->Panels().Add().Width = 90;
    bar->Panels().SetText(1, QStringLiteral("Left:"));
    ASSERT_EQ(bar->Panels().Count(), 2);
    EXPECT_EQ(bar->Panels().Items(0).Text, QStringLiteral("Ready"));
    EXPECT_EQ(bar->Panels().Items(1).Width, 90);
    // Valid indexes are 0 and 1 here; the index equal to the count is the first one refused.
    EXPECT_THROW(bar->Panels().Items(2), EListError);
    bar->SetWidth(500);
    // Setting the width it already has is no resize, so the event count stays at 1.
    bar->SetWidth(500);
    EXPECT_EQ(resizes, 1);
    bar->Panels().Clear();
    EXPECT_EQ(bar->Panels().Count(), 0);
}

TEST_F(ContainersTest, PageControlAsksBeforeTheUserChangesThePage) {
    auto* pages = NewObject<TPageControl>(form);
    pages->SetParentForm(form);
    auto* design = NewObject<TTabSheet>(form);
    design->SetCaption(QStringLiteral("Design"));
    design->SetPageControl(pages);
    auto* preview = NewObject<TTabSheet>(form);
    preview->SetCaption(QStringLiteral("Preview"));
    preview->SetPageControl(pages);
    // The first sheet to join becomes the active page by itself; the second joins hidden.
    EXPECT_EQ(pages->ActivePage(), design);
    EXPECT_TRUE(design->Visible());
    EXPECT_FALSE(preview->Visible());

    std::vector<QString> log;
    bool allow = false;
    // The answer travels back through the bool reference: what the handler leaves in it decides
    // whether the page changes.
    pages->OnChanging = TTabChangingEvent::FromFunction([&](TObject*, bool& a) {
        log.push_back(QStringLiteral("changing from ") + pages->ActivePage()->Caption());
        a = allow;
    });
    pages->OnChange = TNotifyEvent::FromFunction(
        [&](TObject*) { log.push_back(QStringLiteral("now ") + pages->ActivePage()->Caption()); });

    // The user clicks the Preview tab.
    QTabBar* tabs = pages->Widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    // Moving the tab bar's current index makes Qt send the same signal as a click on the tab does.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pages->ActivePage(), design);
    EXPECT_EQ(tabs->currentIndex(), 0); // the refused tab is not shown as chosen
    allow = true;
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pages->ActivePage(), preview);
    // The refused try leaves only its question in the log. On the second try the question still
    // sees Design as the active page, while OnChange runs after the switch and sees Preview.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("changing from Design"),
                                         QStringLiteral("changing from Design"),
                                         QStringLiteral("now Preview")}));
    // Code sets the page without asking.
    pages->SetActivePage(design);
    // Still the three entries from before: SetActivePage fires neither OnChanging nor OnChange.
    EXPECT_EQ(log.size(), 3u);
    // A page whose tab is hidden is skipped by the next-page step.
    preview->SetTabVisible(false);
    // The hidden page loses its tab in Qt but stays a page, so from here on a tab's index and its
    // page's index may differ.
    EXPECT_EQ(tabs->count(), 1);
    // False because no other page with a visible tab is left to go to.
    EXPECT_FALSE(pages->SelectNextPage(true));
    // Moves Design behind Preview. Page indexes count the page with the hidden tab as well, so
    // Preview becomes page 0.
    design->SetPageIndex(1);
    EXPECT_EQ(pages->Pages(0), preview);
}

// Tabs show the pictures of their image index; a right click on a tab chooses its page, as
// the user would (the page control is asked), and opens the control's popup menu.
TEST_F(ContainersTest, PageControlTabsShowPicturesAndARightClickOpensItsMenu) {
    auto* pages = NewObject<TPageControl>(form);
    pages->SetParentForm(form);
    pages->SetBounds(0, 0, 300, 200);
    TTabSheet* sheets[3];
    for (int i = 0; i < 3; ++i) {
        sheets[i] = NewObject<TTabSheet>(form);
        sheets[i]->SetCaption(QStringLiteral("Page %1").arg(i));
        sheets[i]->SetPageControl(pages);
    }
    auto* images = NewObject<TImageList>(form);
    images->SetWidth(5);
    images->SetHeight(5);
    // The test keeps ownership of the bitmap and passes the image list only a raw pointer.
    TOwned<TBitmap> dot(NewObject<TBitmap>());
    dot->SetSize(5, 5);
    dot->Canvas()->Brush()->SetColor(clRed);
    // The right and bottom edges are not filled, so pixels 1 to 3 turn red and a border one pixel
    // wide keeps the background.
    dot->Canvas()->FillRect(Rect(1, 1, 4, 4));
    // White is the mask colour: the untouched border becomes transparent and the red middle stays.
    images->AddMasked(dot.get(), clWhite);
    pages->SetImages(images);
    sheets[1]->SetImageIndex(0);
    sheets[2]->SetImageIndex(5); // none such: no picture
    form->Show();
    QTabBar* bar = pages->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->tabIcon(0).isNull());
    ASSERT_FALSE(bar->tabIcon(1).isNull());
    // Asked for at the list's own size of 5 x 5, so pixel (2, 2) falls in the red middle and (0,
    // 0) on the masked border.
    const QImage picture = bar->tabIcon(1).pixmap(5, 5).toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "white is transparent";
    EXPECT_TRUE(bar->tabIcon(2).isNull());
    // An index of -1 means no picture, and the tab drops its icon at once.
    sheets[1]->SetImageIndex(-1);
    EXPECT_TRUE(bar->tabIcon(1).isNull());

    auto* menu = NewObject<TPopupMenu>(form);
    auto* item = NewObject<TMenuItem>(form);
    item->SetCaption(QStringLiteral("Move"));
    menu->Items()->Add(item);
    pages->SetPopupMenu(menu);
    QStringList log;
    bool allow = true;
    pages->OnChanging = TTabChangingEvent::FromFunction([&](TObject*, bool& a) { a = allow; });
    menu->OnPopup = TNotifyEvent::FromFunction(
        [&](TObject*) { log << QStringLiteral("popup on ") + pages->ActivePage()->Caption(); });
    auto rightClick = [&](int tab) {
        const QPoint at = bar->tabRect(tab).center();
        // Sent straight to the tab bar, with the position both in its own coordinates and on the
        // screen; sendEvent returns only after the event has been handled.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
        // The menu is captured by reference and set to null before it is freed below, so the last
        // right click finds null here and not a dangling pointer.
        if (QMenu* open = menu ? menu->PopupWidget() : nullptr) open->close();
    };
    rightClick(2);
    allow = false;
    rightClick(0);
    // The first click moves to page 2. The second asks for page 0 and is refused, yet the menu
    // still opens, on the page that stayed active.
    EXPECT_EQ(log, (QStringList{"popup on Page 2", "popup on Page 2"}));
    // The menu reports the page control as what it was opened for, not the tab bar that got the
    // event.
    EXPECT_EQ(menu->PopupComponent(), pages);
    // The menu and the pictures may go first.
    std::exchange(menu, nullptr)->Free();
    images->Free();
    // Freeing the menu or the image list must clear the page control's reference to it, or the
    // next right click or repaint would use a dead object.
    EXPECT_EQ(pages->PopupMenu(), nullptr);
    EXPECT_EQ(pages->Images(), nullptr);
    rightClick(1);
    EXPECT_EQ(log.size(), 2);
}

TEST_F(ContainersTest, TabSetAsksEvenWhenCodeChoosesATab) {
    auto* tabs = NewObject<TTabSet>(form);
    tabs->Tabs()->Add(QStringLiteral("Main"));
    tabs->Tabs()->Add(QStringLiteral("Orders"));
    std::vector<int> asked;
    bool allow = true;
    // The handler gets the index of the tab about to be chosen, while TabIndex still gives the old
    // one.
    tabs->OnChange = TTabChangeEvent::FromFunction([&](TObject*, int newTab, bool& a) {
        asked.push_back(newTab);
        a = allow;
    });
    tabs->SetTabIndex(1);
    allow = false;
    tabs->SetTabIndex(0);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // The first entry is 1, so adding the tabs asked nothing. The refused move to 0 was asked
    // about but not made.
    EXPECT_EQ(asked, (std::vector<int>{1, 0}));
    // An index past the last tab raises before the handler is asked; the count of two questions
    // below would otherwise be three.
    EXPECT_THROW(tabs->SetTabIndex(2), EListError);
    // Removing the chosen tab moves the choice without asking.
    tabs->Tabs()->Delete(1);
    // Tab 1 was both chosen and last, so the choice falls back to 0, the one tab left.
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ContainersTest, MainMenuOpensItsMenusThroughTheirItemsAndAnswersShortCuts) {
    auto* menu = NewObject<TMainMenu>(form);
    // Items are made without an owner and joined to their parent by Add. The ampersand in a
    // caption marks the letter used with Alt.
    auto item = [](TMenuItem* parent, const char* caption) {
        auto* i = NewObject<TMenuItem>(nullptr);
        i->SetCaption(QLatin1String(caption));
        parent->Add(i);
        return i;
    };
    TMenuItem* file = item(menu->Items(), "&File");
    TMenuItem* save = item(file, "Sa&ve");
    save->SetShortCut(ShortCutOf(Qt::CTRL | Qt::Key_S));
    TMenuItem* edit = item(menu->Items(), "&Edit");
    item(edit, "&Undo");
    std::vector<QString> log;
    // Stands for a menu that updates its entries as it opens. On the first Ctrl+S the log has 1
    // entry, so Save is enabled and runs; on the second it has 3, so Save is disabled and does not
    // run.
    file->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
        log.push_back(QStringLiteral("file opened"));
        save->SetEnabled(log.size() < 3);
    });
    save->OnClick =
        TNotifyEvent::FromFunction([&](TObject*) { log.push_back(QStringLiteral("save")); });

    EXPECT_TRUE(menu->IsShortCut(ShortCutOf(Qt::CTRL | Qt::Key_S)));
    EXPECT_TRUE(
        menu->IsShortCut(ShortCutOf(Qt::CTRL | Qt::Key_S))); // the menu disabled it this time
    // A key that no item has opens no menu on the way: the log gains no further "file opened".
    EXPECT_FALSE(menu->IsShortCut(ShortCutOf(Qt::CTRL | Qt::Key_Q)));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("file opened"), QStringLiteral("save"),
                                         QStringLiteral("file opened")}));
    // Save is disabled at this point, and its key is listed all the same.
    EXPECT_EQ(menu->ShortCuts(), (std::vector<TShortCut>{ShortCutOf(Qt::CTRL | Qt::Key_S)}));

    // The window shows the bar; the controls lie below it.
    form->SetMenu(menu);
    auto* panel = NewObject<TPanel>(form);
    panel->SetParentForm(form);
    panel->SetAlign(alClient);
    QMenuBar* bar = form->MenuBar();
    form->Widget();
    // Read again after Widget() has made the window; this second value is the one the checks rely
    // on.
    bar = form->MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions().at(0)->text(), QStringLiteral("&File"));
    EXPECT_GT(form->ClientTop(), 0);
    EXPECT_EQ(panel->Widget()->y(), form->ClientTop());
    // ClientHeight includes the strip the bar covers, so the panel gets what is left below
    // ClientTop.
    EXPECT_EQ(panel->Height(), form->ClientHeight() - form->ClientTop());

    // A merged menu takes the place of the items of its group.
    auto* other = NewObject<TMainMenu>(form);
    TMenuItem* window = item(other->Items(), "&Window");
    // File and Edit share one group index, so a merged item with that index replaces both of them.
    window->SetGroupIndex(edit->GroupIndex());
    menu->Merge(other);
    EXPECT_EQ(menu->BarItems(), (std::vector<TMenuItem*>{window}));
    // With an index of its own it replaces nothing and is placed after the others.
    window->SetGroupIndex(5);
    menu->Changed();
    EXPECT_EQ(menu->BarItems(), (std::vector<TMenuItem*>{file, edit, window}));
    other->Free();
    // Freeing the merged menu must undo the merge, or the bar would go on listing items that no
    // longer exist.
    EXPECT_EQ(menu->Merged(), nullptr);
}

// A command that changes the menu (the recent files of Open) and then shows a dialog: the bar
// it was chosen from is rebuilt, but the old one stays until the command is done.
TEST_F(ContainersTest, AMenuCommandThatRebuildsTheBarKeepsItsOwnMenuUntilItIsDone) {
    auto* menu = NewObject<TMainMenu>(form);
    auto* file = NewObject<TMenuItem>(nullptr);
    file->SetCaption(QStringLiteral("&File"));
    menu->Items()->Add(file);
    auto* open = NewObject<TMenuItem>(nullptr);
    open->SetCaption(QStringLiteral("&Open..."));
    open->SetShortCut(ShortCutOf(Qt::CTRL | Qt::Key_O));
    file->Add(open);
    form->SetMenu(menu);
    form->Show();
    QWidget* window = form->Widget();
    window->activateWindow();
    // Qt matches shortcut keys against the active window, so the key press below would reach no
    // command without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A QPointer turns null when its object is destroyed, which makes the old bar's end visible
    // without touching it.
    QPointer<QMenuBar> used;
    std::vector<bool> aliveAfterDialog;
    open->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
        // Taken before Changed(), so it is the bar that the running command came from and not its
        // replacement.
        used = form->MenuBar();
        menu->Changed();
        // A nested event loop of 30 ms plays the modal dialog: events are handled inside it while
        // the command's call is still on the stack, the moment at which an early delete would do
        // harm.
        QEventLoop dialog;
        QTimer::singleShot(30, &dialog, &QEventLoop::quit);
        dialog.exec();
        aliveAfterDialog.push_back(!used.isNull());
    });
    // From the opened menu, and by its key.
    QMenu* fileMenu = form->MenuBar()->actions().at(0)->menu();
    // The menu is filled when it is about to show, so the signal has to come before its first
    // action is read.
    Q_EMIT fileMenu->aboutToShow();
    fileMenu->actions().at(0)->trigger();
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    // Two entries show that the command ran both ways, and two true values that the old bar
    // outlived the dialog each time.
    EXPECT_EQ(aliveAfterDialog, std::vector<bool>(2, true));
    // Carries out the deletions still waiting, after which the bar of the second run must be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(used.isNull());
    EXPECT_NE(form->MenuBar(), nullptr);
}

// What the bar shows follows its items at once, not only when it is built: a top menu
// disabled, renamed, hidden, merged; the entries of an open menu renamed, disabled, checked,
// hidden and shown again. The entries of a disabled menu do not run, however reached.
TEST_F(ContainersTest, TheMenuBarFollowsItsItemsAtOnce) {
    auto* menu = NewObject<TMainMenu>(form);
    std::vector<QString> ran;
    auto item = [&ran](TMenuItem* parent, const char* caption) {
        auto* i = NewObject<TMenuItem>(nullptr);
        i->SetCaption(QLatin1String(caption));
        i->OnClick = TNotifyEvent::FromFunction([&ran, i](TObject*) {
            // A parent's OnClick fires as its menu opens, so only items without children are
            // logged as commands that ran.
            if (i->Count() == 0) ran.push_back(i->Caption());
        });
        parent->Add(i);
        return i;
    };
    TMenuItem* file = item(menu->Items(), "&File");
    TMenuItem* open = item(file, "&Open");
    item(file, "-");
    TMenuItem* save = item(file, "&Save");
    TMenuItem* edit = item(menu->Items(), "&Edit");
    item(edit, "&Undo");
    TMenuItem* more = item(edit, "&More");
    item(more, "&Deep");
    form->SetMenu(menu);
    form->Widget();
    // Looks the bar up anew on each call, since a change to the items may have replaced it, and
    // gives null for an index past its end.
    auto top = [this](int i) -> QMenu* {
        QMenuBar* bar = form->MenuBar();
        return bar && i < bar->actions().size() ? bar->actions().at(i)->menu() : nullptr;
    };
    // The entry of that text in the menu, filled as it opens.
    auto entry = [](QMenu* in, const char* text) -> QAction* {
        Q_EMIT in->aboutToShow();
        for (QAction* a : in->actions())
            if (a->text() == QLatin1String(text)) return a;
        return nullptr;
    };
    // Unlike entry, this does not send aboutToShow, so it reads what the menu holds now instead of
    // having it filled again.
    auto texts = [](QMenu* in) {
        QStringList list;
        for (QAction* a : in->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };

    edit->SetEnabled(false);
    ASSERT_NE(top(1), nullptr);
    EXPECT_FALSE(top(1)->menuAction()->isEnabled());
    QAction* undo = entry(top(1), "&Undo");
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    // Deep lies two levels below the disabled Edit while its direct parent More is enabled, so the
    // whole chain of parents has to be looked at.
    QAction* deep = entry(entry(top(1), "&More")->menu(), "&Deep");
    ASSERT_NE(deep, nullptr);
    deep->trigger();
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(ran.empty()) << ran.front().toStdString();
    edit->SetEnabled(true);
    EXPECT_TRUE(top(1)->menuAction()->isEnabled());
    entry(top(1), "&Undo")->trigger();
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("&Undo")});
    more->SetEnabled(false);
    entry(entry(top(1), "&More")->menu(), "&Deep")->trigger();
    EXPECT_EQ(ran.size(), 1u) << "an entry of a disabled sub-menu ran";

    edit->SetCaption(QStringLiteral("&Change"));
    EXPECT_EQ(top(1)->title(), QStringLiteral("&Change"));
    file->SetVisible(false);
    EXPECT_EQ(form->MenuBar()->actions().size(), 1);
    // With File hidden, Edit moves up to position 0 under its new caption.
    EXPECT_EQ(top(0)->title(), QStringLiteral("&Change"));
    file->SetVisible(true);
    EXPECT_EQ(form->MenuBar()->actions().size(), 2);

    // A merged menu's items reach the bar too.
    auto* other = NewObject<TMainMenu>(form);
    TMenuItem* window = item(other->Items(), "&Window");
    window->SetGroupIndex(5);
    menu->Merge(other);
    // Group 5 differs from that of File and Edit, so the merged Window comes third, at index 2.
    ASSERT_NE(top(2), nullptr);
    window->SetEnabled(false);
    EXPECT_FALSE(top(2)->menuAction()->isEnabled());
    other->Free();

    // The open menu's entries change where the user sees them.
    form->Show();
    // This pointer is used to the end of the test, so the changes below have to show in this same
    // open menu, not in a replacement.
    QMenu* fileMenu = top(0);
    fileMenu->popup(form->Widget()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(fileMenu->isVisible());
    EXPECT_EQ(texts(fileMenu), (QStringList{"&Open", "-", "&Save"}));
    open->SetCaption(QStringLiteral("&Open..."));
    open->SetEnabled(false);
    save->SetChecked(true);
    QAction* openEntry = fileMenu->actions().at(0);
    EXPECT_EQ(openEntry->text(), QStringLiteral("&Open..."));
    EXPECT_FALSE(openEntry->isEnabled());
    EXPECT_TRUE(fileMenu->actions().at(2)->isChecked());
    save->SetVisible(false);
    // The separator stays even though nothing follows it now.
    EXPECT_EQ(texts(fileMenu), (QStringList{"&Open...", "-"}));
    save->SetVisible(true);
    // Shown again, Save returns to its old place after the separator.
    EXPECT_EQ(texts(fileMenu), (QStringList{"&Open...", "-", "&Save"}));
    fileMenu->actions().at(2)->trigger();
    EXPECT_EQ(ran.back(), QStringLiteral("&Save"));
    fileMenu->hide();
}

// A line edit keeps Ctrl+Z for itself, unless the window's menu has an enabled command on
// the key: then the command runs, whether or not its menu was ever opened.
TEST_F(ContainersTest, TheShortCutOfAnEnabledCommandWinsOverTheFocusedEdit) {
    auto* menu = NewObject<TMainMenu>(form);
    auto* editMenu = NewObject<TMenuItem>(nullptr);
    editMenu->SetCaption(QStringLiteral("&Edit"));
    menu->Items()->Add(editMenu);
    auto* undo = NewObject<TMenuItem>(nullptr);
    undo->SetCaption(QStringLiteral("&Undo"));
    undo->SetShortCut(ShortCutOf(Qt::CTRL | Qt::Key_Z));
    editMenu->Add(undo);
    int undone = 0;
    undo->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++undone; });
    form->SetMenu(menu);
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    form->Show();
    QWidget* window = form->Widget();
    window->activateWindow();
    // Both the active window and the focus are needed: the key must go to the edit while the
    // window's menu competes for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    edit->Widget()->setFocus();
    ASSERT_TRUE(edit->Widget()->hasFocus());

    struct Case {
        const char* Name;
        bool MenuEnabled;
        bool UndoEnabled;
        int Undone;
        bool EditKeepsText; // false: the edit undid the typing itself
    };
    // In the last case Undo itself is enabled, but its parent menu is not; that counts as
    // disabled, and the key stays with the edit.
    const Case cases[] = {
        {"enabled", true, true, 1, true},
        {"disabled", true, false, 0, false},
        {"its menu disabled", false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        edit->SetText(QString());
        // Typed key by key because a QLineEdit keeps an undo history for typing, while setting its
        // text from code clears that history.
        QTest::keyClicks(edit->Widget(), QStringLiteral("abc"));
        editMenu->SetEnabled(c.MenuEnabled);
        undo->SetEnabled(c.UndoEnabled);
        undone = 0;
        QTest::keyClick(edit->Widget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undone, c.Undone);
        // Compares two truths: the text must still be "abc" exactly when the case says so, and any
        // other text counts as undone.
        EXPECT_EQ(edit->Text() == QStringLiteral("abc"), c.EditKeepsText)
            << edit->Text().toStdString();
    }
}

} // namespace
