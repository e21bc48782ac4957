/*
 * Builds the designer's right-click menus, reads and writes the chosen component's properties by
 * name, and keeps one menu for each report class asked for. GetPopupMenu finds or makes the menu
 * and sets its language, which fills it through CreateItems. Once the menu has its object, DoPopup
 * or Choose calls UpdateItems to match the items to that object, and a click on an item wired by
 * OnItem goes through RunAction. The flag open_ and the counter running_ together decide when the
 * object is forgotten. The registry must be created before menus are registered or fetched.
 */
#include "designer/tools/popups/popupmenu.h"

#include "designer/core/designeredits.h"
#include "designer/tools/popups/bandpopups.h"
#include "designer/tools/popups/componentpopups.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/components/stretchable.h"

#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

RL_DEFINE_CLASS(TppPopupMenu) {}

TppPopupMenu::TppPopupMenu(TComponent* owner)
    : TppDesignPopupMenu(owner), sortKeys_(NewObject<TStringList>()) {
    // Keys sort without regard to case, and duplicates are accepted so that Add returns a usable
    // position for each key.
    sortKeys_->SetCaseSensitive(false);
    sortKeys_->SetSorted(true);
    sortKeys_->SetDuplicates(dupAccept);
}

TppPopupMenu::~TppPopupMenu() {
    sortKeys_->Free();
}

// The same language is skipped only when items exist, so a new, empty menu is still built on the
// first call.
void TppPopupMenu::SetLanguage(int language) {
    if (language == language_ && Items()->Count() > 0) return;
    language_ = language;
    RemoveItems();
    CreateItems();
}

// Freeing an item also takes it out of the menu, which is what ends the loop. The sort keys must
// be cleared with the items, because AddItem uses a key's index as the menu position.
void TppPopupMenu::RemoveItems() {
    while (Items()->Count() > 0)
        Items()->Items(Items()->Count() - 1)->Free();
    sortKeys_->Clear();
    dialogItems_.clear();
    hidden_.clear();
}

// Returns null when the menu already owns a component of that name, so the first item added under
// a name stays. A caption passed in wins over the language text; with text 0 and no caption the
// item has none.
TMenuItem* TppPopupMenu::AddItem(int group, const QString& name, const QString& caption, int text) {
    if (FindComponent(name)) return nullptr;
    auto* item = NewObject<TMenuItem>(this);
    item->SetName(name);
    item->SetTag(text);
    item->SetCaption(!caption.isEmpty() || text == 0 ? caption : ppGetLanguageText(text));
    // The group is padded to eight places so that it sorts as a number: group 9 comes before group
    // 10, which plain text would reverse. Within a group, items follow their names.
    const int index = sortKeys_->Add(Format(QStringLiteral("%8d"), {group}) + name);
    Items()->Insert(index, item);
    return item;
}

TMenuItem* TppPopupMenu::AddDialogItem(int group, const QString& name, int text,
                                       TClass dialogClass) {
    TMenuItem* item = AddItem(group, name, {}, text);
    if (item) dialogItems_[name] = dialogClass;
    return item;
}

TMenuItem* TppPopupMenu::ItemByName(const QString& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}

void TppPopupMenu::SetItemEnabled(const QString& name, bool enabled) {
    if (TMenuItem* item = ItemByName(name)) item->SetEnabled(enabled);
}

void TppPopupMenu::SetItemChecked(const QString& name, bool checked) {
    if (TMenuItem* item = ItemByName(name)) item->SetChecked(checked);
}

// The name is also recorded because UpdateItems sets the visibility of dialog items again and
// would otherwise bring this one back.
void TppPopupMenu::HideItem(const QString& name) {
    if (TMenuItem* item = ItemByName(name)) item->SetVisible(false);
    hidden_.push_back(name);
}

// --- the object's properties by name -------------------------------------------------------------

namespace {

const TraRTTI* RTTIOf(TObject* object) {
    return object ? TraRTTIClassRegistry::GetRTTIClass(object->ClassType()) : nullptr;
}

} // namespace

