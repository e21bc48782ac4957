/*
 * Builds and runs the bars around a designer window: component palettes made from the component
 * registry, a fixed set of toolbars, two tree windows and the menu that shows or hides them. The
 * constructor only copies the registered class names and subscribes to changes; SetDockSites must
 * follow, since the bars dock into the top dock it hands over. After that names_ is the shared
 * list which the menu, the floating logic and the saved layout walk. Presses on palette buttons
 * are reduced to one chosen component and reported through OnComponentChosen. LoadState and
 * SaveState keep docking, visibility and place, one storage section per bar or window.
 */
#include "designer/tools/toolbars/toolbarmanager.h"

#include "designer/tools/docks.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/ui/docking.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/registries.h"
#include "report/model/components/printable.h"
#include "report/ui/formplacement.h"

#include <QScopeGuard>
#include <algorithm>
#include <memory>

RL_DEFINE_CLASS(TppToolbarManager) {}

namespace {

using TStoragePtr = std::unique_ptr<TppIniStorage, TObjectDeleter>;

// Controls and forms are asked separately, each through its own Visible. A null pointer or a
// component of another kind counts as hidden.
bool IsShown(TComponent* c) {
    if (auto* control = dynamic_cast<TControl*>(c)) return control->Visible();
    if (auto* form = dynamic_cast<TForm*>(c)) return form->Visible();
    return false;
}

void SetShown(TComponent* c, bool value) {
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetVisible(value);
    if (auto* form = dynamic_cast<TForm*>(c)) form->SetVisible(value);
}

// Gives each toolbar class a maker with the same signature, so the table of fixed toolbars can
// hold plain function pointers.
template <class T> TppToolbar* MakeToolbar(TComponent* owner) {
    return NewObject<T>(owner);
}

// Page names may contain blanks, component names here do not: "Data Components" becomes
// "DataComponents".
QString WithoutBlanks(QString s) {
    return s.remove(QLatin1Char(' '));
}

} // namespace

TppToolbarManager::TppToolbarManager(TForm* window)
    : window_(window), menu_(NewObject<TPopupMenu>(nullptr)) {
    TppRegList* registry = ppComponentRegistry();
    // registry_ is this manager's own copy of the names. RegListChanged later compares the
    // registry with it to find what was added or removed.
    for (int i = 0; i < registry->Count(); ++i)
        registry_ << registry->Get(i);
    registry->Subscribe(this);
    menu_->OnPopup = TNotifyEvent(this, &TppToolbarManager::MenuOpening);
    // The item has no owner, so the destructor frees it. Its click handler refreshes the check
    // marks just as the popup menu's OnPopup does.
    TMenuItem* root = NewObject<TMenuItem>(nullptr);
    root->SetName(QStringLiteral("mniViewToolbars"));
    root->SetCaption(ppGetLanguageText(499));
    root->OnClick = TNotifyEvent(this, &TppToolbarManager::MenuOpening);
    rootItem_ = root;
}

TppToolbarManager::~TppToolbarManager() {
    if (TppRegList* registry = ppComponentRegistry()) registry->UnSubscribe(this);
    // Whoever places the item in a menu may have freed it along with that menu, so it is reached
    // through the reference. If it still hangs in a menu, it is taken out before it is freed.
    if (TMenuItem* root = rootItem_.Get()) {
        if (root->Parent()) root->Parent()->Remove(root);
        root->Free();
    }
    menu_->Free();
}

TMenuItem* TppToolbarManager::ToolbarsMenu() const {
    return rootItem_.Get();
}

// Call this before anything that creates a palette, because palettes dock into top_. The three
// build steps depend on their order: palettes line up behind the last entry of names_, so they
// come before the fixed toolbars, and the menu copies the captions of both and comes last.
void TppToolbarManager::SetDockSites(TppHorizontalDock* top, TppHorizontalDock* bottom,
                                     TppVerticalDock* left, TppVerticalDock* right) {
    top_ = top;
    bottom_ = bottom;
    left_ = left;
    right_ = right;
    left_->SetCaption(QString());
    right_->SetCaption(QString());
    // A right click on a dock or on a toolbar docked there opens the Toolbars menu.
    for (TWinControl* dock : std::initializer_list<TWinControl*>{top_, bottom_, left_, right_})
        dock->SetPopupMenu(menu_);
    BuildComponentPalettes();
    CreateToolWindowsAndToolbars();
    BuildToolbarsMenu();
}

