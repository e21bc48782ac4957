#include "platform/core/component.h"

#include "platform/core/exceptions.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

namespace {

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// "Label12" -> "label" and 12; false without a number above 0 at the end.
bool SplitNameNumber(const QString& name, QString& foldedPrefix, int& number) {
    qsizetype start = name.size();
    while (start > 0 && name[start - 1] >= QLatin1Char('0') && name[start - 1] <= QLatin1Char('9'))
        --start;
    if (start == name.size()) return false;
    bool ok = false;
    number = QStringView(name).mid(start).toInt(&ok);
    if (!ok || number <= 0) return false;
    foldedPrefix = name.left(start).toCaseFolded();
    return true;
}

} // namespace

struct TComponent::NameIndex {
    QMultiHash<QString, TComponent*> byName;
    // Made on the first question for numbers, then kept up to date: prefix -> component ->
    // number, so naming a new component does not read every name again.
    bool numbered = false;
    QHash<QString, QHash<TComponent*, int>> numbers;

    void Number(TComponent* component, const QString& name, bool add) {
        QString prefix;
        int number = 0;
        if (!numbered || !SplitNameNumber(name, prefix, number)) return;
        if (add) {
            numbers[prefix].insert(component, number);
            return;
        }
        auto it = numbers.find(prefix);
        if (it == numbers.end()) return;
        it->remove(component);
        if (it->isEmpty()) numbers.erase(it);
    }

    // Aliases, made on the first question. ASCII ones by their lower case; others can
    // equal an ASCII name without regard to case in many ways, so they are compared one
    // by one. Components inserted or changed since are filed again on the next question,
    // when they are whole.
    bool aliased = false;
    QMultiHash<QString, TComponent*> byAlias;
    QHash<TComponent*, QString> filedAs;
    QSet<TComponent*> odd;
    QSet<TComponent*> stale;

    void Unfile(TComponent* component) {
        auto it = filedAs.find(component);
        if (it == filedAs.end()) return;
        if (it->isEmpty())
            odd.remove(component);
        else
            byAlias.remove(*it, component);
        filedAs.erase(it);
    }
    void File(TComponent* component) {
        const QString alias = component->Alias();
        if (alias.isEmpty()) return;
        QString key = IsAscii(alias) ? alias.toLower() : QString();
        if (key.isEmpty())
            odd.insert(component);
        else
            byAlias.insert(key, component);
        filedAs.insert(component, key);
    }
};

struct TComponent::Removal {
    TComponent* component;
    bool left; // a handler freed or moved it while it was announced
    Removal* outer;
};

RL_DEFINE_CLASS(TComponent) {
    b.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    b.Property("Tag", &TComponent::Tag, &TComponent::SetTag, TypeInfoInt64()).Default(0);
}

namespace rl_detail {
TComponent* AsComponent(TObject* obj) {
    return dynamic_cast<TComponent*>(obj);
}
} // namespace rl_detail

namespace {

[[noreturn]] void DuplicateName(const QString& name) {
    throw EComponentError(QStringLiteral("A component named %1 already exists").arg(name));
}

thread_local std::uint64_t linkProbes = 0;

} // namespace

void TComponent::Self::Probed(size_t count) {
    linkProbes += count;
}

std::uint64_t TComponent::LinkProbes() {
    return linkProbes;
}

