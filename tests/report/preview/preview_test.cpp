// The preview controller in the print preview window: tool bar places, the zoom and page
// fields, keys and the wheel, Cancel/Close, a close asked for while the report generates
// (the window goes only once the generation has returned), each preview's own cancelled
// state, and the outline decision.

#include "fine_printers.h"
#include "preview_fixture.h"

#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/statusbar.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/outlineviewer.h"
#include "report/preview/previewoutline.h"
#include "report/preview/previewplugin.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Preview = PreviewReportTest;

QWidget* FieldWidget(TppPreviewEdit* field) {
    return field->Widget();
}

// Replaces the whole text and presses Return on the line edit itself, so the value is committed
// through the key path a user takes. The cast is unchecked: it holds only while the field's widget
// is a QLineEdit.
void Enter(TppPreviewEdit* field, const QString& text) {
    auto* edit = static_cast<QLineEdit*>(FieldWidget(field));
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Error boxes the application shows while alive.
TEST_F(Preview, ToolBarControlsSitAtTheirPlaces) {
    ASSERT_TRUE(Show(60));
    TppPreview* p = Controller();
    // Twelve slots from left to right. The two -1 entries are the slots of the zoom and page
    // fields, whose places are checked on their own after the loop.
    const int lefts[] = {2, 48, 77, 117, 140, 163, -1, 251, 274, -1, 350, 373};
    // Buttons by action; the two fields between them.
    for (int action = 0; action < 10; ++action) {
        // Skips the field slots: actions 0 to 5 read their own index, 6 and 7 one further, 8 and 9
        // two further. Action 6 reads lefts[7], which is 251, and action 8 reads lefts[10], which
        // is 350.
        const int expected = lefts[action < 6 ? action : action < 8 ? action + 1 : action + 2];
        SCOPED_TRACE(action);
        EXPECT_EQ(p->ToolButton(action)->Left(), expected);
        EXPECT_EQ(p->ToolButton(action)->Top(), 2);
        EXPECT_EQ(p->ToolButton(action)->Width(), 23);
    }
    EXPECT_EQ(p->ZoomField()->Left(), 191);
    EXPECT_EQ(p->PageField()->Left(), 305);
    EXPECT_EQ(p->CancelButton()->Left(), 442);
    EXPECT_EQ(p->CancelButton()->Caption(), QStringLiteral("Close"));
    // First page: nothing before it; a report of three pages: something after it.
    EXPECT_FALSE(p->ToolButton(6)->Enabled());
    EXPECT_FALSE(p->ToolButton(7)->Enabled());
    EXPECT_TRUE(p->ToolButton(8)->Enabled());
    // Down from the start. The zoom test below sees the same button come up once a percentage is
    // typed.
    EXPECT_TRUE(p->ToolButton(3)->Down());
    EXPECT_FALSE(p->ToolButton(1)->Visible()); // no auto search on this report
    EXPECT_EQ(p->PageField()->Text(), QStringLiteral("1"));
}

// Each text is entered with Return and read back from the viewer and from the field. "10" comes
// out as 25, so small values are raised to a lower limit, and the sign in "75 %" does not disturb
// the number.
TEST_F(Preview, ZoomFieldSetsThePercentageAndAnEmptyOneGives100) {
    ASSERT_TRUE(Show(60));
    const struct {
        const char* typed;
        int zoom;
    } cases[] = {{"150", 150}, {"", 100}, {"10", 25}, {"75 %", 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every round starts from the whole page. Otherwise zsPercentage and the raised button 3
        // could be left over from the round before and prove nothing about the typed text.
        Controller()->SetZoomSetting(zsWholePage);
        Enter(Controller()->ZoomField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Viewer()->ZoomSetting(), zsPercentage);
        EXPECT_EQ(Viewer()->CalculatedZoom(), c.zoom);
        // Compared through Digits(), as the text shown may carry a percent sign like the "100 %"
        // further down.
        EXPECT_EQ(Controller()->ZoomField()->Digits(), QString::number(c.zoom));
        EXPECT_FALSE(Controller()->ToolButton(3)->Down());
    }
    // "100 %" is wider than the field: it shows its digits, not "00 %".
    Controller()->SetZoomSetting(zs100Percent);
    auto* field = qobject_cast<QLineEdit*>(Controller()->ZoomField()->Widget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("100 %"));
    // QLineEdit scrolls to keep its cursor in sight, so a cursor at the end would push the first
    // digit out of a narrow field.
    EXPECT_EQ(field->cursorPosition(), 0);
}

TEST_F(Preview, PageFieldGoesToThePageAndAnEmptyOneIsAnError) {
    ASSERT_TRUE(Show(60));
    // Stands before the first entry, so that the valid "3" is also shown to raise no box and the
    // count of 1 below belongs to the empty entry alone.
    ErrorBoxes errors;
    Enter(Controller()->PageField(), QStringLiteral("3"));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 3);
    EXPECT_FALSE(Controller()->ToolButton(9)->Enabled()); // on the last page
    EXPECT_TRUE(Controller()->ToolButton(6)->Enabled());
    EXPECT_TRUE(errors.texts.isEmpty());
    Enter(Controller()->PageField(), QString());
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_TRUE(errors.texts[0].contains(QStringLiteral("not a valid integer")))
        << errors.texts[0].toStdString();
    // The refused entry must leave the viewer where it was, on page 3.
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 3);
}

