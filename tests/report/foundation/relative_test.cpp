/*
 * Exercises the parent and child tree of report objects, which exists beside the ownership of
 * components: an object has an owner that frees it and, separately, a parent that orders it among
 * siblings. Most tests build a small tree of probes under one owner, change it and compare the
 * names of the children in order. Others look at the log that probes write when freed, at
 * notifications, or at a designer's record of calls. The last tests cover values from older
 * streams.
 */
#include "fixtures.h"

#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/errors.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"

#include <gtest/gtest.h>

namespace {

struct Tree {
    QStringList freed; // outlives the owner, whose components log into it
    TOwned<TComponent> owner{NewObject<TComponent>(nullptr)};
    // Every probe belongs to the tree's owner, whatever its parent, so one without a parent is
    // still freed at the end. The name is set before the parent, and the order of the calls is the
    // order of the children.
    TppProbe* Make(const char* name, TppRelative* parent = nullptr) {
        auto* p = NewObject<TppProbe>(owner.get());
        p->SetName(QString::fromLatin1(name));
        p->freed = &freed;
        if (parent) p->SetParent(parent);
        return p;
    }
};

QStringList Children(const TppRelative* r) {
    QStringList names;
    for (int i = 0; i < r->GetChildCount(); ++i)
        names << r->GetChild(i)->Name();
    return names;
}

// A parent logs itself before its children, and each level runs from last to first: after Root
// come C and B, then A, followed by A2 and A1. Freeing also takes each object out of its owner,
// which ends with no components.
TEST(RelativeTree, FreeingAParentFreesItsSubtreeLastChildFirst) {
    Tree t;
    auto* root = t.Make("Root");
    auto* a = t.Make("A", root);
    t.Make("A1", a);
    t.Make("A2", a);
    t.Make("B", root);
    t.Make("C", root);
    root->Free();
    EXPECT_EQ(t.freed, QStringList({"Root", "C", "B", "A", "A2", "A1"}));
    EXPECT_EQ(t.owner->ComponentCount(), 0);
}

TEST(RelativeTree, FreeingChildrenIsVisibleByNameDuringTheirDestruction) {
    Tree t;
    auto* root = t.Make("Root");
    auto* child = t.Make("Child", root);
    QString seen;
    // The watcher has no parent, so it is not freed along with Root and can still receive the
    // notification.
    auto* watcher = t.Make("Watcher");
    child->AddNotifyLink(watcher);
    // The watcher asks the parent while the child is being freed.
    watcher->SetOnNotify(TppNotifyEvent::FromFunction([&](TObject*, TppCommunicator* c, int) {
        // Other notifications are ignored. If none came from the child, the text would stay empty
        // and the check below would fail.
        if (c == child)
            seen = TraTppRelativeRTTI::Class()->GetPropValueAsString(root, "FreeingChildren");
    }));
    root->Free();
    EXPECT_EQ(seen, QStringLiteral("True"));
}

TEST(RelativeTree, FreeingAChildLeavesItsParent) {
    Tree t;
    auto* root = t.Make("Root");
    t.Make("A", root);
    auto* b = t.Make("B", root);
    t.Make("C", root);
    b->Free();
    EXPECT_EQ(Children(root), QStringList({"A", "C"}));
}

// Fails in its constructor once it has a parent, a child and a link.
class TppHalfMade : public TppRelative {
    RL_CLASS(TppHalfMade, TppRelative)
public:
    // When a constructor throws, C++ runs the destructors of the bases that were completed, not
    // that of this class. Leaving the parent, freeing the child and dropping the link are
    // therefore all up to the base classes.
    TppHalfMade(TComponent* owner, TppRelative* parent, TppCommunicator* link)
        : TppRelative(owner) {
        SetParent(parent);
        NewObject<TppProbe>(owner)->SetParent(this);
        link->AddNotifyLink(this);
        throw EComponentError(QStringLiteral("x"));
    }
};
RL_DEFINE_CLASS(TppHalfMade) {}

TEST(RelativeTree, AFailedConstructorLeavesNoTrace) {
    Tree t;
    auto* parent = t.Make("Parent");
    auto* link = t.Make("Link");
    EXPECT_THROW(NewObject<TppHalfMade>(t.owner.get(), parent, link), EComponentError);
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(link->NotifyLinkCount(), 0);
    // The linked object hears of the failed one exactly once, as a removal.
    EXPECT_EQ(link->ops, std::vector<int>{ppopRemove});
    // Only Parent and Link remain: the failed object and the probe it had made as its child are
    // both gone from the owner.
    EXPECT_EQ(t.owner->ComponentCount(), 2);
}

// Setting a parent takes the child out and appends it, even when the parent is the same. Code that
// must keep the order should not set it again needlessly.
TEST(RelativeTree, SettingTheSameParentAgainMovesTheChildToTheEnd) {
    Tree t;
    auto* root = t.Make("Root");
    auto* a = t.Make("A", root);
    t.Make("B", root);
    a->SetParent(root);
    EXPECT_EQ(Children(root), QStringList({"B", "A"}));
    a->SetParent(nullptr);
    EXPECT_EQ(Children(root), QStringList({"B"}));
    // Without a parent there is no position, which reads as -1. The object itself lives on with
    // its owner.
    EXPECT_EQ(a->GetPosition(), -1);
    a->Free();
}

// An object cannot go under itself: the parent chain would be a cycle. Directly and by
// name, the tree stays as it was.
TEST(RelativeTree, AParentInsideTheObjectIsRefused) {
    Tree t;
    auto* root = t.Make("Root");
    auto* band = t.Make("Band", root);
    auto* region = t.Make("Region", band);
    auto* label = t.Make("Label", region);
    // Tries the object itself, its child and its grandchild, so a check that looked only at the
    // direct parent would not be enough.
    for (TppRelative* inside : {static_cast<TppRelative*>(band), static_cast<TppRelative*>(region),
                                static_cast<TppRelative*>(label)}) {
        try {
            band->SetParent(inside);
            ADD_FAILURE() << inside->Name().toStdString();
        } catch (const EDesignError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Band cannot be placed inside itself or its own children"));
        }
    }
    // Setting the parent by name must raise the same error, not return false as it does for a
    // value of the wrong class.
    EXPECT_THROW(TraTppRelativeRTTI::Class()->SetPropValue(region, QStringLiteral("Parent"),
                                                           TraValue(static_cast<TObject*>(label))),
                 EDesignError);
    EXPECT_EQ(band->Parent(), root);
    EXPECT_EQ(Children(root), QStringList({"Band"}));
    EXPECT_EQ(region->Parent(), band);
    EXPECT_EQ(Children(label), QStringList());
    // Root is an ancestor of Label, not a descendant, so this move closes no cycle. Label lands
    // after Band.
    label->SetParent(root); // across the tree, not into itself
    EXPECT_EQ(Children(root), QStringList({"Band", "Label"}));
    label->PropertyChanged();
}

// Each case starts from A, B, C and moves B, which stands at position 1.
struct PositionCase {
    int requested;
    QStringList expected;
};

// Lets GoogleTest show the case readably when it fails.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << "position " << c.requested;
}

