// The position dialog shown modally: rows by what the component's class publishes, the
// arrows' steps by unit, the bounds of typed and stepped values, and Apply handing the
// values to the owner, which writes them into a real label.

#include "designer/dialogs/position/positiondialog.h"
#include "dialog_support.h"
#include "report/components/text/label.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/basicbands.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Publishes its bounds and the three offsets, but no angle (as a memo does).
class TpdStretchy : public TComponent {
    RL_CLASS(TpdStretchy, TComponent)
public:
    explicit TpdStretchy(TComponent* owner) : TComponent(owner) {}
    // The accessors hold no state, because these tests depend on which names the class publishes
    // and not on values read from the component.
    float Get() const { return 0; }
    void Set(float) {}
};

// Publishes neither height nor angle nor offsets (as a line across the band does).
class TpdFlat : public TComponent {
    RL_CLASS(TpdFlat, TComponent)
public:
    explicit TpdFlat(TComponent* owner) : TComponent(owner) {}
    float Get() const { return 0; }
    void Set(float) {}
};

} // namespace

// One getter and setter pair serves all seven names. Leaving "Angle" out is what makes the dialog
// drop that row, so adding it here would break the height and row checks below.
RL_DEFINE_CLASS(TpdStretchy) {
    for (const char* name :
         {"Left", "Top", "Width", "Height", "BottomOffset", "OverFlowOffset", "StopPosition"})
        b.Property(name, &TpdStretchy::Get, &TpdStretchy::Set);
}

// "Height" is missing on purpose: the dialog is expected to keep that edit but disable it.
RL_DEFINE_CLASS(TpdFlat) {
    for (const char* name : {"Left", "Top", "Width"})
        b.Property(name, &TpdFlat::Get, &TpdFlat::Set);
}

