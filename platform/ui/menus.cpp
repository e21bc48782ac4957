/*
 * Builds trees of menu items and shows them as Qt pop-up menus or as the entries of a form's menu
 * bar. A setter on an item climbs to the root of its tree and calls the listener there, which the
 * owning menu installed; from there the change goes to the open Qt menu or to whoever shows the
 * bar. Qt menus hold no item pointers, only a path of indexes that is resolved again at each use,
 * because handlers may free or move items while a menu is open. Sub-menus are filled as they open,
 * after their item's Click. Both menu classes own a root item and take their listener off it
 * before freeing it.
 */
#include "platform/ui/menus.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"

#include "platform/ui/application.h"
#include "platform/ui/widgetuse.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <algorithm>

// The defaults repeat the field initialisers in the class, so a change to one needs the same
// change in the other.
RL_DEFINE_CLASS(TMenuItem) {
    b.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    b.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    b.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    b.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
    b.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    b.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0);
    b.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    b.Field("OnClick", &TMenuItem::OnClick);
}

RL_DEFINE_CLASS(TMainMenu) {}

RL_DEFINE_CLASS(TPopupMenu) {
    b.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    b.Field("OnPopup", &TPopupMenu::OnPopup);
}

// --- menu item ----------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() = default;

// An equal value returns early, so a handler that sets the same state each time a menu opens
// causes no refresh. The setters for checked, enabled and visible work the same way.
void TMenuItem::SetCaption(const QString& value) {
    if (caption_ == value) return;
    caption_ = value;
    Changed();
}

void TMenuItem::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    Changed();
}

// Only a root carries a listener, so an item that is not yet in a menu is its own root and its
// changes go unheard. The listener gets the item that changed, not the root.
void TMenuItem::Changed() {
    TMenuItem* root = this;
    while (root->parent_)
        root = root->parent_;
    if (!root->onItemChange_) return;
    // The listener may replace itself while it runs.
    const std::function<void(TMenuItem*)> hear = root->onItemChange_;
    hear(this);
}

// Only the enabled state is checked here; visibility and the state of the menus above are the
// caller's to check, as Usable and IsShortCut do.
void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    // The walk starts at this item and goes up, so an item can go neither into itself nor below
    // itself; such a cycle would make the climb in Changed endless. It throws before anything is
    // detached, so the tree stays as it was.
    for (TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
    if (item->parent_) item->parent_->Remove(item);
    // Clamped after the removal, since a move within the same parent shortens the list first. With
    // A, B, C, adding A again asks for index 3, finds two items left and puts A at 2: B, C, A.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

// Detaches without freeing: the caller has to free the item or insert it elsewhere. An item that
// is not a direct child is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::BeforeDestruction() {
    // Sub-items go with their parent, the last one first.
    while (!items_.empty()) {
        // Taken off the list and cut from its parent before Free, so the sub-item's own
        // BeforeDestruction does not reach back into the list being emptied here.
        TMenuItem* item = items_.back();
        items_.pop_back();
        item->parent_ = nullptr;
        item->Free();
    }
    // An item freed on its own leaves its parent's list, otherwise the parent would free it a
    // second time.
    if (parent_) parent_->Remove(this);
    inherited::BeforeDestruction();
}

// --- popup menu ---------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), items_(NewObject<TMenuItem>(nullptr)) {
    // The QPointer is null once the Qt menu is gone, so changes made while nothing is open do
    // nothing here.
    items_->onItemChange_ = [this](TMenuItem* item) {
        if (QMenu* open = menu_.data()) ppQMenuItemChanged(open, item);
    };
}

TPopupMenu::~TPopupMenu() = default;

namespace {

// Closes an open menu without letting its actions run any more; it goes once its own
// events are done.
void Discard(QMenu* menu) {
    if (!menu) return;
    // The search covers all levels, so entries of open sub-menus are cut off too. Their handlers
    // lead back to the TPopupMenu, which may be on its way out.
    for (QAction* action : menu->findChildren<QAction*>())
        action->disconnect();
    for (QMenu* sub : menu->findChildren<QMenu*>())
        sub->disconnect();
    menu->hide();
    ppDeleteWhenUnused(menu);
}

} // namespace