class Position : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Position, IsClampedToTheParentsChildren) {
    Tree t;
    auto* root = t.Make("Root");
    t.Make("A", root);
    auto* b = t.Make("B", root);
    t.Make("C", root);
    // Attached only after the tree is built, so that the log holds nothing but the call under
    // test.
    auto* designer = NewObject<TTestDesigner>(t.owner.get());
    b->SetComponentDesigner(designer);
    // Positions are limited to 0 through 2 here: -5 puts B first, and 99 puts it last.
    b->SetPosition(GetParam().requested);
    EXPECT_EQ(Children(root), GetParam().expected);
    // The change is reported even when the order stays.
    EXPECT_EQ(designer->calls, QStringList({"modified"}));
}

INSTANTIATE_TEST_SUITE_P(RelativeTree, Position,
                         ::testing::Values(PositionCase{-5, {"B", "A", "C"}},
                                           PositionCase{99, {"A", "C", "B"}},
                                           PositionCase{1, {"A", "B", "C"}},
                                           PositionCase{0, {"B", "A", "C"}}),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                             // Test names may not contain a minus sign, so -5 becomes Minus5 and
                             // 99 becomes At99.
                             const int n = info.param.requested;
                             return (n < 0 ? "Minus" : "At") + std::to_string(n < 0 ? -n : n);
                         });

TEST(RelativeTree, WhileReadingSettingThePositionOnlyStoresIt) {
    Tree t;
    auto* root = t.Make("Root");
    auto* a = t.Make("A", root);
    t.Make("B", root);
    // In this state the requested 1 is only remembered. Outside it, the same call would have moved
    // A behind B.
    a->IncludeState(csReading);
    a->SetPosition(1);
    EXPECT_EQ(Children(root), QStringList({"A", "B"}));
    EXPECT_EQ(a->StreamedPosition(), 1);
}

// The children are moved, not copied: the source ends up empty, what the target held before is
// freed, and the flag for ordered children comes along.
TEST(RelativeTree, AssignRelativesTakesOverChildrenInOrder) {
    Tree t;
    auto* source = t.Make("Source");
    t.Make("A", source);
    t.Make("B", source);
    // Declared after the tree, so it is destroyed first. That matters because A and B end up with
    // this owner and still log into the tree's list when freed.
    TOwned<TComponent> otherOwner(NewObject<TComponent>(nullptr));
    auto* target = NewObject<TppProbe>(otherOwner.get());
    target->SetName(QStringLiteral("Target"));
    auto* old = NewObject<TppProbe>(otherOwner.get());
    old->SetName(QStringLiteral("Old"));
    old->freed = &t.freed;
    old->SetParent(target);
    source->SetOrderedChildren(true);
    target->AssignRelatives(source);
    EXPECT_EQ(Children(target), QStringList({"A", "B"}));
    EXPECT_EQ(source->GetChildCount(), 0);
    EXPECT_EQ(t.freed, QStringList({"Old"}));
    EXPECT_TRUE(target->OrderedChildren());
    // Children that had the source's owner move to the target's owner.
    EXPECT_EQ(target->GetChild(0)->Owner(), otherOwner.get());
    // Only Source is left with the first owner.
    EXPECT_EQ(t.owner->ComponentCount(), 1);
}

