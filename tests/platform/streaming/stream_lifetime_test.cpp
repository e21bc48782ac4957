// What a read leaves behind: pending references into objects freed later.

#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/sample_classes.h"
#include "tests/platform/streaming/stream_test_util.h"

#include <gtest/gtest.h>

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

} // namespace
