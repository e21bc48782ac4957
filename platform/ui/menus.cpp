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
    for (TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
    if (item->parent_) item->parent_->Remove(item);
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::BeforeDestruction() {
    // Sub-items go with their parent, the last one first.
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        items_.pop_back();
        item->parent_ = nullptr;
        item->Free();
    }
    if (parent_) parent_->Remove(this);
    inherited::BeforeDestruction();
}

// --- popup menu ---------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), items_(NewObject<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

namespace {

// Closes an open menu without letting its actions run any more; it goes once its own
// events are done.
void Discard(QMenu* menu) {
    if (!menu) return;
    for (QAction* action : menu->findChildren<QAction*>())
        action->disconnect();
    for (QMenu* sub : menu->findChildren<QMenu*>())
        sub->disconnect();
    menu->hide();
    ppDeleteWhenUnused(menu);
}

} // namespace

void TPopupMenu::BeforeDestruction() {
    Discard(menu_);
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
    if (!item->ShortCut()) return item->Caption();
    // Menus show the text after a tab as the entry's short cut.
    return item->Caption() + QLatin1Char('\t') +
           QKeySequence(item->ShortCut()).toString(QKeySequence::NativeText);
}

} // namespace

// Each action keeps its path of indexes from the top, so an item freed while the menu is
// open is never called: chosen and the sub-menus find their item again by it.
void ppFillQMenu(QMenu* menu, TMenuItem* item, std::vector<int>& path, const TMenuChosen& chosen,
                 const TMenuResolver& resolve) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (!sub->Visible()) continue;
        if (sub->IsLine()) {
            menu->addSeparator();
            continue;
        }
        path.push_back(i);
        if (sub->Count() > 0) {
            QMenu* child = menu->addMenu(sub->Caption());
            child->setEnabled(sub->Enabled());
            QObject::connect(child, &QMenu::aboutToShow, child,
                             [child, own = path, chosen, resolve] {
                                 const TWidgetInUse inUse(child);
                                 child->clear();
                                 TMenuItem* opened = resolve(own);
                                 if (!opened) return;
                                 RunGuarded(opened, [opened] { opened->Click(); });
                                 std::vector<int> p = own;
                                 ppFillQMenu(child, opened, p, chosen, resolve);
                             });
        } else {
            QAction* action = menu->addAction(EntryText(sub));
            action->setEnabled(sub->Enabled());
            action->setCheckable(sub->Checked());
            action->setChecked(sub->Checked());
            QObject::connect(action, &QAction::triggered, menu, [action, chosen, p = path] {
                const TWidgetInUse inUse(action);
                chosen(p);
            });
        }
        path.pop_back();
    }
}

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
    if (item && item != items_) RunGuarded(this, [item] { item->Click(); });
}

// --- main menu ----------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* owner)
    : TComponent(owner), items_(NewObject<TMenuItem>(nullptr)) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::BeforeDestruction() {
    Merge(nullptr);
    OnChange = nullptr;
    items_->Free();
    items_ = nullptr;
    inherited::BeforeDestruction();
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == merged_) {
        merged_ = nullptr;
        Changed();
    }
}

void TMainMenu::Merge(TMainMenu* menu) {
    if (menu == this || menu == merged_) return;
    if (merged_) merged_->RemoveFreeNotification(this);
    merged_ = menu;
    if (merged_) merged_->FreeNotification(this);
    Changed();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
    if (menu && menu == merged_) Merge(nullptr);
}

std::vector<TMenuItem*> TMainMenu::BarItems() const {
    std::vector<TMenuItem*> bar;
    auto visible = [](TMenuItem* parent) {
        std::vector<TMenuItem*> list;
        for (int i = 0; parent && i < parent->Count(); ++i)
            if (parent->Items(i)->Visible()) list.push_back(parent->Items(i));
        return list;
    };
    bar = visible(items_);
    if (!merged_) return bar;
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
        if (item->Count() == 0 ? item->ShortCut() == key : FindShortCut(item, key, path))
            return true;
        path.pop_back();
    }
    return false;
}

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
        if (item->ShortCut() && item->Count() == 0) keys.push_back(item->ShortCut());
        CollectShortCuts(item, keys);
    }
}

} // namespace

bool TMainMenu::IsShortCut(TShortCut key) {
    if (!key) return false;
    for (TMenuItem* top : BarItems()) {
        std::vector<TMenuItem*> path{top};
        if (!FindShortCut(top, key, path)) continue;
        // The menus on the way open first, so their owner brings the entries up to date.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (!path[i]->Enabled()) return true;
            path[i]->Click();
        }
        TMenuItem* item = path.back();
        if (item->Visible()) item->Click();
        return true;
    }
    return false;
}

std::vector<TShortCut> TMainMenu::ShortCuts() const {
    std::vector<TShortCut> keys;
    for (TMenuItem* top : BarItems())
        CollectShortCuts(top, keys);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool TMainMenu::HasEnabledShortCut(TShortCut key) const {
    if (!key) return false;
    for (TMenuItem* top : BarItems())
        if (top->Enabled() && FindEnabledShortCut(top, key)) return true;
    return false;
}

void TMainMenu::Changed() {
    if (OnChange) OnChange();
}
