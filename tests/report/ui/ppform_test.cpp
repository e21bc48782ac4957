/*
 * Tests the base form and the registry that lets a caller open a dialog knowing only its abstract
 * class. A concrete form class is registered for the abstract one, ppCreateDialog makes the form
 * and returns its abstract side, and the caller releases it through FreeForm. The other tests
 * follow a form through its hooks, closing, scaling and edit handling, and a cancel dialog through
 * its modal start timer and its modeless return to the form before it. Registrations and the
 * message box handler are shared by the process, so the fixture restores them after each test.
 */
#include "report/ui/ppform.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/timers.h"
#include "report/ui/cancelform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

// Two forms a dialog module might register for the print dialog.
class TFirstPrintForm : public TppForm, public TppCustomPrintDialog {
    // The class macro names TppForm as the only parent. The dialog side comes in by C++
    // inheritance, so crossing between the two takes a dynamic_cast.
    RL_CLASS(TFirstPrintForm, TppForm)
public:
    explicit TFirstPrintForm(TComponent* owner) : TppForm(owner) {}
    TppBackgroundPrintSettings* GetBackgroundPrintSettings() override { return nullptr; }
    void SetBackgroundPrintActive(bool) override {}
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings*) override {}
    // Leaves a mark that a call made through the abstract pointer has reached this form.
    void InitDialog() override { initialised = true; }
    bool initialised = false;
};

// Adds no behaviour: only its class tells it from the first form, which is what the registration
// test compares.
class TSecondPrintForm : public TFirstPrintForm {
    RL_CLASS(TSecondPrintForm, TFirstPrintForm)
public:
    explicit TSecondPrintForm(TComponent* owner) : TFirstPrintForm(owner) {}
};

class TTestCancelForm : public TppCustomCancelForm {
    RL_CLASS(TTestCancelForm, TppCustomCancelForm)
public:
    explicit TTestCancelForm(TComponent* owner) : TppCustomCancelForm(owner) {}
    // Keeps each text in turn, so a test sees both what was shown and how many times.
    void PrintProgressChanged() override { shown.push_back(PrintProgress()); }
    std::vector<QString> shown;
};

// Records the hooks in the order they fire.
class THookForm : public TppForm {
    RL_CLASS(THookForm, TppForm)
public:
    explicit THookForm(TComponent* owner) : TppForm(owner) {}
    // Both hooks write to one log, since the test checks their order and not only that they fired.
    void LanguageChanged() override { log.push_back("language"); }
    void ReportAssigned() override { log.push_back("report"); }
    std::vector<std::string> log;
};

RL_DEFINE_CLASS(TFirstPrintForm) {}
RL_DEFINE_CLASS(TSecondPrintForm) {}
RL_DEFINE_CLASS(TTestCancelForm) {}
RL_DEFINE_CLASS(THookForm) {}

namespace {

// Every message box fails the test unless the test answers it.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The check needs a QApplication, as a plain core application object cannot carry widgets.
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
            << "forms need the widget application object";
        // The handler captures this, so it has to be replaced before the fixture goes. It answers
        // mrOk even to an unexpected box, so the test fails without waiting for a user.
        previous_ = TMessageService::SetHandler([this](const TMessageRequest& r) {
            if (!answering_) ADD_FAILURE() << "unexpected message box: " << r.Text.toStdString();
            boxes.push_back(r);
            return mrOk;
        });
    }
    void TearDown() override {
        // Puts back the handler SetUp found, then drops registrations a test may have left.
        // Unregistering a class that has none is harmless.
        TMessageService::SetHandler(previous_);
        ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
        ppUnRegisterDialogForm(TppCustomCancelDialog::StaticClass());
    }
    // Holds for the rest of the test; each test gets a new fixture, which starts by refusing boxes
    // again.
    void AnswerBoxes() { answering_ = true; }

    std::vector<TMessageRequest> boxes;

private:
    TMessageHandler previous_;
    bool answering_ = false;
};

