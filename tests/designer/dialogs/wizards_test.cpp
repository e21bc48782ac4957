// The wizard registry (order, blank and default classes, lists by base class) and the
// blank-report wizard, on a registry emptied for each test and restored afterwards.

#include "designer/dialogs/blankwizard/blankreportwizard.h"
#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/foundation/wizards.h"
#include "report/model/report/report.h"
#include "report/model/template/customtemplate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Tests a registry of wizard classes that is shared by the whole program, with its separate
// references to the blank and the default class, and then the events and the blank-report wizard.
// The classes defined here mostly serve as entries to register; this one makes no report and its
// Execute answers false. The WizardRegistry fixture saves the registry, empties it for the test
// and registers everything again afterwards, so tests outside the fixture still find what was
// there before. The remaining tests ask classes for their traits or make a wizard and call it
// directly.
class TTestReportWizard : public TppCustomReportWizard {
    RL_CLASS(TTestReportWizard, TppCustomReportWizard)
public:
    explicit TTestReportWizard(TComponent* owner) : TppCustomReportWizard(owner) {}
    bool Execute() override { return false; }
    TComponent* GetReport() override { return nullptr; }
    QString GetReportName() override { return {}; }
};

// Derived from TTestReportWizard, as is TThirdReportWizard, so a search by that base has to find
// subclasses and not just the class itself.
class TOtherReportWizard : public TTestReportWizard {
    RL_CLASS(TOtherReportWizard, TTestReportWizard)
public:
    explicit TOtherReportWizard(TComponent* owner) : TTestReportWizard(owner) {}
};

class TThirdReportWizard : public TTestReportWizard {
    RL_CLASS(TThirdReportWizard, TTestReportWizard)
public:
    explicit TThirdReportWizard(TComponent* owner) : TTestReportWizard(owner) {}
};

// A wizard that makes something other than a report.
class TPlainWizard : public TppCustomWizard {
    RL_CLASS(TPlainWizard, TppCustomWizard)
public:
    explicit TPlainWizard(TComponent* owner) : TppCustomWizard(owner) {}
    bool Execute() override { return true; }
};

} // namespace

// The bodies are empty, so these classes supply no description or bitmap name. The checks further
// down expect the fallbacks: the class name and "PPNOWIZARDBITMAP".
RL_DEFINE_CLASS(TTestReportWizard) {}
RL_DEFINE_CLASS(TOtherReportWizard) {}
RL_DEFINE_CLASS(TThirdReportWizard) {}
RL_DEFINE_CLASS(TPlainWizard) {}

