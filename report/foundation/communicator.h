#pragma once
// TppCommunicator: the base of every report object. Two-way notification links, numbered
// events (ids 0 to 255) delivered to subscribers whose mask holds the id, design-state
// flags, user names unique within the owner, and the link to the designer.
//
// A link stands for the references between two objects: each reference claims it once
// (AddNotifyLink), gives its claim back when it goes (RemoveNotifyLink), and the link lasts
// while any claim is left, so that either object's end still reaches the other as long as
// one of them points at it. A subscription claims the link once, however many of the
// subscriber's references need it (ListensTo).

#include "platform/core/component.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IppDesigner;
class TppCommunicator;
class TraParamList;

using TppEventMask = std::bitset<256>;

using TppNotifyEvent =
    TEvent<void(TObject* Sender, TppCommunicator* aCommunicator, int aOperation)>;
using TppEventNotifyEvent = TEvent<void(TObject* Sender, TppCommunicator* aCommunicator,
                                        int aEventID, TraParamList* aParams)>;

class TppCommunicator : public TComponent {
    RL_CLASS(TppCommunicator, TComponent)
public:
    explicit TppCommunicator(TComponent* owner);
    ~TppCommunicator() override;

    // The designer form bound to this object; the designer window implements IppDesigner.
    virtual TComponent* GetComponentDesigner() const { return componentDesigner_; }
    virtual IppDesigner* GetDesigner() const;
    virtual QString GetUserName() const { return userName_; }
    virtual void SetComponentDesigner(TComponent* designer);
    virtual void DesignStateChanged(TppDesignState flags);
    virtual void SetUserName(const QString& name);
    // The name SetUserName stores for name: name itself when it is free, else name followed
    // by the first free number; empty when the request is ignored.
    QString UserNameFor(const QString& name) const;
    // A rename the user asks for (the Report Tree, the inspector): announced as a property
    // change, so that the designer can undo it; nothing when the name stays.
    void RenameAsUser(const QString& name);
    // The end of a property change: the designer closes its undo step.
    virtual void PropertyChanged();
    virtual void ChangeOwner(TComponent* newOwner);
    virtual QString GetDefaultName(TComponent* component) const;
    virtual void ObjectModified();
    // Announces that the named property is about to change.
    virtual void PropertyChanging(const QString& propName);
    virtual void NotifyDesigner(int message, int code, TObject* object);
    virtual void Notify(TppCommunicator* communicator, int operation);
    virtual void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params);
    virtual void ExcludeDesignState(TppDesignState flags);
    virtual void IncludeDesignState(TppDesignState flags);
    virtual bool IsUserNameFree(const QString& name) const;
    virtual TppCommunicator* FindUserName(const QString& name) const;
    virtual QString GetUniqueUserName(TComponent* component) const;
    // Where this object stands among another's subscribers; empty: at the end.
    virtual QString GetEventSubscriberSortKey() const { return {}; }

    // One more reference between this object and other; linked both ways from the first.
    void AddNotifyLink(TppCommunicator* other);
    // One reference fewer; the link goes with the last.
    void RemoveNotifyLink(TppCommunicator* other);
    int NotifyLinkCount() const;
    TppCommunicator* GetNotifyLink(int index) const;
    bool IsLinkedWith(const TppCommunicator* other) const;
    // How many references the link with other stands for; 0 without a link.
    int NotifyLinkClaims(const TppCommunicator* other) const;

    void AddEventSubscriber(TppCommunicator* subscriber);
    void RemoveEventSubscriber(TppCommunicator* subscriber);
    int EventSubscriberCount() const;
    TppCommunicator* GetEventSubscriber(int index) const;
    void SendEventToSubscribers(TppCommunicator* sender, int eventID, TraParamList* params);
    bool HasEventSubscriberFor(int eventID) const;
    // Whether a reference this object holds still wants the events of sender.
    virtual bool ListensTo(const TppCommunicator* /*sender*/) const { return false; }
    // Leaves sender's subscribers unless ListensTo still wants its events: a reference that
    // lets go calls it once the reference is cleared.
    void StopListeningTo(TppCommunicator* sender);

    const TppEventMask& EventMask() const { return eventMask_; }
    TppEventMask& EventMask() { return eventMask_; }
    void SetEventMask(const TppEventMask& mask) { eventMask_ = mask; }

    TppDesignState DesignState() const { return designState_; }
    bool InDesignState(TppDesignState flags) const { return (designState_ & flags) != 0; }

    // Set by the template store on an object whose stored name was taken in its owner, so
    // that it was read under a new name.
    bool RenamedDuringLoad() const { return renamedDuringLoad_; }
    void SetRenamedDuringLoad(bool value) { renamedDuringLoad_ = value; }

    QString GetDefaultUserName() const;
    TppCommunicator* GetParentCommunicator() const;
    static TppCommunicator* FindUserNameInOwner(const QString& name, TComponent* owner);
    // The same among the communicators that counts accepts.
    static TppCommunicator*
    FindUserNameInOwner(const QString& name, TComponent* owner,
                        const std::function<bool(const TppCommunicator*)>& counts);

    const TppNotifyEvent& OnNotify() const { return onNotify_; }
    void SetOnNotify(const TppNotifyEvent& handler) { onNotify_ = handler; }
    const TppEventNotifyEvent& OnEventNotify() const { return onEventNotify_; }
    void SetOnEventNotify(const TppEventNotifyEvent& handler) { onEventNotify_ = handler; }

    void SetName(const QString& name) override;
    QString Alias() const override { return GetUserName(); }
    void Loaded() override;
    void BeforeDestruction() override;

