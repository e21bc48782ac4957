#pragma once
// A string list of registrations (name with object) that tells its subscribers when an
// entry comes or goes; the palette and toolbar managers rebuild on that.

#include "platform/core/events.h"
#include "platform/core/lists.h"
#include "platform/core/object.h"

#include <memory>
#include <vector>

class TppRegListSubscriber : public TObject {
    RL_CLASS(TppRegListSubscriber, TObject)
public:
    TppRegListSubscriber() = default;

    // Fires OnChange with this subscriber as Sender.
    virtual void RegListChanged();

    TNotifyEvent OnChange;
};

class TppRegList : public TStringList {
    RL_CLASS(TppRegList, TStringList)
public:
    TppRegList() = default;
    ~TppRegList() override;

    int AddObject(const QString& s, TObject* obj) override;
    void Delete(int index) override;

    // Subscribers are not owned.
    void Subscribe(TppRegListSubscriber* subscriber);
    void UnSubscribe(TppRegListSubscriber* subscriber);
    int SubscriberCount() const {
        return subscribers_ ? static_cast<int>(subscribers_->size()) : 0;
    }

private:
    void NotifySubscribers();

    std::unique_ptr<std::vector<TppRegListSubscriber*>> subscribers_;
};