// --- names ---------------------------------------------------------------------------------------

TppToolbar* TppToolbarManager::FindToolbar(const QString& name) const {
    for (const auto& [key, toolbar] : names_)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return toolbar;
    return nullptr;
}

// Unlike FindToolbar this compares the window's Name exactly, case included.
TppCustomToolWindow* TppToolbarManager::FindToolWindow(const QString& name) const {
    for (TppCustomToolWindow* window : toolWindows_)
        if (window->Name() == name) return window;
    return nullptr;
}

QStringList TppToolbarManager::ToolbarNames() const {
    QStringList list;
    for (const auto& entry : names_)
        list << entry.first;
    return list;
}

void TppToolbarManager::AddToNameList(const QString& name, TppToolbar* toolbar) {
    names_.emplace_back(name, toolbar);
}

// Accepts the page name with or without blanks. A page other than the three known ones is
// captioned with the text passed in.
QString TppToolbarManager::GetPaletteCaption(const QString& pageName) {
    const QString name = WithoutBlanks(pageName);
    if (name == QLatin1String("StandardComponents")) return ppGetLanguageText(464);
    if (name == QLatin1String("DataComponents")) return ppGetLanguageText(465);
    if (name == QLatin1String("AdvancedComponents")) return ppGetLanguageText(466);
    return pageName;
}

// --- component palettes --------------------------------------------------------------------------

TppRegComponent* TppToolbarManager::EntryOf(const QString& className) const {
    if (!registry_.contains(className)) return nullptr;
    TppRegList* registry = ppComponentRegistry();
    const int index = registry->IndexOf(className);
    return index >= 0 ? dynamic_cast<TppRegComponent*>(registry->GetObject(index)) : nullptr;
}

namespace {

// By its position on the page, behind the select button and its separator on the bar that
// holds them.
void PlaceComponentButton(TppToolbarButton* button, const TppRegComponent* entry,
                          bool behindSelect) {
    // With buttons 25 wide, position 0 gives a left of 1 and position 1 gives 26. On the bar with
    // the select button two places are skipped, so position 0 gives 2 * 25 + 1 = 51.
    const int position = entry->PalettePosition + (behindSelect ? 2 : 0);
    button->SetLeft(position * button->Width() + 1);
}

} // namespace

// Starts over: the old palettes leave names_ before they are freed, so that the list holds no dead
// pointers. The select button goes on whichever palette came first, which follows from the order
// of the registry.
void TppToolbarManager::BuildComponentPalettes() {
    for (TppToolbar* toolbar : palettes_) {
        names_.erase(std::remove_if(names_.begin(), names_.end(),
                                    [toolbar](const auto& e) { return e.second == toolbar; }),
                     names_.end());
        toolbar->Free();
    }
    palettes_.clear();
    for (const QString& name : registry_)
        AddComponentButton(name);
    // With no placeable class there is still one palette, because the select button needs a bar to
    // sit on.
    if (palettes_.empty()) GetPaletteToolbar(QStringLiteral("Standard Components"));
    TppToolbar* first = palettes_.front();
    first->SetLeft(0);
    auto* select = NewObject<TppToolbarButton>(first);
    select->SetName(QStringLiteral("SelectObject"));
    select->SetStyle(tbsCheck);
    select->SetGrouped(true);
    select->SetAllowAllUp(true);
    select->SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPSELECTOBJECT")));
    select->SetHint(ppGetLanguageText(273));
    // The tag repeats the number of the hint text, from which SetLanguage fetches the hint again.
    select->SetTag(273);
    select->OnClick = TNotifyEvent(this, &TppToolbarManager::ComponentButtonClick);
    select->SetLeft(0);
    select->SetParent(first);
    // The select tool is the starting state: this button is down and componentButton_, cleared
    // below, is empty.
    select->SetDown(true);
    if (!registry_.isEmpty()) {
        auto* separator = NewObject<TppToolbarSeparator>(first);
        separator->SetWidth(8);
        separator->SetLeft(select->Width());
        separator->SetParent(first);
    }
    // The bar has laid its component buttons out from 0 already: a tie with the first of
    // them would leave the select button behind it. They move up by the room it takes, as
    // buttons added later to this bar are placed.
    first->DisableAlign();
    // Only buttons whose name has a registry entry are moved. Alignment stays off during the loop,
    // so the bar is not rearranged while some buttons have moved and others have not.
    for (int i = 0; i < first->ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TppToolbarButton*>(first->Components(i)))
            if (TppRegComponent* entry = EntryOf(button->Name()))
                PlaceComponentButton(button, entry, true);
    first->EnableAlign();
    selectButton_ = select;
    componentButton_.Clear();
}