TEST_F(Preview, KeysTurnPagesAndEscapeClosesWhenIdle) {
    ASSERT_TRUE(Show(60));
    QWidget* keys = Viewer()->Widget();
    const struct {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_End, 3}, {Qt::Key_Home, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}};
    // Each key starts from the page the last one reached: 1 to 3, back to 1, on to 2, back to 1.
    // Reordering the steps changes the pages to expect.
    for (const auto& s : steps) {
        QTest::keyClick(keys, s.key, Qt::ControlModifier);
        EXPECT_EQ(Viewer()->AbsolutePageNo(), s.page) << s.key;
        EXPECT_EQ(Controller()->PageField()->Text(), QString::number(s.page));
    }
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_FALSE(window->Visible());
    // Escape hides the window at once, but the report lets go of the form later, so the event loop
    // has to run until PreviewForm() is null.
    EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
}

// A click in the outline takes the focus there; Escape and the page keys with Ctrl still
// reach the preview through its window.
TEST_F(Preview, TheWindowsKeysWorkWhileTheOutlineHasTheFocus) {
    // Both settings are made before Show, so the outline is there when its viewer is fetched
    // below.
    report->OutlineSettings()->SetEnabled(true);
    report->OutlineSettings()->SetVisible(true);
    ASSERT_TRUE(Show(60));
    auto* outline =
        dynamic_cast<TppOutlineViewer*>(Controller()->OutlineViewer()->OutlineControl());
    ASSERT_TRUE(outline);
    QWidget* tree = outline->Widget();
    QWidget* top = window->Widget();
    top->activateWindow();
    // A Qt widget reports hasFocus() only while its window is the active one, so the focus can be
    // given and tested only after the activation has come through.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    tree->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(tree->hasFocus());
    const struct {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_End, 3}, {Qt::Key_Home, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}};
    for (const auto& s : steps) {
        QTest::keyClick(tree, s.key, Qt::ControlModifier);
        EXPECT_EQ(Viewer()->AbsolutePageNo(), s.page) << s.key;
        // Were the focus to leave the tree, the following keys would no longer test the way from
        // the outline to the window.
        EXPECT_TRUE(tree->hasFocus());
    }
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
    // The form is gone by now, so the fixture's pointer to it is dropped.
    window = nullptr;
}