namespace {

// The band and label are created with the report as owner, so TearDown frees just the report. The
// dialog is a member and is therefore destroyed after TearDown has run.
struct PositionDialog : ::testing::Test {
    void SetUp() override {
        report = NewObject<TppReport>(nullptr);
        // Report and label both work in inches, so a dialog value of 1.25 can be passed to the
        // label unconverted.
        report->SetUnits(utInches);
        band = NewObject<TppHeaderBand>(report);
        band->SetReport(report);
        label = NewObject<TppLabel>(report);
        label->SetBand(band);
        label->SetUnits(utInches);
    }
    void TearDown() override { report->Free(); }
    // Fills the dialog as the popup menu does and shows the values.
    void Fill(TComponent* component, int units, float left = 1, float top = 0.5f) {
        // Angle and the offsets are not set here, so they keep whatever the dialog already holds.
        // Tests rely on the width of 2 and the default left of 1 when they check that a refused
        // entry changed nothing.
        dialog->Component = component;
        dialog->Units = units;
        dialog->Left = left;
        dialog->Top = top;
        dialog->Width = 2;
        dialog->Height = 0.25f;
        // Has to come after the assignments above, so that the edits start from these values.
        dialog->ShowValues();
    }
    TppReport* report = nullptr;
    TppBand* band = nullptr;
    TppLabel* label = nullptr;
    DialogOf<TppCustomPositionDialog> dialog;
    // Records the message boxes raised during a test, so that their texts can be compared
    // afterwards.
    AnsweringMessages answers;
};

TEST_F(PositionDialog, ShowsTheRowsTheComponentsClassPublishes) {
    struct Case {
        const char* why;
        TClass cls;
        // The full form is 215 high and each missing row takes 21 off: three offset rows make 63,
        // giving 152 for the label, and one angle row gives 194 for the memo-like class.
        int height;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
        // Top of the bottom offset edit inside the dialog: 133 for the label, and 25 less, 108,
        // when there is no angle row above it.
        int bottomOffsetTop;
    };
    const Case cases[] = {
        {"a label: no offsets",
         TppLabel::StaticClass(),
         215 - 63,
         {"edtLeft", "edtTop", "edtWidth", "edtHeight", "edtAngle"},
         {"edtBottomOffset", "edtOverFlowOffset", "edtStopPosition"},
         133},
        {"a memo: no angle, the offsets move up a row",
         TpdStretchy::StaticClass(),
         215 - 21,
         {"edtLeft", "edtHeight", "edtBottomOffset", "edtOverFlowOffset", "edtStopPosition"},
         {"edtAngle"},
         108},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case, so that rows hidden for one class cannot carry over to the
        // next.
        DialogOf<TppCustomPositionDialog> d;
        // Created without an owner through the class reference, so the loop has to free it itself
        // once the dialog has closed.
        auto* made = static_cast<TComponent*>(c.cls->Create(nullptr));
        d->Component = made;
        d->Units = utInches;
        d->ShowValues();
        // The driver must exist before ShowModal, which does not return until the step closes the
        // dialog. The checks run inside the step because isVisible() is true only while the window
        // itself is shown.
        ModalDriver driver([&](QWidget* w) {
            EXPECT_EQ(w->height(), c.height) << c.why;
            for (const char* name : c.shown)
                EXPECT_TRUE(Child(w, name)->isVisible()) << c.why << " " << name;
            for (const char* name : c.hidden)
                EXPECT_FALSE(Child(w, name)->isVisible()) << c.why << " " << name;
            EXPECT_EQ(Child(w, "edtBottomOffset")->y(), c.bottomOffsetTop) << c.why;
            Click(w, "btnCancel");
        });
        d->ShowModal();
        made->Free();
    }
}

TEST_F(PositionDialog, DisablesWhatFollowsTheParentAndAMissingHeight) {
    auto* flat = NewObject<TpdFlat>(nullptr);
    // Set before Fill, because Fill ends with ShowValues, which brings the controls in line with
    // the fields.
    dialog->ParentWidth = true;
    Fill(flat, utInches);
    ModalDriver driver([&](QWidget* w) {
        // Two causes meet here: the left and width controls are disabled by ParentWidth although
        // the class publishes both, while the height edit is disabled because the class has no
        // such property.
        for (const char* name : {"edtLeft", "edtWidth", "udnLeft", "lblWidth", "edtHeight"})
            EXPECT_FALSE(Child(w, name)->isEnabled()) << name;
        for (const char* name : {"edtTop", "udnTop"})
            EXPECT_TRUE(Child(w, name)->isEnabled()) << name;
        Click(w, "btnCancel");
    });
    dialog->ShowModal();
    flat->Free();
}

TEST_F(PositionDialog, ArrowsStepByTheUnitAndKeepTheBounds) {
    struct Case {
        int units;
        const char* edit;
        const char* upDown;
        bool up;
        int clicks;
        const char* shown;
    };
    // Steps are 0.1 in inches, 50 in printer pixels and 1000 in thousandths of a millimetre, so
    // 0.5 and two clicks give 2000.5. Six clicks down from 0.5 in would reach -0.1 and stop at 0,
    // whereas the bottom offset may go below zero, to -0.2.
    const Case cases[] = {
        {utInches, "edtLeft", "udnLeft", true, 1, "1.1"},
        {utPrinterPixels, "edtLeft", "udnLeft", true, 1, "51"},
        {utMMThousandths, "edtTop", "udnTop", true, 2, "2000.5"},
        {utInches, "edtTop", "udnTop", false, 6, "0"},
        {utInches, "edtAngle", "udnAngle", true, 3, "359"},
        {utInches, "edtAngle", "udnAngle", false, 3, "-359"},
        {utInches, "edtBottomOffset", "udnBottomOffset", false, 2, "-0.2"},
    };
    for (const Case& c : cases) {
        DialogOf<TppCustomPositionDialog> d;
        auto* stretchy = NewObject<TpdStretchy>(nullptr);
        // The angle needs the label, since TpdStretchy does not publish it; the offset row needs
        // TpdStretchy. The label belongs to the report, so only the stretchy component is freed at
        // the end of the pass.
        d->Component = QLatin1String(c.edit) == QLatin1String("edtAngle")
                           ? static_cast<TComponent*>(label)
                           : stretchy;
        d->Units = c.units;
        d->Left = 1;
        d->Top = 0.5f;
        // Starts two degrees short of the bound, so the third click would reach 360 or -360 and
        // has to be held at 359 or -359.
        d->Angle = c.up ? 357 : -357;
        d->ShowValues();
        QString shown;
        ModalDriver driver([&](QWidget* w) {
            for (int i = 0; i < c.clicks; ++i)
                Arrow(w, c.upDown, c.up);
            // Read before OK, while the dialog is still open, and compared after ShowModal has
            // returned.
            shown = TextOf(w, c.edit);
            Click(w, "btnOK");
        });
        EXPECT_EQ(d->ShowModal(), mrOk);
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.edit << " units " << c.units;
        stretchy->Free();
    }
}

TEST_F(PositionDialog, TypedValuesKeepTheSameBoundsAsTheArrows) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // Values on or inside the bounds are taken as typed: -359 is the lowest angle and 0 the
    // smallest width.
    const Case cases[] = {
        {"edtAngle", "-359", "-359"},
        {"edtHeight", "3.5", "3.5"},
        {"edtWidth", "0", "0"},
    };
    for (const Case& c : cases) {
        DialogOf<TppCustomPositionDialog> d;
        d->Component = label;
        d->Units = utInches;
        // Starts away from 0, so the 0 expected in the last case can only come from the typing.
        d->Width = 2;
        d->ShowValues();
        QString shown;
        ModalDriver driver([&](QWidget* w) {
            TypeInto(d.Form(), w, c.edit, QLatin1String(c.typed), "edtTop");
            shown = TextOf(w, c.edit);
            Click(w, "btnOK");
        });
        EXPECT_EQ(d->ShowModal(), mrOk);
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.edit << " <- " << c.typed;
    }
    EXPECT_TRUE(answers.requests.empty());
}

