/*
 * Checks how pipelines are written to form text and read back. Most tests start from the fixture's
 * form with a master, plCustomers, and a linked detail, plOrders. They turn it into text with
 * ToText, sometimes edit that text, and load a separate copy with ReadForm. Others load
 * hand-written text in an older layout. A master passes through the text as a name, and
 * ResolveMasterPipeline later turns that name into a pointer, so the tests look at the two
 * separately.
 */
#include "pipeline_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/model/data/field.h"
#include "report/model/data/pipelinelist.h"

// A pipeline class that publishes its master, as concrete pipelines may.
class TppPublishingPipeline : public TppTestPipeline {
    // The class name is also the text after the colon in a layout's object line, which is how the
    // legacy cases ask for this class.
    RL_CLASS(TppPublishingPipeline, TppTestPipeline)
public:
    explicit TppPublishingPipeline(TComponent* owner) : TppTestPipeline(owner) {}
};

RL_DEFINE_CLASS(TppPublishingPipeline) {
    // Publishing the property lets the reader set the master pointer itself while loading.
    // TppTestPipeline stands for the opposite case, where only the name is kept.
    b.Property("MasterDataPipeline", &TppPublishingPipeline::MasterDataPipeline,
               &TppPublishingPipeline::SetMasterDataPipeline);
}

namespace {

// Gives null both when the form has no component of that name and when it has one of another
// class, so callers assert the result before using it.
template <class T = TppTestPipeline> T* Find(TComponent* form, const char* name) {
    return dynamic_cast<T*>(form->FindComponent(QString::fromLatin1(name)));
}

class PipelineStream : public DataTest {
protected:
    void SetUp() override {
        // The reader can only create a TppPublishingPipeline from text if the class is registered
        // by then. TearDown takes the registration back, so it doesn't reach into other tests.
        RegisterClass(TppPublishingPipeline::StaticClass());
        // The dotted legacy reference Form1.plCustomers starts with this name.
        form->SetName("Form1");
        // The final false leaves the pipeline closed, as streaming needs only its definition and
        // not its records.
        customers = Make("plCustomers", {{"CustNo", dtInteger}}, {{1}}, false);
        orders = Make("plOrders", {{"CustNo", dtInteger}, {"Item"}}, {}, false);
        orders->Fields(1)->SetFieldAlias("Ordered item");
        // The link is what makes plOrders a detail and plCustomers its master. The field names are
        // given master first, then detail.
        orders->AddLink(customers, "CustNo", "CustNo");
    }
    void TearDown() override { UnRegisterClass(TppPublishingPipeline::StaticClass()); }

