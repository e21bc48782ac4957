/*
 * Drives forms through showing, closing, modal runs, focus changes, placement and window flags,
 * and compares what the form reports with the state of its Qt window. ShowModal blocks its caller,
 * so the modal tests act from a ResultTimer callback that fires inside the modal loop and ends it
 * with a modal result or a close. LoggedForm records the order of events in a list its test owns,
 * while HelperForm counts calls to overridden hooks. Message boxes are answered by an
 * AnsweringMessages object that has to be in place before the box comes up. The form list, active
 * form and cursor belong to the shared Screen(), so tests hide or free their forms and reset the
 * cursor.
 */
#include "platform/ui/forms.h"

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/timers.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A form that writes its events into a log.
class LoggedForm : public TForm {
    RL_CLASS(LoggedForm, TForm)
public:
    // The log is borrowed and must outlive the form, because "Destroy" is written while the form
    // is being freed. Tests therefore declare the list before the form.
    explicit LoggedForm(TComponent* owner, QStringList* log) : TForm(owner), log_(log) {
        OnShow = TNotifyEvent::FromFunction([this](TObject*) { *log_ << "Show"; });
        OnActivate = TNotifyEvent::FromFunction([this](TObject*) { *log_ << "Activate"; });
        OnDeactivate = TNotifyEvent::FromFunction([this](TObject*) { *log_ << "Deactivate"; });
        OnHide = TNotifyEvent::FromFunction([this](TObject*) { *log_ << "Hide"; });
        OnDestroy = TNotifyEvent::FromFunction([this](TObject*) { *log_ << "Destroy"; });
        OnCloseQuery = TCloseQueryEvent::FromFunction([this](TObject*, bool& canClose) {
            *log_ << "CloseQuery";
            // Each refusal is used up by one query: with refusals at 1 the first close is refused
            // and the next one passes.
            if (refusals > 0) {
                --refusals;
                canClose = false;
            }
        });
        OnClose = TCloseEvent::FromFunction([this](TObject*, TCloseAction& action) {
            *log_ << "Close";
            // Reached only when the query allowed the close; caNone then still leaves the form
            // open.
            if (keepOpen) action = caNone;
        });
    }
    int refusals = 0;
    bool keepOpen = false;

protected:
    // A virtual call from TForm's constructor would not reach this override, so "Create" in the
    // log shows that the hook ran once LoggedForm's own construction had begun.
    void DoCreate() override { log_->append("Create"); }

private:
    QStringList* log_;
};

RL_DEFINE_CLASS(LoggedForm) {}

// Sets the form's result from a timer once the modal loop runs.
TOwned<TTimer> ResultTimer(TForm* form, std::function<void(TTimer*)> act, int interval = 10) {
    // The caller must keep the returned timer for as long as it should tick. It repeats at each
    // interval until act disables it, which lets a test play several steps.
    TOwned<TTimer> timer(NewObject<TTimer>(nullptr));
    timer->SetInterval(interval);
    // The handler keeps its own copy of act but only a plain pointer to the timer, which stays the
    // caller's. Whatever act captures by reference has to outlive the timer.
    timer->SetOnTimer(
        TNotifyEvent::FromFunction([timer = timer.get(), act](TObject*) { act(timer); }));
    (void)form;
    return timer;
}

