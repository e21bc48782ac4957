#pragma once
// TppLookAheadList: the values of look-ahead totals in a two-pass run. In the first pass it
// keeps, per key, the latest text of a total and keeps every draw command printed for that
// key up to date; in the second pass a command printed for a key takes the final text at
// once. The keys of one run arrive in order: once a later key is asked for, the items of
// the earlier keys hold their final text and stop listening.

#include "platform/core/lists.h"

#include <QString>

class TppCommunicator;
class TppDrawVariable;

class TppLookAheadList : public TList {
public:
    // The owner is the calculating component; it sends the values and owns the items'
    // commands as a component.
    explicit TppLookAheadList(TppCommunicator* owner);
    ~TppLookAheadList() override;

    TppCommunicator* Owner() const { return owner_; }
    TppDrawVariable* Item(int index) const;

    // A new item for the key, listening to the owner.
    void Add(const QString& key, int traversalCount, const QString& text);
    // The first item of the key (case counts); the items of other keys passed on the way
    // stop listening, all of them when none matches.
    TppDrawVariable* Find(const QString& key);
    // Sends the value to every listening command of the key, the list's and the page's.
    void Update(const QString& key, int traversalCount, const QString& text);
    void AddOrUpdate(const QString& key, int traversalCount, const QString& text);
    // The key's text, or defaultText when the list holds no item of the key.
    QString GetText(const QString& key, const QString& defaultText);
    // A command printed for the key shows the key's text so far; in the first pass it also
    // listens, so that later computations keep it up to date.
    void FollowKey(TppDrawVariable* command, const QString& key, bool firstPass);
    void UnsubscribeAll();
    // Frees the items, first to last.
    void Clear() override;

private:
    void Unsubscribe(TppDrawVariable* item);

    TppCommunicator* owner_;
};
