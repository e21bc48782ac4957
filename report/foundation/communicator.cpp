#include "report/foundation/communicator.h"

#include "platform/core/classcast.h"
#include "platform/core/holedlist.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/namenumbers.h"
#include "report/foundation/utils.h"

#include <QScopeGuard>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <set>
#include <unordered_map>

RL_DEFINE_CLASS(TppCommunicator) {}

struct TppCommunicator::Walk {
    bool ended; // the sender is being freed
    Walk* outer;
};

namespace {
struct CommKey {
    TppCommunicator* operator()(TppCommunicator* c) const { return c; }
};

// A linked communicator and the number of references its link stands for.
struct LinkEntry {
    TppCommunicator* Other = nullptr;
    int Claims = 0;
};
struct LinkKey {
    TppCommunicator* operator()(const LinkEntry& e) const { return e.Other; }
};
} // namespace

class TppCommunicator::CommList : public THoledList<TppCommunicator*, CommKey, 32> {};
class TppCommunicator::LinkList : public THoledList<LinkEntry, LinkKey, 32> {};

const TTypeInfo* TypeInfoTComponentName() {
    static const TTypeInfo info = [] {
        TTypeInfo i = *TypeInfoString();
        i.Name = QStringLiteral("TComponentName");
        return i;
    }();
    return &info;
}

TppCommunicator::TppCommunicator(TComponent* owner) : TComponent(owner) {}