// Finds the page's palette or makes it on first use. The comparison is made without blanks, so
// "Data Components" and "DataComponents" share one bar.
TppToolbar* TppToolbarManager::GetPaletteToolbar(const QString& pageName) {
    for (TppToolbar* toolbar : palettes_)
        if (toolbar->Name() == WithoutBlanks(pageName)) return toolbar;
    auto* toolbar = NewObject<TppToolbar>(window_);
    toolbar->SetName(WithoutBlanks(pageName));
    toolbar->ManualDock(top_);
    int left = 0, top = 0;
    // The new bar goes into the row of the last listed toolbar, one pixel behind it: after a bar
    // at left 10 with width 200 it starts at 211.
    if (!names_.empty()) {
        TppToolbar* previous = names_.back().second;
        left = previous->Left() + previous->Width() + 1;
        top = previous->Top();
    }
    AddToNameList(pageName, toolbar);
    toolbar->SetLeft(left);
    toolbar->SetTop(top);
    toolbar->SetCaption(GetPaletteCaption(toolbar->Name()));
    palettes_.push_back(toolbar);
    return toolbar;
}

// Skips a class without a registry entry or without a component class to create. The button is
// named after the class, and that name is how RemoveComponentButton finds it and what
// OnComponentChosen reports.
void TppToolbarManager::AddComponentButton(const QString& className) {
    TppRegComponent* entry = EntryOf(className);
    if (!entry || !entry->ComponentClass) return;
    TppToolbar* toolbar = GetPaletteToolbar(entry->PaletteName);
    auto* button = NewObject<TppToolbarButton>(toolbar);
    button->SetStyle(tbsCheck);
    button->SetGrouped(true);
    button->SetAllowAllUp(true);
    button->OnClick = TNotifyEvent(this, &TppToolbarManager::ComponentButtonClick);
    button->SetName(className);
    button->SetImageIndex(ppToolImageList()->AddImage(className.toUpper()));
    QString hint = entry->Hint;
    // A numbered hint wins over the entry's own text and is remembered in the tag for SetLanguage.
    // Text without a number stays as it is when the language changes, and with neither the class
    // name serves as the hint.
    if (entry->HintIndex > 0) {
        hint = ppGetLanguageText(entry->HintIndex);
        button->SetTag(entry->HintIndex);
    }
    if (hint.isEmpty()) hint = entry->ComponentClass->ClassName();
    button->SetHint(hint);
    // The position is set before the parent, so the bar receives the button with its place already
    // known.
    PlaceComponentButton(button, entry, selectButton_ && selectButton_->Owner() == toolbar);
    button->SetParent(toolbar);
}

// Looks through the palettes for the button named after the class, and stops at the first one
// found. Nothing happens when no palette has it.
void TppToolbarManager::RemoveComponentButton(const QString& className) {
    for (TppToolbar* toolbar : std::vector<TppToolbar*>(palettes_)) {
        auto* button = dynamic_cast<TppToolbarButton*>(toolbar->FindComponent(className));
        if (!button) continue;
        // The class can no longer be placed: the select tool takes over.
        const bool wasChosen = button == componentButton_.Get();
        // Whether this was the chosen button is worked out before the free, while the pointer can
        // still be compared with the reference.
        button->Free();
        if (wasChosen) {
            PressSelectButton();
            if (OnComponentChosen) OnComponentChosen(QString());
        }
        // An emptied palette goes away, leaving both lists before it is freed. The bar with the
        // select button still has that control and so remains.
        if (toolbar->ControlCount() == 0) {
            palettes_.erase(std::find(palettes_.begin(), palettes_.end(), toolbar));
            names_.erase(std::remove_if(names_.begin(), names_.end(),
                                        [toolbar](const auto& e) { return e.second == toolbar; }),
                         names_.end());
            toolbar->Free();
        }
        return;
    }
}

