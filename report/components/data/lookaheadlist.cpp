/*
 * Stores look-ahead texts by key, each in a draw command that also listens to the owner's events.
 * AddOrUpdate either adds a command for a new key or sends the new text to the owner's
 * subscribers, and FollowKey ties a printed command to a key. The owner must outlive the list's
 * use of it.
 */
#include "report/components/data/lookaheadlist.h"

#include "report/foundation/communicator.h"
#include "report/foundation/rtti.h"
#include "report/model/draw/drawtext.h"

TppLookAheadList::TppLookAheadList(TppCommunicator* owner) : owner_(owner) {}

TppLookAheadList::~TppLookAheadList() {
    Clear();
}

TppDrawVariable* TppLookAheadList::Item(int index) const {
    return static_cast<TppDrawVariable*>(Items(index));
}

void TppLookAheadList::Add(const QString& key, int traversalCount, const QString& text) {
    auto* item = NewObject<TppDrawVariable>(owner_);
    item->SetText(text);
    item->SetLookAhead(true);
    item->SetLookAheadKey(key);
    item->SetTraversalCount(traversalCount);
    owner_->AddEventSubscriber(item->Listener());
    TList::Add(item);
}

void TppLookAheadList::Unsubscribe(TppDrawVariable* item) {
    if (item->Listener()) owner_->RemoveEventSubscriber(item->Listener());
}

// Searching has a side effect: each item passed over stops listening. With keys A, B and C,
// finding C unsubscribes A and B and leaves C subscribed; a miss unsubscribes them all.
TppDrawVariable* TppLookAheadList::Find(const QString& key) {
    for (int i = 0; i < Count(); ++i) {
        TppDrawVariable* item = Item(i);
        if (item->LookAheadKey() == key) return item;
        Unsubscribe(item);
    }
    return nullptr;
}

void TppLookAheadList::Update(const QString& key, int traversalCount, const QString& text) {
    QString k = key;
    std::int32_t n = traversalCount;
    QString t = text;
    TraParamList params;
    params.AppendParam(QStringLiteral("aLookAheadKey"), daString);
    params.AppendParam(QStringLiteral("aTraversalCount"), daInteger);
    params.AppendParam(QStringLiteral("aText"), daString);
    // The parameters hold the addresses of these locals, so they are valid only until this method
    // returns.
    params.SetParamValueAddress(0, &k);
    params.SetParamValueAddress(1, &n);
    params.SetParamValueAddress(2, &t);
    owner_->SendEventToSubscribers(owner_, ppevLookAheadValue, &params);
}

void TppLookAheadList::AddOrUpdate(const QString& key, int traversalCount, const QString& text) {
    // A found item is still subscribed, so Update reaches it through the event along with the
    // printed commands.
    if (Find(key))
        Update(key, traversalCount, text);
    else
        Add(key, traversalCount, text);
}

QString TppLookAheadList::GetText(const QString& key, const QString& defaultText) {
    TppDrawVariable* item = Find(key);
    return item ? item->Text() : defaultText;
}

void TppLookAheadList::FollowKey(TppDrawVariable* command, const QString& key, bool firstPass) {
    command->SetText(GetText(key, command->Text()));
    // After the first pass the command just takes the stored text, or keeps its own if the key is
    // unknown; it does not subscribe.
    if (!firstPass) return;
    command->SetLookAhead(true);
    command->SetLookAheadKey(key);
    owner_->AddEventSubscriber(command->Listener());
}

void TppLookAheadList::UnsubscribeAll() {
    for (int i = 0; i < Count(); ++i)
        Unsubscribe(Item(i));
}

void TppLookAheadList::Clear() {
    // Freeing a command frees its listener, which ends the listener's subscription.
    for (int i = 0; i < Count(); ++i)
        Item(i)->Free();
    // The pointers dangle once the items are freed, so the list is emptied straight away.
    TList::Clear();
}
