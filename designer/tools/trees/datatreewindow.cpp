/*
 * Puts a data explorer and an automatic layout page on two tabs, and turns the fields selected in
 * the explorer into report components when they are dropped on a band. The layout settings live in
 * the window's own members, so a drop or a save works before the layout manager exists. The
 * manager is built when the data tab is first left; it is loaded from the members and copies its
 * state back to them on each change. The report and the explorer can go away first, so their
 * pointers are cleared through Notification.
 */
#include "designer/tools/trees/datatreewindow.h"

#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/trees/autolayout.h"
#include "designer/tools/trees/autolayoutmanager.h"
#include "designer/tools/trees/explorers.h"
#include "designer/wizards/layoutfactory.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppDataTreeWindow) {}

namespace {
// LoadSettings and SaveSettings share this section, so changing the name drops the settings
// already stored.
const QString kAutoLayoutSection = QStringLiteral("AutoLayout");
} // namespace

TppDataTreeWindow::TppDataTreeWindow(TComponent* owner)
    : TppToolWindow(owner), labelFont_(NewObject<TFont>()), fieldFont_(NewObject<TFont>()) {
    SetLeft(3);
    SetTop(107);
    SetWidth(180);
    SetHeight(305);
    labelFont_->SetName(QStringLiteral("Arial"));
    labelFont_->SetStyle(TFontStyles{fsBold});
    labelFont_->SetSize(10);
    // Assign copies name, size and style, so only the bold has to be taken off again: labels start
    // as Arial 10 bold, fields as Arial 10 regular.
    fieldFont_->Assign(labelFont_);
    fieldFont_->SetStyle(TFontStyles{});

    pages_ = NewObject<TPageControl>(this);
    pages_->SetParentForm(this);
    pages_->SetAlign(alClient);
    pages_->SetTabPosition(tpBottom);
    dataSheet_ = NewObject<TTabSheet>(this);
    dataSheet_->SetPageControl(pages_);
    dataSheet_->SetCaption(ppGetLanguageText(141));
    layoutSheet_ = NewObject<TTabSheet>(this);
    layoutSheet_->SetPageControl(pages_);
    layoutSheet_->SetCaption(ppGetLanguageText(612));
    pages_->SetActivePage(dataSheet_);
    // Connected after the first page is chosen, so that setting up the tabs can't run
    // PageChanging.
    pages_->OnChanging = TTabChangingEvent(this, &TppDataTreeWindow::PageChanging);

    explorer_ = NewObject<TppDataExplorer>(this, dataSheet_, true);
    const auto help = TppHelpRequestEvent::FromFunction(
        [this](TObject*, QString& file, bool& call, QString& keyword) {
            DoHelpRequest(file, call, keyword);
        });
    explorer_->OnHelp = help;
    // The explorer makes its views in its constructor, so the list can be used here without a null
    // check.
    TppReportListView* list = ListView();
    // The field list builder puts a sort marker in the column headers only while this is on.
    list->SetCustomSortOn(true);
    list->SetDragMode(dmAutomatic);

    menu_ = NewObject<TPopupMenu>(this);
    auto* refresh = NewObject<TMenuItem>(this);
    refresh->SetName(QStringLiteral("mniRefresh"));
    refresh->SetCaption(ppGetLanguageText(638));
    refresh->OnClick = TNotifyEvent::FromFunction([this](TObject*) { Refresh(); });
    // SetLanguage finds this item by index 0, so further items have to go after it.
    menu_->Items()->Add(refresh);
    TreeView()->SetPopupMenu(menu_);
    list->SetPopupMenu(menu_);
}

TppDataTreeWindow::~TppDataTreeWindow() {
    labelFont_->Free();
    fieldFont_->Free();
}

// The manager goes first, while the sheet it was built on and the fonts it was given still exist;
// the fonts are freed later, in the destructor.
void TppDataTreeWindow::BeforeDestruction() {
    manager_.reset();
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
    TppToolWindow::BeforeDestruction();
}

void TppDataTreeWindow::Notification(TComponent* component, TOperation operation) {
    TppToolWindow::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == report_) report_ = nullptr;
    if (component == explorer_) explorer_ = nullptr;
}

TppReportTreeView* TppDataTreeWindow::TreeView() const {
    return explorer_ ? explorer_->TreeView() : nullptr;
}