TppCommunicator::~TppCommunicator() {
    // Links are left only by a constructor that failed; the linked objects drop theirs.
    if (!notifyLinks_) return;
    try {
        ppNotifyAllLinks(this, this, ppopRemove);
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

void TppCommunicator::BeforeDestruction() {
    // A subscriber freed the sender: its walks end before the lists go.
    for (Walk* walk = walks_; walk; walk = walk->outer)
        walk->ended = true;
    walks_ = nullptr;
    ppNotifyAllLinks(this, this, ppopRemove);
    notifyLinks_.reset();
    eventSubscribers_.reset();
    inherited::BeforeDestruction();
}

// --- designer ------------------------------------------------------------------------

IppDesigner* TppCommunicator::GetDesigner() const {
    TComponent* form = GetComponentDesigner();
    if (form == componentDesigner_ && designer_) return designer_;
    // A form still being made, or one that is no designer, is asked each time.
    return form ? dynamic_cast<IppDesigner*>(form) : nullptr;
}

void TppCommunicator::SetComponentDesigner(TComponent* designer) {
    componentDesigner_ = designer;
    designer_ = designer ? dynamic_cast<IppDesigner*>(designer) : nullptr;
}

void TppCommunicator::DesignStateChanged(TppDesignState) {}

void TppCommunicator::PropertyChanged() {
    ObjectModified();
}

void TppCommunicator::ObjectModified() {
    if (IppDesigner* d = GetDesigner()) d->ObjectModified();
}

void TppCommunicator::PropertyChanging(const QString& propName) {
    if (IppDesigner* d = GetDesigner()) d->PropertyChanging(propName, this);
}

void TppCommunicator::NotifyDesigner(int message, int code, TObject* object) {
    if (IppDesigner* d = GetDesigner()) d->HandleDesignerMessage(message, code, object);
}

void TppCommunicator::IncludeDesignState(TppDesignState flags) {
    if ((designState_ & flags) == flags) return;
    designState_ |= flags;
    DesignStateChanged(flags);
}

void TppCommunicator::ExcludeDesignState(TppDesignState flags) {
    if ((designState_ & flags) == 0) return;
    designState_ &= static_cast<TppDesignState>(~flags);
    DesignStateChanged(flags);
}

// --- links -----------------------------------------------------------------------------

void TppCommunicator::AddNotifyLink(TppCommunicator* other) {
    if (!other || other == this) return;
    Claim(other);
    other->Claim(this);
}

void TppCommunicator::RemoveNotifyLink(TppCommunicator* other) {
    if (!other || other == this || !Unclaim(other)) return;
    other->Unclaim(this);
}

void TppCommunicator::Claim(TppCommunicator* other) {
    if (!notifyLinks_) notifyLinks_ = std::make_unique<LinkList>();
    if (const auto at = notifyLinks_->IndexOf(other); at >= 0)
        ++(*notifyLinks_)[static_cast<size_t>(at)].Claims;
    else
        notifyLinks_->push_back({other, 1});
}

bool TppCommunicator::Unclaim(TppCommunicator* other) {
    if (!notifyLinks_) return false;
    const auto at = notifyLinks_->IndexOf(other);
    if (at < 0) return false;
    if (--(*notifyLinks_)[static_cast<size_t>(at)].Claims <= 0) notifyLinks_->Erase(other);
    if (notifyLinks_->empty()) notifyLinks_.reset();
    return true;
}

void TppCommunicator::DropLink(TppCommunicator* other) {
    if (notifyLinks_) notifyLinks_->Erase(other);
    if (eventSubscribers_ && eventSubscribers_->Erase(other)) ++subscriberEdits_;
}

int TppCommunicator::NotifyLinkCount() const {
    return notifyLinks_ ? static_cast<int>(notifyLinks_->size()) : 0;
}

TppCommunicator* TppCommunicator::GetNotifyLink(int index) const {
    if (index < 0 || index >= NotifyLinkCount()) return nullptr;
    return (*notifyLinks_)[static_cast<size_t>(index)].Other;
}

bool TppCommunicator::IsLinkedWith(const TppCommunicator* other) const {
    return notifyLinks_ && notifyLinks_->Contains(const_cast<TppCommunicator*>(other));
}

int TppCommunicator::NotifyLinkClaims(const TppCommunicator* other) const {
    if (!notifyLinks_) return 0;
    const auto at = notifyLinks_->IndexOf(const_cast<TppCommunicator*>(other));
    return at < 0 ? 0 : (*notifyLinks_)[static_cast<size_t>(at)].Claims;
}

void ppNotifyAllLinks(TppCommunicator* obj, TppCommunicator* sender, int operation) {
    const int count = obj ? obj->NotifyLinkCount() : 0;
    if (count == 0) return;
    // The links as they stand now: a receiver may unlink others as well as itself, and
    // the same link must not move under the walk into a second turn.
    QVarLengthArray<TppCommunicator*, 16> links;
    for (int i = 0; i < count; ++i)
        links.append(obj->GetNotifyLink(i));
    for (int i = count - 1; i >= 0; --i)
        if (obj->IsLinkedWith(links[i])) links[i]->Notify(sender, operation);
}

void TppCommunicator::Notify(TppCommunicator* communicator, int operation) {
    if (operation != ppopRemove) return;
    // Whatever references the link stood for are gone with the object, on both sides: an
    // entry left on either would outlive the other's memory. Emptied lists stay until the
    // next removal.
    DropLink(communicator);
    if (communicator && communicator != this) communicator->DropLink(this);
    if (onNotify_) onNotify_(this, communicator, operation);
}

// --- numbered events ---------------------------------------------------------------------

void TppCommunicator::AddEventSubscriber(TppCommunicator* subscriber) {
    if (!subscriber) return;
    if (!eventSubscribers_) eventSubscribers_ = std::make_unique<CommList>();
    if (eventSubscribers_->Contains(subscriber)) return;
    QString key = subscriber->GetEventSubscriberSortKey();
    if (key.isEmpty()) {
        eventSubscribers_->push_back(subscriber);
    } else {
        std::vector<std::pair<QString, TppCommunicator*>> keyed;
        keyed.reserve(eventSubscribers_->size() + 1);
        for (TppCommunicator* c : *eventSubscribers_)
            keyed.emplace_back(c->GetEventSubscriberSortKey(), c);
        keyed.emplace_back(key, subscriber);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        eventSubscribers_->clear();
        for (const auto& k : keyed)
            eventSubscribers_->push_back(k.second);
    }
    ++subscriberEdits_;
    AddNotifyLink(subscriber);
}

void TppCommunicator::StopListeningTo(TppCommunicator* sender) {
    if (sender && !ListensTo(sender)) sender->RemoveEventSubscriber(this);
}

void TppCommunicator::RemoveEventSubscriber(TppCommunicator* subscriber) {
    if (!eventSubscribers_) return;
    if (eventSubscribers_->Erase(subscriber)) {
        ++subscriberEdits_;
        RemoveNotifyLink(subscriber);
    }
    if (eventSubscribers_ && eventSubscribers_->empty()) eventSubscribers_.reset();
}

int TppCommunicator::EventSubscriberCount() const {
    return eventSubscribers_ ? static_cast<int>(eventSubscribers_->size()) : 0;
}

TppCommunicator* TppCommunicator::GetEventSubscriber(int index) const {
    if (index < 0 || index >= EventSubscriberCount()) return nullptr;
    return (*eventSubscribers_)[static_cast<size_t>(index)];
}

void TppCommunicator::SendEventToSubscribers(TppCommunicator* sender, int eventID,
                                             TraParamList* params) {
    if (!eventSubscribers_ || eventID < 0 || eventID > 255) return;
    Walk walk{false, walks_};
    // The guard below unlinks walk before it goes out of scope; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
    walks_ = &walk;
#pragma GCC diagnostic pop
    auto pop = qScopeGuard([this, &walk] {
        if (!walk.ended) walks_ = walk.outer;
    });
    // Who heard the event in this walk. A list that changes repeats a subscriber; one
    // that changes at every delivery must still let the walk end, so nobody hears one
    // event more than twice.
    QVarLengthArray<TppCommunicator*, 32> heard;
    const std::uint32_t edits = subscriberEdits_;
    size_t i = 0;
    while (eventSubscribers_ && i < eventSubscribers_->size()) {
        TppCommunicator* subscriber = (*eventSubscribers_)[i];
        size_t count = eventSubscribers_->size();
        if (subscriber->eventMask_.test(static_cast<size_t>(eventID))) {
            if (subscriberEdits_ != edits &&
                std::count(heard.begin(), heard.end(), subscriber) >= 2) {
                ++i;
                continue;
            }
            heard.append(subscriber);
            subscriber->EventNotify(sender, eventID, params);
            if (walk.ended) return;
        }
        // A list that changed meanwhile puts another subscriber (or this one) at i.
        if (eventSubscribers_ && eventSubscribers_->size() == count) ++i;
    }
}

bool TppCommunicator::HasEventSubscriberFor(int eventID) const {
    // The subscribers themselves: a link that stands for another reference hears no event.
    if (eventID < 0 || eventID > 255 || !eventSubscribers_) return false;
    for (TppCommunicator* c : *eventSubscribers_)
        if (c->eventMask_.test(eventID)) return true;
    return false;
}

void TppCommunicator::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    if (onEventNotify_) onEventNotify_(this, sender, eventID, params);
}

// --- user names --------------------------------------------------------------------------

TppCommunicator* TppCommunicator::GetParentCommunicator() const {
    if (!HasParent()) return nullptr;
    return dynamic_cast<TppCommunicator*>(GetParentComponent());
}

TppCommunicator* TppCommunicator::FindUserNameInOwner(const QString& name, TComponent* owner) {
    return FindUserNameInOwner(name, owner, nullptr);
}

TppCommunicator*
TppCommunicator::FindUserNameInOwner(const QString& name, TComponent* owner,
                                     const std::function<bool(const TppCommunicator*)>& counts) {
    if (!owner) return nullptr;
    // The first in the owner's list, as a search would find it.
    TppCommunicator* found = nullptr;
    int foundIndex = -1;
    for (TComponent* c : owner->FindAliases(name)) {
        auto* comm = dynamic_cast<TppCommunicator*>(c);
        if (!comm || (counts && !counts(comm))) continue;
        if (!found) {
            found = comm;
            continue;
        }
        if (foundIndex < 0) foundIndex = found->ComponentIndex();
        if (const int index = comm->ComponentIndex(); index < foundIndex) {
            found = comm;
            foundIndex = index;
        }
    }
    return found;
}

void TppCommunicator::StoreUserName(const QString& name) {
    userName_ = name;
    AliasChanged();
}

TppCommunicator* TppCommunicator::FindUserName(const QString& name) const {
    if (TppCommunicator* parent = GetParentCommunicator()) return parent->FindUserName(name);
    return FindUserNameInOwner(name, Owner());
}

bool TppCommunicator::IsUserNameFree(const QString& name) const {
    if (!IsValidIdent(name)) return false;
    TppCommunicator* found = FindUserName(name);
    return !found || found == this;
}

QString TppCommunicator::UserNameFor(const QString& name) const {
    if (!IsValidIdent(name)) return {};
    if (IsUserNameFree(name)) return name;
    QChar last = name.back();
    if (last >= QLatin1Char('1') && last <= QLatin1Char('9')) return {};
    for (int n = 1;; ++n) {
        QString candidate = name + QString::number(n);
        TppCommunicator* found = FindUserName(candidate);
        if (!found || found == this) return candidate;
    }
}

void TppCommunicator::SetUserName(const QString& name) {
    const QString stored = UserNameFor(name);
    if (stored.isEmpty()) return;
    StoreUserName(stored);
    ppNotifyAllLinks(this, this, ppopUserNameChange);
}

void TppCommunicator::RenameAsUser(const QString& name) {
    const QString next = UserNameFor(name);
    if (next.isEmpty() || next == GetUserName()) return;
    PropertyChanging(QStringLiteral("UserName"));
    SetUserName(next);
    PropertyChanged();
}

QString TppCommunicator::UniqueUserNameIn(TComponent* owner, TComponent* component) const {
    QString base = ppClassNameWithoutPrefix(component);
    if (!owner) return ppGetUniqueName(nullptr, base, component);
    // The lowest number that neither a like component's name nor a user name holds, so
    // that the result is always accepted as a user name. Both are gathered once: a paste
    // of many components names each of them.
    std::vector<int> numbers;
    ppCollectNameNumberValues(owner, base, component, numbers);
    auto held = [owner, component](const QString& candidate) {
        for (TComponent* c : owner->FindAliases(candidate))
            if (c != component && ClassCast<TppCommunicator>(c)) return true;
        return false;
    };
    // The free numbers in rising order, until one is no user name either: counting the
    // lowest free number again after every user name that held one made a paste of many
    // components cost the square of the names.
    std::sort(numbers.begin(), numbers.end());
    auto taken = numbers.cbegin();
    for (int n = 1;; ++n) {
        while (taken != numbers.cend() && *taken < n)
            ++taken;
        if (taken != numbers.cend() && *taken == n) continue;
        QString candidate = base + QString::number(n);
        if (!held(candidate)) return candidate;
    }
}

QString TppCommunicator::GetUniqueUserName(TComponent* component) const {
    if (TppCommunicator* parent = GetParentCommunicator())
        return parent->GetUniqueUserName(component);
    return UniqueUserNameIn(component ? component->Owner() : nullptr, component);
}

QString TppCommunicator::GetDefaultUserName() const {
    QString result = Name();
    QString cls = ClassName();
    if (result.size() >= 2 && cls.size() >= 3 && result.left(2) == cls.mid(1, 2))
        result = result.mid(2);
    if (!IsUserNameFree(result)) result = GetUniqueUserName(const_cast<TppCommunicator*>(this));
    return result;
}

QString TppCommunicator::GetDefaultName(TComponent* component) const {
    TComponent* owner = Owner() ? Owner() : const_cast<TppCommunicator*>(this);
    return ppGetUniqueName(owner, ppClassNameWithoutT(component), component);
}

void TppCommunicator::SetName(const QString& name) {
    const QString old = Name();
    bool inStep =
        userName_.isEmpty() || userName_ == old || (old.size() >= 2 && userName_ == old.mid(2));
    inherited::SetName(name);
    TComponentState state = ComponentState();
    if ((state.Contains(csReading) || state.Contains(csLoading)) && !InDesignState(pppcPasting))
        return;
    if (inStep) SetUserName(GetDefaultUserName());
    SendEventToSubscribers(this, ppevNameChange, nullptr);
}

void TppCommunicator::Loaded() {
    inherited::Loaded();
    if (ClassType()->FindProperty(QStringLiteral("UserName")) && userName_.isEmpty())
        SetUserName(GetDefaultUserName());
}

void TppCommunicator::ChangeOwner(TComponent* newOwner) {
    TComponent* oldOwner = Owner();
    if (newOwner == oldOwner) return;
    if (oldOwner) oldOwner->RemoveComponent(this);
    if (!newOwner) return;
    QString oldUserName = userName_;
    if (!userName_.isEmpty() && FindUserNameInOwner(userName_, newOwner))
        StoreUserName(UniqueUserNameIn(newOwner, this));
    // A name the new owner already holds: stay with the old owner rather than be lost.
    auto stay = qScopeGuard([&] {
        StoreUserName(oldUserName);
        if (oldOwner) oldOwner->InsertComponent(this);
    });
    newOwner->InsertComponent(this);
    stay.dismiss();
}

// --- pick list ---------------------------------------------------------------------------

TppCommunicatorPickList::TppCommunicatorPickList(TppCommunicator* communicator, TClass cls)
    : class_(cls) {
    SetCommunicator(communicator);
}

void TppCommunicatorPickList::SetCommunicator(TppCommunicator* communicator) {
    communicator_ = communicator;
    Refill();
}

void TppCommunicatorPickList::Refill() {
    Clear();
    if (!communicator_ || !communicator_->Owner() || !class_) return;
    for (TComponent* c : communicator_->Owner()->ComponentList()) {
        auto* comm = dynamic_cast<TppCommunicator*>(c);
        if (comm && comm->InheritsFrom(class_)) AddObject(comm->GetUserName(), comm);
    }
}