namespace {

const TClass kA = TTestReportWizard::StaticClass();
const TClass kB = TOtherReportWizard::StaticClass();
const TClass kC = TThirdReportWizard::StaticClass();
const TClass kPlain = TPlainWizard::StaticClass();

using Classes = std::vector<TClass>;

struct WizardRegistry : ::testing::Test {
    void SetUp() override {
        // All three values must be taken before Empty runs, since unregistering a class also
        // clears a blank or default reference to it.
        saved = ppGetWizardClassList();
        savedBlank = ppGetBlankReportWizardClass();
        savedDefault = ppGetDefaultReportWizardClass();
        Empty();
    }
    // Removes the test's own classes, then registers the saved ones in their old order. The two
    // references come after the list, and one that was null is skipped.
    void TearDown() override {
        Empty();
        for (TClass cls : saved)
            ppRegisterWizardClass(cls);
        if (savedDefault) ppRegisterDefaultReportWizardClass(savedDefault);
        if (savedBlank) ppRegisterBlankReportWizardClass(savedBlank);
    }
    // Fetches the list anew on each pass, so no iterator or reference is held across a removal.
    // Emptying the list this way also clears the blank and default references.
    static void Empty() {
        while (!ppGetWizardClassList().empty())
            ppUnRegisterWizardClass(ppGetWizardClassList().front());
    }
    static QStringList Captions(const TppClassEntries& entries) {
        QStringList captions;
        for (const TppClassEntry& e : entries)
            captions << e.Caption;
        return captions;
    }
    Classes saved;
    TClass savedBlank = nullptr;
    TClass savedDefault = nullptr;
};

TEST_F(WizardRegistry, KeepsEachClassOnceInTheOrderOfRegistration) {
    ppRegisterWizardClass(kA);
    ppRegisterWizardClass(kB);
    // Registering kA again neither adds nor moves it, and the null after it is ignored, so the
    // list stays {kA, kB}.
    ppRegisterWizardClass(kA);
    ppRegisterWizardClass(nullptr);
    EXPECT_EQ(ppGetWizardClassList(), (Classes{kA, kB}));
    // Registered wizards can be made by name, as a stream names them.
    EXPECT_EQ(GetClass(QStringLiteral("TOtherReportWizard")), kB);
    ppUnRegisterWizardClass(kB);
    ppUnRegisterWizardClass(nullptr);
    EXPECT_EQ(ppGetWizardClassList(), (Classes{kA}));
    // Unregistering also ends the lookup by name, not just the place in the list.
    EXPECT_EQ(GetClass(QStringLiteral("TOtherReportWizard")), nullptr);
}

TEST_F(WizardRegistry, PutsTheDefaultClassFirstWhenEverItWasRegistered) {
    struct Case {
        const char* why;
        Classes before;
        Classes expected;
    };
    // Each case makes kC the default. From {kA, kB, kC} it is moved from the end to the front,
    // while kA and kB keep their order; when kC is already first, nothing changes.
    const Case cases[] = {
        {"registered later than others", {kA, kB}, {kC, kA, kB}},
        {"already registered last", {kA, kB, kC}, {kC, kA, kB}},
        {"already first", {kC, kA}, {kC, kA}},
    };
    for (const Case& c : cases) {
        // Also drops the default left by the previous case, so kC is newly made the default each
        // time.
        Empty();
        for (TClass cls : c.before)
            ppRegisterWizardClass(cls);
        ppRegisterDefaultReportWizardClass(kC);
        EXPECT_EQ(ppGetWizardClassList(), c.expected) << c.why;
        EXPECT_EQ(ppGetDefaultReportWizardClass(), kC) << c.why;
    }
    // A new default takes the old one out of the list.
    ppRegisterDefaultReportWizardClass(kB);
    // The last case left {kC, kA}. Making kB the default removes kC and puts kB in front, giving
    // {kB, kA}.
    EXPECT_EQ(ppGetWizardClassList(), (Classes{kB, kA}));
}

TEST_F(WizardRegistry, ASecondBlankClassReplacesTheFirst) {
    ppRegisterWizardClass(kA);
    ppRegisterBlankReportWizardClass(kB);
    EXPECT_EQ(ppGetBlankReportWizardClass(), kB);
    ppRegisterBlankReportWizardClass(kC);
    EXPECT_EQ(ppGetBlankReportWizardClass(), kC);
    // kB has left the list altogether, not just lost its role as the blank class; kA, registered
    // the ordinary way, is untouched.
    EXPECT_EQ(ppGetWizardClassList(), (Classes{kA, kC}));
}

TEST_F(WizardRegistry, UnregisteringTheBlankOrDefaultClassClearsItsReference) {
    ppRegisterDefaultReportWizardClass(kA);
    ppRegisterBlankReportWizardClass(kB);
    // Only the reference to the removed class is cleared: the default kA survives until it is
    // unregistered itself.
    ppUnRegisterWizardClass(kB);
    EXPECT_EQ(ppGetBlankReportWizardClass(), nullptr);
    EXPECT_EQ(ppGetDefaultReportWizardClass(), kA);
    ppUnRegisterWizardClass(kA);
    EXPECT_EQ(ppGetDefaultReportWizardClass(), nullptr);
    EXPECT_TRUE(ppGetWizardClassList().empty());
}

TEST_F(WizardRegistry, ListsOnlyTheClassesOfTheBaseWithTheirDescriptions) {
    TppClassEntries entries;
    ppGetReportWizardList(entries);
    EXPECT_TRUE(entries.empty());

    ppRegisterWizardClass(kPlain);
    ppRegisterWizardClass(kA);
    ppRegisterBlankReportWizardClass(TppBlankReportWizard::StaticClass());
    // Registered last but placed first, so the registry now holds kB, kPlain, kA and the blank
    // wizard. The report list then leaves out kPlain, which is not a report wizard.
    ppRegisterDefaultReportWizardClass(kB);
    ppGetReportWizardList(entries);
    EXPECT_EQ(Captions(entries),
              (QStringList{"TOtherReportWizard", "TTestReportWizard", "Report"}));
    EXPECT_EQ(entries.front().Class, kB);

    // The entry already present shows that ppGetWizardList appends to the list it is given and
    // does not clear it.
    TppClassEntries all{{QStringLiteral("kept"), nullptr}};
    ppGetWizardList(all, TppWizard::StaticClass());
    EXPECT_EQ(Captions(all), (QStringList{"kept", "TOtherReportWizard", "TPlainWizard",
                                          "TTestReportWizard", "Report"}));
    TppClassEntries own;
    // With kA as base, kA itself counts as well as its subclass kB; the blank wizard and kPlain
    // drop out.
    ppGetWizardList(own, kA);
    EXPECT_EQ(Captions(own), (QStringList{"TOtherReportWizard", "TTestReportWizard"}));
}

// The questions are put to a class, with no wizard created, so the class is passed as an argument.
TEST(WizardClassOperations, AnswerFromTheClassTraitsOrTheBase) {
    const TClass blank = TppBlankReportWizard::StaticClass();
    EXPECT_EQ(TppWizard::GetDescription(blank), "Report");
    EXPECT_EQ(TppWizard::GetBitmapName(blank), "PPBLANKREPORTWIZARD");
    EXPECT_FALSE(TppCustomWizard::CanExecute(blank));
    EXPECT_EQ(TppWizard::GetDescription(kA), "TTestReportWizard");
    EXPECT_EQ(TppWizard::GetBitmapName(kA), "PPNOWIZARDBITMAP");
    EXPECT_TRUE(TppCustomWizard::CanExecute(kA));
}

// Runs outside the fixture, so it needs the blank wizard registered at program start and put back
// by TearDown after any registry test that ran earlier.
TEST(WizardStartup, RegistersTheBlankReportWizard) {
    EXPECT_EQ(ppGetBlankReportWizardClass(), TppBlankReportWizard::StaticClass());
}

TEST(WizardEvents, FireOnlyWhenAssignedAndLeaveTheValuesOtherwise) {
    auto* wizard = NewObject<TTestReportWizard>(nullptr);
    TStringList list;
    list.Add(QStringLiteral("kept"));
    bool canClose = true;
    // The wizard itself serves as a recognisable non-null value, to show that DoCreateReport
    // leaves the variable alone when no handler is assigned.
    TComponent* report = wizard;
    wizard->DoGetDataNames(&list);
    wizard->DoGetFields(QStringLiteral("Customers"), &list);
    wizard->DoValidateTitle(QStringLiteral("Title"), canClose);
    wizard->DoCreateReport(QString(), report);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(report, wizard);

    QString asked;
    // The handler adds one name to the list that already holds "kept", which makes the count 2
    // below.
    wizard->OnGetFields =
        TppGetFieldsEvent::FromFunction([&](TObject*, const QString& name, TStrings* l) {
            asked = name;
            l->Add(QStringLiteral("Name"));
        });
    wizard->OnValidateTitle = TppValidateTitleEvent::FromFunction(
        [](TObject*, const QString& title, bool& ok) { ok = !title.isEmpty(); });
    wizard->DoGetFields(QStringLiteral("Customers"), &list);
    wizard->DoValidateTitle(QString(), canClose);
    EXPECT_EQ(asked, "Customers");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(canClose);
    // Neither EditTitle nor FinishAction was set in this test, so these are the values a new
    // wizard starts with.
    EXPECT_TRUE(wizard->EditTitle);
    EXPECT_EQ(wizard->FinishAction, 0);
    // The name set here is read back through DataName.
    wizard->SetReportName(QStringLiteral("Orders"));
    wizard->SetActive(lgFrench);
    EXPECT_EQ(wizard->DataName, "Orders");
    EXPECT_EQ(wizard->Language, lgFrench);
    wizard->Free();
}

// There is neither an owner nor an OnCreateReport handler, so no report can be supplied.
TEST(BlankReportWizard, WithoutAReportFromItsOwnerAnswersFalseAndNoName) {
    auto* wizard = NewObject<TppBlankReportWizard>(nullptr);
    EXPECT_FALSE(wizard->Execute());
    EXPECT_EQ(wizard->GetReport(), nullptr);
    EXPECT_EQ(wizard->GetReportName(), "");
    wizard->Free();
}

TEST(BlankReportWizard, HandsBackTheOwnersReportAndForgetsItWhenItGoes) {
    auto* wizard = NewObject<TppBlankReportWizard>(nullptr);
    auto* report = NewObject<TppReport>(nullptr);
    // Gives the template a file name to describe, as the report name is compared with the
    // template's description and must not be empty.
    report->Template()->SetFileName(QStringLiteral("/tmp/Vantorin.rtm"));
    // Differs from what the wizard passes, so a handler that was never called would be noticed.
    QString askedFor = QStringLiteral("not asked");
    wizard->OnCreateReport =
        TppCreateReportEvent::FromFunction([&](TObject*, const QString& dataName, TObject*& made) {
            askedFor = dataName;
            made = report;
        });
    EXPECT_TRUE(wizard->Execute());
    EXPECT_EQ(askedFor, "");
    EXPECT_EQ(wizard->GetReport(), report);
    EXPECT_EQ(wizard->GetReportName(), report->Template()->GetDescription());
    EXPECT_FALSE(wizard->GetReportName().isEmpty());
    // The report is freed while the wizard still refers to it. The wizard must drop its pointer
    // and answer null rather than a dead object.
    report->Free();
    EXPECT_EQ(wizard->GetReport(), nullptr);
    EXPECT_EQ(wizard->GetReportName(), "");
    wizard->Free();
}

} // namespace