void TppToolbarManager::UpdateComponentButtons(const QStringList& classNames) {
    const QStringList old = registry_;
    // The new list must be in place before the first AddComponentButton, as EntryOf looks in it.
    // Going from A, B to B, C adds C first and then removes A, so a palette that loses its last
    // old class but gains a new one is kept.
    registry_ = classNames;
    for (const QString& name : classNames)
        if (!old.contains(name)) AddComponentButton(name);
    for (const QString& name : old)
        if (!classNames.contains(name)) RemoveComponentButton(name);
    // Menu items hold plain pointers to the toolbars, and a palette may just have been freed or
    // created, so the items are made anew.
    BuildToolbarsMenu();
}

void TppToolbarManager::RegListChanged() {
    TppRegList* registry = ppComponentRegistry();
    QStringList names;
    for (int i = 0; i < registry->Count(); ++i)
        names << registry->Get(i);
    UpdateComponentButtons(names);
}

// Out of line: the reference needs the whole button class.
TppToolbarButton* TppToolbarManager::SelectButton() const {
    return selectButton_.Get();
}

TppToolbarButton* TppToolbarManager::ComponentButton() const {
    return componentButton_.Get();
}

// Changes only the buttons and the reference. Callers that need the window to know call
// OnComponentChosen themselves.
void TppToolbarManager::PressSelectButton() {
    if (TppToolbarButton* chosen = componentButton_.Get()) chosen->SetDown(false);
    componentButton_.Clear();
    if (TppToolbarButton* select = selectButton_.Get()) select->SetDown(true);
}

// The palettes together have one pressed button, though they are separate bars, so the button that
// was down before is released here by hand. The clicked button's own Down state then tells whether
// it was pressed or released.
void TppToolbarManager::ComponentButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TppToolbarButton*>(sender);
    if (!button) return;
    TppToolbarButton* last = componentButton_.Get();
    TppToolbarButton* select = selectButton_.Get();
    if (last && last != button && last->Down())
        last->SetDown(false);
    else if (select && select != button && select->Down())
        select->SetDown(false);
    if (button == select) {
        // Clicking the select button while it is down would release it; it is pressed again, since
        // some tool must be active.
        select->SetDown(true);
        componentButton_.Clear();
    } else if (button->Down()) {
        componentButton_ = button;
    } else {
        // Released again: back to the select tool.
        PressSelectButton();
    }
    // An empty name stands for the select tool.
    if (OnComponentChosen)
        OnComponentChosen(componentButton_ ? componentButton_->Name() : QString());
}

// --- fixed toolbars and tool windows -------------------------------------------------------------

void TppToolbarManager::CreateToolWindowsAndToolbars() {
    auto makeWindow = [this](TppCustomToolWindow* window, const QString& name) {
        window->SetName(name);
        window->SetCaption(name);
        window->SetVisible(false);
        toolWindows_.push_back(window);
    };
    makeWindow(NewObject<TppReportTreeWindow>(window_), QStringLiteral("ReportOutline"));
    makeWindow(NewObject<TppDataTreeWindow>(window_), QStringLiteral("DataTree"));
    struct Fixed {
        TppToolbar* (*Make)(TComponent* owner);
        const char* Name;
        int Row;
        int Caption;
    };
    const Fixed fixed[] = {{&MakeToolbar<TppStandardToolbar>, "Standard", 1, 490},
                           {&MakeToolbar<TppFormatToolbar>, "Format", 2, 200},
                           {&MakeToolbar<TppEditToolbar>, "Edit", 2, 264},
                           {&MakeToolbar<TppSizeToolbar>, "Size", 3, 485},
                           {&MakeToolbar<TppNudgeToolbar>, "Nudge", 3, 486},
                           {&MakeToolbar<TppDrawToolbar>, "Draw", 3, 487},
                           {&MakeToolbar<TppAlignToolbar>, "Align", 4, 484}};
    for (const Fixed& f : fixed)
        CreateToolbar(f.Make(window_), QLatin1String(f.Name), f.Row, f.Caption);
    // These colour buttons can have palettes torn off into windows of their own. CollectFloating
    // goes through hosts_ to find those windows.
    if (auto* format = dynamic_cast<TppFormatToolbar*>(FindToolbar(QStringLiteral("Format"))))
        hosts_.insert(hosts_.end(), {format->FontColorButton(), format->HighlightColorButton()});
    if (auto* draw = dynamic_cast<TppDrawToolbar*>(FindToolbar(QStringLiteral("Draw"))))
        hosts_.insert(hosts_.end(), {draw->FillColorButton(), draw->LineColorButton()});
}

