/*
 * Builds small windows of sample nodes, writes them to the binary form and reads them back,
 * checking that ownership, child order, references, events and collections survive. A round trip
 * goes from the tree to bytes, to text, back to bytes and into a fresh root, and is judged by
 * comparing bytes as well as by looking at the new objects. Other cases take one step at a time:
 * the order of Loaded calls, several objects in one stream, and the reader's look-ahead.
 * References between windows go through a global registry and a global count of pending
 * references, so tests that register a window also unregister it before it is freed.
 */
#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/stream_test_util.h"
#include "tests/support/sample_classes.h"

#include <gtest/gtest.h>

namespace {

class StreamTree : public ::testing::Test {
protected:
    // The reader creates objects from class names in the stream, so the classes are registered
    // once before the first test of the suite runs.
    static void SetUpTestSuite() { RegisterSampleClasses(); }

    // Owner and parent are separate: the owner frees the node and is where Find looks it up, while
    // the parent decides under which object it is nested in the stream.
    TSampleNode* Node(TComponent* owner, const char* name, TSampleNode* parent = nullptr) {
        auto* n = NewObject<TSampleNode>(owner);
        n->SetName(QString::fromLatin1(name));
        n->SetParentNode(parent);
        return n;
    }

    // Gives null both when the owner has no component of that name and when it has one that is no
    // TSampleNode.
    static TSampleNode* Find(TComponent* owner, const char* name) {
        return dynamic_cast<TSampleNode*>(owner->FindComponent(QString::fromLatin1(name)));
    }
};

// Nodes read under a panel are owned by it, as the panel's children were.
class TOwningNode : public TSampleNode {
    RL_CLASS(TOwningNode, TSampleNode)
public:
    using TSampleNode::TSampleNode;
    // Without this override a child read under the panel would belong to the window, and the path
    // Panel.Inner would no longer lead to it.
    TComponent* GetChildOwner() override { return this; }
};
RL_DEFINE_CLASS(TOwningNode) {}

// A window with a band, two labels, a panel that owns its own child, a collection,
// references of every kind and an event handler.
struct SampleWindow {
    TOwned<TSampleRoot> root{NewObject<TSampleRoot>(nullptr)};
    TOwned<TSampleRoot> other{NewObject<TSampleRoot>(nullptr)};
    // Plain pointers into the two trees: the nodes belong to root, other or panel and go when
    // those are freed.
    TSampleNode* band;
    TSampleNode* label1;
    TSampleNode* label2;
    TSampleNode* panel;
    TSampleNode* inner;
    TSampleNode* far;