TEST(FormTest, ModalFormClosedFromATimerRunsItsEventsInOrder) {
    QStringList log;
    TOwned<LoggedForm> form(NewObject<LoggedForm>(nullptr, &log));
    // Setting the result does not close the form on the spot: the log shows "Timer" first, and the
    // query, close, deactivation and hiding after it.
    auto timer = ResultTimer(form.get(), [&](TTimer* t) {
        t->SetEnabled(false);
        log << "Timer";
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
    // Freed before the comparison so that "Destroy" is in the log as well.
    form.reset();
    EXPECT_EQ(log, QStringList({"Create", "Show", "Activate", "Timer", "CloseQuery", "Close",
                                "Deactivate", "Hide", "Destroy"}));
}

TEST(FormTest, ShowModalReturnsEveryModalResult) {
    // Listed in ascending value, so index i must hold i + 1: mrOk at index 0 is 1 and mrYesToAll
    // at index 9 is 10. The loop bound below has to match the length of this list.
    const TModalResult results[] = {mrOk,  mrCancel, mrAbort, mrRetry,   mrIgnore,
                                    mrYes, mrNo,     mrAll,   mrNoToAll, mrYesToAll};
    EXPECT_EQ(mrNone, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(results[i], i + 1);
    // One form serves all ten runs, so ShowModal has to start from a cleared result; a leftover
    // mrOk would end the mrCancel run too early.
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    for (TModalResult mr : results) {
        auto timer = ResultTimer(form.get(), [&](TTimer* t) {
            t->SetEnabled(false);
            form->SetModalResult(mr);
        });
        EXPECT_EQ(form->ShowModal(), mr);
    }
}

// A modal form blocks every other window, but not the floating tool windows it owns (the
// designer's report tree while the designer runs modally). Qt tells a window that it is
// blocked, and then drops the user's input to it.
TEST(FormTest, AModalFormBlocksOtherWindowsButNotItsOwnToolWindows) {
    // Follows whether its window is blocked at the moment. The filter returns false so that the
    // window still receives the events it watches.
    class BlockedLog : public QObject {
    public:
        bool blocked = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::WindowBlocked) blocked = true;
            if (event->type() == QEvent::WindowUnblocked) blocked = false;
            return false;
        }
    };
    TOwned<TForm> owner(NewObject<TForm>(nullptr));
    // Owned by the modal form and freed with it, unlike the stranger, which has no owner and must
    // be blocked.
    auto* tool = NewObject<TForm>(owner.get());
    TOwned<TForm> stranger(NewObject<TForm>(nullptr));
    BlockedLog logs[2];
    bool blockedWhileModal[2] = {false, false};
    TForm* forms[2] = {tool, stranger.get()};
    for (int i = 0; i < 2; ++i) {
        forms[i]->SetBorderStyle(bsSizeToolWin);
        // Widget() makes the window now, so the filter is in place before the modal run sends its
        // first blocking event.
        forms[i]->Widget()->installEventFilter(&logs[i]);
    }
    auto timer = ResultTimer(owner.get(), [&](TTimer* t) {
        t->SetEnabled(false);
        for (TForm* form : forms)
            form->Show();
        // Lets the pending window events arrive before the flags are read.
        QApplication::processEvents();
        // Copied while the form is still modal, since the unblock event at its end would clear the
        // flag again.
        for (int i = 0; i < 2; ++i)
            blockedWhileModal[i] = logs[i].blocked;
        owner->SetModalResult(mrOk);
    });
    EXPECT_EQ(owner->ShowModal(), mrOk);
    EXPECT_FALSE(blockedWhileModal[0]);
    EXPECT_TRUE(blockedWhileModal[1]);
    stranger->Widget()->removeEventFilter(&logs[1]);
    // Freeing the owner frees its tool window with the window it belongs to.
    tool->Widget()->removeEventFilter(&logs[0]);
    owner.reset();
}

TEST(FormTest, CloseQueryAndCloseActionCanKeepAModalFormOpen) {
    QStringList log;
    TOwned<LoggedForm> form(NewObject<LoggedForm>(nullptr, &log));
    form->refusals = 1;
    int ticks = 0;
    // The timer stays on for three ticks. Tick 1 is refused by the query; tick 2 passes the query
    // but OnClose answers caNone; tick 3 closes. That gives "CloseQuery", then "CloseQuery",
    // "Close" twice.
    auto timer = ResultTimer(form.get(), [&](TTimer* t) {
        ++ticks;
        if (ticks == 2) form->keepOpen = true;
        if (ticks == 3) {
            form->keepOpen = false;
            t->SetEnabled(false);
        }
        form->Close(); // on a modal form: ModalResult becomes mrCancel
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(ticks, 3);
    // mid(1) drops the leading "Create", which is not part of the modal run.
    EXPECT_EQ(log.mid(1), QStringList({"Show", "Activate", "CloseQuery", "CloseQuery", "Close",
                                       "CloseQuery", "Close", "Deactivate", "Hide"}));
}

TEST(FormTest, ModelessCloseHidesAndActivatesThePreviousForm) {
    QStringList first;
    QStringList second;
    TOwned<LoggedForm> a(NewObject<LoggedForm>(nullptr, &first));
    TOwned<LoggedForm> b(NewObject<LoggedForm>(nullptr, &second));
    a->Show();
    b->Show();
    EXPECT_EQ(Screen()->ActiveForm(), b.get());
    // Closing b must do two things in order: deactivate and hide b, then hand the activation back
    // to a, whose log therefore ends in a second "Activate".
    b->Close();
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(Screen()->ActiveForm(), a.get());
    EXPECT_EQ(first.mid(1), QStringList({"Show", "Activate", "Deactivate", "Activate"}));
    EXPECT_EQ(second.mid(1),
              QStringList({"Show", "Activate", "CloseQuery", "Close", "Deactivate", "Hide"}));
    // With the last visible form hidden, the screen must not go on naming it as active.
    a->Hide();
    EXPECT_EQ(Screen()->ActiveForm(), nullptr);
}

TEST(FormTest, ShowingAVisibleFormModallyIsRefused) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->Show();
    // No timer is set to end a modal loop here, because the call has to throw before it enters
    // one.
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
    form->Hide();
}

TEST(FormTest, FocusExitKnowsTheControlBeingActivated) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    QWidget* w = form->Widget();
    auto* edit = new QLineEdit(w);
    auto* ok = new QPushButton(QStringLiteral("OK"), w);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
    QList<QWidget*> nexts;
    QList<QWidget*> focusing;
    // Runs while SetActiveControl is still moving the focus. FocusingControl names the target only
    // during that time, so it is recorded here and must be null again afterwards.
    form->SetExitHandler(edit, [&](QWidget* control, QWidget* next) {
        EXPECT_EQ(control, edit);
        nexts << next;
        focusing << form->FocusingControl();
    });
    form->Show();
    form->SetActiveControl(edit);
    // Leaving edit for cancel records cancel. Going back from cancel records nothing, as cancel
    // has no exit handler, and leaving for ok records ok.
    form->SetActiveControl(cancel);
    EXPECT_EQ(form->ActiveControl(), cancel);
    form->SetActiveControl(edit);
    form->SetActiveControl(ok);
    EXPECT_EQ(nexts, (QList<QWidget*>{cancel, ok}));
    EXPECT_EQ(focusing, nexts);
    EXPECT_EQ(form->FocusingControl(), nullptr);
    EXPECT_TRUE(static_cast<bool>(form->ExitHandler(edit)));
    EXPECT_FALSE(static_cast<bool>(form->ExitHandler(ok)));
    delete edit; // the handler goes with its control
    EXPECT_FALSE(static_cast<bool>(form->ExitHandler(edit)));
    form->Hide();
}

TEST(FormTest, FailingExitKeepsTheFocusAndReportsTheError) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    QWidget* w = form->Widget();
    auto* edit = new QLineEdit(w);
    auto* other = new QLineEdit(w);
    // The exception does not come out of SetActiveControl: the move is given up, edit keeps the
    // focus and the message goes to the error box.
    form->SetExitHandler(edit, [](QWidget*, QWidget*) {
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    });
    AnsweringMessages answers;
    form->Show();
    form->SetActiveControl(edit);
    form->SetActiveControl(other);
    EXPECT_EQ(form->ActiveControl(), edit);
    ASSERT_EQ(answers.requests.size(), 1u);
    // The box adds the full stop that the exception's message lacks.
    EXPECT_EQ(answers.requests[0].Text, "'x' is not a valid integer value.");
    EXPECT_EQ(answers.requests[0].Type, mtError);
    form->Hide();
}

