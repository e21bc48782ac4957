// The report wizard over the in-memory pipeline: its start, the page-skip rules, the list
// moves and their orders, the group limit, the fallback of a grouped layout without groups,
// the offered title, the groups picture, and what Execute hands the designer.

#include "dialog_support.h"

#include "designer/dialogs/reportwizard/reportwizard.h"
#include "designer/dialogs/reportwizard/reportwizarddialog.h"
#include "designer/wizards/wizardstartup.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/report/report.h"
#include "tests/support/foundation_environment.h"
#include "tests/support/no_printers.h"
#include "tests/support/test_pipeline.h"

#include <QImage>
#include <QLineEdit>
#include <QRadioButton>

// Drives a real report wizard over one pipeline of five fields, with the fixture answering its
// events: data names, fields and the report to fill. Most tests call Prepare, move fields and
// groups, turn pages with ChangePage and end with Finish. The others call Execute, which runs the
// dialog modally, and queue their actions in a ModalDriver beforehand. Results are read from the
// wizard's lists, the dialog's controls and the bands of the report. This constant's initializer
// registers the wizard layer's startup and shutdown.
[[maybe_unused]] static const bool wizardsStarted =
    rlAddLayerStartup(&ppWizardsStartup, &ppWizardsShutdown);

namespace {

// The order matters: Field() maps a name to its position here, and many tests pass bare indices
// that count on it, such as {1, 2} for Region and City.
const QStringList kFields = {QStringLiteral("Company"), QStringLiteral("Region"),
                             QStringLiteral("City"), QStringLiteral("State"),
                             QStringLiteral("Phone")};

class ReportWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The form is passed as owner to the pipeline and the report, so the fixture keeps plain
        // pointers to both and releases only the form.
        form.reset(NewObject<TComponent>(nullptr));
        pipeline = NewObject<TppTestPipeline>(form.get());
        pipeline->SetName(QStringLiteral("plCustomers"));
        // Filled in the order of kFields, which lets Field() use the same index for both lists.
        for (const QString& name : kFields)
            fields.push_back(pipeline->AddField(name));
        report = NewObject<TppReport>(form.get());
        report->SetName(QStringLiteral("rptMade"));
        report->SetDataPipeline(pipeline);
        wizard.reset(NewObject<TppReportWizard>(nullptr));
        wizard->OnGetDataNames = TppGetDataNamesEvent::FromFunction(
            [](TObject*, TStrings* list) { list->Add(QStringLiteral("Customers")); });
        // Each list entry carries its TppField as the object, so the wizard works with these very
        // pointers and tests can ask it about them with SelectOrder and GroupOrder.
        wizard->OnGetFields =
            TppGetFieldsEvent::FromFunction([this](TObject*, const QString& name, TStrings* list) {
                if (name != QLatin1String("Customers")) return;
                for (TppField* f : fields)
                    list->AddObject(f->FieldAlias(), f);
            });
        // Records the data name asked for and hands back whatever supplied holds at that moment. A
        // test that sets supplied to null plays an owner that gives no report.
        wizard->OnCreateReport = TppCreateReportEvent::FromFunction(
            [this](TObject*, const QString& dataName, TObject*& made) {
                askedFor = dataName;
                made = supplied;
            });
        supplied = report;
    }
    // The wizard goes before the form, since it has been given pointers to fields and a report
    // that belong to the form's objects.
    void TearDown() override {
        wizard.reset();
        form.reset();
    }

    // Asks the wizard on each call instead of keeping the pointer, because the dialog exists only
    // for a run: after Execute this returns null.
    TppReportWizardDialog* Dialog() const { return wizard->Dialog(); }
    // Selects the fields of these names, in this order, one move each.
    void Choose(const QStringList& names) {
        // The index is looked up again for each name because every selection shortens the
        // available list. Once Company is taken, Region moves from 1 to 0.
        for (const QString& name : names)
            wizard->SelectFields({IndexOf(wizard->AvailableFields(), name)});
    }
    // Gives the position in the list as it is now, or -1 when no field has that alias.
    static int IndexOf(const std::vector<TppField*>& list, const QString& name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->FieldAlias() == name) return static_cast<int>(i);
        return -1;
    }
    static QStringList Names(const std::vector<TppField*>& list) {
        QStringList names;
        for (TppField* f : list)
            names << f->FieldAlias();
        return names;
    }
    // The name must be one of kFields; otherwise indexOf yields -1, which is no valid position in
    // fields.
    TppField* Field(const QString& name) const { return fields[kFields.indexOf(name)]; }
    // The data component the build made for the field.
    TppComponent* Made(const QString& field) const {
        // Searches band by band and returns the first component bound to the field. Null means the
        // build placed none, which tests use to prove that a field was left out.
        for (int b = 0; b < report->BandCount(); ++b) {
            TppBand* band = report->Bands(b);
            for (int i = 0; i < band->GetObjectCount(); ++i)
                if (band->GetObjects(i)->DataField() == field) return band->GetObjects(i);
        }
        return nullptr;
    }

    // Declared ahead of the form and the wizard, so it is constructed before them and destroyed
    // after them.
    TNoPrinters noPrinters;
    TOwned<TComponent> form;
    TOwned<TppReportWizard> wizard;
    TppTestPipeline* pipeline = nullptr;
    TppReport* report = nullptr;
    // What OnCreateReport returns. SetUp points it at report, and a test may replace it before
    // Execute.
    TObject* supplied = nullptr;
    QString askedFor;
    // Pointers only; the fields come from the pipeline, which must outlive their use.
    std::vector<TppField*> fields;
};