TppToolbar* TppToolbarManager::CreateToolbar(TppToolbar* toolbar, const QString& name, int row,
                                             int caption) {
    // Hidden before it docks: shown, it would push the palettes along the row for good as it
    // builds its buttons.
    toolbar->SetVisible(false);
    toolbar->ManualDock(top_);
    toolbar->SetName(name);
    toolbar->SetRow(row);
    toolbar->SetCaption(ppGetLanguageText(caption));
    // Rows count from 1: with a row size of 26, row 3 starts at 2 * 26 + 1 = 53.
    toolbar->SetTop((row - 1) * top_->RowSize() + 1);
    fixed_.push_back(toolbar);
    // The first toolbar listed under a name keeps it. The new one is still added to fixed_ but
    // gets no second entry in names_.
    if (!FindToolbar(name)) AddToNameList(name, toolbar);
    return toolbar;
}

// --- Toolbars menu -------------------------------------------------------------------------------

void TppToolbarManager::BuildToolbarsMenu() {
    // The same items are built twice, for the window's menu item and for the docks' popup menu,
    // because an item belongs to one parent. The window's item may be gone already and is then
    // passed over.
    for (TMenuItem* root : {rootItem_.Get(), menu_->Items()}) {
        if (!root) continue;
        // The loop ends because a freed item leaves its parent's list.
        while (root->Count() > 0)
            root->Items(0)->Free();
        auto add = [this, root](const QString& caption, TComponent* control) {
            auto* item = NewObject<TMenuItem>(root);
            item->SetCaption(caption);
            // The pointer has already been converted to TComponent by the parameter, and
            // ItemControl casts the tag back to exactly that type. Storing a derived pointer
            // directly could give a wrong address on the way back. The separator's tag is 0, which
            // the handlers skip.
            item->SetTag(reinterpret_cast<std::intptr_t>(control));
            if (control) item->OnClick = TNotifyEvent(this, &TppToolbarManager::ToolbarsItemClick);
            root->Add(item);
        };
        for (TppCustomToolWindow* window : toolWindows_)
            add(window->Caption(), window);
        add(QStringLiteral("-"), nullptr);
        for (const auto& entry : names_)
            add(entry.second->Caption(), entry.second);
    }
}

namespace {

TComponent* ItemControl(const TMenuItem* item) {
    return reinterpret_cast<TComponent*>(item->Tag());
}

} // namespace

void TppToolbarManager::ToolbarsItemClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item || !item->Tag()) return;
    TComponent* control = ItemControl(item);
    SetShown(control, !IsShown(control));
}

// Check marks are worked out only when a menu opens, so code that shows or hides a bar does not
// have to update them.
void TppToolbarManager::MenuOpening(TObject*) {
    for (TMenuItem* root : {rootItem_.Get(), menu_->Items()}) {
        if (!root) continue;
        for (int i = 0; i < root->Count(); ++i)
            if (TMenuItem* item = root->Items(i); item->Tag())
                item->SetChecked(IsShown(ItemControl(item)));
    }
}

// --- floating ------------------------------------------------------------------------------------

void TppToolbarManager::CollectFloating() {
    floating_.clear();
    for (const auto& entry : names_)
        if (entry.second->Floating() && entry.second->Visible())
            floating_.emplace_back(entry.second);
    for (TppCustomToolWindow* window : toolWindows_)
        if (window->Floating() && window->Visible()) floating_.emplace_back(window);
    for (TppColorButton* host : hosts_)
        if (TppCustomPalette* palette = host->Palette())
            if (TppToolPaletteWindow* torn = palette->FloatingWindow(); torn && torn->Visible())
                floating_.emplace_back(torn);
}

// Pair each call with ShowFloating. A second call in a row finds nothing visible, empties the
// list, and the next ShowFloating then has nothing to restore.
void TppToolbarManager::HideFloating() {
    CollectFloating();
    for (const auto& ref : floating_)
        if (TComponent* c = ref.Get()) SetShown(c, false);
}

void TppToolbarManager::ShowFloating() {
    // A torn-off palette freed meanwhile is skipped.
    for (const auto& ref : floating_)
        if (TComponent* c = ref.Get()) SetShown(c, true);
}