// left and top are the place expected after Show. The place set beforehand is 7, 9 in every case.
struct PlacementCase {
    TPosition position;
    int left, top;
};

TEST(FormTest, PositionRulesPlaceTheFormWhenShown) {
    TOwned<TForm> owner(NewObject<TForm>(nullptr));
    owner->SetLeft(100);
    owner->SetTop(50);
    owner->SetClientWidth(400);
    owner->SetClientHeight(300);
    const int sw = Screen()->Width();
    const int sh = Screen()->Height();
    // The odd height of 101 pins the rounding. For the owner's centre, left is 100 + 200 / 2 =
    // 200, and top is 50 + 199 / 2 = 50 + 99 = 149. The owner is never shown, so its stored
    // position and client size have to be enough.
    const PlacementCase cases[] = {
        {poDesigned, 7, 9},
        {poScreenCenter, (sw - 200) / 2, (sh - 101) / 2},
        {poOwnerFormCenter, 100 + (400 - 200) / 2, 50 + (300 - 101) / 2},
    };
    for (const auto& c : cases) {
        TOwned<TForm> form(NewObject<TForm>(owner.get()));
        form->SetLeft(7);
        form->SetTop(9);
        form->SetClientWidth(200);
        form->SetClientHeight(101);
        form->SetPosition(c.position);
        form->Show();
        EXPECT_EQ(form->Left(), c.left) << c.position;
        EXPECT_EQ(form->Top(), c.top) << c.position;
        EXPECT_EQ(form->Widget()->width(), 200);
        form->Hide();
    }
}

