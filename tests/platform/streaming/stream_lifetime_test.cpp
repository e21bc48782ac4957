// What a read leaves behind: pending references into objects freed later, the loading
// state after a failed read, and reads and frees on several threads at once.

#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/stream_test_util.h"
#include "tests/support/sample_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

class StreamLifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterSampleClasses(); }

    static TSampleNode* Find(TComponent* owner, const char* name) {
        return dynamic_cast<TSampleNode*>(owner->FindComponent(QString::fromLatin1(name)));
    }
};

// A node whose collection item refers to a component of a form that does not exist yet.
const QByteArray kItemWaitsForLaterForm = "object Form1: TSampleRoot\r\n"
                                          "  object A: TSampleNode\r\n"
                                          "    Items = <\r\n"
                                          "      item\r\n"
                                          "        Link = LaterForm.Far\r\n"
                                          "      end>\r\n"
                                          "  end\r\n"
                                          "end\r\n";

TEST_F(StreamLifetime, APendingReferenceGoesWithTheItemThatHeldIt) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    TBytesStream in(TextToBinary(kItemWaitsForLaterForm));
    ReadComponentFromStream(in, root.get());
    ASSERT_EQ(PendingGlobalReferenceCount(), 1);
    Find(root.get(), "A")->Items()->Clear();
    EXPECT_EQ(PendingGlobalReferenceCount(), 0);

    // The form that appears later has nothing to write into.
    TOwned<TSampleRoot> later(NewObject<TSampleRoot>(nullptr));
    later->SetName(QStringLiteral("LaterForm"));
    NewObject<TSampleNode>(later.get())->SetName(QStringLiteral("Far"));
    RegisterGlobalComponent(later.get());
    UnregisterGlobalComponent(later.get());
}

// A read that fails after it read some objects: what it made is freed, and every object it
// touched and that stays leaves the loading state, as after a read that succeeded.
struct FailedReadCase {
    const char* name;
    std::function<void(TComponent* root)> read; // fails with EReadError
    bool aExisted;                              // A was there before the read
};

void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedRead : public StreamLifetime, public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedRead, LeavesNothingLoading) {
    TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
    EXPECT_THROW(GetParam().read(root.get()), EReadError);
    EXPECT_EQ(Find(root.get(), "A") != nullptr, GetParam().aExisted);
    EXPECT_EQ(Find(root.get(), "B"), nullptr);
    EXPECT_EQ(Find(root.get(), "C"), nullptr);
    EXPECT_EQ(root->ComponentCount(), GetParam().aExisted ? 1 : 0);
    std::vector<TComponent*> touched = root->ComponentList();
    touched.push_back(root.get());
    for (TComponent* c : touched) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name().toStdString();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name().toStdString();
    }
}

// A's child C belongs to the window, not to A: only the read can free it.
const QByteArray kGoodA = "object A: TSampleNode\r\n  Width = 5\r\n"
                          "  object C: TSampleNode\r\n  end\r\nend\r\n";
const QByteArray kBadB = "object B: TSampleNode\r\n  Bogus = 1\r\nend\r\n";

INSTANTIATE_TEST_SUITE_P(
    StreamLifetime, FailedRead,
    ::testing::Values(
        FailedReadCase{"IntoAnExistingRoot",
                       [](TComponent* root) {
                           TBytesStream in(TextToBinary("object Form1: TSampleRoot\r\n" + kGoodA +
                                                        kBadB + "end\r\n"));
                           ReadComponentFromStream(in, root);
                       },
                       false},
        FailedReadCase{"IntoAnExistingObject",
                       [](TComponent* root) {
                           NewObject<TSampleNode>(root)->SetName(QStringLiteral("A"));
                           TBytesStream in(TextToBinary(
                               "object A: TSampleNode\r\n  Width = 5\r\n  Bogus = 1\r\nend\r\n"));
                           TReader reader(in);
                           reader.ReadSignature();
                           reader.SetRoot(root);
                           reader.SetOwner(root);
                           reader.ReadComponent(root->FindComponent(QStringLiteral("A")));
                       },
                       true},
        FailedReadCase{"ManyObjects",
                       [](TComponent* root) {
                           TBytesStream in(TextToBinary(kGoodA) + TextToBinary(kBadB) + '\0');
                           ReadComponentsFromStream(in, root, nullptr, nullptr);
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Templates are read and freed on worker threads while others do the same: references to
// forms that never appear stay pending and go with their objects.
TEST_F(StreamLifetime, ReadsAndFreesOnSeveralThreadsAtOnce) {
    const QByteArray binary = TextToBinary("object Form1: TSampleRoot\r\n"
                                           "  object A: TSampleNode\r\n"
                                           "    Link = NeverForm.Far\r\n"
                                           "    Items = <\r\n"
                                           "      item\r\n"
                                           "        Link = NeverForm.Other\r\n"
                                           "      end>\r\n"
                                           "  end\r\n"
                                           "  object B: TSampleNode\r\n"
                                           "    Link = A\r\n"
                                           "  end\r\n"
                                           "end\r\n");
    const int before = PendingGlobalReferenceCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&binary] {
            for (int i = 0; i < 100; ++i) {
                TOwned<TSampleRoot> root(NewObject<TSampleRoot>(nullptr));
                TBytesStream in(binary);
                ReadComponentFromStream(in, root.get());
                // Half of them lose the item first, the others go whole.
                if (i % 2) Find(root.get(), "A")->Items()->Clear();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(PendingGlobalReferenceCount(), before);
}

} // namespace
