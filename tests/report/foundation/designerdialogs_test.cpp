// The designer's abstract dialog classes: their keys in the form registry, the values a
// dialog starts with, the lists it owns and the events it fires for its forms; and the
// records that answer for a class.

#include "report/foundation/classtraits.h"
#include "report/foundation/designerdialogs.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The window side of a form, without a window.
class TWindowlessForm : public TComponent, public virtual TppCustomForm {
    // TppCustomForm is a virtual base so that a form class which also derives from a dialog class
    // has a single one, and the overrides below answer for the dialog too.
    RL_CLASS(TWindowlessForm, TComponent)
public:
    explicit TWindowlessForm(TComponent* owner) : TComponent(owner) {}
    TComponent* FormComponent() override { return this; }
    // Returns at once with the stored result, mrOk unless a test changes it, so no test waits for
    // a user.
    TModalResult ShowModal() override { return result; }
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    bool Visible() const override { return false; }
    bool Modal() const override { return false; }
    TModalResult ModalResult() const override { return result; }
    void SetModalResult(TModalResult value) override { result = value; }
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    TWindowState WindowState() const override { return wsNormal; }
    void SetWindowState(TWindowState) override {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Only removals are handed to the form side, after the component side has dealt with them;
        // insertions stop at the base class.
        if (operation == opRemove) FormComponentRemoved(component);
    }
    TModalResult result = mrOk;
};

// This form and those below join the window side to one abstract dialog each. TWindowlessForm is
// the parent named to RL_CLASS, so the dialog class is not the registered parent of the form.
class TGridForm : public TWindowlessForm, public TppCustomGridDialog {
    RL_CLASS(TGridForm, TWindowlessForm)
public:
    explicit TGridForm(TComponent* owner) : TWindowlessForm(owner) {}
};

class TTimingForm : public TWindowlessForm, public TppCustomCalcTimingDialog {
    RL_CLASS(TTimingForm, TWindowlessForm)
public:
    explicit TTimingForm(TComponent* owner) : TWindowlessForm(owner) {}
};

class TFileSetupForm : public TWindowlessForm, public TppCustomPrintToFileSetupDialog {
    RL_CLASS(TFileSetupForm, TWindowlessForm)
public:
    explicit TFileSetupForm(TComponent* owner) : TWindowlessForm(owner) {}
    // Keeps the report as seen inside the call, null included, so a test can tell that the report
    // was set before the load.
    void LoadFromReport() override { loaded.push_back(FileReport()); }
    std::vector<TComponent*> loaded;
};

class TPositionForm : public TWindowlessForm, public TppCustomPositionDialog {
    RL_CLASS(TPositionForm, TWindowlessForm)
public:
    explicit TPositionForm(TComponent* owner) : TWindowlessForm(owner) {}
    // Counts calls, since there is no window whose fields could show that values arrived.
    void ShowValues() override { ++shown; }
    int shown = 0;
};

class TGroupForm : public TWindowlessForm, public TppCustomGroupDialog {
    RL_CLASS(TGroupForm, TWindowlessForm)
public:
    // The list exists from construction on, so GetGroups can hand it out before SetGroups was
    // called.
    explicit TGroupForm(TComponent* owner)
        : TWindowlessForm(owner), groups_(NewObject<TStringList>()) {}
    TStrings* GetGroups() override { return groups_.get(); }
    // Assigns the contents to the form's own list, and the caller keeps its list. The pointer is
    // dereferenced, so it must not be null.
    void SetGroups(TStrings* list) override { groups_->Assign(*list); }

private:
    TOwned<TStringList> groups_;
};

class TBarCodeForm : public TWindowlessForm, public TppCustomBarCodeDialog {
    RL_CLASS(TBarCodeForm, TWindowlessForm)
public:
    explicit TBarCodeForm(TComponent* owner) : TWindowlessForm(owner) {}
};

RL_DEFINE_CLASS(TWindowlessForm) {}
RL_DEFINE_CLASS(TGridForm) {}
RL_DEFINE_CLASS(TTimingForm) {}
RL_DEFINE_CLASS(TFileSetupForm) {}
RL_DEFINE_CLASS(TPositionForm) {}
RL_DEFINE_CLASS(TGroupForm) {}
RL_DEFINE_CLASS(TBarCodeForm) {}

template <class T> TOwned<T> Made() {
    auto* dialog = ppCreateDialog<T>(nullptr);
    EXPECT_NE(dialog, nullptr);
    return TOwned<T>(dialog);
}