    SampleWindow() {
        root->SetName(QStringLiteral("Form1"));
        root->SetCaption(QStringLiteral("Receipt"));
        other->SetName(QStringLiteral("OtherForm"));
        far = NewObject<TSampleNode>(other.get());
        far->SetName(QStringLiteral("Far"));

        band = NewObject<TSampleNode>(root.get());
        band->SetName(QStringLiteral("Band1"));
        band->SetHeight(200);
        label1 = NewObject<TSampleNode>(root.get());
        label1->SetName(QStringLiteral("Label1"));
        label1->SetParentNode(band);
        label1->SetCaption(QStringLiteral("Received From"));
        label1->Font()->SetStyle({smBold, smItalic});
        label1->Font()->SetColor(0xFFFFFF);
        label1->SetLink(band);                                                   // own
        label1->SetOnClick(TNotifyEvent(root.get(), &TSampleRoot::ButtonClick)); // event
        label2 = NewObject<TSampleNode>(root.get());
        label2->SetName(QStringLiteral("Label2"));
        label2->SetParentNode(band);
        label2->SetLink(root.get()); // the root itself
        auto* item = static_cast<TSampleItem*>(label2->Items()->Add());
        item->SetCaption(QStringLiteral("first"));
        item->SetLink(label1);
        item = static_cast<TSampleItem*>(label2->Items()->Add());
        // This item sets nothing but Value, so its text must show neither a Caption nor a Link.
        item->SetValue(7);

        panel = NewObject<TOwningNode>(root.get());
        panel->SetName(QStringLiteral("Panel"));
        inner = NewObject<TSampleNode>(panel);
        inner->SetName(QStringLiteral("Inner"));
        inner->SetParentNode(panel);
        inner->SetLink(far);   // a component of another window
        panel->SetLink(inner); // deeper: owned by an owned component
        // The root's own properties stand before its children in the stream, so this reference
        // names an object that has not been read yet.
        root->SetMainNode(label2);
    }
};

TEST_F(StreamTree, TreeSurvivesBinaryToTextToBinary) {
    RegisterClass(TOwningNode::StaticClass());
    SampleWindow w;
    // Nothing below reads this value back by itself; the byte comparisons are what cover it.
    w.label1->SetWide(QStringLiteral("x"));

    QByteArray binary = WriteBinary(w.root.get());
    QByteArray text = BinaryToText(binary);
    EXPECT_TRUE(text.contains("Link = Band1\r\n")) << text.constData();
    // Owner is the word for the root itself, so the reference does not depend on the window's
    // name.
    EXPECT_TRUE(text.contains("Link = Owner\r\n"));
    EXPECT_TRUE(text.contains("Link = OtherForm.Far\r\n"));
    EXPECT_TRUE(text.contains("Link = Panel.Inner\r\n"));
    EXPECT_TRUE(text.contains("OnClick = ButtonClick\r\n"));
    EXPECT_TRUE(text.contains("Font.Style = [smBold, smItalic]\r\n"));
    EXPECT_TRUE(text.contains("Font.Color = clWhite\r\n"));
    EXPECT_TRUE(text.contains("      Items = <\r\n        item\r\n          Caption = 'first'\r\n"
                              "          Link = Label1\r\n        end\r\n        item\r\n"
                              "          Value = 7\r\n        end>\r\n"));
    // Equal bytes show that the text form loses nothing the binary form holds.
    EXPECT_EQ(TextToBinary(text), binary);

    // Read into a fresh window while the other window exists.
    RegisterGlobalComponent(w.other.get());
    TOwned<TSampleRoot> copy(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(TextToBinary(text));
    ReadComponentFromStream(in, copy.get());
    // The registration had to last through the read, or OtherForm.Far would have stayed pending
    // and Inner's Link null.
    UnregisterGlobalComponent(w.other.get());

    EXPECT_EQ(copy->Name(), QStringLiteral("Form1"));
    EXPECT_EQ(copy->Caption(), QStringLiteral("Receipt"));
    TSampleNode* band = Find(copy.get(), "Band1");
    TSampleNode* label1 = Find(copy.get(), "Label1");
    TSampleNode* label2 = Find(copy.get(), "Label2");
    TSampleNode* panel = Find(copy.get(), "Panel");
    ASSERT_TRUE(band && label1 && label2 && panel);
    ASSERT_EQ(band->Children().size(), 2u);
    EXPECT_EQ(band->Children()[0], label1);
    EXPECT_EQ(band->Children()[1], label2);
    EXPECT_EQ(copy->MainNode(), label2);
    EXPECT_EQ(label1->Link(), band);
    // References inside the window lead to the new objects: Owner now means the copy, not the
    // window that was written.
    EXPECT_EQ(label2->Link(), copy.get());
    EXPECT_EQ(label1->Font()->Style(), (TStyleMarks{smBold, smItalic}));
    EXPECT_EQ(label1->Font()->Color(), 0xFFFFFF);
    ASSERT_EQ(label2->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TSampleItem*>(label2->Items()->Items(0))->Link(), label1);
    EXPECT_EQ(static_cast<TSampleItem*>(label2->Items()->Items(1))->Value(), 7);
    // Looked up in the panel, not in the copy, because GetChildOwner made the panel the owner of
    // what was read under it.
    TSampleNode* inner = Find(panel, "Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(panel->Link(), inner);
    // A reference out of the window is not copied: both windows' Inner nodes point to the same
    // Far.
    EXPECT_EQ(inner->Link(), w.far);
    // The handler is bound to the new window.
    ASSERT_TRUE(label1->OnClick().Assigned());
    label1->OnClick()(label1);
    EXPECT_EQ(copy->Clicks, 1);
    EXPECT_EQ(w.root->Clicks, 0);

    EXPECT_EQ(WriteBinary(copy.get()), binary);
}

// References are written as names, so one to a nameless component cannot be expressed and the
// property is omitted, for a node and for a collection item alike.
TEST_F(StreamTree, UnnamedReferenceTargetIsLeftOut) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TSampleNode* a = Node(root.get(), "A");
    auto* unnamed = NewObject<TSampleNode>(root.get());
    a->SetLink(unnamed);
    auto* item = static_cast<TSampleItem*>(a->Items()->Add());
    item->SetLink(unnamed);
    QByteArray text = BinaryToText(WriteBinary(root.get()));
    EXPECT_FALSE(text.contains("Link")) << text.constData();
}

TEST_F(StreamTree, LoadedRunsInReadOrderAfterReferencesAreSet) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TSampleNode* a = Node(root.get(), "A");
    TSampleNode* b = Node(root.get(), "B", a);
    Node(root.get(), "C", a);
    Node(root.get(), "D");
    b->SetLink(Find(root.get(), "D")); // a reference forward in the stream
    QByteArray binary = WriteBinary(root.get());

    QStringList log;
    // The log is a local of this test, so the global pointer is cleared right after the read,
    // before it could dangle.
    gLoadedLog = &log;
    TOwned<TSampleRoot> copy(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(binary);
    ReadComponentFromStream(in, copy.get());
    gLoadedLog = nullptr;
    // Children come before their parent: A opens first in the stream, but B and C nested in it are
    // finished before it, and D follows as the next top node.
    EXPECT_EQ(log, (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(Find(copy.get(), "B")->Link(), Find(copy.get(), "D"));
    EXPECT_FALSE(Find(copy.get(), "B")->IsLoading());
}

TEST_F(StreamTree, ManyObjectConventionCallsBackForEachTopObject) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TSampleNode* a = Node(root.get(), "A");
    TSampleNode* b = Node(root.get(), "B");
    b->SetLink(a);
    TMemoryStream ms;
    WriteComponentsToStream(ms, root.get(), {a, b});
    EXPECT_EQ(ms.Bytes().right(1), Bytes({0}));
    // Each object carries its own signature, and a single zero byte closes the whole series.
    EXPECT_EQ(ms.Bytes().count("TPF0"), 2);

    TOwned<TSampleRoot> target(NewObject<TSampleRoot>(nullptr));
    QStringList seen;
    // Writing left the position at the end, so the stream is rewound before it is read.
    ms.SetPosition(0);
    ReadComponentsFromStream(ms, target.get(), nullptr, [&](TComponent* c) { seen << c->Name(); });
    EXPECT_EQ(seen, (QStringList{"A", "B"}));
    // The read consumes the closing zero as well, so data placed after the series could be read
    // next.
    EXPECT_EQ(ms.Position(), ms.Size());
    EXPECT_EQ(Find(target.get(), "B")->Link(), Find(target.get(), "A"));
}

TEST_F(StreamTree, PendingGlobalReferenceResolvesWhenTheWindowAppears) {
    QByteArray text = "object Form1: TSampleRoot\r\n"
                      "  object A: TSampleNode\r\n"
                      "    Link = LaterForm.Far\r\n"
                      "  end\r\n"
                      "  object B: TSampleNode\r\n"
                      "    Link = Nowhere\r\n"
                      "  end\r\n"
                      "end\r\n";
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(TextToBinary(text));
    ReadComponentFromStream(in, root.get());
    EXPECT_EQ(Find(root.get(), "B")->Link(), nullptr);
    EXPECT_EQ(Find(root.get(), "A")->Link(), nullptr);
    // LaterForm.Far names another window and waits; Nowhere has no window part and is given up at
    // the end of the read, hence 1 and not 2. The count is global, so this also relies on earlier
    // tests leaving nothing pending.
    EXPECT_EQ(PendingGlobalReferenceCount(), 1);

    TOwned<TSampleRoot> later(NewObject<TSampleRoot>(nullptr));
    later->SetName(QStringLiteral("LaterForm"));
    TSampleNode* far = Node(later.get(), "Far");
    // Registering resolves waiting references at once, so the window must already have its name
    // and its Far node.
    RegisterGlobalComponent(later.get());
    EXPECT_EQ(Find(root.get(), "A")->Link(), far);
    EXPECT_EQ(PendingGlobalReferenceCount(), 0);
    // The window stays alive until the test ends; still registered, it would satisfy the second
    // read at once and the count below would be 0 instead of 1.
    UnregisterGlobalComponent(later.get());

    // A pending reference of an object that is freed meanwhile goes with it.
    TOwned<TSampleRoot> root2(NewObject<TSampleRoot>(nullptr));
    TBytesStream in2(TextToBinary(text));
    ReadComponentFromStream(in2, root2.get());
    EXPECT_EQ(PendingGlobalReferenceCount(), 1);
    root2.reset();
    EXPECT_EQ(PendingGlobalReferenceCount(), 0);
}

TEST_F(StreamTree, LookAheadAndOldLengths) {
    // An older writer stored the defined length as an extended.
    QByteArray text = "object N: TSampleNode\r\n"
                      "  Extra = 12.750000000000000000\r\n"
                      "  OldName = 'legacy'\r\n"
                      "end\r\n";
    QByteArray binary = TextToBinary(text);
    TBytesStream in(binary);
    TOwned<TComponent> n(ReadComponentFromStream(in));
    auto* node = static_cast<TSampleNode*>(n.get());
    // The fraction is cut off, not rounded: 12.75 gives 12, where rounding would give 13.
    EXPECT_EQ(node->Extra, 12);
    EXPECT_EQ(node->OldName, QStringLiteral("legacy"));
    // Read-only names are never written back.
    EXPECT_FALSE(BinaryToText(WriteBinary(node)).contains("OldName"));

    // The same bytes are now walked by hand, and the calls must follow the stream's order:
    // signature, prefix, class name, object name, then pairs of property name and value.
    TBytesStream raw(binary);
    TReader reader(raw);
    reader.ReadSignature();
    int flags, pos;
    reader.ReadPrefix(flags, pos);
    EXPECT_EQ(reader.ReadStr(), QStringLiteral("TSampleNode"));
    EXPECT_EQ(reader.ReadStr(), QStringLiteral("N"));
    EXPECT_EQ(reader.NextPropName(), QStringLiteral("Extra"));
    // Asked twice on purpose: looking ahead must not move the reader, so ReadStr still finds the
    // same name afterwards.
    EXPECT_EQ(reader.NextPropName(), QStringLiteral("Extra"));
    EXPECT_EQ(reader.ReadStr(), QStringLiteral("Extra"));
    EXPECT_EQ(reader.NextValue(), vaExtended);
    EXPECT_EQ(reader.ReadIntegerOrFloat(), 12);
    EXPECT_EQ(reader.ReadStr(), QStringLiteral("OldName"));
    // Passes over the string 'legacy' without using it, which leaves the reader exactly at the end
    // of the property list.
    reader.SkipValue();
    EXPECT_TRUE(reader.EndOfList());
}

} // namespace

TEST_F(StreamTree, DesignPositionTravelsAsLeftAndTopWhenSet) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TSampleNode* placed = Node(root.get(), "Placed");
    // Top sits in the upper 16 bits and Left in the lower: (465 << 16) | 192 is written as Left =
    // 192 and Top = 465.
    placed->SetDesignInfo((465 << 16) | 192);
    TSampleNode* topOnly = Node(root.get(), "TopOnly");
    topOnly->SetDesignInfo(8 << 16);
    Node(root.get(), "Unplaced");
    QByteArray binary = WriteBinary(root.get());
    QByteArray text = BinaryToText(binary);
    EXPECT_TRUE(text.contains("Left = 192\r\n    Top = 465\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("Left = 0")) << text.constData();
    // A zero half is left out, so of the three nodes Placed alone has a Left line.
    EXPECT_EQ(text.count("Left ="), 1);

    TOwned<TSampleRoot> copy(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(binary);
    ReadComponentFromStream(in, copy.get());
    EXPECT_EQ(Find(copy.get(), "Placed")->DesignInfo(), (465 << 16) | 192);
    // With no Left in the stream that half stays 0, and reading Top = 8 fills the upper half
    // alone.
    EXPECT_EQ(Find(copy.get(), "TopOnly")->DesignInfo(), 8 << 16);
    EXPECT_EQ(Find(copy.get(), "Unplaced")->DesignInfo(), 0);
}
