// The menus the registry gives report objects: their items in order, the registry's rows
// for classes it does not know, the Boolean toggles and exclusive choices, the states set as
// a menu opens, languages, the graphic type sub-items, and the object a shared menu forgets.

#include "popups_fixtures.h"

#include <QMenu>
#include <array>

#include "platform/core/exceptions.h"
#include "platform/graphics/graphic.h"
#include "report/components/data/systemvariable.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/graphictypes.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"
#include "report/components/shapes/line.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/errors.h"
#include "report/model/bands/band.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/pagestyle.h"
#include "report/model/components/stretchable.h"

namespace {

// --- order ---------------------------------------------------------------------------------------

struct OrderRow {
    // Picks the component the test creates and also becomes the name of the test instance, so it
    // must be unique among the rows and hold nothing but letters, digits and underscores.
    const char* Kind;
    const char* MenuClass;
    // Names in the order the items stand in the menu, hidden items included.
    QStringList Names;
};

class PopupOrder : public PopupsTest, public ::testing::WithParamInterface<OrderRow> {};

// Builds one component for the row, asks the registry for its menu and compares class and item
// names. A Kind that is neither "label" nor "line" ends up as a subreport, so a new kind needs a
// branch of its own here.
TEST_P(PopupOrder, ItemsByGroupThenName) {
    const OrderRow& row = GetParam();
    TComponent* component = nullptr;
    if (QLatin1String(row.Kind) == QLatin1String("label"))
        component = Add<TppLabel>(Detail(), "lblName");
    else if (QLatin1String(row.Kind) == QLatin1String("line"))
        component = Add<TppLine>(Detail(), "linRule");
    else
        component = Add<TppSubReport>(Detail(), "srOrders");
    // The menu is fetched but not opened. Names then lists hidden items too, which is why
    // "Stretch" is expected for the subreport although it is not visible once that menu opens.
    TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(component);
    EXPECT_EQ(menu->ClassName(), QLatin1String(row.MenuClass));
    EXPECT_EQ(Names(menu), row.Names);
}

INSTANTIATE_TEST_SUITE_P(
    LabelLineSubreport, PopupOrder,
    ::testing::Values(
        OrderRow{"label",
                 "TppLabelPopupMenu",
                 {"BringToFront", "SendToBack", "mniLine1", "AutoSize", "Position",
                  "ReprintOnOverFlow", "Transparent", "Visible", "WordWrap"}},
        // Group 25 by item name: StyleDouble before StyleSingle.
        OrderRow{"line",
                 "TppLinePopupMenu",
                 {"BringToFront", "SendToBack", "mniLine1", "StyleDouble", "StyleSingle",
                  "StyleLine1", "ParentHeight", "ParentWidth", "Position", "ReprintOnOverFlow",
                  "StretchWithParent", "Visible"}},
        OrderRow{"subreport",
                 "TppSubreportPopupMenu",
                 {"BringToFront",    "SendToBack",   "mniLine1",           "Child",
                  "Fixed",           "Section",      "PrintBehaviorLine1", "DrillDown",
                  "ExpandAll",       "KeepTogether", "NewPrintJob",        "ParentPrinterSetup",
                  "ParentWidth",     "Position",     "ReprintOnOverFlow",  "ResetPageNo",
                  "ShiftRelativeTo", "Stretch",      "TraverseAllData",    "Visible"}}),
    [](const ::testing::TestParamInfo<OrderRow>& info) { return std::string(info.param.Kind); });

// Checks captions where the order test checks names: the separator named mniLine1 reads "-" here.
// Captions leaves out hidden items, so the menu has to be opened first to have its states set.
TEST_F(PopupsTest, LabelMenuReadsAsTheUserSeesIt) {
    // Registered before the menu opens and unregistered when the variable goes out of scope, so
    // the form class does not stay behind for other tests.
    RegisteredForm position(TppCustomPositionDialog::StaticClass(),
                            TPopupPositionForm::StaticClass());
    TppPopupMenu* menu = Opened(Add<TppLabel>(Detail(), "lblName"));
    EXPECT_EQ(Captions(menu),
              (QStringList{"Bring to Front", "Send to Back", "-", "AutoSize", "Position...",
                           "ReprintOnOverFlow", "Transparent", "Visible", "WordWrap"}));
    Close(menu);
}

// --- the registry
// ----------------------------------------------------------------------------------

class TPopupsStretchable : public TppStretchable {
    RL_CLASS(TPopupsStretchable, TppStretchable)
public:
    explicit TPopupsStretchable(TComponent* owner) : TppStretchable(owner) {}
    void Generate() override {}
};

// As above, but directly below TppComponent, so the plain component menu is the one expected.
class TPopupsComponent : public TppComponent {
    RL_CLASS(TPopupsComponent, TppComponent)
public:
    explicit TPopupsComponent(TComponent* owner) : TppComponent(owner) {}
    void Generate() override {}
};

// Derives from the header band on purpose: the registry must fall back to the general band menu
// and not to the menu of the nearest band class.
class TPopupsBand : public TppHeaderBand {
    RL_CLASS(TPopupsBand, TppHeaderBand)
public:
    explicit TPopupsBand(TComponent* owner) : TppHeaderBand(owner) {}
};

RL_DEFINE_CLASS(TPopupsStretchable) {}
RL_DEFINE_CLASS(TPopupsComponent) {}
RL_DEFINE_CLASS(TPopupsBand) {}

// The first request for an unknown class must add a registry row with a menu of the default class
// for its kind; later requests must find that same row.
TEST_F(PopupsTest, UnregisteredClassesGetARowAndAMenuOfTheirOwn) {
    TppPopupMenuRegistry* registry = TppPopupMenuManager::Registry();
    ASSERT_NE(registry, nullptr);
    struct Row {
        TComponent* Object;
        TClass MenuClass;
    };
    // The band is created straight on the form, because Add would also call SetBand, which is
    // meant for components that sit on a band.
    const Row rows[] = {
        {Add<TPopupsStretchable>(Detail(), "strOne"), TppStretchablePopupMenu::StaticClass()},
        {Add<TPopupsComponent>(Detail(), "cmpOne"), TppComponentPopupMenu::StaticClass()},
        {NewObject<TPopupsBand>(form.get()), TppBandPopupMenu::StaticClass()},
    };
    std::vector<TppPopupMenu*> menus;
    for (const Row& row : rows) {
        TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(row.Object);
        ASSERT_NE(menu, nullptr);
        // The exact default class, not a descendant such as the header band's menu.
        EXPECT_EQ(menu->ClassType(), row.MenuClass) << row.Object->ClassName().toStdString();
        // The same pointer again shows that the second request reuses the menu and does not build
        // another.
        EXPECT_EQ(TppPopupMenuManager::GetPopupMenu(row.Object), menu);
        // Looked up after the request, since asking for the menu is what puts the class in the
        // registry.
        const int index = registry->IndexOfClass(row.Object->ClassType());
        ASSERT_GE(index, 0);
        EXPECT_EQ(registry->Items(index)->Menu, menu);
        menus.push_back(menu);
    }
    // The menus stand in the order of the rows: 0 is the stretchable's, 1 the component's and 2
    // the band's.
    EXPECT_NE(menus[0], menus[1]);
    // A second object of a known class shares the menu.
    EXPECT_EQ(TppPopupMenuManager::GetPopupMenu(Add<TPopupsComponent>(Detail(), "cmpTwo")),
              menus[1]);
}

TEST_F(PopupsTest, RegistryRowsMatchExactClassesInTheirOrder) {
    TppPopupMenuRegistry* registry = TppPopupMenuManager::Registry();
    // A lower bound and not an exact count, because requests for unknown classes add rows to this
    // shared registry. Indexes 0 and 27 are the first and last of the 28 rows checked for.
    ASSERT_GE(registry->Count(), 28);
    EXPECT_EQ(registry->Items(0)->ReportClass, TppLabel::StaticClass());
    EXPECT_EQ(registry->Items(27)->ReportClass, TppPageStyle::StaticClass());
    // No ancestor matching: the label's ancestors have no row of their own.
    EXPECT_EQ(registry->IndexOfClass(TppComponent::StaticClass()), -1);
    // The two lookups report a missing class differently: IndexOfClass gives -1, FindItem gives
    // null.
    EXPECT_EQ(registry->FindItem(TppComponent::StaticClass()), nullptr);
}

// An object can be lacking at two points: when the menu is requested and when a menu already
// fetched is opened. Both must raise EDesignError.
TEST_F(PopupsTest, NoObjectRaises) {
    EXPECT_THROW(TppPopupMenuManager::GetPopupMenu(nullptr), EDesignError);
    TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(Add<TppLabel>(Detail(), "lblName"));
    // The label menu is shared, and Opened leaves its handler on it. Without this line a handler
    // from an earlier test could run during Popup and set that test's object in place of the null.
    menu->OnPopup = TNotifyEvent();
    menu->SetComponent(nullptr);
    EXPECT_THROW(menu->Popup(0, 0), EDesignError);
}

// --- toggles and choices ------------------------------------------------------------------------

TEST_F(PopupsTest, BooleanItemsShowAndToggleTheProperty) {
    auto* label = Add<TppLabel>(Detail(), "lblName");
    // Set before the menu opens, because the check marks are read from the object at that moment.
    label->SetTransparent(true);
    TppPopupMenu* menu = Opened(label);
    EXPECT_TRUE(menu->ItemByName("Transparent")->Checked());
    EXPECT_TRUE(menu->ItemByName("Visible")->Checked());
    EXPECT_FALSE(menu->ItemByName("WordWrap")->Checked());
    // Not a property: no check mark.
    EXPECT_FALSE(menu->ItemByName("Position")->Checked());
    // The item was checked, so the click turns the property from true to false.
    menu->ItemByName("Transparent")->Click();
    EXPECT_FALSE(label->Transparent());
    Close(menu);

    // Two choices in a row give true, false, true, which shows that the item toggles and does not
    // write a fixed value.
    Choose(label, "Visible");
    EXPECT_FALSE(label->Visible());
    Choose(label, "Visible");
    EXPECT_TRUE(label->Visible());

    // The same item name works on a band, this time starting from false.
    TppBand* band = Detail();
    band->SetVisible(false);
    Choose(band, "Visible");
    EXPECT_TRUE(band->Visible());
}

// Unlike the toggles, these items write a fixed value: StyleDouble 1 and StyleSingle 0,
// DynamicHeight 1 and StaticHeight 0.
TEST_F(PopupsTest, ExclusiveChoicesWriteTheirValue) {
    auto* line = Add<TppLine>(Detail(), "linRule");
    Choose(line, "StyleDouble");
    EXPECT_EQ(line->Style(), 1);
    // Opened again because Choose has closed the menu, and the check marks follow the new value at
    // the next opening.
    TppPopupMenu* menu = Opened(line);
    EXPECT_TRUE(menu->ItemByName("StyleDouble")->Checked());
    EXPECT_FALSE(menu->ItemByName("StyleSingle")->Checked());
    Close(menu);
    Choose(line, "StyleSingle");
    EXPECT_EQ(line->Style(), 0);

    auto* sub = Add<TppSubReport>(Detail(), "srOrders");
    // The first element is a spelled-out std::pair so that the bare braces after it take its type.
    // The values run 1, 2, 0, so every choice differs from the one before it and a click without
    // effect would show.
    for (const auto& [item, behavior] : {std::pair{"Section", 1}, {"Fixed", 2}, {"Child", 0}}) {
        Choose(sub, QLatin1String(item));
        EXPECT_EQ(sub->GetPrintBehavior(), behavior) << item;
    }

    TppBand* band = Detail();
    Choose(band, "DynamicHeight");
    EXPECT_EQ(band->PrintHeight(), 1);
    menu = Opened(band);
    EXPECT_TRUE(menu->ItemByName("DynamicHeight")->Checked());
    EXPECT_FALSE(menu->ItemByName("StaticHeight")->Checked());
    Close(menu);
    Choose(band, "StaticHeight");
    EXPECT_EQ(band->PrintHeight(), 0);
}

// Index 0 is the back and the highest index the front. With two labels, bringing the first to the
// front moves it from 0 to 1, and sending it back returns it to 0.
TEST_F(PopupsTest, BringToFrontAndSendToBackReorderTheBand) {
    auto* first = Add<TppLabel>(Detail(), "lblFirst");
    auto* second = Add<TppLabel>(Detail(), "lblSecond");
    Choose(first, "BringToFront");
    EXPECT_EQ(Detail()->IndexOfObject(first), 1);
    Choose(first, "SendToBack");
    EXPECT_EQ(Detail()->IndexOfObject(first), 0);
    // The other label must have moved up to 1, so the order really changed and no object was lost.
    EXPECT_EQ(Detail()->IndexOfObject(second), 1);
}

// --- states as the menu opens
// ----------------------------------------------------------------------

struct SubreportState {
    // The print behavior as a number: 0 is Child, 1 Section and 2 Fixed, the values the menu items
    // write.
    int Behavior;
    // Enabled states of DrillDown, KeepTogether, TraverseAllData, NewPrintJob, ParentWidth,
    // ShiftRelativeTo.
    std::array<bool, 6> Enabled;
};

TEST_F(PopupsTest, SubreportItemsFollowItsPrintBehavior) {
    auto* sub = Add<TppSubReport>(Detail(), "srOrders");
    // Must keep the order of SubreportState::Enabled, since the loop below pairs the two by index.
    const char* names[] = {"DrillDown",   "KeepTogether", "TraverseAllData",
                           "NewPrintJob", "ParentWidth",  "ShiftRelativeTo"};
    // For a section, value 1, NewPrintJob is the one enabled item of the six. A fixed subreport,
    // value 2, differs from a child in two: KeepTogether is off and TraverseAllData is on.
    const SubreportState rows[] = {
        {0, {true, true, false, false, true, true}},
        {1, {false, false, false, true, false, false}},
        {2, {false, false, true, false, true, true}},
    };
    for (const SubreportState& row : rows) {
        // Changed while the menu is closed, so the states must come from the opening that follows.
        // The same shared menu serves all three rows, which also shows that states left by one row
        // are replaced in the next.
        sub->SetPrintBehavior(static_cast<TppPrintBehaviorType>(row.Behavior));
        TppPopupMenu* menu = Opened(sub);
        EXPECT_TRUE(menu->ItemByName(QStringLiteral("Child"))->Checked() == (row.Behavior == 0));
        EXPECT_TRUE(menu->ItemByName(QStringLiteral("Fixed"))->Checked() == (row.Behavior == 2));
        for (size_t i = 0; i < row.Enabled.size(); ++i)
            EXPECT_EQ(menu->ItemByName(QLatin1String(names[i]))->Enabled(), row.Enabled[i])
                << "behavior " << row.Behavior << ", " << names[i];
        // Without a drill-down component there is nothing to expand.
        EXPECT_FALSE(menu->ItemByName("ExpandAll")->Enabled());
        // Hidden, not missing: ItemByName still finds it.
        EXPECT_FALSE(menu->ItemByName("Stretch")->Visible());
        Close(menu);
    }
}

TEST_F(PopupsTest, HiddenItemsOfSystemVariablesAndPageBreaks) {
    TppPopupMenu* menu = Opened(Add<TppSystemVariable>(Detail(), "svDate"));
    // The item must exist and be hidden, so a menu that simply lacked it would not pass.
    EXPECT_NE(menu->ItemByName("LookAhead"), nullptr);
    EXPECT_FALSE(menu->ItemByName("LookAhead")->Visible());
    Close(menu);
    menu = Opened(Add<TppPageBreak>(Detail(), "pbBreak"));
    EXPECT_FALSE(Names(menu, true).contains("Stretch"));
    EXPECT_FALSE(Names(menu, true).contains("ReprintOnOverFlow"));
    // An item that must be visible, so that an empty list of names cannot satisfy the two checks
    // above.
    EXPECT_TRUE(Names(menu, true).contains("BringToFront"));
    Close(menu);
}

// Takes the memo through three states, free, shifting relative to another memo, and inside a
// region, and opens the menu anew for each.
TEST_F(PopupsTest, ShiftRelativeToAndRegionDisableItems) {
    auto* memo = Add<TppMemo>(Detail(), "mmoNotes");
    auto* other = Add<TppMemo>(Detail(), "mmoOther");
    TppPopupMenu* menu = Opened(memo);
    EXPECT_TRUE(menu->ItemByName("ReprintOnOverFlow")->Enabled());
    EXPECT_TRUE(menu->ItemByName("ShiftRelativeTo")->Enabled());
    Close(menu);

    memo->SetShiftRelativeTo(other);
    menu = Opened(memo);
    EXPECT_FALSE(menu->ItemByName("ReprintOnOverFlow")->Enabled());
    // The item is checked while another component is set, although the property behind it is an
    // object and not a Boolean.
    EXPECT_TRUE(menu->ItemByName("ShiftRelativeTo")->Checked());
    Close(menu);

    // Cleared first, so that the region alone accounts for the disabled item below.
    memo->SetShiftRelativeTo(nullptr);
    auto* region = Add<TppRegion>(Detail(), "rgnBox");
    memo->SetRegion(region);
    menu = Opened(memo);
    EXPECT_FALSE(menu->ItemByName("ShiftRelativeTo")->Enabled());
    Close(menu);
}

// --- language
// ------------------------------------------------------------------------------------------

TEST_F(PopupsTest, LanguageRebuildsOnlyWhenItChanges) {
    TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(Add<TppLine>(Detail(), "linRule"));
    // Kept to compare by address: a rebuild would put another item object in this place. It is not
    // used after the language changes.
    TMenuItem* first = menu->Items()->Items(0);
    const QStringList before = Names(menu);
    // Setting the language already in use must leave the items alone.
    TppPopupMenuManager::SetLanguage(TppPopupMenuManager::Language());
    EXPECT_EQ(menu->Items()->Items(0), first);

    TppPopupMenuManager::SetLanguage(lgEnglish);
    EXPECT_EQ(menu->Language(), lgEnglish);
    // Item names do not depend on the language, so code that looks items up by name works after a
    // rebuild.
    EXPECT_EQ(Names(menu), before);
    // Also puts the manager back to lgDefault, since its language is shared and would carry over
    // to later tests.
    TppPopupMenuManager::SetLanguage(lgDefault);
    EXPECT_EQ(menu->Language(), lgDefault);
}

// --- graphic types
// ---------------------------------------------------------------------------------------

TEST_F(PopupsTest, GraphicTypeSubItemsAreNamedByPositionAndCaptionedByType) {
    // Names no item could carry: a blank, and the name of another item of the menu.
    ppRegisterGraphicType(QStringLiteral("Vector Art"), TBitmap::StaticClass());
    ppRegisterGraphicType(QStringLiteral("AutoDisplay"), TBitmap::StaticClass());
    auto* image = Add<TppDBImage>(Detail(), "dbiPhoto");
    // A menu of its own: the shared one was built before these types existed.
    TOwned<TppDBImagePopupMenu> menu(NewObject<TppDBImagePopupMenu>(nullptr));
    menu->SetLanguage(lgDefault);
    // Read after the two registrations, so the list includes them and its order gives the expected
    // positions.
    const QStringList types = ppGetGraphicTypes();
    TMenuItem* graphicType = menu->ItemByName("GraphicType");
    ASSERT_NE(graphicType, nullptr);
    ASSERT_EQ(graphicType->Count(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        // The name comes from the index, GraphicType0 for the first type, and the type's own text
        // appears in the caption alone. A type text can therefore hold a blank or match another
        // item's name.
        EXPECT_EQ(graphicType->Items(i)->Name(), QStringLiteral("GraphicType%1").arg(i));
        EXPECT_EQ(graphicType->Items(i)->Caption(), types[i]);
    }
    const int blank = static_cast<int>(types.indexOf(QStringLiteral("Vector Art")));
    // indexOf gives -1 for a type not found, which must not be used as an item index.
    ASSERT_GE(blank, 0);
    // Does for this menu what Opened does for a shared one. The captured menu and image both live
    // until the test ends.
    menu->OnPopup = TNotifyEvent::FromFunction([&](TObject*) { menu->SetComponent(image); });
    menu->Popup(0, 0);
    graphicType->Items(blank)->Click();
    EXPECT_EQ(image->GraphicType(), QStringLiteral("Vector Art"));
    // Opened a second time so that the check marks are set from the type the click has just
    // written.
    menu->Popup(0, 0);
    EXPECT_TRUE(graphicType->Items(blank)->Checked());
    // The lookup must still find the menu's own AutoDisplay item at the top level, not the
    // sub-item with that caption.
    EXPECT_EQ(menu->ItemByName("AutoDisplay")->Parent(), menu->Items());
}

// --- the object of a shared menu
// -------------------------------------------------------------------------

TEST_F(PopupsTest, MenuForgetsItsObjectWhenItCloses) {
    auto* label = Add<TppLabel>(Detail(), "lblName");
    TppPopupMenu* menu = Opened(label);
    EXPECT_EQ(menu->GetComponent(), label);
    Close(menu);
    EXPECT_EQ(menu->GetComponent(), nullptr);
    // An item clicked after that acts on nothing.
    label->SetTransparent(false);
    menu->ItemByName("Transparent")->Click();
    EXPECT_FALSE(label->Transparent());

    // A chosen item runs first, then the object goes.
    menu = Opened(label);
    QMenu* shown = menu->PopupWidget();
    ASSERT_NE(shown, nullptr);
    // Hides the menu as Close does but runs no events, so the object is still set when the click
    // comes. Close then lets the pending work run, and that clears it.
    shown->hide();
    menu->ItemByName("Transparent")->Click();
    EXPECT_TRUE(label->Transparent());
    Close(menu);
    EXPECT_EQ(menu->GetComponent(), nullptr);

    // Freed while its menu is open: forgotten at once.
    menu = Opened(label);
    label->Free();
    // Checked before Close, so that closing cannot be what cleared the object.
    EXPECT_EQ(menu->GetComponent(), nullptr);
    Close(menu);
}

} // namespace