TppReportListView* TppDataTreeWindow::ListView() const {
    return explorer_ ? explorer_->ListView() : nullptr;
}

void TppDataTreeWindow::SetReport(TppCustomReport* report) {
    ppRelink(this, report_, report);
    if (explorer_) explorer_->SetReport(report);
}

void TppDataTreeWindow::Refresh() {
    TppReportTreeView* tree = TreeView();
    TppReportListView* list = ListView();
    if (!tree || !list) return;
    // The list lets go of its object before the tree is rebuilt; it is filled again from the new
    // selection below.
    list->SetObject(nullptr);
    tree->Refresh();
    if (TTreeNode* first = tree->Items()->GetFirstNode()) tree->SetSelected(first);
    // Set directly, so the list is filled even if selecting the node raised no change event, for
    // instance because it was selected already.
    if (TTreeNode* selected = tree->Selected(); selected && selected->Data())
        list->SetObject(selected->Data());
}

void TppDataTreeWindow::DesignPageEntered() {
    if (!Floating()) Refresh();
}

// The null test matters: once the explorer is gone ListView() is null, and a null source would
// otherwise count as a match.
bool TppDataTreeWindow::IsDropSource(TObject* source) const {
    return source && source == static_cast<TObject*>(ListView());
}

// Each component made goes into two places: layout, which positions it, and list, which tells the
// caller what was made. With labels, label grids and fields on, dropping A and B fills list with
// label A, grid A, field A, label B, grid B, field B.
void TppDataTreeWindow::CreateDroppedFields(TppBand* band, int x, int y,
                                            std::vector<TppComponent*>& list) {
    const TppLayoutFactory* factory = ppLayoutFactoryClass();
    if (!factory || !report_ || !band || !explorer_) return;
    std::vector<TObject*> fields;
    explorer_->GetSelectedFields(fields);
    std::unique_ptr<TppAutoLayout> layout;
    if (layoutType_ != 0)
        layout = std::make_unique<TppAutoLayoutTabular>();
    else
        layout = std::make_unique<TppAutoLayoutVertical>();
    layout->DropPoint = {x, y};
    for (TObject* object : fields) {
        auto* field = dynamic_cast<TppField*>(object);
        if (!field) continue;
        if (createLabels_) {
            // The factory may return null; the label is then left out together with its grid, and
            // the field component is still tried.
            if (TppComponent* label = factory->CreateLabel(report_, band, labelFont_, field)) {
                layout->Labels.push_back(label);
                list.push_back(label);
                if (labelGrid_)
                    if (TppComponent* grid = factory->CreateBackgroundShape(report_, label)) {
                        layout->LabelGrids.push_back(grid);
                        list.push_back(grid);
                    }
            }
        }
        if (createFields_) {
            if (TppComponent* component =
                    factory->CreateDataComponent(report_, band, fieldFont_, field)) {
                layout->Fields.push_back(component);
                list.push_back(component);
                if (fieldGrid_)
                    if (TppComponent* grid = factory->CreateBackgroundShape(report_, component)) {
                        layout->FieldGrids.push_back(grid);
                        list.push_back(grid);
                    }
            }
        }
    }
    // Runs once, after the loop, when every component is known; a kind that is turned off leaves
    // its vectors empty.
    layout->Arrange();
}

// Asked before the switch, so ActivePage() is still the tab being left. The allow flag is not
// touched, so the switch goes ahead.
void TppDataTreeWindow::PageChanging(TObject*, bool&) {
    if (pages_->ActivePage() == dataSheet_ && !manager_) BuildLayoutManager();
}

void TppDataTreeWindow::BuildLayoutManager() {
    manager_ = std::make_unique<TppAutoLayoutManager>(this, layoutSheet_);
    ApplyToManager();
}