protected:
    // The user name stored without rules or notification.
    void StoreUserName(const QString& name);
    // A user name free among the components of owner, based on the class name.
    QString UniqueUserNameIn(TComponent* owner, TComponent* component) const;

private:
    // Communicators in the order they came, with the place of each (a cache manager links
    // every object of a report).
    class CommList;
    class LinkList;
    struct Walk;

    // This side of a link: a claim more, a claim fewer (true when there was a link), or the
    // link dropped whatever its claims.
    void Claim(TppCommunicator* other);
    bool Unclaim(TppCommunicator* other);
    void DropLink(TppCommunicator* other);

    TComponent* componentDesigner_ = nullptr;
    // The designer form's interface, found once: every property change asks for it, and the
    // cast crosses the form's whole class tree comparing type names.
    IppDesigner* designer_ = nullptr;
    TppDesignState designState_ = 0;
    bool renamedDuringLoad_ = false;
    std::unique_ptr<LinkList> notifyLinks_;
    std::unique_ptr<CommList> eventSubscribers_;
    // Counts changes of the subscriber list, so a delivery walk knows it changed.
    std::uint32_t subscriberEdits_ = 0;
    // Delivery walks under way on this object, innermost first.
    Walk* walks_ = nullptr;
    TppEventMask eventMask_;
    QString userName_;
    TppNotifyEvent onNotify_;
    TppEventNotifyEvent onEventNotify_;
};

// Calls Notify(sender, operation) on every communicator linked with obj, last first, so
// a receiver may unlink itself meanwhile; each link is told once, and one unlinked before
// its turn not at all.
void ppNotifyAllLinks(TppCommunicator* obj, TppCommunicator* sender, int operation);

// The type of published "UserName" properties.
const TTypeInfo* TypeInfoTComponentName();

// The communicators of one class that a communicator can refer to: the user names of
// that class's communicators among its owner's components, each with its object.
class TppCommunicatorPickList : public TStringList {
public:
    TppCommunicatorPickList(TppCommunicator* communicator, TClass cls);
    TppCommunicator* Communicator() const { return communicator_; }
    void SetCommunicator(TppCommunicator* communicator);

private:
    void Refill();
    TppCommunicator* communicator_ = nullptr;
    TClass class_ = nullptr;
};
