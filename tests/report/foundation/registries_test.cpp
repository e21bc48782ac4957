/*
 * Tests the global registries for components and enumerated types, and the observable string list
 * that the component registry is built on. The list tests log which subscriber was told, in order,
 * using a fixture with two subscribers. The registry tests register and unregister through hooks
 * or functions, then check entry counts, notifications and lookups by name. Because the registries
 * are shared by the whole process, these tests compare counts with a value taken beforehand and
 * remove what they added.
 */
#include "fixtures.h"

#include "platform/core/alignment.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/orientation.h"
#include "report/foundation/registries.h"
#include "report/foundation/reglist.h"
#include "report/foundation/types.h"

#include <gtest/gtest.h>

namespace {

// Turns an address into text, so that a log of senders can be compared as a plain string list.
QString Id(const TObject* o) {
    return QString::number(reinterpret_cast<quintptr>(o));
}

// Both handlers log the sender they receive. The tests expect that to be the subscriber itself,
// not the list that changed.
class RegListTest : public ::testing::Test {
protected:
    void SetUp() override {
        first.OnChange = TNotifyEvent::FromFunction([this](TObject* s) { log << Id(s); });
        second.OnChange = TNotifyEvent::FromFunction([this](TObject* s) { log << Id(s); });
    }
    TppRegList list;
    TppRegListSubscriber first;
    TppRegListSubscriber second;
    QStringList log;
};

// The list's own OnChange is separate from the subscribers: it fires once per change, however many
// subscribe. Adding and deleting make 2 changes and two log entries each.
TEST_F(RegListTest, AddingAndDeletingTellEverySubscriberInOrder) {
    int changes = 0;
    list.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
    list.Subscribe(&first);
    list.Subscribe(&second);
    list.AddObject(QStringLiteral("TppLabel"), nullptr);
    EXPECT_EQ(log, (QStringList{Id(&first), Id(&second)}));
    EXPECT_EQ(changes, 1);
    log.clear();
    list.Delete(0);
    EXPECT_EQ(log, (QStringList{Id(&first), Id(&second)}));
    EXPECT_EQ(changes, 2);
}

// Unsubscribing is harmless with no subscribers, and harmless when repeated. Only "A" reaches the
// log, through the second subscriber; "B" is added when nobody listens, so the log stays at one
// entry.
TEST_F(RegListTest, UnsubscribingTheLastFreesTheListAndAgainDoesNothing) {
    list.UnSubscribe(&first); // none yet
    list.Subscribe(&first);
    list.Subscribe(&second);
    list.UnSubscribe(&first);
    list.Add(QStringLiteral("A"));
    EXPECT_EQ(log, QStringList{Id(&second)});
    list.UnSubscribe(&second);
    EXPECT_EQ(list.SubscriberCount(), 0);
    list.UnSubscribe(&second);
    list.Add(QStringLiteral("B"));
    EXPECT_EQ(log, QStringList{Id(&second)});
}

TEST_F(RegListTest, ASubscriberMayLeaveWhileItIsTold) {
    list.Subscribe(&first);
    list.Subscribe(&second);
    // The first handler removes both subscribers in the middle of the notification. The loop that
    // tells them must survive its collection emptying, and must not go on to the second, which was
    // still subscribed when "A" was added.
    first.OnChange = TNotifyEvent::FromFunction([this](TObject* s) {
        log << Id(s);
        list.UnSubscribe(&first);
        list.UnSubscribe(&second);
    });
    list.Add(QStringLiteral("A"));
    EXPECT_EQ(log, QStringList{Id(&first)});
}

class TppRegTestComponent : public TppRelative {
    RL_CLASS(TppRegTestComponent, TppRelative)
public:
    explicit TppRegTestComponent(TComponent* owner) : TppRelative(owner) {}
};

// Has a class of its own, so that its test does not depend on what the registration test did with
// the other one.
class TppNeverRegistered : public TppRelative {
    RL_CLASS(TppNeverRegistered, TppRelative)
public:
    explicit TppNeverRegistered(TComponent* owner) : TppRelative(owner) {}
};

RL_DEFINE_CLASS(TppRegTestComponent) {}
RL_DEFINE_CLASS(TppNeverRegistered) {}

// Looks the class up by name and returns null when there is no entry. The cast relies on each
// object in this registry being a TppRegComponent.
TppRegComponent* EntryFor(TClass cls) {
    TppRegList* r = ppComponentRegistry();
    int i = r->IndexOf(cls->ClassName());
    return i < 0 ? nullptr : static_cast<TppRegComponent*>(r->Objects(i));
}

// Registering again replaces the whole entry, so the empty hint of the second call wipes out
// "Test" instead of leaving it in place.
TEST(ComponentRegistry, RegisteringTwiceKeepsOneEntryWithTheSecondDataAndNotifiesTwice) {
    TppRegList* registry = ppComponentRegistry();
    TppRegListSubscriber subscriber;
    int told = 0;
    subscriber.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++told; });
    TClass cls = TppRegTestComponent::StaticClass();

    // The hook is a pointer that has to be set before it can be called, so the test stops here if
    // it is null.
    ASSERT_NE(ppRegisterComponentHook, nullptr);
    ppRegisterComponentHook(cls, QStringLiteral("Standard Components"), 3, 0,
                            QStringLiteral("Test"), 0);
    // Subscribed only after the first registration, so that the counter starts with the second
    // one.
    registry->Subscribe(&subscriber);
    const int count = registry->Count();
    ppRegisterComponentHook(cls, QStringLiteral("Data Components"), 5, 7, QString(), 1234);
    // One repeated registration counts as two notifications while the number of entries stays the
    // same. Unregistering later brings the total to 3.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(registry->Count(), count);
    TppRegComponent* entry = EntryFor(cls);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ComponentClass, cls);
    EXPECT_EQ(entry->PaletteName, QStringLiteral("Data Components"));
    EXPECT_EQ(entry->PalettePosition, 5);
    EXPECT_EQ(entry->ModuleInstance, 7u);
    EXPECT_EQ(entry->HintIndex, 1234);
    EXPECT_TRUE(entry->Hint.isEmpty());
    // The hook also registers the class for lookup by name, and that lookup ignores case.
    EXPECT_EQ(GetClass(QStringLiteral("tppregtestcomponent")), cls);

    ppUnRegisterComponentHook(cls);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(EntryFor(cls), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TppRegTestComponent")), nullptr);
    // The subscriber is a local and the registry is global, so it must leave before it goes out of
    // scope.
    registry->UnSubscribe(&subscriber);
}