TEST(FormTest, BorderAndFormStylesSetTheWindowFlags) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->SetBorderStyle(bsDialog);
    form->SetFormStyle(fsStayOnTop);
    // Fetched once and used through all the later style changes, so a change of style has to alter
    // this widget and not replace it.
    QWidget* w = form->Widget();
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()); // a dialog frame does not size
    form->SetBorderStyle(bsToolWindow);
    EXPECT_EQ(w->windowType(), Qt::Tool);
    form->SetBorderStyle(bsSizeable);
    form->SetFormStyle(fsNormal);
    EXPECT_EQ(w->windowType(), Qt::Window);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Going back to a sizeable border must also lift the fixed size that the dialog style imposed.
    EXPECT_NE(w->minimumSize(), w->maximumSize());
    form->SetCaption(QStringLiteral("Print"));
    EXPECT_EQ(w->windowTitle(), "Print");
}

// The title bar offers what the border style and icons allow, and a window that can neither
// minimise nor maximise is a dialog, also to window managers that draw both buttons whatever
// the hints say (the tool bar kind before its own).
TEST(FormTest, TitleBarButtonsFollowTheBorderStyleAndIcons) {
    // style and icons are what the form is given; kind and the three flags are what its window
    // must then show.
    struct Case {
        TFormBorderStyle style;
        TBorderIcons icons;
        Qt::WindowType kind;
        bool close, minimize, maximize;
    };
    const TBorderIcons all = kDefaultBorderIcons;
    const Case cases[] = {
        {bsSizeable, all, Qt::Window, true, true, true},
        {bsSingle, {biSystemMenu, biMinimize}, Qt::Window, true, true, false},
        // Sizeable, yet a dialog (Groups, Outline Settings).
        {bsSizeable, {biSystemMenu}, Qt::Dialog, true, false, false},
        // Without the system menu nothing shows, as on the platform.
        {bsSizeable, {biMinimize, biMaximize}, Qt::Dialog, false, false, false},
        {bsDialog, all, Qt::Dialog, true, false, false},
        {bsDialog, {biSystemMenu, biHelp}, Qt::Dialog, true, false, false},
        // "Without border icons" (the cancel dialog, the label wizard).
        {bsDialog, {}, Qt::Dialog, false, false, false},
        {bsToolWindow, all, Qt::Tool, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", icons " << c.icons.Bits());
        TOwned<TForm> form(NewObject<TForm>(nullptr));
        form->SetBorderStyle(c.style);
        form->SetBorderIcons(c.icons);
        QWidget* w = form->Widget();
        // Asking for the id makes Qt create the native window, so the flags are read from a window
        // that really exists.
        w->winId();
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(w->windowType(), c.kind);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
        // One size button is enough to count as a plain window: bsSingle with only biMinimize must
        // give false here.
        EXPECT_EQ(ppDeclaredWithoutSizeButtons(w), !c.minimize && !c.maximize);
        // The published property keeps the icons exactly as they were set, as a bit mask, even
        // where the border style shows fewer buttons, such as bsDialog with all of them.
        EXPECT_EQ(std::get<std::int64_t>(
                      GetPropValue(form.get(), GetPropInfo(form.get(), "BorderIcons"))),
                  std::int64_t(c.icons.Bits()));
    }
}