TEST(RelativeTree, ChildTypeFilesTheChildAgain) {
    Tree t;
    auto* root = t.Make("Root");
    auto* a = t.Make("A", root);
    t.Make("B", root);
    // Changing the type files the child anew, which puts it behind its siblings just as setting
    // the same parent does.
    a->SetChildType(3);
    EXPECT_EQ(a->ChildType(), 3);
    EXPECT_EQ(Children(root), QStringList({"B", "A"}));
}

TEST(RelativeTree, StreamHooksWalkChildrenInOrderAndSetParents) {
    Tree t;
    auto* root = t.Make("Root");
    t.Make("A", root);
    t.Make("B", root);
    QStringList seen;
    // The callback receives each child in order, which is how a writer would visit them.
    root->GetChildren([&](TComponent* c) { seen << c->Name(); }, t.owner.get());
    EXPECT_EQ(seen, QStringList({"A", "B"}));
    auto* c = t.Make("C");
    c->SetParentComponent(root);
    EXPECT_EQ(c->GetParentComponent(), root);
    c->SetParentComponent(t.owner.get()); // not a relative: ignored
    EXPECT_EQ(c->Parent(), root);
    EXPECT_TRUE(c->HasParent());
}

TEST(RelativeTree, ChangeOwnerTakesChildrenOfTheSameOwnerAlong) {
    Tree t;
    auto* root = t.Make("Root");
    t.Make("A", root);
    TOwned<TComponent> elsewhere(NewObject<TComponent>(nullptr));
    auto* foreign = NewObject<TppProbe>(elsewhere.get());
    foreign->SetName(QStringLiteral("F"));
    foreign->SetParent(root);
    TOwned<TComponent> target(NewObject<TComponent>(nullptr));
    // Root and A share an owner and move together, which makes 2. The child with a different owner
    // stays with it, so being in the tree alone does not change ownership.
    root->ChangeOwner(target.get());
    EXPECT_EQ(target->ComponentCount(), 2);
    EXPECT_EQ(foreign->Owner(), elsewhere.get());
}

} // namespace

namespace {

// Records the extra values an object defines for the stream.
class RecordingFiler : public TReader {
public:
    explicit RecordingFiler(TStream& s) : TReader(s) {}
    void DefineProperty(const QString& name, const TReaderProc& readData,
                        const TWriterProc& writeData, bool hasData) override {
        names << name;
        // Only ChildType is read, because the test stream holds just that one value. Reading
        // another name would consume it wrongly.
        if (readData && name == QLatin1String("ChildType")) readData(*this);
        // Reflects the last name defined, which is enough while ChildType is the only one. A
        // writer counts only if it also has data to write.
        hasWriter = static_cast<bool>(writeData) && hasData;
    }
    QStringList names;
    bool hasWriter = false;
};

TEST(RelativeStream, OldChildTypeIsReadButNeverWritten) {
    TMemoryStream stream;
    {
        TWriter w(stream);
        w.WriteInteger(std::int32_t{3});
    }
    stream.SetPosition(0);
    TOwned<TppProbe> probe(NewObject<TppProbe>(nullptr));
    RecordingFiler filer(stream);
    // Stands in for a load: the probe announces its extra values, and the filer feeds the stored 3
    // straight back into it.
    probe->DefineProperties(&filer);
    EXPECT_EQ(filer.names, QStringList({"ChildType"}));
    EXPECT_EQ(probe->ChildType(), 3);
    EXPECT_FALSE(filer.hasWriter);
}

TEST(RelativeStream, LengthsOfOlderVersionsAreTruncated) {
    TMemoryStream stream;
    {
        TWriter w(stream);
        w.WriteFloat(1234.9);
        w.WriteInteger(std::int32_t{-7});
        w.WriteFloat(1e12);
    }
    stream.SetPosition(0);
    TReader r(stream);
    // The fraction is cut off, since rounding would give 1235. Integers are taken as they are, and
    // 1e12 raises an error because it is far beyond a 32-bit integer.
    EXPECT_EQ(ppReadMMValue(r), 1234);
    EXPECT_EQ(ppReadMMValue(r), -7);
    EXPECT_THROW(ppReadMMValue(r), EReadError);
}

} // namespace