// The caller's value is written only on success; with no object, an unknown property or a failed
// read it stays as it was.
bool TppPopupMenu::GetPropertyValue(const QString& name, TraValue& value) const {
    TComponent* object = GetComponent();
    const TraRTTI* rtti = RTTIOf(object);
    TraPropDescription desc;
    if (!rtti || !ppGetPropDescriptionForObject(rtti, object, name, desc)) return false;
    // The read starts from an empty value of the property's declared type, so the variant already
    // holds the right alternative.
    TraValue read = TraEmptyValue(desc.DataType);
    if (!rtti->GetPropValue(object, name, read)) return false;
    value = read;
    return true;
}

bool TppPopupMenu::SetPropertyValue(const QString& name, const TraValue& value) {
    TComponent* object = GetComponent();
    const TraRTTI* rtti = RTTIOf(object);
    TraPropDescription desc;
    if (!rtti || !ppGetPropDescriptionForObject(rtti, object, name, desc)) return false;
    return rtti->SetPropValue(object, name, value);
}

bool TppPopupMenu::PropBool(const QString& name) const {
    TraValue value;
    return GetPropertyValue(name, value) && std::holds_alternative<bool>(value) &&
           std::get<bool>(value);
}

// Integers, bytes and Booleans all come back as int, with true as 1. The fallback covers a missing
// property as well as a value of another type.
int TppPopupMenu::PropOrdinal(const QString& name, int fallback) const {
    TraValue value;
    if (!GetPropertyValue(name, value)) return fallback;
    if (auto* n = std::get_if<std::int32_t>(&value)) return *n;
    if (auto* e = std::get_if<std::uint8_t>(&value)) return *e;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return fallback;
}

float TppPopupMenu::PropFloat(const QString& name) const {
    TraValue value;
    if (!GetPropertyValue(name, value)) return 0;
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* d = std::get_if<double>(&value)) return static_cast<float>(*d);
    if (auto* n = std::get_if<std::int32_t>(&value)) return static_cast<float>(*n);
    return 0;
}

QString TppPopupMenu::PropString(const QString& name) const {
    TraValue value;
    if (!GetPropertyValue(name, value)) return {};
    auto* s = std::get_if<QString>(&value);
    return s ? *s : QString();
}

TObject* TppPopupMenu::PropObject(const QString& name) const {
    TraValue value;
    if (!GetPropertyValue(name, value)) return nullptr;
    auto* o = std::get_if<TObject*>(&value);
    return o ? *o : nullptr;
}

// The current value is read only to learn which type the property holds, so that the same type is
// written back. A value of 2 is stored as 2 in a byte property but as true in a Boolean one.
void TppPopupMenu::SetOrdinal(const QString& name, int value) {
    TraValue current;
    if (!GetPropertyValue(name, current)) return;
    if (std::holds_alternative<std::uint8_t>(current))
        SetPropertyValue(name, static_cast<std::uint8_t>(value));
    else if (std::holds_alternative<bool>(current))
        SetPropertyValue(name, value != 0);
    else
        SetPropertyValue(name, static_cast<std::int32_t>(value));
}

// Writes in the type the property already holds. An integer property loses the fraction: 2.75 is
// stored as 2.
void TppPopupMenu::SetFloat(const QString& name, float value) {
    TraValue current;
    if (!GetPropertyValue(name, current)) return;
    if (std::holds_alternative<double>(current))
        SetPropertyValue(name, static_cast<double>(value));
    else if (std::holds_alternative<std::int32_t>(current))
        SetPropertyValue(name, static_cast<std::int32_t>(value));
    else
        SetPropertyValue(name, value);
}

// --- opening, actions and closing
// ------------------------------------------------------------------

void TppPopupMenu::DoPopup() {
    inherited::DoPopup();
    if (!GetComponent())
        throw EDesignError(QStringLiteral("TppPopupMenu.DoPopup: Component is nil"));
    UpdateItems();
}