void TPopupMenu::BeforeDestruction() {
    // The Qt menu goes first, because its callbacks use this object and items_.
    Discard(menu_);
    items_->onItemChange_ = nullptr;
    items_->Free();
    items_ = nullptr;
    inherited::BeforeDestruction();
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup() {
    if (OnPopup) OnPopup(this);
}

namespace {

QString EntryText(const TMenuItem* item) {
    // 0 means no short cut, and then no tab is added either.
    if (!item->ShortCut()) return item->Caption();
    // Menus show the text after a tab as the entry's short cut.
    return item->Caption() + QLatin1Char('\t') +
           QKeySequence(item->ShortCut()).toString(QKeySequence::NativeText);
}

// What a Qt menu shows: the item at its path, found again through resolve, so that a
// change of an item reaches the menus showing it. A child of the menu, gone with it.
class TQMenuBinding : public QObject {
public:
    TQMenuBinding(QMenu* menu, std::vector<int> path, TMenuChosen chosen, TMenuResolver resolve)
        : QObject(menu), Path(std::move(path)), Chosen(std::move(chosen)),
          Resolve(std::move(resolve)) {}

    std::vector<int> Path;
    TMenuChosen Chosen;
    TMenuResolver Resolve;
};

TQMenuBinding* BindingOf(const QMenu* menu) {
    // The binding class declares no Q_OBJECT, so dynamic_cast is what tells it from the menu's
    // other children.
    for (QObject* child : menu->children())
        if (auto* binding = dynamic_cast<TQMenuBinding*>(child)) return binding;
    return nullptr;
}

void Bind(QMenu* menu, const std::vector<int>& path, const TMenuChosen& chosen,
          const TMenuResolver& resolve) {
    // A menu keeps a single binding that is overwritten in place, so filling it again does not
    // pile up children. The arguments may be the binding's own members, as when an open menu is
    // refilled.
    if (TQMenuBinding* binding = BindingOf(menu)) {
        binding->Path = path;
        binding->Chosen = chosen;
        binding->Resolve = resolve;
        return;
    }
    new TQMenuBinding(menu, path, chosen, resolve);
}

// Every item on the way, the top one included, is enabled and visible: a disabled menu's
// entries do not run, however they were reached.
bool Usable(const TMenuResolver& resolve, const std::vector<int>& path) {
    // Resolves one step deeper each round: for path 2, 0 it checks the root, then item 2, then
    // item 0 below it. A step that no longer resolves counts as unusable.
    std::vector<int> way;
    for (size_t depth = 0;; ++depth) {
        TMenuItem* item = resolve(way);
        if (!item || !item->Enabled() || !item->Visible()) return false;
        if (depth == path.size()) return true;
        way.push_back(path[depth]);
    }
}

// The entries go, and the sub-menus that ppFillQMenu made with them.
void ClearEntries(QMenu* menu) {
    // QMenu::clear deletes the actions the menu owns, but a sub-menu's action belongs to the
    // sub-menu, which would live on as a child. Direct children suffice, as deeper ones go with
    // their parents. The binding is not a QMenu and stays.
    const QList<QMenu*> subs = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu->clear();
    for (QMenu* sub : subs) {
        sub->disconnect();
        sub->hide();
        ppDeleteWhenUnused(sub);
    }
}

void ShowLook(QAction* entry, const TMenuItem* item) {
    // A sub-menu's entry takes its text and state from the sub-menu itself, so those are set
    // there; short cut and check mark are not shown for it.
    if (QMenu* sub = entry->menu()) {
        sub->setTitle(item->Caption());
        sub->setEnabled(item->Enabled());
        return;
    }
    entry->setText(EntryText(item));
    entry->setEnabled(item->Enabled());
    // Checkable only while checked, so an unchecked item looks like a plain entry.
    entry->setCheckable(item->Checked());
    entry->setChecked(item->Checked());
}

// The entry of the sub-item at index, none when the item is not shown.
QAction* EntryOf(const QMenu* menu, int index) {
    // Compares the stored index, not the position in the menu, since hidden items have no action.
    // With item 1 of three hidden, the two actions carry 0 and 2.
    for (QAction* action : menu->actions())
        if (action->data().toInt() == index) return action;
    return nullptr;
}

} // namespace

// Meant to be called once for a menu, as each call adds another connection and the item's Click
// would run once for each.
void ppBindQMenu(QMenu* menu, const std::vector<int>& path, const TMenuChosen& chosen,
                 const TMenuResolver& resolve) {
    Bind(menu, path, chosen, resolve);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        const TWidgetInUse inUse(menu);
        // Cleared before the item is looked up, so a menu whose item went opens empty and not with
        // old entries.
        ClearEntries(menu);
        TQMenuBinding* binding = BindingOf(menu);
        TMenuItem* opened = binding ? binding->Resolve(binding->Path) : nullptr;
        if (!opened) return;
        RunGuarded(opened, [opened] { opened->Click(); });
        // The click may have changed the items: found again.
        if (!(opened = binding->Resolve(binding->Path))) return;
        // A copy, because ppFillQMenu pushes and pops indexes on the path it is given while the
        // binding must keep its own.
        std::vector<int> path = binding->Path;
        ppFillQMenu(menu, opened, path, binding->Chosen, binding->Resolve);
    });
}