// Frees a dialog made through the registry by its form.
template <class T> struct DialogDeleter {
    void operator()(T* dialog) const {
        // The dialog pointer is one base of a larger form object, so freeing is left to the form
        // through FreeForm instead of a delete here.
        if (dialog) dialog->FreeForm();
    }
};
template <class T> using Dialog = std::unique_ptr<T, DialogDeleter<T>>;

template <class T> Dialog<T> Make() {
    // No owner is passed, so the Dialog pointer is what frees the form. It is empty when no form
    // is registered for T.
    return Dialog<T>(ppCreateDialog<T>(nullptr));
}

struct DesignerDialogs : ::testing::Test {
    // Links six abstract dialog classes to forms in the registry, which outlives the test.
    // TppCustomCalcDialog must stay out of this list, because the first test relies on it having
    // no form.
    void SetUp() override {
        ppRegisterDialogForm(TppCustomGridDialog::StaticClass(), TGridForm::StaticClass());
        ppRegisterDialogForm(TppCustomCalcTimingDialog::StaticClass(), TTimingForm::StaticClass());
        ppRegisterDialogForm(TppCustomPrintToFileSetupDialog::StaticClass(),
                             TFileSetupForm::StaticClass());
        ppRegisterDialogForm(TppCustomPositionDialog::StaticClass(), TPositionForm::StaticClass());
        ppRegisterDialogForm(TppCustomGroupDialog::StaticClass(), TGroupForm::StaticClass());
        ppRegisterDialogForm(TppCustomBarCodeDialog::StaticClass(), TBarCodeForm::StaticClass());
    }
    void TearDown() override {
        // Must name the same classes as SetUp, or a test form would stay registered for the tests
        // that run later.
        for (TClass c :
             {TppCustomGridDialog::StaticClass(), TppCustomCalcTimingDialog::StaticClass(),
              TppCustomPrintToFileSetupDialog::StaticClass(),
              TppCustomPositionDialog::StaticClass(), TppCustomGroupDialog::StaticClass(),
              TppCustomBarCodeDialog::StaticClass()})
            ppUnRegisterDialogForm(c);
    }
};

TEST_F(DesignerDialogs, EveryAbstractClassIsAKeyOfItsOwnUnderTheFormBase) {
    const TClass keys[] = {TppCustomRTFEditor::StaticClass(),
                           TppCustomPageSettingDialog::StaticClass(),
                           TppCustomPageSetupDialog::StaticClass(),
                           TppCustomPrintToFileSetupDialog::StaticClass(),
                           TppCustomDataDialog::StaticClass(),
                           TppCustomGroupDialog::StaticClass(),
                           TppCustomFormatDialog::StaticClass(),
                           TppCustomGridDialog::StaticClass(),
                           TppCustomPositionDialog::StaticClass(),
                           TppCustomBandPositionDialog::StaticClass(),
                           TppCustomMemoDialog::StaticClass(),
                           TppCustomDBTextDialog::StaticClass(),
                           TppCustomDBCalcDialog::StaticClass(),
                           TppCustomCalcTimingDialog::StaticClass(),
                           TppCustomShiftDialog::StaticClass(),
                           TppCustomDrillDownDialog::StaticClass(),
                           TppCustomBarCodeDialog::StaticClass(),
                           TppCustomNewDialog::StaticClass(),
                           TppCustomCalcOrderDialog::StaticClass(),
                           TppCustomOutlineSettingsDialog::StaticClass(),
                           TppCustomTextSearchSettingsDialog::StaticClass(),
                           TppCustomCalcDialog::StaticClass()};
    std::set<QString> names;
    for (TClass key : keys) {
        SCOPED_TRACE(key->ClassName().toStdString());
        EXPECT_TRUE(key->ClassName().startsWith("TppCustom"));
        // The direct parent is compared, so a dialog class derived from another dialog class would
        // fail here.
        EXPECT_EQ(key->ClassParent(), TppCustomForm::StaticClass());
        names.insert(key->ClassName());
    }
    // A set drops duplicates: two classes with the same class name would leave fewer names than
    // keys.
    EXPECT_EQ(names.size(), std::size(keys));
    // A dialog nobody registered is not offered.
    EXPECT_EQ(ppFindDialogForm(TppCustomCalcDialog::StaticClass()), nullptr);
    // A missing form gives null and no exception, so callers have to test the pointer.
    EXPECT_EQ(ppCreateDialog<TppCustomCalcDialog>(nullptr), nullptr);
    EXPECT_EQ(ppFindDialogForm(TppCustomGridDialog::StaticClass()), TGridForm::StaticClass());
}