TEST_F(FormsTest, LastRegistrationWinsAndTheFirstLeavesTheClassRegistry) {
    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TFirstPrintForm::StaticClass());
    EXPECT_EQ(ppFindDialogForm(TppCustomPrintDialog::StaticClass()),
              TFirstPrintForm::StaticClass());
    // Registering a form for a dialog also makes its class known by name.
    EXPECT_EQ(GetClass(QStringLiteral("TFirstPrintForm")), TFirstPrintForm::StaticClass());

    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TSecondPrintForm::StaticClass());
    EXPECT_EQ(ppFindDialogForm(TppCustomPrintDialog::StaticClass()),
              TSecondPrintForm::StaticClass());
    // The replaced form leaves the name registry too, so it can no longer be found by either
    // route.
    EXPECT_EQ(GetClass(QStringLiteral("TFirstPrintForm")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TSecondPrintForm")), TSecondPrintForm::StaticClass());

    // The caller makes the form through the abstract class and sees it only as that.
    TppCustomPrintDialog* dialog = ppCreateDialog<TppCustomPrintDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    // FormComponent leads from the abstract dialog back to the component, whose class shows that
    // the later registration was used.
    EXPECT_EQ(dialog->FormComponent()->ClassType(), TSecondPrintForm::StaticClass());
    dialog->AllowPrintToFile = true;
    dialog->InitDialog();
    EXPECT_TRUE(dynamic_cast<TSecondPrintForm*>(dialog)->initialised);
    // The form was made without an owner, so the caller has to free it.
    dialog->FreeForm();

    ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
    EXPECT_EQ(ppFindDialogForm(TppCustomPrintDialog::StaticClass()), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TSecondPrintForm")), nullptr);
}

TEST_F(FormsTest, AFormThatIsNotTheDialogIsRefusedAndFreed) {
    // A plain form, and a component that is no form at all.
    for (TClass wrong : {THookForm::StaticClass(), TComponent::StaticClass()}) {
        SCOPED_TRACE(wrong->ClassName().toStdString());
        ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), wrong);
        try {
            ppCreateDialog<TppCustomPrintDialog>(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOperation& e) {
            // The message names the dialog class that was asked for, so a bad registration can be
            // traced.
            EXPECT_TRUE(e.Message().contains(QLatin1String("TppCustomPrintDialog")))
                << e.Message().toStdString();
        }
    }
    // A dialog with nothing registered gives null and no exception, so callers have to tell the
    // two outcomes apart.
    EXPECT_EQ(ppCreateDialog<TppCustomAboutDialog>(nullptr), nullptr);
}

TEST_F(FormsTest, AbstractClassWithoutAFormFindsNone) {
    // The null at the end is a case of its own: looking up no class finds no form.
    const TClass abstracts[] = {TppCustomPreviewer::StaticClass(),
                                TppCustomAutoSearchDialog::StaticClass(),
                                TppCustomNoDataDialog::StaticClass(),
                                TppCustomAboutDialog::StaticClass(),
                                TppCustomTemplateDialog::StaticClass(),
                                TppCustomTemplateErrorDialog::StaticClass(),
                                nullptr};
    for (TClass cls : abstracts)
        EXPECT_EQ(ppFindDialogForm(cls), nullptr);
    // Unregistering what was never registered changes nothing.
    ppUnRegisterDialogForm(TppCustomAboutDialog::StaticClass());
    ppUnRegisterDialogForm(nullptr);
    EXPECT_TRUE(TppCustomCancelDialog::StaticClass()->IsAbstract());
}

TEST_F(FormsTest, ShowWarningClearsTheModalResult) {
    AnswerBoxes();
    TOwned<TppForm> form(NewObject<TppForm>(nullptr));
    // Stands for a form whose OK button has already set the result. The warning must take it back,
    // or a modal form would close over the bad input.
    form->SetModalResult(mrOk);
    form->ShowWarning(QStringLiteral("Enter a page number."));
    EXPECT_EQ(form->ModalResult(), mrNone);
    // Stops the test here if no box came, since the lines below index the first one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Type, mtWarning);
    EXPECT_EQ(boxes[0].Buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(boxes[0].Text, QStringLiteral("Enter a page number."));
}

TEST_F(FormsTest, HooksAndSetters) {
    TOwned<THookForm> form(NewObject<THookForm>(nullptr));
    TOwned<TComponent> report(NewObject<TComponent>(nullptr));
    int activated = 0, callbacks = 0, queried = 0, shown = 0;
    form->OnShowHook = TNotifyEvent::FromFunction([&](TObject*) { ++shown; });
    form->OnActivateHook = TNotifyEvent::FromFunction([&](TObject*) { ++activated; });
    form->OnCallback = TNotifyEvent::FromFunction([&](TObject*) { ++callbacks; });
    form->OnCloseQueryHook = TNotifyEvent::FromFunction([&](TObject*) { ++queried; });
    form->SetReport(report.get());
    form->SetLanguageIndex(lgGerman);
    // Each setter fires its own hook once, in the order of the calls.
    EXPECT_EQ(form->log, (std::vector<std::string>{"report", "language"}));
    EXPECT_EQ(form->LanguageIndex(), lgGerman);
    form->FireCallback();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(queried, 1);
    form->Show();
    // OnShowHook marks the change from hidden to visible, so a second Show must not fire it.
    form->Show(); // already shown
    EXPECT_EQ(shown, 1);
    form->Activate();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(Screen()->ActiveForm(), form.get());
    // The report going clears the link.
    report.reset();
    EXPECT_EQ(form->Report(), nullptr);

    bool destroyed = false;
    // The flag is declared after the form and would be gone first at the end of the scope, so the
    // form is reset while the flag still exists.
    form->OnDestroyHook = TNotifyEvent::FromFunction([&](TObject*) { destroyed = true; });
    form.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormsTest, TheCloseHookHearsOnlyAClosingThatGoesAhead) {
    TOwned<TppForm> form(NewObject<TppForm>(nullptr));
    int closed = 0;
    bool keepOpen = true;
    // The action is passed by reference. Setting caNone calls the closing off; leaving it alone
    // lets the form hide.
    form->OnClose = TCloseEvent::FromFunction([&](TObject*, TCloseAction& action) {
        if (keepOpen) action = caNone;
    });
    form->OnCloseHook = TNotifyEvent::FromFunction([&](TObject*) { ++closed; });
    form->Show();
    form->Close();
    // A refused closing leaves the form visible and the hook silent, so code on the hook may take
    // the closing as settled.
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(form->Visible());
    keepOpen = false;
    form->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormsTest, ScalingAndCentring) {
    TOwned<TppForm> form(NewObject<TppForm>(nullptr));
    // The screen object is shared, so its resolution is put back before anything else is measured.
    const int saved = Screen()->PixelsPerInch();
    Screen()->SetPixelsPerInch(120);
    // Sizes are designed at 96 pixels per inch: 100 * 120 / 96 = 125, and ScaleToForm turns that
    // back into 100.
    EXPECT_EQ(form->ScaleToScreen(100), 125);
    EXPECT_EQ(form->ScaleToForm(125), 100);
    Screen()->SetPixelsPerInch(saved);

    // The odd width shows where rounding happens. On a screen 1920 wide, 960 - 150.5 = 809.5 is
    // cut to 809, whereas halving 301 as an int first would give 810.
    form->SetClientWidth(301);
    form->SetClientHeight(200);
    int left = 0, top = 0;
    form->GetCenteredPosition(left, top);
    EXPECT_EQ(left, static_cast<int>(Screen()->Width() / 2.0 - 150.5));
    EXPECT_EQ(top, Screen()->Height() / 2 - 100);
}

TEST_F(FormsTest, ExitActiveEditTakesTheTypedValue) {
    TOwned<TppForm> form(NewObject<TppForm>(nullptr));
    // The form's widget is the parent, so Qt deletes the edit along with it.
    auto* edit = new QLineEdit(form->Widget());
    int exits = 0;
    // Starts as something other than null, so the null checked at the end must have come from the
    // handler.
    QWidget* next = edit;
    form->SetExitHandler(edit, [&](QWidget*, QWidget* n) {
        ++exits;
        next = n;
    });
    form->ExitActiveEdit(); // nothing focused yet
    EXPECT_EQ(exits, 0);
    form->Show();
    form->SetActiveControl(edit);
    form->ExitActiveEdit();
    EXPECT_EQ(exits, 1);
    // The edit is left without focus going to another widget, so the handler must cope with a null
    // next widget.
    EXPECT_EQ(next, nullptr);
}

TEST_F(FormsTest, CancelDialogTimerStartsTheJobOnceWhileModal) {
    TOwned<TTestCancelForm> dialog(NewObject<TTestCancelForm>(nullptr));
    ASSERT_NE(dialog->Timer(), nullptr);
    // The timer stays off until ShowModalWithTimer, so making the dialog does not start a job.
    EXPECT_FALSE(dialog->Timer()->Enabled());
    EXPECT_EQ(dialog->Timer()->Interval(), 10);
    EXPECT_FALSE(dialog->AllowPrintCancel);

    // The producer sees only the abstract dialog.
    TppCustomCancelDialog* cancel = dialog.get();
    int started = 0;
    bool modalAtStart = false;
    // Stays -1 if the timer never fires, which fails the check on the elapsed time.
    qint64 startedAfter = -1;
    QElapsedTimer clock;
    cancel->OnStartTimer = TNotifyEvent::FromFunction([&](TObject*) {
        ++started;
        startedAfter = clock.elapsed();
        modalAtStart = cancel->Modal();
        cancel->SetPrintProgress(QStringLiteral("Accessing data..."));
        // The job ends later; the dialog stays up meanwhile.
        QTimer::singleShot(100, [&] { cancel->SetModalResult(mrOk); });
    });
    clock.start();
    // Blocks until the job's single shot sets the modal result, so the variables captured by
    // reference outlive the callbacks.
    EXPECT_EQ(cancel->ShowModalWithTimer(), mrOk);
    EXPECT_TRUE(cancel->ModalFlag());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(modalAtStart);
    // The bound lies under the 10 ms interval to allow for an early tick, yet still shows that the
    // job did not start within the call itself.
    EXPECT_GE(startedAfter, 5);
    EXPECT_FALSE(dialog->Timer()->Enabled());
    EXPECT_EQ(dialog->shown, std::vector<QString>{QStringLiteral("Accessing data...")});
    // Never again.
    QElapsedTimer wait;
    wait.start();
    // Keeps events running for six timer intervals; a timer that was still repeating would raise
    // the count.
    while (wait.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(started, 1);
}

TEST_F(FormsTest, ModelessCancelDialogGivesBackTheDisabledForm) {
    TOwned<TppForm> main(NewObject<TppForm>(nullptr));
    main->Show();
    main->Activate();
    TOwned<TTestCancelForm> dialog(NewObject<TTestCancelForm>(nullptr));
    dialog->Show();
    dialog->Activate();
    // The dialog notes which form was active before it, and that is the form it goes back to.
    EXPECT_EQ(dialog->ActiveFormAtShow(), main.get());
    // Disabled as a job would leave it. Hiding the dialog has to enable the form before it can be
    // active again.
    main->SetEnabled(false);
    dialog->Hide();
    EXPECT_TRUE(main->Enabled());
    EXPECT_EQ(Screen()->ActiveForm(), main.get());

    // A remembered form that goes is forgotten.
    dialog->Show();
    // The form is freed while the dialog is still up, so the Hide that follows must not touch it.
    main.reset();
    EXPECT_EQ(dialog->ActiveFormAtShow(), nullptr);
    dialog->Hide();
}

} // namespace
