// The designer window's right-click menus: a right click on a component, a band strip or
// the band area opens the menu of what lies under it, a chosen item acts on it, the Groups
// item reaches the window through message 1130, and the report tree follows the selection.

#include "popups_fixtures.h"

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designertools.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "tests/designer/tools/tools_test_support.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

namespace {

class DesignerPopups : public PopupsTest {
protected:
    void SetUp() override {
        // The configuration directory is entered before anything else is set up and left last in
        // TearDown, so the base fixture and the window both live inside it.
        config.Enter();
        PopupsTest::SetUp();
        label = Add<TppLabel>(Detail(), "lblName");
        label->SetCaption(QStringLiteral("Name"));
        label->SetBounds(10000, 2000, 30000, 6000);
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        window->Show();
        ws = window->Workspace()->Widget();
        // Lets the shown window handle its pending events before tests read positions from its
        // controls.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window was given the report in SetUp, so it goes before the base fixture is torn
        // down.
        window->Free();
        PopupsTest::TearDown();
        config.Leave();
    }

    void RightClick(QPoint at) {
        // childAt gives null where no child lies under the point, and the workspace widget itself
        // then takes the click. QTest expects the target's own coordinates, hence the mapping from
        // the workspace's.
        QWidget* child = ws->childAt(at);
        QWidget* target = child ? child : ws;
        QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, target->mapFrom(ws, at));
        QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, target->mapFrom(ws, at));
    }
    QPoint CentreOf(TppComponent* component) const {
        // The component must already have a design control, as the result is used unchecked.
        TppDesignControl* control = window->ControlManager()->FindDesignControl(component);
        return {control->Left() + control->Width() / 2, control->Top() + control->Height() / 2};
    }
    // The open menu's entry of that text.
    static QAction* Entry(const QString& text) {
        // Null when no popup is open or the popup is not a QMenu; otherwise the first action whose
        // text matches exactly.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    // Makes another test fixture usable as a member. Enter and Leave open up its protected SetUp
    // and TearDown, and the empty TestBody is there since a test class is abstract without one.
    struct ConfigDir : ConfigDirTest {
        void TestBody() override {}
        void Enter() { SetUp(); }
        void Leave() { TearDown(); }
    } config;
    TppLabel* label = nullptr;
    TppDesignerWindow* window = nullptr;
    QWidget* ws = nullptr;
};

TEST_F(DesignerPopups, RightClickOnAComponentOpensItsMenuForIt) {
    RightClick(CentreOf(label));
    TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(label);
    ASSERT_NE(menu->PopupWidget(), nullptr);
    EXPECT_TRUE(menu->PopupWidget()->isVisible());
    EXPECT_EQ(menu->GetComponent(), label);
    EXPECT_EQ(window->PopupObject(), label);

    QAction* transparent = Entry(QStringLiteral("Transparent"));
    ASSERT_NE(transparent, nullptr);
    const bool was = label->Transparent();
    transparent->trigger();
    EXPECT_NE(label->Transparent(), was);
    menu->PopupWidget()->hide();
    // The menu lets go of its component some time after hiding, so the test spins until it has.
    ASSERT_TRUE(SpinUntil([&] { return menu->GetComponent() == nullptr; }));
}

TEST_F(DesignerPopups, RightClickOnTheBandAreaOrStripOpensTheBandsMenu) {
    TppBand* detail = Detail();
    TppBandControl* strip = window->ControlManager()->FindBandControl(detail);
    ASSERT_NE(strip, nullptr);
    struct Place {
        const char* Where;
        QPoint At;
    };
    // The first point lies 2 pixels above the strip, the second on it, 20 pixels in and halfway
    // down. Both have to lead to the same band.
    const Place places[] = {
        {"area", {400, strip->Top() - 2}},
        {"strip", {strip->Left() + 20, strip->Top() + strip->Height() / 2}},
    };
    for (const Place& place : places) {
        RightClick(place.At);
        TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(detail);
        ASSERT_NE(menu->PopupWidget(), nullptr) << place.Where;
        EXPECT_EQ(menu->GetComponent(), detail) << place.Where;
        // A band is not reported as the popup object, whereas a component such as the label above
        // is.
        EXPECT_EQ(window->PopupObject(), nullptr) << place.Where;
        menu->PopupWidget()->hide();
        // Lets the hidden menu finish before the next place opens it again.
        QApplication::processEvents();
    }
}