TEST(ComponentRegistry, UnregisteringAnUnknownClassOnlyRemovesItFromTheClassRegistry) {
    TppRegList* registry = ppComponentRegistry();
    TClass cls = TppNeverRegistered::StaticClass();
    // Registers the class for lookup by name only, so the component registry has no entry to
    // remove and no reason to notify.
    RegisterClass(cls);
    TppRegListSubscriber subscriber;
    int told = 0;
    subscriber.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++told; });
    registry->Subscribe(&subscriber);
    const int count = registry->Count();
    ppUnRegisterComponentHook(cls);
    EXPECT_EQ(GetClass(QStringLiteral("TppNeverRegistered")), nullptr);
    EXPECT_EQ(registry->Count(), count);
    EXPECT_EQ(told, 0);
    registry->UnSubscribe(&subscriber);
}

TEST(EnumRegistry, ThisModuleRegistersThePlatformAndLibraryTypesWithTheirValueNames) {
    struct Case {
        const char* name;
        int value;
        const char* valueName;
    };
    // The type names come in varying case to show that Find ignores it. Some values are plain
    // numbers, such as 5 for stCircle, which pins down the ordinal as well as the name.
    const Case cases[] = {
        {"Boolean", 1, "True"},
        {"TBrushStyle", bsClear, "bsClear"},
        {"tpenstyle", psDashDot, "psDashDot"},
        {"TALIGNMENT", taCenter, "taCenter"},
        {"TShapeType", 5, "stCircle"},
        {"TPrinterOrientation", poLandscape, "poLandscape"},
        {"TppDataType", dtCurrency, "dtCurrency"},
        {"TppVarType", 0, "vtDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTypeInfo* info = ppEnumRegistry()->Find(QLatin1String(c.name));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->EnumName(c.value), QLatin1String(c.valueName));
        // The way back from name to value is given the name in lower case, so this direction
        // ignores case too.
        EXPECT_EQ(info->EnumValue(QLatin1String(c.valueName).toString().toLower()), c.value);
    }
    // This module registers first; other modules add their own types after.
    ASSERT_GE(ppEnumRegistry()->Count(), 30);
    // Indexes 0 and 29 are the first and last of 30 types. They hold only while this module
    // registers first and keeps its order, so adding a type in between moves the last one.
    EXPECT_EQ(ppEnumRegistry()->Names(0), QStringLiteral("Boolean"));
    EXPECT_EQ(ppEnumRegistry()->Names(29), QStringLiteral("TPrinterOrientation"));
}

// The three spellings of the name all mean one entry. The second registration swaps its type from
// TppDataType to TPenStyle, so the count rises by 1 and not by 2.
TEST(EnumRegistry, RegisteringANameTwiceKeepsOneEntryWithTheSecondType) {
    TppEnumRegistry* r = ppEnumRegistry();
    const int count = r->Count();
    ppRegisterEnum(QStringLiteral("TTestEnumType"), TypeInfoOf<TppDataType>());
    ppRegisterEnum(QStringLiteral("ttestenumtype"), TypeInfoOf<TPenStyle>());
    EXPECT_EQ(r->Count(), count + 1);
    EXPECT_EQ(r->Find(QStringLiteral("TTestEnumType")), TypeInfoOf<TPenStyle>());
    ppUnRegisterEnum(QStringLiteral("TTESTENUMTYPE"));
    EXPECT_EQ(r->Count(), count);
    EXPECT_EQ(r->Find(QStringLiteral("TTestEnumType")), nullptr);
    ppUnRegisterEnum(QStringLiteral("TTestEnumType")); // absent: nothing happens
    EXPECT_EQ(r->Count(), count);
}

} // namespace