// Needs manager_ to be set. Called after building it and again when settings are loaded.
void TppDataTreeWindow::ApplyToManager() {
    // Disconnected while the setters run: a change raised halfway, say by SetLayoutType, would
    // call CopyFromManager and overwrite createLabels_ before it was passed on.
    manager_->OnChange = nullptr;
    manager_->SetLanguage(LanguageIndex());
    manager_->SetLabelFont(labelFont_);
    manager_->SetFieldFont(fieldFont_);
    manager_->SetLayoutType(layoutType_);
    manager_->SetCreateLabels(createLabels_);
    manager_->SetCreateFields(createFields_);
    manager_->SetLabelGrid(labelGrid_);
    manager_->SetFieldGrid(fieldGrid_);
    manager_->UpdateControls();
    // What the tab shows is what a drop makes.
    CopyFromManager();
    manager_->OnChange = TEvent<void(TppAutoLayoutManager*)>::FromFunction(
        [this](TppAutoLayoutManager*) { CopyFromManager(); });
}

// The fonts are copied by Assign, not by pointer, so labelFont_ and fieldFont_ remain the window's
// own objects to free.
void TppDataTreeWindow::CopyFromManager() {
    labelFont_->Assign(manager_->LabelFont());
    fieldFont_->Assign(manager_->FieldFont());
    layoutType_ = manager_->GetLayoutType();
    createLabels_ = manager_->GetCreateLabels();
    createFields_ = manager_->GetCreateFields();
    labelGrid_ = manager_->LabelGrid();
    fieldGrid_ = manager_->FieldGrid();
}

void TppDataTreeWindow::SetLanguage(int index) {
    TppToolWindow::SetLanguage(index);
    SetCaption(ppGetLanguageText(639));
    dataSheet_->SetCaption(ppGetLanguageText(141));
    layoutSheet_->SetCaption(ppGetLanguageText(612));
    // The list keeps the title its builder gave it.
    if (explorer_) explorer_->RefreshList();
    menu_->Items()->Items(0)->SetCaption(ppGetLanguageText(638));
    // A manager built later gets the language from ApplyToManager.
    if (manager_) manager_->SetLanguage(index);
}

void TppDataTreeWindow::LoadSettings(TppIniStorage* storage) {
    TppToolWindow::LoadSettings(storage);
    if (!storage) return;
    ppReadFontSettings(storage, kAutoLayoutSection, QStringLiteral("LabelFont"), labelFont_);
    ppReadFontSettings(storage, kAutoLayoutSection, QStringLiteral("FieldFont"), fieldFont_);
    SetLayoutType(
        ppReadBoundedInteger(storage, kAutoLayoutSection, QStringLiteral("LayoutType"), 0, 1, 0));
    createLabels_ = storage->ReadBool(kAutoLayoutSection, QStringLiteral("CreateLabels"), true);
    createFields_ = storage->ReadBool(kAutoLayoutSection, QStringLiteral("CreateFields"), true);
    // The Layout tab offers labels, fields or both: a file that turns both off reads as the
    // tab shows it then, labels alone, whether or not the tab was ever opened.
    if (!createLabels_ && !createFields_) createLabels_ = true;
    labelGrid_ = storage->ReadBool(kAutoLayoutSection, QStringLiteral("LabelGrid"), false);
    fieldGrid_ = storage->ReadBool(kAutoLayoutSection, QStringLiteral("FieldGrid"), false);
    // An open Layout tab has to follow the loaded values; without a manager they wait in the
    // members until BuildLayoutManager.
    if (manager_) ApplyToManager();
}

// The keys must match those in LoadSettings. The members are current even while the Layout tab is
// in use, because each manager change is copied back.
void TppDataTreeWindow::SaveSettings(TppIniStorage* storage) {
    TppToolWindow::SaveSettings(storage);
    if (!storage) return;
    ppWriteFontSettings(storage, kAutoLayoutSection, QStringLiteral("LabelFont"), labelFont_);
    ppWriteFontSettings(storage, kAutoLayoutSection, QStringLiteral("FieldFont"), fieldFont_);
    storage->WriteInteger(kAutoLayoutSection, QStringLiteral("LayoutType"), layoutType_);
    storage->WriteBool(kAutoLayoutSection, QStringLiteral("CreateLabels"), createLabels_);
    storage->WriteBool(kAutoLayoutSection, QStringLiteral("CreateFields"), createFields_);
    storage->WriteBool(kAutoLayoutSection, QStringLiteral("LabelGrid"), labelGrid_);
    storage->WriteBool(kAutoLayoutSection, QStringLiteral("FieldGrid"), fieldGrid_);
}

void TppDataTreeWindow::VisibleChanged() {
    TppToolWindow::VisibleChanged();
    if (Visible()) Refresh();
}