// Reaches the toolbars listed at the time of the call, so it belongs after SetDockSites.
void TppToolbarManager::SetToolbarFloatHandler(const TNotifyEvent& handler) {
    for (const auto& entry : names_)
        entry.second->OnFloat = handler;
}

// --- language ------------------------------------------------------------------------------------

void TppToolbarManager::SetLanguage(int index) {
    language_ = index;
    for (TppCustomToolWindow* window : toolWindows_)
        window->SetLanguage(index);
    // Caption numbers in the order of fixed_, matching the table in CreateToolWindowsAndToolbars.
    // A toolbar added or moved there needs the same change here, or captions end up on the wrong
    // bars.
    const int captions[] = {490, 200, 264, 485, 486, 487, 484};
    for (size_t i = 0; i < fixed_.size(); ++i) {
        fixed_[i]->SetLanguage(index);
        if (i < std::size(captions)) fixed_[i]->SetCaption(ppGetLanguageText(captions[i]));
    }
    for (TppToolbar* toolbar : palettes_) {
        toolbar->SetCaption(GetPaletteCaption(toolbar->Name()));
        // Only buttons with a text number in their tag get a new hint; the others keep the text
        // they were made with.
        for (int i = 0; i < toolbar->ControlCount(); ++i)
            if (auto* button = dynamic_cast<TppToolbarButton*>(toolbar->Controls(i));
                button && button->Tag() > 0)
                button->SetHint(ppGetLanguageText(static_cast<int>(button->Tag())));
    }
    // The menu items hold copies of the captions, so they are rebuilt after the captions have
    // changed.
    BuildToolbarsMenu();
}

// --- saved layout --------------------------------------------------------------------------------

namespace {

// Tool windows read and write all four edges under these keys. Toolbars are written with them too
// but read back with the shorter set below.
const TppPlaceKeys kFloatPlace{QStringLiteral("FloatLeft"), QStringLiteral("FloatTop"),
                               QStringLiteral("FloatRight"), QStringLiteral("FloatBottom"), true};
// A toolbar floats at its own size: only its place is read.
const TppPlaceKeys kToolbarFloatPlace{
    QStringLiteral("FloatLeft"), QStringLiteral("FloatTop"), {}, {}};

} // namespace

TWinControl* TppToolbarManager::DockFor(const QString& name, TComponent* client) const {
    if (name.isEmpty()) return nullptr;
    // A dock takes one kind of window only: a name from another kind's dock is no place.
    if (TppHorizontalDock::Takes(client)) {
        for (TppHorizontalDock* site : {top_, bottom_})
            if (site && site->Name() == name) return site;
    } else if (TppVerticalDock::Takes(client)) {
        for (TppVerticalDock* site : {left_, right_})
            if (site && site->Name() == name) return site;
    }
    return nullptr;
}

// A missing DockName falls back to the present dock, so without saved settings a docked toolbar
// stays docked. A stored empty name means the toolbar was floating.
void TppToolbarManager::LoadToolbar(TppIniStorage* storage, TppToolbar* toolbar) {
    const QString section = toolbar->Name();
    const QString current = toolbar->HostDockSite() ? toolbar->HostDockSite()->Name() : QString();
    const QString dock = storage->ReadString(section, QStringLiteral("DockName"), current);
    const bool visible = storage->ReadBool(section, QStringLiteral("Visible"), toolbar->Visible());
    if (!dock.isEmpty()) {
        // A name of no dock that takes toolbars leaves the toolbar where it is.
        if (TWinControl* site = DockFor(dock, toolbar)) toolbar->ManualDock(site);
    } else {
        const QRect place =
            ppReadPlace(storage, section, kToolbarFloatPlace,
                        QRect(0, 0, toolbar->UndockWidth(), toolbar->UndockHeight()))
                .Bounds;
        const TRect rect = Bounds(place.x(), place.y(), place.width(), place.height());
        if (visible) {
            toolbar->ManualFloat(rect);
        } else {
            // A hidden toolbar is hidden before it floats, and the window that floating gives it
            // is hidden too; otherwise an empty frame could remain on the screen.
            toolbar->SetVisible(false);
            toolbar->ManualFloat(rect);
            if (TFloatingWindow* window = toolbar->FloatingWindow()) window->SetVisible(false);
        }
    }
    toolbar->SetVisible(visible);
}