// The group dialog as the window shows it: with the report, answering OK.
class TPopupGroupForm : public TPopupTestForm, public TppCustomGroupDialog {
    RL_CLASS(TPopupGroupForm, TPopupTestForm)
public:
    explicit TPopupGroupForm(TComponent* owner) : TPopupTestForm(owner) {}
    // The test needs no group list, so the dialog offers none and ignores what it is given.
    TStrings* GetGroups() override { return nullptr; }
    void SetGroups(TStrings*) override {}
};
RL_DEFINE_CLASS(TPopupGroupForm) {}

TEST_F(DesignerPopups, GroupsItemOpensTheWindowsGroupsDialog) {
    auto* group = NewObject<TppGroup>(form.get());
    group->SetName(QStringLiteral("grpCity"));
    auto* header = NewObject<TppGroupHeaderBand>(form.get());
    header->SetName(QStringLiteral("grpCityHeader"));
    header->SetGroup(group);
    auto* footer = NewObject<TppGroupFooterBand>(form.get());
    footer->SetName(QStringLiteral("grpCityFooter"));
    footer->SetGroup(group);
    group->SetReport(report);
    QApplication::processEvents();

    RegisteredForm groupDialog(TppCustomGroupDialog::StaticClass(), TPopupGroupForm::StaticClass());
    TComponent* shownWith = nullptr;
    // OK with the group kept on a new page.
    TPopupTestForm::Answer = [&](TPopupTestForm* form) {
        shownWith = form->Report();
        // Flipping the value makes a real change whatever the group started with.
        group->SetNewPage(!group->NewPage());
    };
    // Building the groups may have marked the report, so the flag is cleared for the dialog alone
    // to set it.
    report->SetModified(false);
    Choose(header, "Groups");
    EXPECT_EQ(TPopupTestForm::Shown, 1);
    EXPECT_EQ(shownWith, report);
    EXPECT_TRUE(report->Modified());
}

TEST_F(DesignerPopups, ReportTreeFollowsTheSelectionAndLeadsIt) {
    struct Seen : IppDesignerTool {
        std::vector<TObject*> shown;
        void SelectionChanged(TObject* object) override { shown.push_back(object); }
    } seen;
    window->AddTool(&seen, nullptr);
    // seen is a local and the window lives on until TearDown, so the tool has to be removed before
    // the test returns, also after a failed assertion.
    auto remove = qScopeGuard([&] { window->RemoveTool(&seen); });
    std::vector<TObject*>& shown = seen.shown;
    window->TreeObjectSelected(label);
    EXPECT_EQ(window->Selection(), std::vector<TComponent*>{label});
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), label);

    window->TreeObjectSelected(Detail());
    // Choosing a band in the tree empties the selection and makes it the current band instead; the
    // tools are still told of the band.
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_EQ(window->CurrentBand(), Detail());
    EXPECT_EQ(shown.back(), Detail());
}

TEST_F(DesignerPopups, LeavingTheWindowHidesEveryRulersGuides) {
    TppRuler* bandRuler = window->ControlManager()->FindBandControl(Detail())->Ruler();
    ASSERT_NE(bandRuler, nullptr);
    window->Activate();
    // Both rulers get a guide first, so that the -1 read after the other form is activated shows
    // it was taken away.
    window->HorizontalRuler()->MoveGuides(40, -1);
    bandRuler->MoveGuides(12, -1);
    TOwned<TForm> other(NewObject<TForm>(nullptr));
    other->Show();
    other->Activate();
    EXPECT_EQ(window->HorizontalRuler()->Guide1(), -1);
    EXPECT_EQ(bandRuler->Guide1(), -1);

    // A workspace hidden while the window was inactive has to be visible again once the window is
    // activated.
    window->Workspace()->SetVisible(false);
    window->Activate();
    EXPECT_TRUE(window->Workspace()->Visible());
}

} // namespace