// A window shown while the window it belongs to is hidden comes up after that one: a window
// manager keeps it above its owner's window only when that one was there first (a floating
// tool window when the designer opens, a torn-off palette after File > Close and Open).
TEST(FormTest, AnOwnedWindowWaitsForItsOwnersWindow) {
    // Notes the order in which the windows really come up, by object name, and lets each event
    // pass on.
    class ShowLog : public QObject {
    public:
        QStringList shown;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) shown << watched->objectName();
            return false;
        }
    } log;
    TOwned<TForm> owner(NewObject<TForm>(nullptr));
    owner->Widget()->setObjectName(QStringLiteral("owner"));
    owner->Widget()->installEventFilter(&log);
    auto* tool = NewObject<TForm>(owner.get());
    tool->SetBorderStyle(bsSizeToolWin);
    tool->Widget()->setObjectName(QStringLiteral("tool"));
    tool->Widget()->installEventFilter(&log);

    tool->Show();
    // Visible() already answers for the request to show, while the Qt window itself stays hidden
    // until the owner's window is up.
    EXPECT_TRUE(tool->Visible());
    EXPECT_FALSE(tool->Widget()->isVisible());
    owner->Show();
    EXPECT_TRUE(tool->Widget()->isVisible());
    EXPECT_EQ(log.shown, QStringList({"owner", "tool"}));
    // Hidden meanwhile, it does not come up with its owner.
    owner->Hide();
    tool->Show();
    tool->Hide();
    owner->Show();
    // Gives a show that was merely postponed the chance to happen, so that the check after it
    // means something.
    QApplication::processEvents();
    EXPECT_FALSE(tool->Widget()->isVisible());
    tool->Widget()->removeEventFilter(&log);
    owner->Widget()->removeEventFilter(&log);
}

// Shown modally while its owner's window is hidden, an owned window does not wait for it: the
// modal loop would wait on a window nobody sees.
TEST(FormTest, AModalOwnedWindowDoesNotWaitForItsOwnersWindow) {
    TOwned<TForm> owner(NewObject<TForm>(nullptr));
    owner->Widget(); // made, not shown
    auto* tool = NewObject<TForm>(owner.get());
    tool->SetBorderStyle(bsSizeToolWin);
    bool shown = false;
    // The callback looks at the window from inside the modal loop; after ShowModal it would be
    // hidden again.
    auto timer = ResultTimer(tool, [&](TTimer* t) {
        t->SetEnabled(false);
        shown = tool->Widget()->isVisible();
        tool->SetModalResult(mrOk);
    });
    EXPECT_EQ(tool->ShowModal(), mrOk);
    // Only the waiting is dropped: the tool's window still belongs to the owner's hidden window.
    EXPECT_EQ(tool->Widget()->parentWidget(), owner->Widget());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(owner->Widget()->isVisible());
}

// A window that offers no minimise button and that the window system minimised anyway comes
// back at once (a dialog the program waits on must not wait out of sight); one that offers
// the button stays minimised.
TEST(FormTest, AWindowWithoutAMinimiseButtonDoesNotStayMinimised) {
    for (TFormBorderStyle style : {bsDialog, bsSizeable}) {
        SCOPED_TRACE(style);
        TOwned<TForm> form(NewObject<TForm>(nullptr));
        form->SetBorderStyle(style);
        TWindowState seen = wsNormal;
        auto timer = ResultTimer(form.get(), [&](TTimer* t) {
            t->SetEnabled(false);
            // Set on the widget directly, going past the form, which has to notice the change of
            // state by itself.
            form->Widget()->setWindowState(Qt::WindowMinimized); // as the window system does
            // Waits up to 300 ms for the window to come back. For bsSizeable the condition must
            // not come true, so that case waits the whole time.
            SpinUntil([&] { return !form->Widget()->isMinimized(); }, 300);
            // Taken during the modal run, as the form's own view of its state before closing can
            // affect it.
            seen = form->WindowState();
            form->SetModalResult(mrOk);
        });
        EXPECT_EQ(form->ShowModal(), mrOk);
        EXPECT_EQ(seen, style == bsDialog ? wsNormal : wsMinimized);
        EXPECT_EQ(form->Widget()->isMinimized(), style != bsDialog);
    }
}