TEST_F(DesignerDialogs, ACalculationTimingDialogShownWithoutDataLeavesBothTypesUnset) {
    auto dialog = Make<TppCustomCalcTimingDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Unset is -1 for both types, so a 0 cannot be taken for it.
    EXPECT_EQ(dialog->CalcType, -1);
    EXPECT_EQ(dialog->ResetType, -1);
    EXPECT_EQ(dialog->CalcComponent, nullptr);
    EXPECT_EQ(dialog->ResetComponent, nullptr);
    // The list exists although nobody set one, so it can be read without a null check.
    EXPECT_EQ(dialog->DataPipelineList()->Count(), 0);
    // The lists are the dialog's own copies, objects included.
    TOwned<TComponent> pipeline(NewObject<TComponent>(nullptr));
    TOwned<TStringList> callers(NewObject<TStringList>());
    callers->AddObject(QStringLiteral("Customers"), pipeline.get());
    dialog->SetDataPipelineList(callers.get());
    // Clearing the caller's list shows that the copy is separate. The copied entry still points to
    // the same pipeline object, which is not duplicated.
    callers->Clear();
    ASSERT_EQ(dialog->DataPipelineList()->Count(), 1);
    EXPECT_EQ(dialog->DataPipelineList()->Objects(0), pipeline.get());
    // Null means no groups: the dialog still has a list, an empty one.
    dialog->SetGroupList(nullptr);
    EXPECT_EQ(dialog->GroupList()->Count(), 0);
}

TEST_F(DesignerDialogs, PrintToFileSetupLoadsEvenWithoutAReport) {
    auto dialog = Make<TppCustomPrintToFileSetupDialog>();
    // Reaches from the dialog interface to the test form that implements it, where the recorded
    // loads are.
    auto* form = dynamic_cast<TFileSetupForm*>(dialog.get());
    ASSERT_NE(form, nullptr);
    TOwned<TComponent> report(NewObject<TComponent>(nullptr));
    dialog->SetReportAndRefresh(report.get());
    // Null is set and loaded like a report, which puts the second, null entry into loaded.
    dialog->SetReportAndRefresh(nullptr);
    EXPECT_EQ(dialog->FileReport(), nullptr);
    EXPECT_EQ(form->loaded, (std::vector<TComponent*>{report.get(), nullptr}));
}

TEST_F(DesignerDialogs, EventFirersDoNothingUnassignedAndGiveTheDialogWhenAssigned) {
    auto position = Make<TppCustomPositionDialog>();
    auto group = Make<TppCustomGroupDialog>();
    auto barCode = Make<TppCustomBarCodeDialog>();
    position->LoadValues(); // no values event: the form still shows its values
    EXPECT_EQ(dynamic_cast<TPositionForm*>(position.get())->shown, 1);
    TComponent* pipeline = nullptr;
    QString breakName = QStringLiteral("unchanged");
    // With no handler breakName comes back as it went in, so the caller's starting value is the
    // result.
    group->DoGetGroupField(QStringLiteral("Customers.City"), pipeline, breakName);
    EXPECT_EQ(breakName, "unchanged");
    barCode->DoApply();

    std::vector<TObject*> senders;
    // One handler serves two events. It writes to senders by reference, so senders must outlive
    // the calls below.
    auto record = TNotifyEvent::FromFunction([&](TObject* sender) { senders.push_back(sender); });
    position->OnValues = record;
    barCode->OnApply = record;
    position->LoadValues();
    barCode->DoApply();
    // The sender is the form component, not the dialog part of the object, and the order is that
    // of the two calls above.
    EXPECT_EQ(senders,
              (std::vector<TObject*>{position->FormComponent(), barCode->FormComponent()}));
    group->OnGetGroupField = TppGetGroupFieldEvent::FromFunction(
        [&](TObject*, const QString& description, TComponent*&, QString& name) {
            // Taking the sections from 1 on gives the text after the first dot: "Customers.City"
            // becomes "City". The result goes back through the reference; the pipeline is left as
            // it was.
            name = description.section(QLatin1Char('.'), 1);
        });
    group->DoGetGroupField(QStringLiteral("Customers.City"), pipeline, breakName);
    EXPECT_EQ(breakName, "City");
}

