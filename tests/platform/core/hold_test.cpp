// Objects freed while code still works on them: a hold keeps the memory of a freed component
// until the caller is done, and a handler may clear the event that runs it.

#include "platform/core/component.h"
#include "platform/core/events.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its two phases of destruction.
class TCounted : public TComponent {
    RL_CLASS(TCounted, TComponent)
public:
    TCounted(TComponent* owner, int* unlinked, int* deleted)
        : TComponent(owner), unlinked_(unlinked), deleted_(deleted) {}
    ~TCounted() override { ++*deleted_; }
    void BeforeDestruction() override {
        ++*unlinked_;
        TComponent::BeforeDestruction();
    }

private:
    int* unlinked_;
    int* deleted_;
};

} // namespace

RL_DEFINE_CLASS(TCounted) {}

namespace {

TEST(Hold, FreeUnlinksAtOnceAndTheMemoryGoesWithTheLastHold) {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    int unlinked = 0, deleted = 0, childUnlinked = 0, childDeleted = 0;
    auto* held = NewObject<TCounted>(owner.get(), &unlinked, &deleted);
    NewObject<TCounted>(held, &childUnlinked, &childDeleted);
    {
        TComponentHold outer(held);
        {
            TComponentHold inner(held);
            EXPECT_FALSE(inner.Freed());
            held->Free();
            EXPECT_TRUE(inner.Freed());
            EXPECT_EQ(owner->ComponentCount(), 0);
            EXPECT_EQ(childDeleted, 1); // its children go at once
            held->Free();               // a second Free while held does nothing
        }
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(held->ComponentCount(), 0);
    }
    EXPECT_EQ(unlinked, 1);
    EXPECT_EQ(deleted, 1);
}

TEST(Hold, AHeldComponentThatLivesOnIsNotFreedByTheHold) {
    int unlinked = 0, deleted = 0;
    auto* c = NewObject<TCounted>(nullptr, &unlinked, &deleted);
    { TComponentHold hold(c); }
    EXPECT_EQ(deleted, 0);
    c->Free();
    EXPECT_EQ(deleted, 1);
    TComponentHold none(nullptr);
    EXPECT_FALSE(none.Freed());
}

TEST(Hold, AHandlerMayClearItsOwnEventAndStillUseWhatItCaptured) {
    TNotifyEvent event;
    QString seen;
    const QString captured = QStringLiteral("captured %1").arg(7);
    event = TNotifyEvent::FromFunction([&event, &seen, captured](TObject*) {
        event = {};
        seen = captured;
    });
    event(nullptr);
    EXPECT_EQ(seen, captured);
    EXPECT_FALSE(event.Assigned());
}

} // namespace
