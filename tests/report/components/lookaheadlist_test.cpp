// The look-ahead list: values per key sent to the list's and the page's commands, and the
// items of earlier keys that stop listening once a later key is asked for.

#include "platform/core/object.h"
#include "report/components/data/lookaheadlist.h"
#include "report/foundation/communicator.h"
#include "report/model/draw/drawtext.h"

#include <array>
#include <gtest/gtest.h>

namespace {

class LookAheadList : public ::testing::Test {
protected:
    // Compares listeners by identity. A command without a listener counts as not subscribed.
    bool Subscribed(TppDrawVariable* command) const {
        for (int i = 0; i < owner->EventSubscriberCount(); ++i)
            if (command->Listener() && owner->GetEventSubscriber(i) == command->Listener())
                return true;
        return false;
    }
    // A command printed on a page for the key, listening as the calculating component
    // subscribes it.
    TOwned<TppDrawVariable> Printed(const QString& key, const QString& text) {
        // Made without an owner, so the returned handle holds it and it is not counted among the
        // communicator's components.
        TOwned<TppDrawVariable> command(NewObject<TppDrawVariable>(nullptr));
        command->SetText(text);
        command->SetLookAhead(true);
        command->SetLookAheadKey(key);
        owner->AddEventSubscriber(command->Listener());
        return command;
    }

    // Declared before the list, which is built from this pointer. Members are destroyed in reverse
    // order, so the communicator also outlives the list.
    TOwned<TppCommunicator> owner{NewObject<TppCommunicator>(nullptr)};
    TppLookAheadList list{owner.get()};
};

TEST_F(LookAheadList, LaterValuesOfAKeyReachTheListAndThePrintedCommands) {
    list.AddOrUpdate(QStringLiteral("A"), 1, QStringLiteral("10.00"));
    TOwned<TppDrawVariable> onPage = Printed(QStringLiteral("A"), QStringLiteral("10.00"));
    list.AddOrUpdate(QStringLiteral("A"), 2, QStringLiteral("25.00"));
    list.AddOrUpdate(QStringLiteral("A"), 3, QStringLiteral("40.00"));
    // Three values for one key leave a single item, because later traversals replace its text
    // instead of adding to the list.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->Owner(), owner.get());
    EXPECT_EQ(list.GetText(QStringLiteral("A"), QStringLiteral("0")), "40.00");
    EXPECT_EQ(onPage->Text(), "40.00");

    // An older traversal never overwrites a newer value.
    list.Update(QStringLiteral("A"), 2, QStringLiteral("25.00"));
    EXPECT_EQ(list.GetText(QStringLiteral("A"), QString()), "40.00");

    // The next key: a new item; the page's command of key A keeps its final text.
    list.AddOrUpdate(QStringLiteral("B"), 4, QStringLiteral("7.00"));
    list.AddOrUpdate(QStringLiteral("B"), 5, QStringLiteral("9.00"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(onPage->Text(), "40.00");
    // The command left on the page for key A has stopped waiting for values since B was sent.
    EXPECT_FALSE(onPage->Update()) << "heard another key: its value is final";
    EXPECT_EQ(list.GetText(QStringLiteral("B"), QString()), "9.00");
    // An item that no longer listens can still be looked up, so A keeps giving its last value.
    EXPECT_EQ(list.GetText(QStringLiteral("A"), QString()), "40.00");
}

TEST_F(LookAheadList, AKeyNotHeldGivesTheDefault) {
    EXPECT_EQ(list.GetText(QStringLiteral("A"), QStringLiteral("0")), "0");
    list.Add(QStringLiteral("A"), 1, QStringLiteral("5"));
    EXPECT_EQ(list.GetText(QStringLiteral("a"), QStringLiteral("0")), "0") << "keys match by case";
}

TEST_F(LookAheadList, FindUnsubscribesTheItemsPassedOnTheWay) {
    struct Case {
        const char* key;
        bool found;
        std::array<bool, 3> stillSubscribed;
    };
    // The search runs from the first item and stops at a match. K2 passes only K1, so K1 stops
    // listening while K3, not reached, goes on. K4 is not held and passes all three, as does k2,
    // which differs in case.
    const Case cases[] = {
        {"K1", true, {true, true, true}},     {"K2", true, {false, true, true}},
        {"K3", true, {false, false, true}},   {"K4", false, {false, false, false}},
        {"k2", false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each search ends subscriptions for good, so every case starts from a fresh list with
        // three listening items.
        list.Clear();
        for (const char* key : {"K1", "K2", "K3"})
            list.Add(QLatin1String(key), 1, QStringLiteral("x"));
        ASSERT_EQ(owner->EventSubscriberCount(), 3);
        TppDrawVariable* item = list.Find(QLatin1String(c.key));
        EXPECT_EQ(item != nullptr, c.found);
        // A key that is not held gives null, so the item's key is checked only after a find.
        if (item) {
            EXPECT_EQ(item->LookAheadKey(), QLatin1String(c.key));
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Subscribed(list.Item(i)), c.stillSubscribed[i]) << "item " << i;
    }
}

TEST_F(LookAheadList, ClearAndUnsubscribeAllEndEverySubscription) {
    list.Add(QStringLiteral("A"), 1, QStringLiteral("1"));
    list.Add(QStringLiteral("B"), 1, QStringLiteral("2"));
    list.UnsubscribeAll();
    EXPECT_EQ(owner->EventSubscriberCount(), 0);
    EXPECT_EQ(list.Count(), 2) << "the items stay";

    list.Add(QStringLiteral("C"), 1, QStringLiteral("3"));
    // Only C listens: adding an item does not subscribe A and B again, though all three commands
    // still belong to the communicator.
    EXPECT_EQ(owner->EventSubscriberCount(), 1);
    EXPECT_EQ(owner->ComponentCount(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(owner->EventSubscriberCount(), 0);
    EXPECT_EQ(owner->ComponentCount(), 0) << "the commands are freed";
    // Nothing left to send to.
    list.Update(QStringLiteral("C"), 2, QStringLiteral("4"));
}

} // namespace