// Each action keeps its path of indexes from the top, so an item freed while the menu is
// open is never called: chosen and the sub-menus find their item again by it.
void ppFillQMenu(QMenu* menu, TMenuItem* item, std::vector<int>& path, const TMenuChosen& chosen,
                 const TMenuResolver& resolve) {
    // path must be the path of item on entry; it grows by one index for each entry and is back to
    // its first state on return.
    Bind(menu, path, chosen, resolve);
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (!sub->Visible()) continue;
        if (sub->IsLine()) {
            // Separators carry their index too, so that EntryOf finds them when the caption
            // changes from or to a line.
            menu->addSeparator()->setData(i);
            continue;
        }
        path.push_back(i);
        QAction* entry = nullptr;
        if (sub->Count() > 0) {
            // Created without text, which ShowLook sets below, and without entries, which come
            // when it opens.
            QMenu* child = menu->addMenu(QString());
            ppBindQMenu(child, path, chosen, resolve);
            entry = child->menuAction();
        } else {
            entry = menu->addAction(QString());
            // The path is captured by value, since the shared one is popped right after this entry
            // is built.
            QObject::connect(entry, &QAction::triggered, menu, [entry, chosen, resolve, p = path] {
                const TWidgetInUse inUse(entry);
                // Checked again at the moment of the choice, because the items may have changed
                // since the entry was drawn.
                if (Usable(resolve, p)) chosen(p);
            });
        }
        ShowLook(entry, sub);
        entry->setData(i);
        path.pop_back();
    }
}

void ppQMenuItemChanged(QMenu* menu, const TMenuItem* item) {
    // findChildren does not return the menu itself, so it is put in front.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    menus.prepend(menu);
    for (QMenu* shown : menus) {
        TQMenuBinding* binding = BindingOf(shown);
        TMenuItem* of = binding ? binding->Resolve(binding->Path) : nullptr;
        if (!of) continue;
        // This menu is the changed item's own sub-menu, so its title and enabled state follow. The
        // item's entry in its parent's menu is handled below, when the loop meets that menu.
        if (of == item) {
            shown->setTitle(item->Caption());
            shown->setEnabled(item->Enabled());
        }
        if (item->Parent() != of) continue;
        QAction* entry = EntryOf(shown, of->IndexOf(item));
        // True when the entry on show still fits: shown and of the same kind, or absent for a
        // hidden item. A caption changed from "Open" to "-" gives a plain entry for a line item,
        // which cannot be adjusted and needs a refill.
        const bool sameKind =
            entry ? item->Visible() && entry->isSeparator() == item->IsLine() : !item->Visible();
        if (!sameKind) {
            // Closed menus fill again as they open.
            if (!shown->isVisible()) continue;
            // Refilled without the item's Click, unlike on opening: the change may come from that
            // very handler.
            ClearEntries(shown);
            std::vector<int> path = binding->Path;
            ppFillQMenu(shown, of, path, binding->Chosen, binding->Resolve);
        } else if (entry && !entry->isSeparator()) {
            ShowLook(entry, item);
        }
    }
}