// Here a missing DockName means floating, unlike for toolbars. A name that fits no side dock
// neither docks nor floats the window, and only its visibility is applied.
void TppToolbarManager::LoadToolWindow(TppIniStorage* storage, TppCustomToolWindow* window) {
    const QString section = window->Name();
    const QString dock = storage->ReadString(section, QStringLiteral("DockName"), QString());
    const bool visible = storage->ReadBool(section, QStringLiteral("Visible"), window->Visible());
    if (!dock.isEmpty()) {
        if (TWinControl* site = DockFor(dock, window)) {
            // Docking takes the window's present size as its undocked one; the size read
            // from the settings is what an empty dock widens to.
            const int width = window->UndockWidth(), height = window->UndockHeight();
            // The first window in a dock takes it without an alignment of its own, and later ones
            // go in below it.
            window->ManualDock(site, site->DockClientCount() > 0 ? alBottom : alNone);
            window->SetUndockWidth(width);
            window->SetUndockHeight(height);
        }
    } else {
        // Never floated before: where the window was made, not in the screen's corner over
        // the designer's menus.
        const QRect place = ppReadPlace(storage, section, kFloatPlace,
                                        QRect(window->Left(), window->Top(), window->UndockWidth(),
                                              window->UndockHeight()),
                                        TppCustomToolWindow::LeastSize)
                                .Bounds;
        window->ManualFloat(Bounds(place.x(), place.y(), place.width(), place.height()));
    }
    window->SetVisible(visible);
}

// Without a storage the present layout stays. Toolbars are placed before they read their own
// settings, but tool windows read theirs first, because LoadToolWindow relies on the undocked size
// found there.
void TppToolbarManager::LoadState() {
    TStoragePtr storage(TppIniStoragePlugIn::CreateInstance());
    if (!storage) return;
    for (const auto& entry : std::vector(names_))
        LoadToolbar(storage.get(), entry.second);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& entry : names_)
            entry.second->LoadSettings(storage.get());
    for (TppCustomToolWindow* window : toolWindows_)
        window->LoadSettings(storage.get());
    for (TppCustomToolWindow* window : toolWindows_)
        LoadToolWindow(storage.get(), window);
    // Makes the list match the loaded layout, so that a ShowFloating without an earlier
    // HideFloating works on the right windows.
    CollectFloating();
}

// Writes the keys LoadToolbar and LoadToolWindow read, in sections named after each bar or window.
// An empty DockName marks a floating one.
void TppToolbarManager::SaveState() {
    TStoragePtr storage(TppIniStoragePlugIn::CreateInstance());
    if (!storage) return;
    for (const auto& entry : names_)
        entry.second->SaveSettings(storage.get());
    for (const auto& entry : names_) {
        TppToolbar* toolbar = entry.second;
        const QString section = toolbar->Name();
        const bool floating = toolbar->Floating();
        storage->WriteString(
            section, QStringLiteral("DockName"),
            floating || !toolbar->HostDockSite() ? QString() : toolbar->HostDockSite()->Name());
        storage->WriteBool(section, QStringLiteral("Visible"), toolbar->Visible());
        TFloatingWindow* window = toolbar->FloatingWindow();
        // A toolbar's place is written even while it is docked. Without a floating window it is
        // made up from its position in the dock and its undocked size.
        ppWritePlace(storage.get(), section, kFloatPlace,
                     window
                         ? QRect(window->Left(), window->Top(), window->Width(), window->Height())
                         : QRect(toolbar->Left(), toolbar->Top(), toolbar->UndockWidth(),
                                 toolbar->UndockHeight()));
    }
    for (TppCustomToolWindow* window : toolWindows_)
        window->SaveSettings(storage.get());
    for (TppCustomToolWindow* window : toolWindows_) {
        const QString section = window->Name();
        const bool floating = window->Floating();
        storage->WriteString(section, QStringLiteral("DockName"),
                             floating ? QString() : window->HostDockSite()->Name());
        storage->WriteBool(section, QStringLiteral("Visible"), window->Visible());
        // A docked tool window writes no place, so the one stored when it last floated is left
        // untouched.
        if (!floating) continue;
        ppWritePlace(storage.get(), section, kFloatPlace,
                     QRect(window->Left(), window->Top(), window->Width(), window->Height()));
    }
}