TEST_F(ReportWizardTest, StartsOnTheOnlyPipelineWithItsFieldsListed) {
    wizard->Prepare();
    // Entry 0 is the language text 343, so the single pipeline sits at 1 and is chosen without any
    // user action.
    EXPECT_EQ(Dialog()->cbxDataName->ItemIndex(), 1);
    EXPECT_EQ(wizard->DataNameList()->Get(0), ppGetLanguageText(343));
    EXPECT_EQ(wizard->DataName, QStringLiteral("Customers"));
    EXPECT_EQ(Names(wizard->AvailableFields()), kFields);
    EXPECT_EQ(Dialog()->lbxFieldsAvailable->Items()->Count(), 5);
    EXPECT_EQ(Dialog()->lbxFieldsAvailable->ItemIndex(), 0);
    EXPECT_EQ(wizard->LayoutType(), rlTabular);
    EXPECT_EQ(wizard->StyleType(), rsCorporate);
    EXPECT_FALSE(Dialog()->btnBack->Enabled());
    EXPECT_FALSE(Dialog()->spbDeselectField->Enabled());
    // A cancelled Finish returns false, which also ends the run begun by Prepare.
    EXPECT_FALSE(wizard->Finish(mrCancel));
}

TEST_F(ReportWizardTest, NextAndBackFollowThePageSkipRules) {
    // steps[i] is the argument to ChangePage and pages[i] the page expected after it, so both
    // lists need the same length. Starting on page 0, the first case goes 1, 2, 4, 5 and back,
    // never touching 3; the second goes 1, 3, 4 and back, never touching 2.
    const struct {
        const char* why;
        int groups;
        std::vector<int> steps;
        std::vector<int> pages;
    } cases[] = {
        {"without groups the group layouts page is skipped both ways",
         0,
         {1, 1, 1, 1, -1, -1, -1, -1},
         {1, 2, 4, 5, 4, 2, 1, 0}},
        {"with groups the simple layouts page is skipped both ways",
         2,
         {1, 1, 1, -1, -1},
         {1, 3, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        wizard->Prepare();
        wizard->SelectAllFields();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            ASSERT_TRUE(wizard->ChangePage(c.steps[i]));
            EXPECT_EQ(wizard->PageIndex(), c.pages[i]) << "step " << i;
            EXPECT_EQ(Dialog()->PageIndex(), c.pages[i]);
            EXPECT_TRUE(Dialog()->Page(c.pages[i])->Visible());
            // Groups are added only on the first arrival at page 1. The second case returns there
            // in its last step and must not add more. Index 0 twice takes Company, then Region, as
            // the list closes up.
            if (wizard->PageIndex() == 1 && i == 0)
                for (int g = 0; g < c.groups; ++g)
                    wizard->SelectGroupFields({0});
            // Checked only when moving forward, as the first arrival at the group layouts page is
            // where the preselection shows.
            if (wizard->PageIndex() == 3 && c.steps[i] == 1) {
                EXPECT_EQ(wizard->LayoutType(), rlStepped) << "stepped is preselected";
            }
        }
        // The first case ends on page 0, where Back must be disabled, and the second on page 1,
        // where both buttons are enabled.
        EXPECT_EQ(Dialog()->btnNext->Enabled(), wizard->PageIndex() < 5);
        EXPECT_EQ(Dialog()->btnBack->Enabled(), wizard->PageIndex() > 0);
        wizard->Finish(mrCancel);
    }
}

TEST_F(ReportWizardTest, LeavingTheFieldsPageWithoutFieldsIsRefused) {
    // Answers each message with mrOk and records it, so the refusals can be counted afterwards.
    AnsweringMessages answers(mrOk);
    wizard->Prepare();
    EXPECT_FALSE(wizard->ChangePage(1));
    // Selecting everything and taking it back must lead to the same refusal as never having
    // selected anything.
    wizard->SelectAllFields();
    wizard->DeselectAllFields();
    EXPECT_TRUE(wizard->SelectedFieldList().empty());
    for (TppField* f : fields)
        EXPECT_EQ(wizard->GroupOrder(f), -1);
    EXPECT_FALSE(wizard->ChangePage(1));
    EXPECT_EQ(wizard->PageIndex(), 0);
    // Two copies of the text: one message for each refused ChangePage and none from the moves
    // between them.
    EXPECT_EQ(answers.Texts(), QStringList(2, ppGetLanguageText(608)));
    EXPECT_EQ(answers.requests.at(0).Type, mtInformation);
    wizard->Finish(mrCancel);
}

TEST_F(ReportWizardTest, EveryMoveRenumbersTheListsSoTheBuildKeepsTheShownOrder) {
    wizard->Prepare();
    // A field leaves the list between two selections: the later ones move up a place.
    Choose({"Company", "Region", "City"});
    // Region and City drop from places 1 and 2 to 0 and 1, so Phone, chosen next, has to get 2. A
    // stale number would give two fields the same place or leave a gap.
    wizard->DeselectFields({IndexOf(wizard->SelectedFields(), QStringLiteral("Company"))});
    Choose({"Phone"});
    const QStringList shown = {"Region", "City", "Phone"};
    EXPECT_EQ(Names(wizard->SelectedFields()), shown);
    TStrings* listed = Dialog()->lbxFieldsSelected->Items();
    ASSERT_EQ(listed->Count(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(listed->Get(i), shown[i]);
    // The stored order must equal the visible position for every field, not just the one that
    // moved.
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(wizard->SelectOrder(Field(shown[i])), i) << shown[i].toStdString();
    EXPECT_EQ(wizard->SelectOrder(Field(QStringLiteral("Company"))), -1);
    // Moving Phone to the front puts its column first.
    wizard->MoveField(2, -1);
    // The arguments are a position and an offset. Region, City, Phone becomes Region, Phone, City
    // after the first call and Phone, Region, City after this one.
    wizard->MoveField(1, -1);
    wizard->MoveField(0, -1); // already first: nothing
    EXPECT_EQ(Names(wizard->SelectedFields()), (QStringList{"Phone", "Region", "City"}));
    EXPECT_EQ(Dialog()->lbxFieldsSelected->ItemIndex(), 0);
    // Finish can be called from the first page; the pages not visited keep their defaults, here
    // the tabular layout.
    ASSERT_TRUE(wizard->Finish(mrOk));
    for (const char* name : {"Phone", "Region", "City"})
        ASSERT_NE(Made(QLatin1String(name)), nullptr) << name;
    // In the tabular layout the fields stand side by side, so the left edges reveal the column
    // order.
    EXPECT_LT(Made(QStringLiteral("Phone"))->GetSpLeft(),
              Made(QStringLiteral("Region"))->GetSpLeft());
    EXPECT_LT(Made(QStringLiteral("Region"))->GetSpLeft(),
              Made(QStringLiteral("City"))->GetSpLeft());
    EXPECT_EQ(Made(QStringLiteral("Company")), nullptr);
}

TEST_F(ReportWizardTest, TheSourceListSelectsTheEntryThatFollowedTheMovedBlock) {
    wizard->Prepare();
    // Takes Region and City. State, which came after them at index 3, closes up to 1 and becomes
    // the selected entry.
    wizard->SelectFields({1, 2});
    EXPECT_EQ(Names(wizard->AvailableFields()), (QStringList{"Company", "State", "Phone"}));
    EXPECT_EQ(Dialog()->lbxFieldsAvailable->ItemIndex(), 1) << "State followed the block";
    EXPECT_EQ(Dialog()->lbxFieldsSelected->ItemIndex(), 1) << "the last one added";
    // Index 2 is now Phone, the last entry. Nothing follows it, so the selection falls to the new
    // last entry, State, at 1.
    wizard->SelectFields({2});
    EXPECT_EQ(Dialog()->lbxFieldsAvailable->ItemIndex(), 1) << "the block reached the end";
    EXPECT_TRUE(Dialog()->spbDeselectField->Enabled());
    // Appends the remaining Company and State after Region, City and Phone, so index 4 below is
    // State.
    wizard->SelectAllFields();
    EXPECT_FALSE(Dialog()->spbSelectField->Enabled());
    EXPECT_FALSE(Dialog()->spbSelectAllFields->Enabled());
    // The order buttons move the entry selected in the list.
    Dialog()->lbxFieldsSelected->SetItemIndex(4);
    // The button acts on the list's selected entry and the selection travels with it: State goes
    // from 4 to 3. That is why the two Down clicks need no new selection.
    Dialog()->spbMoveFieldUp->Click();
    EXPECT_EQ(Names(wizard->SelectedFields()),
              (QStringList{"Region", "City", "Phone", "State", "Company"}));
    EXPECT_EQ(Dialog()->lbxFieldsSelected->ItemIndex(), 3);
    EXPECT_EQ(wizard->SelectOrder(Field(QStringLiteral("State"))), 3);
    EXPECT_EQ(wizard->SelectOrder(Field(QStringLiteral("Company"))), 4);
    Dialog()->spbMoveFieldDown->Click();
    Dialog()->spbMoveFieldDown->Click(); // at the end already: nothing
    EXPECT_EQ(Names(wizard->SelectedFields()),
              (QStringList{"Region", "City", "Phone", "Company", "State"}));
    EXPECT_EQ(Dialog()->lbxFieldsSelected->ItemIndex(), 4);
    wizard->Finish(mrCancel);
}

TEST_F(ReportWizardTest, NoMoreThanThreeGroupsWhateverWayTheyAreAdded) {
    wizard->Prepare();
    wizard->SelectAllFields();
    ASSERT_TRUE(wizard->ChangePage(1));
    TListBox* available = Dialog()->lbxGroupFieldsAvailable;
    ASSERT_EQ(available->Items()->Count(), 5);
    // Four double clicks on the first entry.
    for (int i = 0; i < 4; ++i) {
        // Index 0 is set again each time because the double click acts on the selected entry.
        // Three clicks take Company, Region and City; the fourth finds State there and must leave
        // it.
        available->SetItemIndex(0);
        available->DblClick();
    }
    EXPECT_EQ(Names(wizard->GroupFields()), (QStringList{"Company", "Region", "City"}));
    EXPECT_EQ(Names(wizard->AvailableGroupFields()), (QStringList{"State", "Phone"}));
    EXPECT_FALSE(Dialog()->spbSelectGroupField->Enabled());
    // One move of a block larger than the room left takes only what fits.
    wizard->DeselectGroupFields({0});
    // Removing Company left two groups, so there is room for one of the three entries asked for.
    wizard->SelectGroupFields({0, 1, 2});
    EXPECT_EQ(wizard->GroupFields().size(), 3u);
    // Group numbers must run from 0 without gaps after a removal and a partly accepted block.
    for (size_t i = 0; i < wizard->GroupFields().size(); ++i)
        EXPECT_EQ(wizard->GroupOrder(wizard->GroupFields()[i]), int(i));
    wizard->Finish(mrCancel);
}

TEST_F(ReportWizardTest, AGroupedLayoutLeftWithoutGroupsFallsBackToTheSimpleLayoutShown) {
    wizard->Prepare();
    Choose({"Company", "Region", "City"});
    ASSERT_TRUE(wizard->ChangePage(1));
    ASSERT_TRUE(wizard->ChangePage(1));
    ASSERT_EQ(wizard->PageIndex(), 2);
    // Vertical is picked because it differs from the starting tabular layout; the later fallback
    // then proves that the earlier choice was remembered, not reset.
    Dialog()->rdbLayoutVertical->SetChecked(true);
    EXPECT_EQ(wizard->LayoutType(), rlVertical);
    ASSERT_TRUE(wizard->ChangePage(-1));
    // With one group present, the next step forward leads to page 3 instead of 2.
    wizard->SelectGroupFields({IndexOf(wizard->AvailableGroupFields(), QStringLiteral("Region"))});
    ASSERT_TRUE(wizard->ChangePage(1));
    ASSERT_EQ(wizard->PageIndex(), 3);
    Dialog()->rdbLayoutOutline1->SetChecked(true);
    EXPECT_EQ(wizard->LayoutType(), rlOutline1);
    ASSERT_TRUE(wizard->ChangePage(-1));
    // Takes away the only group, which leaves Outline1 without anything to group by.
    wizard->DeselectGroupFields({0});
    EXPECT_EQ(wizard->LayoutType(), rlVertical);
    EXPECT_TRUE(Dialog()->rdbLayoutVertical->Checked());
    EXPECT_EQ(wizard->Choices().Layout, rlVertical);
    // Finish on the groups page builds the vertical layout: labels left of their fields.
    ASSERT_TRUE(wizard->Finish(mrOk));
    TppComponent* region = Made(QStringLiteral("Region"));
    TppComponent* city = Made(QStringLiteral("City"));
    ASSERT_TRUE(region && city);
    // Equal left edges and growing tops mean the fields are stacked; a tabular build would set
    // them side by side.
    EXPECT_EQ(region->GetSpLeft(), city->GetSpLeft());
    EXPECT_LT(region->GetSpTop(), city->GetSpTop());
}

TEST_F(ReportWizardTest, TheFinishPageOffersTheDataNameAndReportAndKeepsATypedTitle) {
    wizard->Prepare();
    wizard->SelectAllFields();
    // Four steps reach the last page, 5, because page 3 is skipped without groups.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(wizard->ChangePage(1));
    ASSERT_EQ(wizard->PageIndex(), 5);
    TEdit* title = Dialog()->edtDescription;
    EXPECT_EQ(title->Text(), QStringLiteral("Customers Report"));
    title->SetText(QStringLiteral("Accounts by region"));
    // Leaving the page and entering it again is the moment when the offered title could overwrite
    // the typed one.
    ASSERT_TRUE(wizard->ChangePage(-1));
    ASSERT_TRUE(wizard->ChangePage(1));
    EXPECT_EQ(title->Text(), QStringLiteral("Accounts by region"));
    wizard->Confirm(title->Text(), false);
    EXPECT_EQ(wizard->GetReportName(), QStringLiteral("Accounts by region"));
    wizard->Finish(mrCancel);
}

TEST_F(ReportWizardTest, TheGroupsPictureNestsABoxPerGroup) {
    wizard->Prepare();
    wizard->SelectAllFields();
    ASSERT_TRUE(wizard->ChangePage(1));
    // Fetches the image anew on each call, since the picture is redrawn when the groups change.
    const auto picture = [this] { return Dialog()->imgGroups->Picture()->Bitmap()->Image(); };
    const QColor blue(0, 0, 255);
    // The probes below use fixed pixel positions, so they hold only for this exact size.
    ASSERT_EQ(picture().size(), QSize(239, 265));
    // Without groups the fields' box starts at (16, 12) in black.
    EXPECT_EQ(picture().pixelColor(40, 12), QColor(Qt::black));
    wizard->SelectGroupFields({0});
    wizard->SelectGroupFields({0});
    const QImage two = picture();
    // Each group moves the next box 7 right and 30 down: the groups start at (16, 12) and (23,
    // 42), the fields' box at (30, 72). The probes sit on the lines, away from the corners.
    const struct {
        int x, y;
        QColor color;
        const char* why;
    } probes[] = {{40, 12, blue, "first group's top line"},
                  {16, 30, blue, "first group's left line"},
                  {224, 22, blue, "first group's right line below the corner"},
                  {40, 42, blue, "second group's top line"},
                  {23, 60, blue, "second group's left line"},
                  {40, 72, Qt::black, "the fields' box under two groups"},
                  {30, 200, Qt::black, "its left line"},
                  {120, 254, Qt::black, "its bottom line"}};
    for (const auto& p : probes)
        EXPECT_EQ(two.pixelColor(p.x, p.y), p.color) << p.why;
    // Row 22 of the same column is blue and row 12 is not, which pins down the cut at the upper
    // right corner.
    EXPECT_NE(two.pixelColor(224, 12), blue) << "the first box stops short of the folded corner";
    wizard->Finish(mrCancel);
}

TEST_F(ReportWizardTest, ExecuteBuildsTheReportAndLeavesThePipelineFieldsAlone) {
    // 7 and 8 lie outside the positions 0 to 4 that five fields can get, so any order left behind
    // by the wizard would show in the last loop.
    for (TppField* f : fields) {
        f->SetSelectOrder(7);
        f->SetGroupOrder(8);
    }
    // Execute does not return until the dialog closes, so the steps must be queued before it is
    // called. Controls are read inside them, as Dialog() is null afterwards.
    ModalDriver driver({[this](QWidget*) {
                            wizard->SelectAllFields();
                            Dialog()->rdbPreview->SetChecked(true);
                        },
                        [](QWidget* window) { Press(window, "btnFinish"); }});
    ASSERT_TRUE(wizard->Execute());
    EXPECT_TRUE(driver.Done());
    // 2 is the result with the preview button checked; the title test, which leaves that button
    // alone, gets 1.
    EXPECT_EQ(wizard->FinishAction, 2);
    EXPECT_EQ(wizard->GetReport(), report);
    EXPECT_EQ(askedFor, QStringLiteral("Customers"));
    EXPECT_EQ(wizard->Dialog(), nullptr);
    for (const QString& name : kFields)
        EXPECT_NE(Made(name), nullptr) << name.toStdString();
    for (TppField* f : fields) {
        EXPECT_EQ(f->SelectOrder(), 7);
        EXPECT_EQ(f->GroupOrder(), 8);
    }
}

TEST_F(ReportWizardTest, ExecuteWithoutAReportFromTheOwnerIsNotASuccess) {
    // The handler now leaves made null although the user presses Finish, so the failure comes from
    // the owner and not from a cancel.
    supplied = nullptr;
    ModalDriver driver({[this](QWidget*) {
                            wizard->SelectAllFields();
                            Dialog()->rdbPreview->SetChecked(true);
                        },
                        [](QWidget* window) { Press(window, "btnFinish"); }});
    EXPECT_FALSE(wizard->Execute());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(wizard->FinishAction, 0) << "the designer must not preview a report never built";
    EXPECT_EQ(wizard->GetReport(), nullptr);
    EXPECT_EQ(report->BandCount(), 0);
}

TEST_F(ReportWizardTest, TheOwnerCanRefuseTheTitleAndTheDialogStaysOpen) {
    QStringList asked;
    // Refuses the first request and accepts the second: size is 1 after the first append, so 1 > 1
    // is false, then 2 > 1 is true.
    wizard->OnValidateTitle = TppValidateTitleEvent::FromFunction(
        [&asked](TObject*, const QString& title, bool& canClose) {
            asked << title;
            canClose = asked.size() > 1;
        });
    ModalDriver driver({[this](QWidget* window) {
                            wizard->SelectAllFields();
                            // The title is edited on the last page, four steps ahead when there
                            // are no groups.
                            for (int i = 0; i < 4; ++i)
                                wizard->ChangePage(1);
                            TypeInto(Dialog(), window, "edtDescription", QStringLiteral("Taken"));
                            Press(window, "btnFinish");
                        },
                        [](QWidget* window) {
                            // Reaching this step with a visible window shows that the refused
                            // Finish did not close it. The second press sends the same title
                            // again, hence "Taken" twice in asked.
                            ASSERT_TRUE(window->isVisible());
                            Press(window, "btnFinish");
                        }});
    EXPECT_TRUE(wizard->Execute());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(asked, (QStringList{"Taken", "Taken"}));
    EXPECT_EQ(wizard->FinishAction, 1);
}

TEST_F(ReportWizardTest, TheLayoutPagesChoicesReachTheBuild) {
    wizard->Prepare();
    wizard->SelectAllFields();
    ASSERT_TRUE(wizard->ChangePage(1));
    ASSERT_TRUE(wizard->ChangePage(1));
    // One adjust setting behind both pages' boxes; a click on the label toggles the box.
    auto* label = dynamic_cast<TLabel*>(Dialog()->FindComponent("lblSimpleAdjustField"));
    // The cast gives null if the name is not found or belongs to another type, so the test stops
    // here before using the label.
    ASSERT_NE(label, nullptr);
    // The box starts checked, so one click clears it, along with the wizard's setting and the box
    // on the group layouts page.
    label->Click();
    EXPECT_FALSE(Dialog()->cbxSimpleAdjustField->Checked());
    EXPECT_FALSE(wizard->AdjustFieldWidths);
    EXPECT_FALSE(Dialog()->cbxGroupAdjustField->Checked());
    Dialog()->rdbSimpleLandscape->SetChecked(true);
    // The wizard keeps the orientation as an index, and Choices, read below, gives it as the
    // printer setup's poLandscape.
    EXPECT_EQ(wizard->Orientation(), 1);
    EXPECT_TRUE(Dialog()->rdbGroupLandscape->Checked());
    EXPECT_EQ(Dialog()->imgSimpleOrientation->Picture()->Bitmap()->Image().size(), QSize(32, 26));
    Dialog()->lbxStyles->SetItemIndex(5);
    Dialog()->lbxStyles->Click();
    EXPECT_EQ(wizard->StyleType(), rsSoftGray);
    // Taken before Finish, to check the values handed on separately from their effect on the
    // report's printer setup.
    const TppWizardChoices choices = wizard->Choices();
    EXPECT_FALSE(choices.AdjustFieldWidths);
    EXPECT_EQ(choices.Orientation, poLandscape);
    EXPECT_EQ(choices.Style, rsSoftGray);
    ASSERT_TRUE(wizard->Finish(mrOk));
    EXPECT_EQ(report->PrinterSetup()->Orientation(), poLandscape);
}

TEST_F(ReportWizardTest, FinishWithoutFieldsStillBuildsAReport) {
    // The refusal of an empty field list belongs to ChangePage; Finish called from the first page
    // does not apply it.
    wizard->Prepare();
    ASSERT_TRUE(wizard->Finish(mrOk));
    EXPECT_GT(report->BandCount(), 0);
    for (const QString& name : kFields)
        EXPECT_EQ(Made(name), nullptr);
}

TEST_F(ReportWizardTest, CancelAndEscapeBuildNothing) {
    // Both ways of closing run on the same wizard, so the second case also shows that a cancelled
    // Execute can be followed by another.
    const struct {
        const char* why;
        ModalDriver::Step close;
    } cases[] = {{"the Cancel button", [](QWidget* window) { Press(window, "btnCancel"); }},
                 {"Escape", [](QWidget* window) { Escape(window); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Preview is checked before closing, so a FinishAction of 0 proves that the choice was
        // dropped and not just never made.
        ModalDriver driver({[this](QWidget*) {
                                wizard->SelectAllFields();
                                Dialog()->rdbPreview->SetChecked(true);
                            },
                            c.close});
        EXPECT_FALSE(wizard->Execute());
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(wizard->FinishAction, 0);
        // Still empty, so the owner was not even asked for a report.
        EXPECT_EQ(askedFor, QString());
        EXPECT_EQ(report->BandCount(), 0);
    }
}

// Needs no fixture, only the registration made by the wizard layer's startup. The front entry and
// the default class must agree.
TEST(ReportWizardRegistry, TheReportWizardIsTheDefaultAndComesFirst) {
    TppClassEntries list;
    ppGetReportWizardList(list);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().Class, TppReportWizard::StaticClass());
    EXPECT_EQ(list.front().Caption, QStringLiteral("Report Wizard"));
    EXPECT_EQ(ppGetDefaultReportWizardClass(), TppReportWizard::StaticClass());
}

} // namespace
