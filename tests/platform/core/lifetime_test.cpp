// Lifetimes that user code can disturb: constructors that fail, owners that change, and
// handlers that free or move objects while they are being told about them.

#include "platform/core/collection.h"
#include "platform/core/component.h"
#include "platform/core/componentref.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Fails in its constructor after its base joined the owner and made a child of its own.
class TFailingChild : public TComponent {
    RL_CLASS(TFailingChild, TComponent)
public:
    explicit TFailingChild(TComponent* owner) : TComponent(owner) {
        // The child belongs to the object that is about to fail, so it has to go with it and never
        // reaches the outer owner.
        NewObject<TComponent>(this)->SetName(QStringLiteral("Inner"));
        // A throw from a constructor body destroys only the finished base, and the destructor of
        // this class doesn't run. Leaving the owner and freeing the child therefore fall to the
        // base.
        throw EComponentError(QStringLiteral("x"));
    }
};

// Fails once it is whole, as a class that checks its state at the end of creation does.
class TFailingAfterConstruction : public TComponent {
    RL_CLASS(TFailingAfterConstruction, TComponent)
public:
    using TComponent::TComponent;
    // The constructors have returned by now, so the language no longer undoes the object by
    // itself. Whoever is creating it has to destroy it when this throws.
    void AfterConstruction() override { throw EComponentError(QStringLiteral("x")); }
};

// Keeps a plain reference to another component and drops it when told the other goes.
class THolder : public TComponent {
    RL_CLASS(THolder, TComponent)
public:
    using TComponent::TComponent;
    TComponent* Target() const { return target_; }
    // Moves the link from the old target to the new one. The old one is unregistered first, so it
    // no longer has to tell this holder when it goes; null on either side means there is nothing
    // to link.
    void SetTarget(TComponent* target) {
        if (target_) target_->RemoveFreeNotification(this);
        target_ = target;
        if (target_) target_->FreeNotification(this);
    }
    // The counters leave out the holder itself, so they show only what it saw of other components.
    // The target is a separate test, since it is the one reference that has to be dropped.
    void Notification(TComponent* component, TOperation operation) override {
        inherited::Notification(component, operation);
        if (operation == opInsert && component != this) ++inserts;
        if (operation == opRemove && component != this) ++removes;
        if (operation == opRemove && component == target_) {
            // Cleared before the handler runs, because the handler may free or move the component
            // and so cause a second opRemove for it. That one finds target_ null and doesn't call
            // the handler again.
            target_ = nullptr;
            if (onRemove) onRemove(component);
        }
    }
    // Runs only when the target goes, not for other components, and may be left empty.
    std::function<void(TComponent*)> onRemove;
    int inserts = 0;
    int removes = 0;

private:
    // Not owned. It is valid only until Notification reports the target as removed.
    TComponent* target_ = nullptr;
};

// Tells the owner what it inserted and removed, in order.
class TLoggingOwner : public TComponent {
    RL_CLASS(TLoggingOwner, TComponent)
public:
    using TComponent::TComponent;
    // The base handles the insertion before it is refused, so whatever it did or passed on has to
    // be undone. Removals are never refused, which lets that undoing go through.
    void Notification(TComponent* component, TOperation operation) override {
        inherited::Notification(component, operation);
        if (operation == opInsert && failInsert) throw EComponentError(QStringLiteral("refused"));
    }
    // Stays set until the test clears it, so every insertion in between is refused.
    bool failInsert = false;
};

// An item with a value to recognise it by, whose constructor can be made to fail once. The
// collection is handed to the base before the body throws, so a failed item may already have been
// linked to it.
class TLifeItem : public TCollectionItem {
    RL_CLASS(TLifeItem, TCollectionItem)
public:
    explicit TLifeItem(TCollection* collection) : TCollectionItem(collection) {
        if (failNext) {
            // Reset before the throw, so one setting fails one item and later items and tests are
            // not affected.
            failNext = false;
            throw EComponentError(QStringLiteral("x"));
        }
    }
    // Copies the value from an item of this class. Any other source, null included, fails the cast
    // and is left to the base.
    void Assign(TPersistent* source) override {
        if (auto* s = dynamic_cast<TLifeItem*>(source))
            value = s->value;
        else
            inherited::Assign(source);
    }
    // Static because the collection creates the item inside Add, where a test has no object yet on
    // which to set a flag.
    static bool failNext;
    int value = 0;
};
bool TLifeItem::failNext = false;