bool IsValidIdent(const QString& name) {
    if (name.isEmpty()) return false;
    auto alpha = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
    };
    if (!alpha(name.at(0))) return false;
    for (QChar c : name)
        if (!alpha(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return false;
    return true;
}

TComponent::~TComponent() {
    // Free has undone every link before; only a constructor that failed after this base
    // was made leaves some, and the half-made object must leave no trace.
    if (!owner_ && components_.empty() && freeNotifies_.empty() && siblingNotifies_.empty()) return;
    try {
        TComponent::BeforeDestruction();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    const auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int index) {
    if (!owner_) return;
    int current = ComponentIndex();
    if (current < 0) return;
    auto& list = owner_->components_;
    int count = static_cast<int>(list.size());
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    if (index == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

void TComponent::InsertComponent(TComponent* component) {
    component->ValidateContainer(this);
    // Two components of one name could not be read back from a stream.
    TComponent* holder = FindComponent(component->name_);
    if (holder && holder != component) DuplicateName(component->name_);
    ValidateRename(component, QString(), component->name_);
    ValidateInsert(component);
    Insert(component);
    if (state_.Contains(csDesigning)) component->SetDesigning(true);
    try {
        Notification(component, opInsert);
    } catch (...) {
        // Refused: the component leaves as it came, and whoever saw it come sees it go.
        Remove(component);
        Notification(component, opRemove);
        throw;
    }
}

void TComponent::RemoveComponent(TComponent* component) {
    RemoveAnnounced(component);
}

bool TComponent::RemoveAnnounced(TComponent* component) {
    for (Removal* r = removals_; r; r = r->outer) {
        if (r->component != component) continue;
        // A handler frees or moves the component whose removal is under way: it leaves at
        // once, and the announcement must not touch it afterwards.
        r->left = true;
        Remove(component);
        return false;
    }
    ValidateRename(component, component->name_, QString());
    Removal removal{component, false, removals_};
    removals_ = &removal;
    auto pop = qScopeGuard([this, &removal] { removals_ = removal.outer; });
    Notification(component, opRemove);
    if (removal.left) return false;
    Remove(component);
    return true;
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
    IndexName(component, true);
    if (names_ && names_->aliased) names_->stale.insert(component);
    UnlinkJoiningSiblings(component);
}

void TComponent::Remove(TComponent* component) {
    // Owners free their components last first, so search from the end.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    if (it != components_.rend()) {
        components_.erase(std::next(it).base());
        IndexName(component, false);
        if (names_ && names_->aliased) {
            names_->stale.remove(component);
            names_->Unfile(component);
        }
    }
    component->owner_ = nullptr;
    if (!component->IsDestroying()) LinkLeavingSiblings(component);
}

void TComponent::LinkLeavingSiblings(TComponent* component) {
    // Its former siblings no longer hear of it through this owner, nor it of them.
    for (TComponent* sibling : component->siblingNotifies_) {
        sibling->siblingNotifies_.Erase(component);
        if (!sibling->freeNotifies_.Contains(component)) {
            sibling->freeNotifies_.push_back(component);
            component->freeNotifies_.push_back(sibling);
        }
        sibling->state_.Include(csFreeNotification);
    }
    component->siblingNotifies_.clear();
}

void TComponent::UnlinkJoiningSiblings(TComponent* component) {
    // Components of this owner now hear of it through the owner: the links stay
    // sibling links, so that nobody is told twice.
    const std::vector<TComponent*> links = component->freeNotifies_.Items();
    for (size_t i = links.size(); i-- > 0;) {
        TComponent* other = links[i];
        if (other->owner_ != this) continue;
        component->freeNotifies_.Erase(other);
        other->freeNotifies_.Erase(component);
        other->siblingNotifies_.push_back(component);
        component->siblingNotifies_.push_back(other);
    }
}

void TComponent::IndexName(TComponent* component, bool add) {
    if (component->name_.isEmpty()) return;
    if (!names_) names_ = std::make_unique<NameIndex>();
    QString key = component->name_.toCaseFolded();
    if (add)
        names_->byName.insert(key, component);
    else
        names_->byName.remove(key, component);
    names_->Number(component, component->name_, add);
}

std::vector<int> TComponent::NameNumbers(const QString& base, TClass cls,
                                         const TComponent* except) const {
    std::vector<int> result;
    auto counts = [&](const TComponent* c) {
        return c != except && (!cls || c->InheritsFrom(cls));
    };
    const bool indexable =
        !base.isEmpty() && !(base.back() >= QLatin1Char('0') && base.back() <= QLatin1Char('9'));
    if (!indexable) {
        // A base ending in a digit splits names differently: read them all.
        for (TComponent* c : components_) {
            if (!counts(c) || !c->name_.startsWith(base, Qt::CaseInsensitive)) continue;
            QStringView rest = QStringView(c->name_).mid(base.size());
            bool ok = !rest.isEmpty();
            for (QChar ch : rest)
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) ok = false;
            const int n = ok ? rest.toInt(&ok) : 0;
            if (ok && n > 0) result.push_back(n);
        }
        return result;
    }
    if (!names_) names_ = std::make_unique<NameIndex>();
    if (!names_->numbered) {
        names_->numbered = true;
        for (TComponent* c : components_)
            if (!c->name_.isEmpty()) names_->Number(c, c->name_, true);
    }
    auto it = names_->numbers.constFind(base.toCaseFolded());
    if (it == names_->numbers.constEnd()) return result;
    for (auto c = it->constBegin(); c != it->constEnd(); ++c)
        if (counts(c.key())) result.push_back(c.value());
    return result;
}

std::vector<TComponent*> TComponent::FindAliases(const QString& name) const {
    std::vector<TComponent*> result;
    if (name.isEmpty() || !IsAscii(name)) {
        for (TComponent* c : components_)
            if (c->Alias().compare(name, Qt::CaseInsensitive) == 0) result.push_back(c);
        return result;
    }
    if (!names_) names_ = std::make_unique<NameIndex>();
    NameIndex& index = *names_;
    if (!index.aliased) {
        index.aliased = true;
        for (TComponent* c : components_)
            index.stale.insert(c);
    }
    // Alias may run code that changes the set: take each out before filing it.
    while (!index.stale.isEmpty()) {
        TComponent* c = *index.stale.begin();
        index.stale.erase(index.stale.begin());
        index.Unfile(c);
        index.File(c);
    }
    auto range = index.byAlias.equal_range(name.toLower());
    for (auto it = range.first; it != range.second; ++it)
        result.push_back(it.value());
    for (TComponent* c : index.odd)
        if (c->Alias().compare(name, Qt::CaseInsensitive) == 0) result.push_back(c);
    return result;
}

void TComponent::AliasChanged() {
    if (owner_ && owner_->names_ && owner_->names_->aliased) owner_->names_->stale.insert(this);
}

void TComponent::AfterConstruction() {
    TPersistent::AfterConstruction();
    // Filed while it was being made, its alias may have been a base class's.
    AliasChanged();
}

void TComponent::ValidateContainer(TComponent* component) {
    component->ValidateInsert(this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        // Components that others watch must tell their siblings they are going; one that
        // a handler freed or moved meanwhile is no longer ours to free.
        if (instance->state_.Contains(csFreeNotification)) {
            if (!RemoveAnnounced(instance)) continue;
        } else {
            Remove(instance);
        }
        instance->Free();
    }
}

TComponent* TComponent::FindComponent(const QString& name) const {
    if (name.isEmpty() || !names_) return nullptr;
    auto range = names_->byName.equal_range(name.toCaseFolded());
    TComponent* found = nullptr;
    int foundIndex = -1;
    for (auto it = range.first; it != range.second; ++it) {
        // Names are unique but for renames that bypass the checks: the first in the
        // list wins, as a search would find it.
        if (!found) {
            found = it.value();
            continue;
        }
        if (foundIndex < 0) foundIndex = found->ComponentIndex();
        int index = it.value()->ComponentIndex();
        if (index < foundIndex) {
            found = it.value();
            foundIndex = index;
        }
    }
    return found;
}

void TComponent::SetName(const QString& name) {
    if (name_ == name) return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    ChangeName(name);
}

void TComponent::ChangeName(const QString& newName) {
    if (owner_) owner_->IndexName(this, false);
    name_ = newName;
    if (owner_) owner_->IndexName(this, true);
}

void TComponent::ValidateRename(TComponent* component, const QString& curName,
                                const QString& newName) {
    if (component && curName.compare(newName, Qt::CaseInsensitive) != 0 &&
        component->owner_ == this && FindComponent(newName))
        DuplicateName(newName);
    if (state_.Contains(csDesigning) && owner_) owner_->ValidateRename(component, curName, newName);
}

void TComponent::SetSubComponent(bool isSubComponent) {
    if (isSubComponent)
        style_.Include(csSubComponent);
    else
        style_.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool designing, bool includeSubComponents) {
    if (designing)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    if (includeSubComponents)
        for (TComponent* c : components_)
            c->SetDesigning(designing, true);
}

void TComponent::SetInline(bool isInline) {
    if (isInline)
        state_.Include(csInline);
    else
        state_.Exclude(csInline);
}

void TComponent::SetAncestor(bool ancestor) {
    if (ancestor)
        state_.Include(csAncestor);
    else
        state_.Exclude(csAncestor);
    for (TComponent* c : components_)
        c->SetAncestor(ancestor);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (owner_ && component->owner_ == owner_) {
        // Components of one owner hear of each other through the owner; the link is kept
        // for when one of them moves to another owner.
        if (!siblingNotifies_.Contains(component)) {
            siblingNotifies_.push_back(component);
            component->siblingNotifies_.push_back(this);
        }
    } else if (!freeNotifies_.Contains(component)) {
        freeNotifies_.push_back(component);
        component->FreeNotification(this);
    }
    state_.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* component) {
    freeNotifies_.Erase(component);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    RemoveNotification(component);
    component->RemoveNotification(this);
    siblingNotifies_.Erase(component);
    component->siblingNotifies_.Erase(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A sibling that leaves the owner is told of as removed, but its link must stay for
    // its new owner: only links across owners end here.
    if (operation == opRemove && component) {
        RemoveNotification(component);
        component->RemoveNotification(this);
    }
    // Copy: a receiver may free or add components while it is told.
    std::vector<TComponent*> children = components_;
    for (size_t i = 0; i < children.size(); ++i) {
        TComponent* c = children[i];
        // While the list is unchanged the child is at its old index; searching for every
        // child made freeing a large owner cubic.
        bool present = (i < components_.size() && components_[i] == c) ||
                       std::find(components_.begin(), components_.end(), c) != components_.end();
        if (present) c->Notification(component, operation);
    }
}

void TComponent::RemoveFreeNotifications() {
    for (TComponent* sibling : siblingNotifies_)
        sibling->siblingNotifies_.Erase(this);
    siblingNotifies_.clear();
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        other->Notification(this, opRemove);
        // A receiver that did not drop the link must not make this loop forever.
        if (!freeNotifies_.empty() && freeNotifies_.back() == other) RemoveFreeNotification(other);
    }
}

void TComponent::ReadState(TReader&) {}

void TComponent::Loaded() {
    state_.Exclude(csLoading);
}

void TComponent::Updating() {
    state_.Include(csUpdating);
}

void TComponent::Updated() {
    state_.Exclude(csUpdating);
}

void TComponent::Destroying() {
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

bool TComponent::KeepAfterFree() {
    if (holds_ == 0) return false;
    freedWhileHeld_ = true;
    return true;
}

TComponentHold::~TComponentHold() {
    if (component_ && --component_->holds_ == 0 && component_->freedWhileHeld_) delete component_;
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::SetChildOrder(TComponent*, int) {}

void TComponent::BeforeDestruction() {
    Destroying();
    RemoveFreeNotifications();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
    TPersistent::BeforeDestruction();
}
