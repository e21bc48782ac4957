// Names on load: the layout's own names come back as they were, a name another object of
// the window holds is given up for a default name, and references follow the renamed
// object.

#include "template_fixtures.h"

#include "platform/core/streams.h"

namespace {

TEST_F(TemplateTest, ANameTakenInTheWindowIsReplacedAndReferencesFollow) {
    const QByteArray bytes = SaveBytes(ftBinary);
    // Another object of the window now holds the label's name.
    amount->SetName(QStringLiteral("Amount9"));
    auto* other = NewObject<TComponent>(form.get());
    other->SetName(QStringLiteral("Amount1"));

    TBytesStream stream(bytes);
    Template()->LoadFromStream(stream);

    EXPECT_EQ(form->FindComponent(QStringLiteral("Amount1")), other);
    auto* renamed = dynamic_cast<TtsLabel*>(form->FindComponent(QStringLiteral("tsLabel1")));
    ASSERT_TRUE(renamed) << "the label read takes its class's default name";
    EXPECT_TRUE(renamed->RenamedDuringLoad());
    EXPECT_EQ(renamed->Band(), report->GetBand(ppbtDetail, 0));
    EXPECT_EQ(renamed->mmLeft(), 25400);
    auto* newLink = dynamic_cast<TLinkLabel*>(form->FindComponent(QStringLiteral("Link1")));
    ASSERT_TRUE(newLink);
    EXPECT_EQ(newLink->Partner(), renamed) << "the reference follows the new name";
    EXPECT_FALSE(newLink->RenamedDuringLoad());
    EXPECT_EQ(report->Name(), QStringLiteral("rptOrders"));
    EXPECT_EQ(form->FindComponent(QStringLiteral("Amount9")), nullptr) << "the old layout went";
}

} // namespace
