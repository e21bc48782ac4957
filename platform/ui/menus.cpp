#include "platform/ui/menus.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <algorithm>

RL_DEFINE_CLASS(TMenuItem) {
    b.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    b.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    b.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    b.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    b.Field("OnClick", &TMenuItem::OnClick);
}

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
    menu->hide();
    menu->deleteLater();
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

// Fills menu with the visible sub-items of item; each action keeps its path of indexes,
// so an item freed while the menu is open is never called.
void Fill(QMenu* menu, TMenuItem* item, std::vector<int>& path,
          const std::function<void(const std::vector<int>&)>& chosen) {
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
            Fill(child, sub, path, chosen);
        } else {
            QAction* action = menu->addAction(sub->Caption());
            action->setEnabled(sub->Enabled());
            action->setCheckable(sub->Checked());
            action->setChecked(sub->Checked());
            QObject::connect(action, &QAction::triggered, menu, [chosen, p = path] { chosen(p); });
        }
        path.pop_back();
    }
}

} // namespace

void TPopupMenu::Popup(int x, int y) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("A popup menu needs the application"));
    DoPopup();
    Discard(menu_);
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<int> path;
    Fill(menu, items_, path, [this](const std::vector<int>& p) { ItemChosen(p); });
    menu_ = menu;
    menu->popup(QPoint(x, y));
}

QMenu* TPopupMenu::PopupWidget() const {
    return menu_.data();
}

void TPopupMenu::ItemChosen(const std::vector<int>& path) {
    TMenuItem* item = items_;
    for (int index : path) {
        if (!item || index >= item->Count()) return;
        item = item->Items(index);
    }
    if (item && item != items_) item->Click();
}