// An empty path gives item itself. Bounds are checked here so that a path gone stale yields none,
// where Items would throw.
TMenuItem* ppMenuItemAt(TMenuItem* item, const std::vector<int>& path) {
    for (int index : path) {
        if (!item || index < 0 || index >= item->Count()) return nullptr;
        item = item->Items(index);
    }
    return item;
}

void TPopupMenu::Popup(int x, int y) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("A popup menu needs the application"));
    // Runs before the visible entries are looked for, since OnPopup may show or hide items.
    DoPopup();
    Discard(menu_);
    // A menu with nothing to show stays closed, as on the platform.
    bool anyVisible = false;
    for (int i = 0; i < items_->Count() && !anyVisible; ++i)
        anyVisible = items_->Items(i)->Visible();
    if (!anyVisible) return;
    auto* menu = new QMenu;
    // The chosen item runs after the menu hid, maybe with a dialog of its own; the menu goes
    // once nothing runs in it any more.
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [menu] { QTimer::singleShot(0, menu, [menu] { ppDeleteWhenUnused(menu); }); });
    // The empty path stands for the root, whose entries are filled at once. The root's Click is
    // not run; OnPopup has that part here.
    std::vector<int> path;
    ppFillQMenu(
        menu, items_, path, [this](const std::vector<int>& p) { ItemChosen(p); },
        [this](const std::vector<int>& p) { return ppMenuItemAt(items_, p); });
    menu_ = menu;
    menu->popup(QPoint(x, y));
}

QMenu* TPopupMenu::PopupWidget() const {
    return menu_.data();
}

void TPopupMenu::ItemChosen(const std::vector<int>& path) {
    TMenuItem* item = ppMenuItemAt(items_, path);
    // The root is no entry, so choosing it does nothing.
    if (item && item != items_) RunGuarded(this, [item] { item->Click(); });
}

// --- main menu ----------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(NewObject<TMenuItem>(nullptr)) {
    items_->onItemChange_ = [this](TMenuItem* item) { ItemChanged(item); };
}

TMainMenu::~TMainMenu() = default;

void TMainMenu::BeforeDestruction() {
    // Done while the root item and the listeners still stand: with a menu merged in, this fires
    // OnChange, and the listener may ask for BarItems.
    Merge(nullptr);
    OnChange = nullptr;
    OnItemChange = nullptr;
    items_->onItemChange_ = nullptr;
    items_->Free();
    items_ = nullptr;
    inherited::BeforeDestruction();
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == merged_) {
        // Cleared before Changed, so a bar built again in the listener no longer reads the menu
        // that is going.
        merged_ = nullptr;
        Changed();
    }
    if (operation == opRemove && component == mergedInto_) mergedInto_ = nullptr;
}

void TMainMenu::Merge(TMainMenu* menu) {
    // Also makes Merge(nullptr) silent when nothing is merged, so no needless rebuild is
    // announced.
    if (menu == this || menu == merged_) return;
    if (merged_) {
        // The other menu may have been merged into a third one since; then its link belongs to
        // that one and is left alone.
        if (merged_->mergedInto_ == this) merged_->mergedInto_ = nullptr;
        merged_->RemoveFreeNotification(this);
    }
    merged_ = menu;
    if (merged_) {
        merged_->FreeNotification(this);
        merged_->mergedInto_ = this;
    }
    Changed();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    if (menu && menu == merged_) Merge(nullptr);
}