// Needs an object, since its class is used unchecked; DoPopup and Choose both make sure of one
// first.
void TppPopupMenu::UpdateItems() {
    TComponent* object = GetComponent();
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Items(i);
        const TPropInfo* prop = object->ClassType()->FindProperty(item->Name());
        if (!prop || ppPropDataType(prop) != daBoolean) continue;
        const QString name = item->Name();
        item->SetChecked(PropBool(name));
        // The handler reads the property again when clicked, so it flips the value of that moment
        // and not the one seen when the menu opened.
        OnItem(name, [this, name](TComponent*) { SetPropertyValue(name, !PropBool(name)); });
    }
    for (const auto& [name, dialogClass] : dialogItems_) {
        TMenuItem* item = ItemByName(name);
        const bool hidden = std::find(hidden_.begin(), hidden_.end(), name) != hidden_.end();
        // An item whose dialog is not there is not offered.
        if (item) item->SetVisible(!hidden && ppFindDialogForm(dialogClass) != nullptr);
    }
}

// Replaces any handler the item had. An unknown name is ignored, so callers need not check whether
// the item was created.
void TppPopupMenu::OnItem(const QString& name, std::function<void(TComponent*)> action) {
    TMenuItem* item = ItemByName(name);
    if (!item) return;
    item->OnClick = TNotifyEvent::FromFunction(
        [this, action = std::move(action)](TObject*) { RunAction(action); });
}

void TppPopupMenu::RunAction(const std::function<void(TComponent*)>& action) {
    TComponent* object = GetComponent();
    if (!object) return;
    // Counting keeps the object while an action runs, even if its dialog lets the menu's closing
    // timer fire. That timer then only clears open_, and the guard here forgets the object once
    // the count is back to 0.
    ++running_;
    auto done = qScopeGuard([this] {
        --running_;
        if (!open_ && running_ == 0) ForgetObject();
    });
    // Whatever the item and the dialog it opens change is one undo step.
    ppEditAsUser(object, [&action, object] { action(object); });
}

// Runs an item without showing the menu. False means nothing ran: no object, the menu is open, or
// the item is missing, hidden, disabled or without a handler.
bool TppPopupMenu::Choose(TComponent* object, const QString& name) {
    if (!object || open_) return false;
    if (Items()->Count() == 0) CreateItems();
    SetComponent(object);
    UpdateItems();
    TMenuItem* item = ItemByName(name);
    if (!item || !item->Visible() || !item->Enabled() || !item->OnClick) {
        ForgetObject();
        return false;
    }
    item->Click();
    return true;
}

void TppPopupMenu::ForgetObject() {
    object_ = nullptr;
}

void TppPopupMenu::Popup(int x, int y) {
    open_ = true;
    // Covers a throw from the inherited call and the case of no widget. Otherwise it is dismissed
    // below, and the hide handler takes over the cleanup.
    auto closed = qScopeGuard([this] {
        open_ = false;
        if (running_ == 0) ForgetObject();
    });
    inherited::Popup(x, y);
    QMenu* menu = PopupWidget();
    if (!menu) return;
    closed.dismiss();
    // The chosen item runs after the menu hides: forget the object only after that.
    TComponentRef<TppPopupMenu> self(this);
    QPointer<QMenu> shown(menu);
    // Qt emits aboutToHide before the chosen action is triggered, hence the zero timer. The menu
    // may be freed before the timer fires, so it is reached through a reference that is checked
    // first.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [self, shown] {
        QTimer::singleShot(0, [self, shown] {
            TppPopupMenu* owner = self.Get();
            if (!owner) return;
            // A menu opened since then has an object of its own.
            QMenu* now = owner->PopupWidget();
            if (now && now != shown.data() && now->isVisible()) return;
            owner->open_ = false;
            if (owner->running_ == 0) owner->ForgetObject();
        });
    });
}

// --- registry and manager ------------------------------------------------------------------------

TppPopupMenuRegistryItem::~TppPopupMenuRegistryItem() {
    if (Menu) Menu->Free();
}