// Records what it is told and can be made to fail in Update.
class TLifeCollection : public TCollection {
    RL_CLASS(TLifeCollection, TCollection)
public:
    // The class given here is the one that Add creates, which is what lets the tests cast its
    // result to TLifeItem.
    TLifeCollection() : TCollection(TLifeItem::StaticClass()) {}
    // Counts down to the failure. With updatesLeft at 1 the first call passes and leaves 0, and
    // the second throws. It stays at 0, so further calls throw too until the test sets it back to
    // -1.
    void Update(TCollectionItem* item) override {
        inherited::Update(item);
        if (updatesLeft == 0) throw EComponentError(QStringLiteral("refused"));
        if (updatesLeft > 0) --updatesLeft;
    }
    // The update that fails: 0 the next, 1 the one after; -1 none.
    int updatesLeft = -1;
    // One entry for each announcement, in order: the number of the action, then whether the item
    // was whole, as in "0 item".
    QStringList told;

protected:
    // While a base constructor runs, the object is not yet a TLifeItem and the cast gives null. An
    // announcement made that early is therefore logged as "half".
    void Notify(TCollectionItem* item, TCollectionNotification action) override {
        // The item must be whole when it is announced.
        auto* life = dynamic_cast<TLifeItem*>(item);
        told << QStringLiteral("%1 %2")
                    .arg(int(action))
                    .arg(life ? QStringLiteral("item") : QStringLiteral("half"));
        inherited::Notify(item, action);
    }
};

} // namespace

RL_DEFINE_CLASS(TFailingChild) {}
RL_DEFINE_CLASS(TFailingAfterConstruction) {}
RL_DEFINE_CLASS(THolder) {}
RL_DEFINE_CLASS(TLoggingOwner) {}
RL_DEFINE_CLASS(TLifeItem) {}
RL_DEFINE_CLASS(TLifeCollection) {}