    TppTestPipeline* customers = nullptr;
    TppTestPipeline* orders = nullptr;
};

TEST_F(PipelineStream, TheMastersNameIsWrittenOnlyForADetail) {
    QByteArray text = ToText(form.get());
    // Both pipelines are in the text, so a count of 1 shows that plCustomers, which has no master,
    // writes no such line.
    EXPECT_EQ(text.count("MasterDataPipelineName"), 1);
    EXPECT_TRUE(text.contains("MasterDataPipelineName = 'plCustomers'")) << text.constData();
}

TEST_F(PipelineStream, FieldsAndLinksComeBackAndTheMasterResolvesByName) {
    TOwned<TPipelineForm> copy = ReadForm(ToText(form.get()));
    // These are new objects owned by the copy. The master must later resolve to readCustomers here
    // and not to the fixture's own customers.
    auto* readOrders = Find(copy.get(), "plOrders");
    auto* readCustomers = Find(copy.get(), "plCustomers");
    ASSERT_TRUE(readOrders && readCustomers);
    EXPECT_EQ(readOrders->MasterDataPipelineName(), "plCustomers");
    ASSERT_EQ(readOrders->GetFieldCount(), 2);
    EXPECT_TRUE(readOrders->Fields(1)->IsEqual(orders->Fields(1)));
    EXPECT_EQ(readOrders->Fields(1)->FieldAlias(), "Ordered item");
    EXPECT_EQ(readOrders->Fields(0)->DataType(), dtInteger);
    ASSERT_EQ(readOrders->GetLinkCount(), 1);
    EXPECT_EQ(readOrders->Links(0)->MasterFieldName(), "CustNo");
    EXPECT_EQ(readOrders->Links(0)->DetailFieldName(), "CustNo");

    // The list gives the lookup its candidates. Reading has restored only the name, and the
    // resolve call finds the pipeline that bears it.
    TppDataPipelineList list(readOrders);
    readOrders->ResolveMasterPipeline(&list);
    EXPECT_EQ(readOrders->MasterDataPipeline(), readCustomers);
    EXPECT_TRUE(readOrders->IsLinked());
    // Empty once the master is found; the next test shows the name it holds otherwise.
    EXPECT_TRUE(readOrders->MissingMasterName().isEmpty());
}

// A layout whose master no longer exists loads; the name stays for generation to report.
TEST_F(PipelineStream, AMissingMasterLeavesTheReferenceEmptyAndNamesIt) {
    QByteArray text = ToText(form.get());
    // If the written form of this line ever changes, the replacement finds nothing and the check
    // for plGone below fails.
    text.replace("MasterDataPipelineName = 'plCustomers'", "MasterDataPipelineName = 'plGone'");
    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* readOrders = Find(copy.get(), "plOrders");
    ASSERT_TRUE(readOrders);
    TppDataPipelineList list(readOrders);
    EXPECT_NO_THROW(readOrders->ResolveMasterPipeline(&list));
    EXPECT_EQ(readOrders->MasterDataPipeline(), nullptr);
    EXPECT_EQ(readOrders->MissingMasterName(), "plGone");
}

// One old layout: the class of the detail pipeline, the reference as stored, and what must be left
// of it after reading.
struct LegacyCase {
    const char* why;
    const char* pipelineClass;
    const char* value;
    // The component's own name, without any form name before a dot.
    const char* expectedName;
    // Whether the pointer is already set straight after ReadForm, with no call to
    // ResolveMasterPipeline.
    bool resolvedOnRead;
};

// GoogleTest finds this overload by argument lookup and prints the reason instead of the struct's
// raw bytes when a case fails.
void PrintTo(const LegacyCase& c, std::ostream* os) {
    *os << c.why;
}

class LegacyMaster : public PipelineStream, public ::testing::WithParamInterface<LegacyCase> {};

// Older layouts stored the master as a reference; its name is kept even when the reference
// itself cannot be resolved, and a class that no longer publishes it still reads it.
TEST_P(LegacyMaster, TheOldReferenceBecomesTheMastersName) {
    const LegacyCase& c = GetParam();
    // The reference stands without quotes because it is an identifier, unlike the quoted string
    // used for MasterDataPipelineName.
    QByteArray text = QByteArray("object Form1: TPipelineForm\r\n"
                                 "  object plCustomers: TppTestPipeline\r\n"
                                 "  end\r\n"
                                 "  object plOrders: ") +
                      c.pipelineClass + "\r\n    MasterDataPipeline = " + c.value +
                      "\r\n  end\r\nend\r\n";
    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* readOrders = Find(copy.get(), "plOrders");
    ASSERT_TRUE(readOrders) << c.why;
    EXPECT_EQ(readOrders->MasterDataPipelineName(), QLatin1String(c.expectedName)) << c.why;
    EXPECT_EQ(readOrders->MasterDataPipeline() != nullptr, c.resolvedOnRead) << c.why;
}

// In the dotted case Form1.plCustomers is cut to plCustomers and the pointer stays null, as the
// class doesn't publish the property. In the last case the class does publish it but no plMissing
// exists, so again only the name is left.
INSTANTIATE_TEST_SUITE_P(Layouts, LegacyMaster,
                         ::testing::Values(LegacyCase{"not published, dotted", "TppTestPipeline",
                                                      "Form1.plCustomers", "plCustomers", false},
                                           LegacyCase{"published, resolvable",
                                                      "TppPublishingPipeline", "plCustomers",
                                                      "plCustomers", true},
                                           LegacyCase{"published, gone", "TppPublishingPipeline",
                                                      "plMissing", "plMissing", false}));

TEST_F(PipelineStream, OpenAndCloseHandlersAreFoundOnTheRoot) {
    QByteArray text = "object Form1: TPipelineForm\r\n"
                      "  object plCustomers: TppTestPipeline\r\n"
                      "    OnOpen = PipelineOpened\r\n"
                      "    OnClose = PipelineClosed\r\n"
                      "  end\r\n"
                      "  object plOrders: TppTestPipeline\r\n"
                      "    OnOpen = NoSuchMethod\r\n"
                      "  end\r\n"
                      "end\r\n";
    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* readCustomers = Find(copy.get(), "plCustomers");
    auto* readOrders = Find(copy.get(), "plOrders");
    ASSERT_TRUE(readCustomers && readOrders);
    // Opening and then closing must reach the two form methods in that order, which the form's
    // opened list records.
    readCustomers->Open();
    readCustomers->Close();
    EXPECT_EQ(copy->opened, QStringList({"opened", "closed"}));
    // A handler name the form doesn't know must not stop the load; the event just stays
    // unassigned.
    EXPECT_FALSE(readOrders->AfterOpen().Assigned());
    // Neither is written back.
    EXPECT_FALSE(ToText(copy.get()).contains("OnOpen"));
}

TEST_F(PipelineStream, AFieldsOldVisibleFlagIsReadAndDropped) {
    QByteArray text = "object Form1: TPipelineForm\r\n"
                      "  object plCustomers: TppTestPipeline\r\n"
                      "    object fldCustNo: TppField\r\n"
                      "      FieldName = 'CustNo'\r\n"
                      "      Visible = False\r\n"
                      "    end\r\n"
                      "  end\r\n"
                      "end\r\n";
    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* readCustomers = Find(copy.get(), "plCustomers");
    ASSERT_TRUE(readCustomers);
    // The nested field object must end up in its pipeline's field list, with the
    // unknown-to-writers Visible line causing no failure.
    ASSERT_EQ(readCustomers->GetFieldCount(), 1);
    EXPECT_EQ(readCustomers->Fields(0)->FieldName(), "CustNo");
    // Searches the whole text, so the word may not turn up in the form or in any component on it.
    EXPECT_FALSE(ToText(copy.get()).contains("Visible"));
}

} // namespace