// --- class records ---------------------------------------------------------------------------

class TBaseWizard : public TComponent {
    // Three levels, base, report and label, so that an answer can come from the class itself, its
    // parent or its grandparent.
    RL_CLASS(TBaseWizard, TComponent)
public:
    explicit TBaseWizard(TComponent* owner) : TComponent(owner) {}
};
class TReportWizard : public TBaseWizard {
    RL_CLASS(TReportWizard, TBaseWizard)
public:
    explicit TReportWizard(TComponent* owner) : TBaseWizard(owner) {}
};
class TLabelWizard : public TReportWizard {
    RL_CLASS(TLabelWizard, TReportWizard)
public:
    explicit TLabelWizard(TComponent* owner) : TReportWizard(owner) {}
};
RL_DEFINE_CLASS(TBaseWizard) {}
RL_DEFINE_CLASS(TReportWizard) {}
RL_DEFINE_CLASS(TLabelWizard) {}

TEST(ClassTraits, EachAnswerComesFromTheNearestClassThatGivesIt) {
    // Counts runs of the constructor function registered for TReportWizard.
    int made = 0;
    // The four fields are the description, the bitmap name, whether the class can execute, and the
    // constructor. In the first three, a null or empty field leaves the question to the parent
    // class.
    ppRegisterClassTraits(TBaseWizard::StaticClass(),
                          {[] { return QStringLiteral("Wizard"); },
                           QStringLiteral("PPNOWIZARDBITMAP"), [] { return true; }, nullptr});
    ppRegisterClassTraits(TReportWizard::StaticClass(),
                          {[] { return QStringLiteral("Report Wizard"); },
                           QStringLiteral("PPREPORTWIZARD"), nullptr,
                           [&](TComponent* owner) -> TObject* {
                               ++made;
                               return NewObject<TReportWizard>(owner);
                           }});
    // Answers one question. Description and bitmap come from TReportWizard, and the false here
    // hides the true of TBaseWizard.
    ppRegisterClassTraits(TLabelWizard::StaticClass(),
                          {nullptr, {}, [] { return false; }, nullptr});

    struct Case {
        TClass cls;
        const char* description;
        const char* bitmap;
        bool canExecute;
    };
    // TReportWizard gives no answer about executing, so its true comes from TBaseWizard.
    // TComponent finds no record here: its texts are empty and the default for executing is true.
    const Case cases[] = {
        {TBaseWizard::StaticClass(), "Wizard", "PPNOWIZARDBITMAP", true},
        {TReportWizard::StaticClass(), "Report Wizard", "PPREPORTWIZARD", true},
        {TLabelWizard::StaticClass(), "Report Wizard", "PPREPORTWIZARD", false},
        {TComponent::StaticClass(), "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->ClassName().toStdString());
        EXPECT_EQ(ppClassDescription(c.cls), QString::fromLatin1(c.description));
        EXPECT_EQ(ppClassBitmapName(c.cls), QString::fromLatin1(c.bitmap));
        EXPECT_EQ(ppClassCanExecute(c.cls), c.canExecute);
    }
    // A constructor makes its own class only: the label wizard is made by its own.
    TOwned<TObject> report(ppCreateClassInstance(TReportWizard::StaticClass(), nullptr));
    TOwned<TObject> label(ppCreateClassInstance(TLabelWizard::StaticClass(), nullptr));
    // Still 1 after two creations: only the report wizard went through the registered function.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(label->ClassType(), TLabelWizard::StaticClass());
    // TppCustomForm has no constructor registered here, and asking for an instance throws instead
    // of returning null.
    EXPECT_THROW(ppCreateClassInstance(TppCustomForm::StaticClass(), nullptr), EInvalidOperation);

    // The records must go before this test returns: the constructor function holds a reference to
    // the local variable made.
    for (TClass c :
         {TBaseWizard::StaticClass(), TReportWizard::StaticClass(), TLabelWizard::StaticClass()})
        ppUnRegisterClassTraits(c);
    EXPECT_EQ(ppClassDescription(TLabelWizard::StaticClass()), "");
    // The second argument is the answer when no record has one; left out, it was true for
    // TComponent above.
    EXPECT_FALSE(ppClassCanExecute(TLabelWizard::StaticClass(), false));
}

} // namespace