namespace {

// A way of creating or inserting a component that must end in EComponentError. The owner passed in
// already has one child, the sibling.
struct FailedCreationCase {
    const char* name;
    std::function<void(TLoggingOwner* owner)> create;
};

// GoogleTest finds this by its name and argument types and uses it to show the parameter;
// otherwise it would print the bytes of the struct.
void PrintTo(const FailedCreationCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedCreation : public ::testing::TestWithParam<FailedCreationCase> {};

// An object whose creation fails leaves no trace: the owner keeps only what it had and
// can be freed, and a sibling that saw it come saw it go.
TEST_P(FailedCreation, LeavesNoTraceInTheOwner) {
    // Held by a plain pointer because freeing it is the last step of the test: a failed child
    // still in its list would be touched there.
    auto* owner = NewObject<TLoggingOwner>(nullptr);
    auto* sibling = NewObject<THolder>(owner);
    EXPECT_THROW(GetParam().create(owner), EComponentError);
    owner->failInsert = false;
    // The one left is the sibling.
    EXPECT_EQ(owner->ComponentCount(), 1);
    // The sibling doesn't count its own insertion, and a child made inside the failed object
    // belongs to that object. One insertion and one removal remain, both of the failed component.
    EXPECT_EQ(sibling->inserts, 1);
    EXPECT_EQ(sibling->removes, 1);
    owner->Free();
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, FailedCreation,
    ::testing::Values(
        FailedCreationCase{"ConstructorThrows",
                           [](TLoggingOwner* o) { NewObject<TFailingChild>(o); }},
        FailedCreationCase{"VirtualConstructorThrows",
                           [](TLoggingOwner* o) { TFailingChild::StaticClass()->Create(o); }},
        FailedCreationCase{"AfterConstructionThrows",
                           [](TLoggingOwner* o) { NewObject<TFailingAfterConstruction>(o); }},
        FailedCreationCase{"OwnerRefusesTheInsert",
                           [](TLoggingOwner* o) {
                               // Set only here, as the sibling had to get into the same owner
                               // first.
                               o->failInsert = true;
                               NewObject<TComponent>(o);
                           }},
        FailedCreationCase{"OwnerRefusesAMovedComponent",
                           [](TLoggingOwner* o) {
                               // This component was whole before the insertion, so the refusal
                               // must leave it alive and without an owner. TOwned then frees it as
                               // the exception leaves the lambda.
                               TOwned<TComponent> orphan(NewObject<TComponent>(nullptr));
                               o->failInsert = true;
                               try {
                                   o->InsertComponent(orphan.get());
                               } catch (...) {
                                   // Checked here because the orphan is gone once the exception
                                   // has left this scope. The rethrow is what EXPECT_THROW in the
                                   // test waits for.
                                   EXPECT_EQ(orphan->Owner(), nullptr);
                                   throw;
                               }
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// A way of adding an item that must end in EComponentError, given a collection that already holds
// one item.
struct FailedItemCase {
    const char* name;
    std::function<void(TLifeCollection* collection)> create;
};

void PrintTo(const FailedItemCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedItem : public ::testing::TestWithParam<FailedItemCase> {};

// The first item, with value 1, has to be the only one left and still at index 0 after the
// failure.
TEST_P(FailedItem, LeavesNoTraceInTheCollection) {
    TOwned<TLifeCollection> collection(NewObject<TLifeCollection>());
    static_cast<TLifeItem*>(collection->Add())->value = 1;
    // Drops the entry of the first item, which would upset the count of additions against removals
    // below.
    collection->told.clear();
    EXPECT_THROW(GetParam().create(collection.get()), EComponentError);
    collection->updatesLeft = -1;
    ASSERT_EQ(collection->Count(), 1);
    EXPECT_EQ(static_cast<TLifeItem*>(collection->Items(0))->value, 1);
    // Whatever was announced was whole, and an item announced as added is announced as
    // going again.
    for (const QString& t : collection->told)
        EXPECT_TRUE(t.endsWith(QLatin1String("item"))) << t.toStdString();
    // Action 0 is logged for an added item and 1 for one that goes. Both counts may be zero, as
    // for an item that failed before it was announced.
    EXPECT_EQ(collection->told.count(QStringLiteral("0 item")),
              collection->told.count(QStringLiteral("1 item")));
}

INSTANTIATE_TEST_SUITE_P(Lifetime, FailedItem,
                         ::testing::Values(FailedItemCase{"ConstructorThrows",
                                                          [](TLifeCollection* c) {
                                                              TLifeItem::failNext = true;
                                                              c->Add();
                                                          }},
                                           FailedItemCase{"UpdateThrowsInAdd",
                                                          [](TLifeCollection* c) {
                                                              // The very next update throws, when Add has already
                                                              // made the item.
                                                              c->updatesLeft = 0;
                                                              c->Add();
                                                          }},
                                           FailedItemCase{"UpdateThrowsWhenInsertMoves",
                                                          [](TLifeCollection* c) {
                                                              // Lets the first update of the Insert pass and fails
                                                              // the second, so the failure comes midway. Were
                                                              // there only one update, nothing would be thrown and
                                                              // the test would fail.
                                                              c->updatesLeft = 1;
                                                              c->Insert(0);
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways of creating an item, through Add and directly with the collection as argument, must
// announce it exactly once and only when it is a full TLifeItem.
TEST(Lifetime, AnItemIsAnnouncedOnceItIsWhole) {
    TOwned<TLifeCollection> collection(NewObject<TLifeCollection>());
    collection->Add();
    NewObject<TLifeItem>(collection.get());
    EXPECT_EQ(collection->told, (QStringList{QStringLiteral("0 item"), QStringLiteral("0 item")}));
}

TEST(Lifetime, AssigningACollectionToItselfChangesNothing) {
    TOwned<TLifeCollection> collection(NewObject<TLifeCollection>());
    for (int v : {1, 2})
        static_cast<TLifeItem*>(collection->Add())->value = v;
    // An Assign that emptied the target before reading the source would lose both items here.
    collection->Assign(collection.get());
    ASSERT_EQ(collection->Count(), 2);
    EXPECT_EQ(static_cast<TLifeItem*>(collection->Items(1))->value, 2);
}

// Names are compared without regard to case, so label1 collides with Label1. The stranger gets its
// name under another owner and is then taken out, so that the collision arises in InsertComponent
// and not in SetName.
TEST(Lifetime, AnOwnerRefusesANameItAlreadyHolds) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    NewObject<TComponent>(form.get())->SetName(QStringLiteral("Label1"));
    auto* stranger = NewObject<TComponent>(other.get());
    stranger->SetName(QStringLiteral("label1"));
    other->RemoveComponent(stranger);
    try {
        form->InsertComponent(stranger);
        FAIL();
    } catch (const EComponentError& e) {
        // The message spells the name as the refused component has it, not as the one already
        // held.
        EXPECT_EQ(e.Message(), QStringLiteral("A component named label1 already exists"));
    }
    EXPECT_EQ(stranger->Owner(), nullptr);
    EXPECT_EQ(form->ComponentCount(), 1);
    // The refused component has no owner, so it is given back to one that frees it at the end of
    // the test.
    other->InsertComponent(stranger);
}

// A reference between components of one owner is safe when either moves to another
// owner and the target is freed there or here; and after both come back together.
struct MoveCase {
    const char* name;
    bool moveHolder;
    bool moveTarget;
    bool moveBack;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SiblingReference : public ::testing::TestWithParam<MoveCase> {};

// Moves the holder, the target, both or neither, then frees the target. The holder must end
// without a target and must have been told of its going once.
TEST_P(SiblingReference, IsClearedWhenTheTargetGoesAfterAMove) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    auto* holder = NewObject<THolder>(form.get());
    auto* target = NewObject<TComponent>(form.get());
    holder->SetTarget(target);
    // Counts over the moves and the final Free together, so a holder told at the move must not be
    // told again at the Free.
    int told = 0;
    holder->onRemove = [&told](TComponent*) { ++told; };
    // Between the two calls the component has no owner, and a link between holder and target must
    // not dangle in that state either.
    auto move = [](TComponent* c, TComponent* from, TComponent* to) {
        from->RemoveComponent(c);
        to->InsertComponent(c);
    };
    if (GetParam().moveHolder) move(holder, form.get(), other.get());
    if (GetParam().moveTarget) move(target, form.get(), other.get());
    // Only what was moved before is moved back: HolderMovesBack returns the holder, while the
    // target never left.
    if (GetParam().moveBack) {
        if (GetParam().moveHolder) move(holder, other.get(), form.get());
        if (GetParam().moveTarget) move(target, other.get(), form.get());
    }
    target->Free();
    EXPECT_EQ(holder->Target(), nullptr);
    EXPECT_EQ(told, 1);
}

INSTANTIATE_TEST_SUITE_P(Lifetime, SiblingReference,
                         ::testing::Values(MoveCase{"HolderMoves", true, false, false},
                                           MoveCase{"TargetMoves", false, true, false},
                                           MoveCase{"BothMove", true, true, false},
                                           MoveCase{"HolderMovesBack", true, false, true},
                                           MoveCase{"NeitherMoves", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifetime, AHolderThatMovesAndGoesLeavesNoLinkBehind) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    auto* holder = NewObject<THolder>(form.get());
    auto* target = NewObject<THolder>(form.get());
    holder->SetTarget(target);
    // The holder goes with its target still set, and THolder does nothing about that on
    // destruction. The base has to take the link out of the target, or the steps below would
    // notify freed memory.
    holder->Free();
    // The target once watched by a freed holder moves and goes without telling it.
    form->RemoveComponent(target);
    other->InsertComponent(target);
    target->Free();
}

// A handler that frees the component whose removal is being announced: it is freed once
// and nothing touches it afterwards.
struct FreeDuringRemovalCase {
    // A way of removing the victim from the form. The watcher's handler frees the victim during
    // the call, so the victim must not be used afterwards.
    const char* name;
    std::function<void(TComponent* form, THolder* watcher, THolder* victim)> remove;
};

void PrintTo(const FreeDuringRemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class FreeDuringRemoval : public ::testing::TestWithParam<FreeDuringRemovalCase> {};

TEST_P(FreeDuringRemoval, FreesTheComponentOnce) {
    auto* form = NewObject<TComponent>(nullptr);
    auto* watcher = NewObject<THolder>(form);
    auto* victim = NewObject<THolder>(form);
    watcher->SetTarget(victim);
    // Frees the component from inside its own removal. The watcher has cleared its target by then,
    // so the nested removal doesn't come back here.
    watcher->onRemove = [](TComponent* gone) { gone->Free(); };
    GetParam().remove(form, watcher, victim);
    // In the OwnerIsFreed case the lambda does nothing, and this call is the removal under test.
    // In the others it shows that the form keeps no pointer to the freed victim.
    form->Free();
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, FreeDuringRemoval,
    ::testing::Values(FreeDuringRemovalCase{"RemoveComponent",
                                            [](TComponent* form, THolder* watcher,
                                               THolder* victim) {
                                                form->RemoveComponent(victim);
                                                // Only the watcher is left, as the handler has freed
                                                // the victim before RemoveComponent returns.
                                                EXPECT_EQ(form->ComponentCount(), 1);
                                                EXPECT_EQ(watcher->Target(), nullptr);
                                            }},
                      FreeDuringRemovalCase{"OwnerIsFreed", [](TComponent*, THolder*, THolder*) {}},
                      FreeDuringRemovalCase{"DestroyComponents",
                                            [](TComponent* form, THolder*, THolder*) {
                                                // This frees the watcher as well, so only the form
                                                // may be looked at afterwards.
                                                form->DestroyComponents();
                                                EXPECT_EQ(form->ComponentCount(), 0);
                                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler gives the component a new owner while the old one is still in the middle of removing
// it.
TEST(Lifetime, AHandlerMayMoveTheComponentWhoseRemovalIsAnnounced) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TOwned<TComponent> other(NewObject<TComponent>(nullptr));
    auto* watcher = NewObject<THolder>(form.get());
    auto* moved = NewObject<THolder>(form.get());
    watcher->SetTarget(moved);
    watcher->onRemove = [&other, &form](TComponent* gone) {
        // A second removal of the same component, nested in the one that called the handler, so
        // RemoveComponent has to cope with being entered again.
        form->RemoveComponent(gone);
        other->InsertComponent(gone);
    };
    form->RemoveComponent(moved);
    // The outer RemoveComponent finishes after the handler and must not wipe out the owner set
    // there.
    EXPECT_EQ(moved->Owner(), other.get());
    EXPECT_EQ(form->ComponentCount(), 1);
}

// A reference held outside any component: it reads none once its component was freed,
// whether freed by itself, by its owner, or after the reference moved on to another.
TEST(Lifetime, AComponentRefBecomesNoneWhenItsComponentGoes) {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* first = NewObject<TComponent>(owner.get());
    auto* second = NewObject<TComponent>(owner.get());
    TComponentRef<TComponent> ref(first);
    // The copy follows the component on its own: pointing ref elsewhere below leaves it on first.
    TComponentRef<TComponent> copy(ref);
    EXPECT_EQ(ref.Get(), first);
    // From here ref must no longer react to first, or freeing first would clear it although it
    // points to second.
    ref = second;
    first->Free();
    EXPECT_EQ(ref.Get(), second);
    EXPECT_EQ(copy.Get(), nullptr);
    // Frees second through its owner rather than directly, and ref has to notice that as well.
    owner.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);
}

} // namespace