TEST_F(Preview, WheelScrollsAFifthOfItsDelta) {
    ASSERT_TRUE(Show(60));
    Controller()->SetZoomSetting(zs100Percent);
    TppScrollBox* box = Viewer()->ScrollBox();
    // The rounds scroll from position 100 by at most 48 either way. More than 200 pixels of hidden
    // height keep both ends out of reach, so no result is cut off by a limit.
    ASSERT_GT(box->VertRange(), box->ClientHeight() + 200);
    auto* area = static_cast<QAbstractScrollArea*>(box->Widget());
    const struct {
        int delta;
        int moved;
    } cases[] = {{120, -24}, {-120, 24}, {4, 0}, {-240, 48}};
    // A positive delta moves the view up: 120 / 5 gives 24, so the position falls from 100 to 76,
    // while -240 raises it to 148. A delta of 4 moves nothing, as 4 / 5 is cut to 0 and not
    // rounded to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        box->ScrollTo(0, 100);
        const QPointF at(20, 20);
        // The pixel delta stays null and the angle delta carries the movement, as with a notched
        // mouse wheel.
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the position can be read on the next line.
        QApplication::sendEvent(area->viewport(), &wheel);
        EXPECT_EQ(box->VertPosition(), 100 + c.moved);
    }
}

TEST_F(Preview, CancelCloseCancelsWhileGeneratingAndClosesWhenIdle) {
    ASSERT_TRUE(Show(600));
    TppPreview* p = Controller();
    bool busyAtClick = false;
    // The hook runs in the middle of the generation that the Last Page click starts. It has to be
    // set first, as that click returns only when the generation is over.
    AtRecord(100, [&] {
        busyAtClick = p->Busy();
        EXPECT_EQ(p->CancelButton()->Caption(), QStringLiteral("Cancel"));
        p->CancelButton()->Click();
    });
    p->ToolButton(9)->Click(); // Last Page: generates every page
    EXPECT_TRUE(busyAtClick);
    // Leaves room for records printed before the cancel is noticed, yet stays far below the 600 of
    // a full run.
    EXPECT_LT(recordsPrinted, 200);
    // Cancelled, not closed: the window stays with its tool bar off.
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(report->PreviewForm(), window);
    EXPECT_TRUE(p->PreviewCancelled());
    EXPECT_FALSE(p->Busy());
    EXPECT_EQ(p->CancelButton()->Caption(), QStringLiteral("Close"));
    EXPECT_FALSE(p->ToolButton(0)->Enabled());
    EXPECT_FALSE(p->ToolButton(9)->Enabled());
    // Now idle: the same button closes.
    p->CancelButton()->Click();
    EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
}