std::vector<TMenuItem*> TMainMenu::BarItems() const {
    std::vector<TMenuItem*> bar;
    auto visible = [](TMenuItem* parent) {
        std::vector<TMenuItem*> list;
        // A menu past its BeforeDestruction has no root item, hence the test for a null parent.
        for (int i = 0; parent && i < parent->Count(); ++i)
            if (parent->Items(i)->Visible()) list.push_back(parent->Items(i));
        return list;
    };
    bar = visible(items_);
    if (!merged_) return bar;
    // Only the merged menu's own items are taken, not those of a menu merged into it in turn. With
    // groups 0, 2, 2, 5 here, a merged item of group 2 replaces both 2s, and one of group 3 goes
    // in before 5: 0, 2, 3, 5.
    for (TMenuItem* item : visible(merged_->Items())) {
        const int group = item->GroupIndex();
        auto same = [group](TMenuItem* i) { return i->GroupIndex() == group; };
        auto first = std::find_if(bar.begin(), bar.end(), same);
        if (first != bar.end()) {
            // The merged item takes the place of its group.
            first = bar.insert(first, item);
            bar.erase(std::remove_if(first + 1, bar.end(), same), bar.end());
            continue;
        }
        auto later = std::find_if(bar.begin(), bar.end(),
                                  [group](TMenuItem* i) { return i->GroupIndex() > group; });
        // Without a higher group this is the end of the bar.
        bar.insert(later, item);
    }
    return bar;
}

namespace {

// The visible path to the item with key below parent, outermost first.
bool FindShortCut(TMenuItem* parent, TShortCut key, std::vector<TMenuItem*>& path) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        path.push_back(item);
        // An item with sub-items is searched, and its own short cut is not compared. On success
        // path keeps the whole way down; on failure it is left as it came. Disabled items match
        // too, so IsShortCut can decide what to do with them.
        if (item->Count() == 0 ? item->ShortCut() == key : FindShortCut(item, key, path))
            return true;
        path.pop_back();
    }
    return false;
}

// Skips disabled items and goes on, so a later enabled item with the same key still counts.
bool FindEnabledShortCut(TMenuItem* parent, TShortCut key) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible() || item->IsLine() || !item->Enabled()) continue;
        if (item->Count() == 0 ? item->ShortCut() == key : FindEnabledShortCut(item, key))
            return true;
    }
    return false;
}

void CollectShortCuts(TMenuItem* parent, std::vector<TShortCut>& keys) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // Hidden and disabled items are included, so their keys are listened for before a handler
        // enables or shows them.
        if (item->ShortCut() && item->Count() == 0) keys.push_back(item->ShortCut());
        CollectShortCuts(item, keys);
    }
}

} // namespace

bool TMainMenu::IsShortCut(TShortCut key) {
    // Items without a short cut hold 0, so key 0 would match the first of them.
    if (!key) return false;
    for (TMenuItem* top : BarItems()) {
        std::vector<TMenuItem*> path{top};
        if (!FindShortCut(top, key, path)) continue;
        // The menus on the way open first, so their owner brings the entries up to date.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            // The key counts as handled though nothing runs, because its item sits in a disabled
            // menu.
            if (!path[i]->Enabled()) return true;
            // For Save in the File menu, path is File, Save: File is clicked here and Save after
            // the loop.
            path[i]->Click();
        }
        TMenuItem* item = path.back();
        // The clicks above may have hidden the item; whether it is enabled is checked by Click.
        if (item->Visible()) item->Click();
        return true;
    }
    return false;
}

std::vector<TShortCut> TMainMenu::ShortCuts() const {
    std::vector<TShortCut> keys;
    for (TMenuItem* top : BarItems())
        CollectShortCuts(top, keys);
    // unique only drops equal neighbours, so the keys are sorted first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Judges the items as they stand and runs no handlers, unlike IsShortCut, which opens the menus on
// the way.
bool TMainMenu::HasEnabledShortCut(TShortCut key) const {
    if (!key) return false;
    for (TMenuItem* top : BarItems())
        if (top->Enabled() && FindEnabledShortCut(top, key)) return true;
    return false;
}

void TMainMenu::Changed() {
    if (OnChange) OnChange();
}

void TMainMenu::ItemChanged(TMenuItem* item) {
    if (OnItemChange) {
        const std::function<void(TMenuItem*)> hear = OnItemChange;
        hear(item);
    }
    // The menu this one is merged into shows these items as well, so its listener hears of the
    // change after this menu's own.
    if (mergedInto_) mergedInto_->ItemChanged(item);
}