// Where the label's property declares no range (its lengths), what no page holds is refused;
// the angle is held to the range its property declares.
TEST_F(PositionDialog, ValuesOutsideTheirRangeAreRefusedWithTheRangeAndKeepTheDialogOpen) {
    // The longest paper side, 3276.7 mm, in inches as the report converts it.
    struct Case {
        const char* edit;
        const char* typed;
        const char* message;
    };
    // The exact quotient 3276.7 / 25.4 is 129.0039, so the 129.0037 in the texts depends on the
    // report's own conversion. -0.01 and 130 lie just outside the range, and 1e30 is a readable
    // number that still has to be refused.
    const Case cases[] = {
        {"edtAngle", "100000", "Angle must lie between -359 and 359."},
        {"edtAngle", "-400", "Angle must lie between -359 and 359."},
        {"edtWidth", "-5", "Width must lie between 0 and 129.0037."},
        {"edtLeft", "-0.01", "Left must lie between 0 and 129.0037."},
        {"edtHeight", "1e30", "Height must lie between 0 and 129.0037."},
        {"edtTop", "130", "Top must lie between 0 and 129.0037."},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all passes; without clearing it, Texts() would also hold the
        // messages of earlier cases.
        answers.requests.clear();
        Fill(label, utInches);
        bool stayedOpen = false;
        // The second step gets its turn only if OK left the dialog open, so stayedOpen proves the
        // refusal. Its Escape then ends the modal loop, which is why the result is mrCancel.
        ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                              TypeInto(dialog.Form(), w, c.edit,
                                                                       QLatin1String(c.typed));
                                                              Click(w, "btnOK");
                                                          },
                                                          [&](QWidget* w) {
                                                              stayedOpen = true;
                                                              Escape(w);
                                                          }});
        EXPECT_EQ(dialog->ShowModal(), mrCancel) << c.edit;
        EXPECT_TRUE(stayedOpen) << c.edit;
        EXPECT_EQ(answers.Texts(), QStringList{QLatin1String(c.message)}) << c.edit;
        // The fields still hold what Fill put there. Fill does not touch the angle, so its 0 also
        // shows that no refused angle from an earlier pass was stored.
        EXPECT_EQ(dialog->Width, 2);
        EXPECT_EQ(dialog->Left, 1);
        EXPECT_EQ(dialog->Angle, 0);
    }
}

TEST_F(PositionDialog, TextThatIsNoNumberIsRefusedAndKeepsTheDialogOpen) {
    Fill(label, utInches);
    bool stayedOpen = false;
    ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                          // Three comma-separated parts cannot be read as one
                                                          // number, so the plain "Invalid Value" text is
                                                          // expected in place of a range message.
                                                          TypeInto(dialog.Form(), w, "edtLeft",
                                                                   QStringLiteral("1,2,3"));
                                                          Click(w, "btnOK");
                                                      },
                                                      [&](QWidget* w) {
                                                          stayedOpen = true;
                                                          Escape(w);
                                                      }});
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.Texts(), QStringList{"Invalid Value"});
    EXPECT_EQ(dialog->Left, 1);
}

TEST_F(PositionDialog, ApplyAndOKHandTheValuesToTheOwnerWhoWritesThemIntoTheLabel) {
    int applied = 0;
    // Runs while the dialog is still open, and the typed values must already be in the dialog's
    // fields by then. The failed assertion would leave just this handler, not the test.
    dialog->OnValues = TNotifyEvent::FromFunction([&](TObject* sender) {
        ++applied;
        auto* d = dynamic_cast<TppCustomPositionDialog*>(sender);
        ASSERT_NE(d, nullptr);
        label->SetLeft(d->Left);
        label->SetTop(d->Top);
    });
    // Starts at 0, 0, so the label's final position has to come from the typed values.
    Fill(label, utInches, 0, 0);
    int afterApply = 0;
    ModalDriver driver([&](QWidget* w) {
        TypeInto(dialog.Form(), w, "edtLeft", QStringLiteral("1.25"));
        Click(w, "btnApply");
        // Counted between the two buttons, to show that Apply alone calls the handler once. The
        // typing that follows needs Apply to leave the dialog open.
        afterApply = applied;
        TypeInto(dialog.Form(), w, "edtTop", QStringLiteral("0.5"));
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(afterApply, 1);
    EXPECT_EQ(applied, 2);
    // One inch is 25400 thousandths of a millimetre, so 1.25 in becomes 31750 and 0.5 in becomes
    // 12700.
    EXPECT_EQ(label->mmLeft(), 31750);
    EXPECT_EQ(label->mmTop(), 12700);
}

TEST_F(PositionDialog, EscapeGivesBackTheValuesItWasFilledWith) {
    Fill(label, utInches, 1.5f, 0.5f);
    ModalDriver driver([&](QWidget* w) {
        // One edit is changed by typing and the other by its arrow, so both ways of changing a
        // value are shown to be dropped on Escape.
        TypeInto(dialog.Form(), w, "edtLeft", QStringLiteral("3"), "edtTop");
        Arrow(w, "udnTop", true);
        Escape(w);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FLOAT_EQ(dialog->Left, 1.5f);
    EXPECT_FLOAT_EQ(dialog->Top, 0.5f);
}

} // namespace