// Escape and the window's close box arrive through the messages the generation lets
// through; the window, its viewer and the screen device must outlive the generation.
TEST_F(Preview, ClosingWhileGeneratingFreesTheWindowOnlyAfterTheGeneration) {
    const struct {
        const char* name;
        bool firstPage; // during the first page, else during Last Page
        bool closeBox;  // the window's close box, else Escape
    } cases[] = {{"Escape on Last Page", false, false},
                 {"close box on Last Page", false, true},
                 {"Escape on the first page", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound on printed records is checked for each case, so the count must start again
        // from 0.
        recordsPrinted = 0;
        bool hiddenAtOnce = false;
        bool freedInside = false;
        const auto close = [&] {
            // Fetched from the report and not from the fixture's window, which in the first-page
            // case is not set until Print has returned.
            auto* w = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
            // A failed ASSERT returns from this lambda only. The test goes on, with both flags
            // still false.
            ASSERT_TRUE(w);
            if (c.closeBox)
                w->WindowCloseRequested();
            else
                QTest::keyClick(static_cast<TppViewer*>(w->GetViewer())->Widget(), Qt::Key_Escape);
            hiddenAtOnce = !w->Visible();
            // Whatever the loop lets through now must not free the window.
            QCoreApplication::processEvents();
            // Gives posted events and short timers their chance while the generation is still on
            // the stack, so a release that came too early would show in freedInside.
            QTest::qWait(30);
            freedInside = report->PreviewForm() == nullptr;
        };
        if (c.firstPage) {
            // Print returns after the first page has been generated, so the hook is set before it.
            // Record 5 falls on that page.
            AtRecord(5, [&] { close(); });
            UseRecords(600);
            report->Print();
            window = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
        } else {
            ASSERT_TRUE(Show(600));
            // Show has already printed the first page's records, so the hook is placed 100 records
            // past the present count to land inside the Last Page run.
            AtRecord(recordsPrinted + 100, close);
            Controller()->ToolButton(9)->Click();
        }
        EXPECT_TRUE(hiddenAtOnce);
        EXPECT_FALSE(freedInside);
        EXPECT_LT(recordsPrinted, 300); // cancelled, not run to the end
        EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
        window = nullptr;
        // Once the form is released the report must be idle again, or the next round could not
        // start a new preview.
        EXPECT_FALSE(report->Printing());
    }
}

// Cancels the first preview in mid-generation and then looks at a second one that sits on a form
// of its own. A cancelled flag shared between previews would show up in the second.
TEST_F(Preview, EachPreviewKeepsItsOwnCancelledState) {
    ASSERT_TRUE(Show(600));
    TOwned<TForm> other(NewObject<TForm>(nullptr));
    auto* host = NewObject<TPanel>(other.get());
    host->SetParentForm(other.get());
    host->SetAlign(alClient);
    auto* second = NewObject<TppPreview>(host);
    int secondChanges = 0;
    second->PageChangeEvent =
        TNotifyEvent::FromFunction([&](TObject*) { ++secondChanges; }, second);

    // Action 10 lies past the ten tool buttons, 0 to 9, and here cancels the running generation,
    // as the assertion after the click confirms.
    AtRecord(100, [&] { Controller()->RunPreviewAction(10); });
    Controller()->ToolButton(9)->Click();
    ASSERT_TRUE(Controller()->PreviewCancelled());
    EXPECT_FALSE(second->PreviewCancelled());
    // The second preview still answers a page change with its event while the first one stays
    // cancelled.
    second->PageChanged();
    EXPECT_EQ(secondChanges, 1);
}

// A preview whose report prints to the fake printers. Tests pick "Fine" or "Broken" by name and
// count the pages that reach the spooler.
class PreviewPrint : public Preview {
protected:
    void SetUp() override {
        Preview::SetUp();
        // Nobody is there to answer a modal dialog, so both are switched off before a test prints.
        report->SetShowPrintDialog(false);
        report->SetShowCancelDialog(false);
    }
    void TearDown() override {
        // The base goes first, so that the preview and its report are taken down while the
        // printers still exist.
        Preview::TearDown();
        printers.Remove();
    }
    TFinePrinters printers;
    // Must stay below printers: members are initialised in the order of their declaration, and
    // this reference binds into that one.
    TFakeSpooler& spooler = printers.spooler;
};

TEST_F(PreviewPrint, HandlersRunAroundThePrintAlsoWhenItFails) {
    for (const char* printer : {"Fine", "Broken"}) {
        SCOPED_TRACE(printer);
        report->PrinterSetup()->SetPrinterName(QString::fromLatin1(printer));
        ASSERT_TRUE(Show(60));
        QStringList calls;
        // Both handlers capture calls by reference. The preview is closed and released before the
        // round ends and calls goes out of scope.
        Controller()->BeforePrintEvent = TppPreviewPrintEvent::FromFunction(
            [&](TObject*, int argument) { calls << QStringLiteral("before %1").arg(argument); });
        Controller()->AfterPrintEvent =
            TNotifyEvent::FromFunction([&](TObject*) { calls << QStringLiteral("after"); });
        const bool broken = QLatin1String(printer) == QLatin1String("Broken");
        // The spooler keeps the pages of earlier rounds, so each round counts the difference: 3
        // for "Fine", then 0 for "Broken".
        const auto printed = spooler.Pages().size();
        if (broken)
            EXPECT_THROW(Controller()->Print(7), EPrintError);
        else
            Controller()->Print(7);
        // The argument of Print reaches the before handler, and the after handler runs even when
        // EPrintError is on its way out.
        EXPECT_EQ(calls, QStringList({"before 7", "after"}));
        EXPECT_EQ(spooler.Pages().size() - printed, broken ? 0 : 3);
        // The preview goes on.
        Controller()->RunPreviewAction(8);
        // Action 8 moves from page 1 to page 2, after the failed print as well.
        EXPECT_EQ(Viewer()->AbsolutePageNo(), 2);
        window->Close();
        ASSERT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
    }
}

TEST_F(Preview, AStatusBarWithOneSimplePanelIsRefused) {
    ASSERT_TRUE(Show(60));
    TStatusBar* bar = window->StatusBar();
    EXPECT_EQ(bar->Panels().Count(), 2); // the preview added its second panel
    EXPECT_EQ(bar->Panels().Items(0).Width, 275);
    bar->SetSimplePanel(true);
    // The refusal comes when the preview next writes its status, not when the bar is switched to
    // one simple panel.
    EXPECT_THROW(Controller()->StatusChangeEvent(), ESearchError);
}

// The designer's Preview tab: its Cancel button works only while the report generates,
// and the tool bar follows the viewer there as in the window.
TEST_F(Preview, InDesignerModeCancelIsEnabledOnlyWhileGenerating) {
    UseRecords(600);
    TOwned<TForm> tab(NewObject<TForm>(nullptr));
    tab->SetClientWidth(800);
    tab->SetClientHeight(600);
    auto* host = NewObject<TPanel>(tab.get());
    host->SetParentForm(tab.get());
    host->SetAlign(alClient);
    // The designer's status bar, which its search pane writes to.
    auto* bar = NewObject<TStatusBar>(tab.get());
    bar->SetParentForm(tab.get());
    bar->SetAlign(alBottom);
    auto* preview = static_cast<TppPreview*>(TppPreviewPlugIn::CreatePreview(host));
    preview->SetStatusBar(bar);
    preview->Viewer()->SetDesignerMode(true);
    preview->LanguageChanged();
    tab->Show();
    preview->Viewer()->SetReport(report);
    preview->BeforePreview();
    // An idle preview in the window shows "Close". In the designer the caption is "Cancel" even
    // when idle, and the enabled state alone tells whether there is something to cancel.
    EXPECT_EQ(preview->CancelButton()->Caption(), QStringLiteral("Cancel"));
    bool enabledWhileGenerating = false;
    // Read from inside the generation, since RegenerateReport returns when it is over and the
    // button is off again.
    AtRecord(5, [&] { enabledWhileGenerating = preview->CancelButton()->Enabled(); });
    preview->Viewer()->RegenerateReport();
    EXPECT_TRUE(enabledWhileGenerating);
    EXPECT_FALSE(preview->CancelButton()->Enabled());
    EXPECT_EQ(preview->Viewer()->AbsolutePageNo(), 1);
    EXPECT_EQ(preview->PageField()->Text(), QStringLiteral("1"));
    EXPECT_TRUE(preview->ToolButton(8)->Enabled());
    preview->AfterPreview();
    // AfterPreview undoes the start: the preview lets go of the report and its screen device is no
    // longer active.
    EXPECT_EQ(preview->Report(), nullptr);
    EXPECT_FALSE(preview->Viewer()->ScreenDevice()->Active());
}

// Records what the preview asks of its outline.
class TFakeOutline : public TPanel, public IppPreviewOutline {
    RL_CLASS(TFakeOutline, TPanel)
public:
    // The communicator is created with the panel as its owner, and WalkieTalkie() hands out this
    // one object.
    explicit TFakeOutline(TComponent* owner) : TPanel(owner) {
        talkie = NewObject<TppCommunicator>(this);
    }
    TWinControl* OutlineControl() override { return this; }
    TppCommunicator* WalkieTalkie() override { return talkie; }
    void SetViewer(TppViewer*) override {}
    void Clear() override { ++clears; }
    bool GetShowOutline() const override { return Visible(); }
    void SetShowOutline(bool value) override {
        SetVisible(value);
        // Sent after the visibility has changed, so a subscriber that asks GetShowOutline() in
        // return gets the new state.
        talkie->SendEventToSubscribers(talkie, ppevOutlineVisibleChange, nullptr);
    }
    void UpdateFromPage(TppPage* page) override { updatedWith = page->AbsolutePageNo(); }
    void ScrollToPage(int page) override { scrolledTo = page; }
    void LanguageChanged(TppDrawCommand*) override {}
    TppCommunicator* talkie;
    int clears = 0;
    int updatedWith = 0;
    int scrolledTo = 0;
};

TEST_F(Preview, OutlineShowsOnlyWhenTheReportHasOneAndAllowsIt) {
    // Installed before Show, so each preview of this test is built with a TFakeOutline, which the
    // cast below depends on.
    const auto before = ppSetPreviewOutlineFactory(
        [](TComponent* owner, TWinControl*) { return NewObject<TFakeOutline>(owner); });
    // Puts the former factory back even when an ASSERT leaves the test early. Otherwise later
    // tests would get the fake outline.
    const auto restore = qScopeGuard([&] { ppSetPreviewOutlineFactory(before); });
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        report->OutlineSettings()->SetEnabled(enabled);
        report->OutlineSettings()->SetVisible(enabled);
        ASSERT_TRUE(Show(60));
        auto* outline = dynamic_cast<TFakeOutline*>(Controller()->OutlineViewer());
        ASSERT_TRUE(outline);
        EXPECT_GE(outline->clears, 1);
        EXPECT_EQ(Controller()->OutlineEnabled(), enabled);
        // Taken from the page itself, so the expectations follow what the report produced: the
        // outline shows only if it is enabled and the page carries one.
        const bool carried = Viewer()->CurrentPage()->GetOutlineDrawCommand() != nullptr;
        EXPECT_EQ(outline->GetShowOutline(), enabled && carried);
        EXPECT_EQ(Controller()->LeftPane()->Visible(), enabled && carried);
        if (enabled && carried) {
            // Turning from page 1 to page 2 must hand the outline the new page and also ask it to
            // scroll there.
            QTest::keyClick(Viewer()->Widget(), Qt::Key_PageDown, Qt::ControlModifier);
            EXPECT_EQ(outline->updatedWith, 2);
            EXPECT_EQ(outline->scrolledTo, 2);
        }
        window->Close();
        ASSERT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
    }
}

// With no other factory the preview's outline pane holds the outline viewer itself.
TEST_F(Preview, TheOutlinePaneHoldsTheOutlineViewer) {
    report->OutlineSettings()->SetEnabled(true);
    report->OutlineSettings()->SetVisible(true);
    ASSERT_TRUE(Show(60));
    IppPreviewOutline* outline = Controller()->OutlineViewer();
    ASSERT_TRUE(outline);
    auto* viewer = dynamic_cast<TppOutlineViewer*>(outline->OutlineControl());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->Viewer(), Viewer());
    // Asserted first: without an outline on the page, the two checks that follow could not hold.
    ASSERT_TRUE(Viewer()->CurrentPage()->GetOutlineDrawCommand());
    EXPECT_TRUE(outline->GetShowOutline());
    EXPECT_GT(viewer->NodeCount(), 0);
    window->Close();
    ASSERT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
}

} // namespace

RL_DEFINE_CLASS(TFakeOutline) {}