// A stay-on-top tool form that belongs to its owner's window stays above that window only: on
// top of every window it would cover the dialogs the owner opens.
TEST(FormTest, AStayOnTopToolFormStaysAboveItsOwnersWindowOnly) {
    TOwned<TForm> owner(NewObject<TForm>(nullptr));
    owner->Show();
    auto* tool = NewObject<TForm>(owner.get());
    tool->SetBorderStyle(bsSizeToolWin);
    tool->SetFormStyle(fsStayOnTop);
    tool->Show();
    QWidget* w = tool->Widget();
    // Belonging to the owner's window is what keeps the tool above it, so the flag that would
    // raise it over every window has to be absent.
    EXPECT_EQ(w->parentWidget(), owner->Widget());
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Owned through a component the form owns (a torn-off palette through its toolbar).
    auto* between = NewObject<TComponent>(owner.get());
    auto* palette = NewObject<TForm>(between);
    palette->SetBorderStyle(bsToolWindow);
    palette->SetFormStyle(fsStayOnTop);
    palette->Show();
    EXPECT_EQ(palette->Widget()->parentWidget(), owner->Widget());
    EXPECT_FALSE(palette->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Without an owner's window it stays above every window.
    TOwned<TForm> alone(NewObject<TForm>(nullptr));
    alone->SetBorderStyle(bsSizeToolWin);
    alone->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(alone->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The window system moves a shown window, as the user's drag of its frame does: the form takes
// the place, and shows there again after it was hidden.
TEST(FormTest, AWindowMovedByTheWindowSystemKeepsItsNewPlace) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->SetLeft(40);
    form->SetTop(50);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->Show();
    QWidget* w = form->Widget();
    // The window system may place a window some time after Show, so the position is polled and not
    // read once.
    QTRY_COMPARE(w->pos(), QPoint(40, 50));
    // Moves the native window without telling the form, whose Left and Top must then follow from
    // the event Qt delivers.
    w->windowHandle()->setFramePosition(QPoint(230, 170));
    QTRY_COMPARE(w->pos(), QPoint(230, 170));
    EXPECT_EQ(form->Left(), 230);
    EXPECT_EQ(form->Top(), 170);
    form->Hide();
    form->Show();
    // A second Show must use the place the window was moved to, not the 40, 50 it was first given.
    QTRY_COMPARE(w->pos(), QPoint(230, 170));
}

TEST(FormTest, FormsAreListedByTheScreenAndPublishTheirProperties) {
    // Other forms may already be listed, so the count is taken relative to this. A new form goes
    // to the end, which makes its index equal to the old count.
    const int before = Screen()->FormCount();
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    EXPECT_EQ(Screen()->FormCount(), before + 1);
    EXPECT_EQ(Screen()->Forms(before), form.get());
    SetEnumProp(form.get(), GetPropInfo(form.get(), "Position"), "poScreenCenter");
    EXPECT_EQ(form->Position(), poScreenCenter);
    // The lower-case name must be found too, so the lookup of properties ignores case.
    SetStrProp(form.get(), GetPropInfo(form.get(), "caption"), "Setup");
    EXPECT_EQ(form->Caption(), "Setup");
    EXPECT_FALSE(form->HasWidget()); // no window until one is needed
    form.reset();
    EXPECT_EQ(Screen()->FormCount(), before);
}

TEST(ScreenTest, MetricsAndCursor) {
    EXPECT_EQ(Screen()->PixelsPerInch(), 96);
    EXPECT_GT(Screen()->Width(), 0);
    Screen()->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen()->SetCursor(crSizeWE);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
    // A single crDefault clears the cursor after two calls that set one. Each SetCursor therefore
    // has to replace Qt's override cursor, because overrides left stacked would bring back the
    // hourglass.
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

TEST(FormTest, FormMadeOnAWorkerThreadHasNoWindowThere) {
    QString error;
    QString caption;
    std::thread worker([&] {
        // Made, used and freed entirely on the worker: a form and its caption work there, and only
        // the request for a window is refused.
        TOwned<TForm> form(NewObject<TForm>(nullptr));
        form->SetCaption(QStringLiteral("Owner"));
        caption = form->Caption();
        // Caught inside the thread, since an exception leaving a thread's function ends the whole
        // program.
        try {
            form->Widget();
        } catch (const EInvalidOperation& e) {
            error = e.Message();
        }
    });
    // The join comes before both strings are read, as nothing else guards them between the two
    // threads.
    worker.join();
    EXPECT_EQ(caption, "Owner");
    EXPECT_EQ(error, "TForm: windows can only be made on the main thread");
}

} // namespace

// --- the helpers every dialog form uses ----------------------------------------------------

namespace {

// Counts the first-show and rejection hooks.
class HelperForm : public TForm {
    RL_CLASS(HelperForm, TForm)
public:
    explicit HelperForm(TComponent* owner) : TForm(owner) {}
    int initialised = 0;
    int rejected = 0;
    int refusals = 0;

protected:
    // Meant to run once in the form's life, however often it is shown or activated, so a plain
    // count is enough to catch a repeat.
    void InitialiseOnFirstShow() override { ++initialised; }
    void ModalRejected() override { ++rejected; }
    // Refuses the given number of times, then leaves the decision to the base class so that its
    // normal query still applies.
    bool CloseQuery() override {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return TForm::CloseQuery();
    }
};

RL_DEFINE_CLASS(HelperForm) {}

TEST(FormHelpers, InitialisedOnceThoughActivatedAgainAfterAMessageBox) {
    AnsweringMessages boxes(mrOk);
    TOwned<HelperForm> form(NewObject<HelperForm>(nullptr));
    auto timer = ResultTimer(form.get(), [&](TTimer* t) {
        t->SetEnabled(false);
        // A warning box takes the activation away and gives it back.
        ShowMessage(QStringLiteral("Invalid Number."));
        // Activates the form a second time within the same modal run; the later Show repeats it
        // after the run. The count must still be 1 after both.
        form->Activate();
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(boxes.requests.size(), 1u);
    form->Show();
    form->Hide();
    EXPECT_EQ(form->initialised, 1);
}

TEST(FormHelpers, EveryWayOfCancellingRunsTheRejectionOnceAndOkDoesNot) {
    struct Case {
        const char* name;
        std::function<void(HelperForm*)> act;
        TModalResult result;
        int rejected;
    };
    // The button, the key, the window's own close and Close() reach the form by different routes,
    // but each must end in mrCancel with exactly one rejection.
    const Case cases[] = {
        {"Cancel button", [](HelperForm* f) { f->SetModalResult(mrCancel); }, mrCancel, 1},
        {"Escape", [](HelperForm* f) { QTest::keyClick(f->Widget(), Qt::Key_Escape); }, mrCancel,
         1},
        {"close box", [](HelperForm* f) { f->Widget()->close(); }, mrCancel, 1},
        {"Close", [](HelperForm* f) { f->Close(); }, mrCancel, 1},
        {"OK", [](HelperForm* f) { f->SetModalResult(mrOk); }, mrOk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOwned<HelperForm> form(NewObject<HelperForm>(nullptr));
        auto timer = ResultTimer(form.get(), [&](TTimer* t) {
            // Disabled before acting, so that the action is not repeated if the form's closing
            // takes longer than one interval.
            t->SetEnabled(false);
            c.act(form.get());
        });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(form->rejected, c.rejected);
    }
}

TEST(FormHelpers, EscapeRefusedByTheCloseQueryKeepsTheDialogAndRejectsNothingYet) {
    TOwned<HelperForm> form(NewObject<HelperForm>(nullptr));
    form->refusals = 1;
    int ticks = 0;
    auto timer = ResultTimer(form.get(), [&](TTimer* t) {
        // The first tick sends Escape, which uses up the one refusal, and leaves the timer
        // running. The second finds the form still open with nothing rejected, and its mrOk then
        // passes the query.
        if (++ticks == 1) {
            QTest::keyClick(form->Widget(), Qt::Key_Escape);
            return;
        }
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->rejected, 0);
        t->SetEnabled(false);
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->rejected, 0);
}

TEST(FormHelpers, AnExceptionInAGuardedSlotReachesTheErrorBoxNotQt) {
    AnsweringMessages boxes(mrOk);
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    auto* button = new QPushButton(form->Widget());
    int ran = 0;
    // Guarded wraps the slot so that the exception is caught before it can travel into Qt's signal
    // code, and is shown as an error box.
    QObject::connect(button, &QPushButton::clicked, form->Guarded([&] {
        ++ran;
        throw Exception(QStringLiteral("Grid size X must be an integer between 2 and 128."));
    }));
    button->click();
    // The second click shows that the connection survives an exception, and that each failure gets
    // a box of its own.
    button->click();
    EXPECT_EQ(ran, 2);
    ASSERT_EQ(boxes.requests.size(), 2u);
    // This message already ends in a full stop and must not gain another.
    EXPECT_EQ(boxes.requests[0].Text, "Grid size X must be an integer between 2 and 128.");
    EXPECT_EQ(boxes.requests[0].Type, mtError);
}

} // namespace