TppPopupMenuRegistry::~TppPopupMenuRegistry() {
    for (TppPopupMenuRegistryItem* item : items_)
        delete item;
}

TppPopupMenuRegistryItem* TppPopupMenuRegistry::Add(TClass reportClass, TClass menuClass) {
    items_.push_back(new TppPopupMenuRegistryItem(reportClass, menuClass));
    return items_.back();
}

// Matches the exact class, not its ancestors, and the first row added for a class wins.
int TppPopupMenuRegistry::IndexOfClass(TClass reportClass) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->ReportClass == reportClass) return static_cast<int>(i);
    return -1;
}

TppPopupMenuRegistryItem* TppPopupMenuRegistry::FindItem(TClass reportClass) const {
    const int index = IndexOfClass(reportClass);
    return index < 0 ? nullptr : items_[static_cast<size_t>(index)];
}

namespace {

// Returned by reference so that the create and free functions can replace the pointer. It is null
// before creation and after freeing.
TppPopupMenuRegistry*& RegistryInstance() {
    static TppPopupMenuRegistry* registry = nullptr;
    return registry;
}

int& CurrentLanguage() {
    static int language = lgDefault;
    return language;
}

} // namespace

TppPopupMenuRegistry* TppPopupMenuManager::Registry() {
    return RegistryInstance();
}

int TppPopupMenuManager::Language() {
    return CurrentLanguage();
}

// Returns null when there is no registry or the row's class is not a menu. The menu belongs to its
// row, so callers must not free it.
TppPopupMenu* TppPopupMenuManager::GetPopupMenu(TObject* object) {
    if (!object)
        throw EDesignError(QStringLiteral("TppPopupMenuManager.GetPopupMenu: aObject is nil"));
    TppPopupMenuRegistry* registry = RegistryInstance();
    if (!registry) return nullptr;
    TppPopupMenuRegistryItem* row = registry->FindItem(object->ClassType());
    if (!row) {
        TClass menuClass = TppComponentPopupMenu::StaticClass();
        if (dynamic_cast<TppStretchable*>(object))
            menuClass = TppStretchablePopupMenu::StaticClass();
        else if (dynamic_cast<TppBand*>(object))
            menuClass = TppBandPopupMenu::StaticClass();
        // The fallback is stored as a row, so the next object of this class finds it at once. A
        // menu class of its own must therefore be registered before the first request for that
        // class.
        row = registry->Add(object->ClassType(), menuClass);
    }
    if (!row->Menu) {
        TObject* made = row->MenuClass->Create(nullptr);
        row->Menu = dynamic_cast<TppPopupMenu*>(made);
        // A row registered with a class that is no menu gives none.
        if (!row->Menu) {
            if (auto* component = dynamic_cast<TComponent*>(made)) component->Free();
            return nullptr;
        }
    }
    row->Menu->SetLanguage(CurrentLanguage());
    return row->Menu;
}

// Only menus already made are rebuilt here; the others take the current language when GetPopupMenu
// makes them.
void TppPopupMenuManager::SetLanguage(int language) {
    if (language == CurrentLanguage()) return;
    CurrentLanguage() = language;
    if (TppPopupMenuRegistry* registry = RegistryInstance())
        for (int i = 0; i < registry->Count(); ++i)
            if (TppPopupMenu* menu = registry->Items(i)->Menu) menu->SetLanguage(language);
}

void TppPopupMenuManager::RegisterPopupMenu(TClass reportClass, TClass menuClass) {
    if (TppPopupMenuRegistry* registry = RegistryInstance()) registry->Add(reportClass, menuClass);
}

void ppCreatePopupMenuRegistry() {
    if (!RegistryInstance()) RegistryInstance() = new TppPopupMenuRegistry;
}

// Deletes the rows and with them their menus, so pointers from GetPopupMenu must not be used
// afterwards. The language returns to its default for a registry created later.
void ppFreePopupMenuRegistry() {
    delete RegistryInstance();
    RegistryInstance() = nullptr;
    CurrentLanguage() = lgDefault;
}
