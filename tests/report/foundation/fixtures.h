/*
 * Supplies test objects that write down the calls they receive. For events and notify operations
 * the probe records first, then runs an optional callback, and only then passes the call to its
 * base class. The designer turns its three kinds of call into lines of one list, so their order
 * can be checked.
 */
#pragma once
// Small report objects for the foundation tests.

#include "platform/core/exceptions.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/relative.h"

#include <QStringList>
#include <functional>
#include <vector>

// A communicator that records what it hears and may act while it hears it.
class TppProbe : public TppRelative {
    RL_CLASS(TppProbe, TppRelative)
public:
    explicit TppProbe(TComponent* owner) : TppRelative(owner) {}

    // The event is in heard before the callback runs, so a callback that inspects the probe
    // already sees it.
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override {
        heard.push_back(eventID);
        if (log) log->push_back(Name());
        if (onEvent) onEvent(this);
        inherited::EventNotify(sender, eventID, params);
    }
    void Notify(TppCommunicator* communicator, int operation) override {
        ops.push_back(operation);
        if (notified) notified->push_back(Name());
        if (onNotify) onNotify(this);
        inherited::Notify(communicator, operation);
    }
    // Recorded only; unlike the two methods above, this one does not call the base class.
    void DesignStateChanged(TppDesignState flags) override { changed.push_back(flags); }
    QString GetEventSubscriberSortKey() const override { return sortKey; }
    void BeforeDestruction() override {
        if (freed) freed->push_back(Name());
        inherited::BeforeDestruction();
    }

    std::vector<int> heard;
    std::vector<int> ops;
    std::vector<TppDesignState> changed;
    // The three lists belong to the caller and may be null. Several probes can point at one list,
    // which then shows the order among them; it must outlive them, as freed is written during
    // destruction.
    QStringList* log = nullptr;      // events heard
    QStringList* notified = nullptr; // notify operations heard
    QStringList* freed = nullptr;
    QString sortKey;
    // An empty std::function throws when called, hence the test before each call.
    std::function<void(TppProbe*)> onEvent;
    std::function<void(TppProbe*)> onNotify;
};

// A report object class that publishes its user name, as the library's classes do.
class TppLabel : public TppRelative {
    RL_CLASS(TppLabel, TppRelative)
public:
    explicit TppLabel(TComponent* owner) : TppRelative(owner) {}
};

class TppShape : public TppRelative {
    RL_CLASS(TppShape, TppRelative)
public:
    explicit TppShape(TComponent* owner) : TppRelative(owner) {}
};

// The designer side of the property-change protocol.
class TTestDesigner : public TComponent, public IppDesigner {
    RL_CLASS(TTestDesigner, TComponent)
public:
    explicit TTestDesigner(TComponent* owner) : TComponent(owner) {}
    void HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) override {
        // A null object is written as nil: message 5 with code 0 and no object gives "msg 5 0
        // nil".
        calls << QStringLiteral("msg %1 %2 %3")
                     .arg(aMessage)
                     .arg(aCode)
                     .arg(aObject ? aObject->ClassName() : QStringLiteral("nil"));
    }
    void PropertyChanging(const QString& aPropName, TObject*) override {
        calls << QStringLiteral("changing ") + aPropName;
    }
    void ObjectModified() override { calls << QStringLiteral("modified"); }
    QStringList calls;
};
