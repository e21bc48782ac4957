// Mail merge of rich text with fields of in-memory pipelines: field tags by name or alias in
// any case, DBTEXT tags with display formats and named pipelines, tags that name nothing,
// values that hold tags, end tags before their start, and the parts of a DBTEXT tag.
#include "richtext_support.h"

#include "platform/richtext/richedit.h"
#include "report/components/richtext/mailmerge.h"
#include "report_fixtures.h"

#include <gtest/gtest.h>

namespace {

// One row of the merge table: the text goes in as UTF-8 plain text and must come out as merged.
// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
struct MergeCase {
    const char* name;
    const char* text;
    const char* merged;
};

// GoogleTest finds this overload by the argument's type; a failing row then shows its name instead
// of the raw bytes of its pointers.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is mixed in beside DataTest, so TEST_P and TEST_F tests can share this
// data. A TEST_F test has no parameter and must not call GetParam.
class MailMerge : public DataTest, public ::testing::WithParamInterface<MergeCase> {
protected:
    void SetUp() override {
        RegisterTsClasses();
        customers = NewObject<TppTestPipeline>(form.get());
        customers->SetName(QStringLiteral("plCustomers"));
        customers->AddField(QStringLiteral("Name"), dtString, QStringLiteral("Customer Name"));
        customers->AddField(QStringLiteral("Amount"), dtDouble);
        customers->AddField(QStringLiteral("Paid"), dtBoolean);
        customers->AddField(QStringLiteral("Note"));
        customers->AddField(QStringLiteral("Reference"));
        // One record, its values in the order of the AddField calls above. Note holds a tag of its
        // own field and Reference a tag of another field, which the cases about inserted values
        // rely on.
        customers->SetRecords(
            {{Variant(QStringLiteral("Ann Smith")), Variant(1250.0), Variant(true),
              Variant(QStringLiteral("<Note> and <Name>")), Variant(QStringLiteral("<Name>"))}});
        customers->Open();
        // This pipeline is neither the report's nor the one the table's test passes to Merge, so
        // its Item can only come from a tag that names plOrders.
        Make("plOrders", {{"Item"}}, {{Variant(QStringLiteral("Lot 12"))}});
        report = NewObject<TtsReport>(form.get());
        report->SetName(QStringLiteral("rptLetters"));
        report->SetDataPipeline(customers);
    }
    void TearDown() override {
        // The form goes first, while the classes of the objects made with it are still registered.
        form.reset();
        UnregisterTsClasses();
    }

    // Runs two passes over one edit. The field pass leaves a DBTEXT tag alone, since no field is
    // called "dbtext", and the second pass then reads the text the first one left. A null pipeline
    // skips the first pass, but the second still runs and has the report to work with.
    QString Merge(const char* text, TppDataPipeline* pipeline) {
        const TOwned<TCustomRichEdit> edit(ppCreateRichEdit(nullptr));
        edit->LoadPlainText(QString::fromUtf8(text));
        if (pipeline) TppMailMerge::MergeFieldTags(edit.get(), pipeline);
        TppMailMerge::MergeDBTextTags(edit.get(), pipeline, report);
        return edit->Text();
    }

    // Both objects are made with the form as their owner, so these pointers are good only until
    // TearDown resets it.
    TppTestPipeline* customers = nullptr;
    TtsReport* report = nullptr;
};

TEST_P(MailMerge, PutsTheDataInPlaceOfTheTags) {
    EXPECT_EQ(Merge(GetParam().text, customers), QString::fromUtf8(GetParam().merged));
}

// The same amount of 1250.0 comes out as "1250" without a format, "1250.00" with '0.00' and
// "1,250.00" with '#,0.00'. For the true value of Paid, the part of the format before the
// semicolon is shown. A field tag that names nothing stays in the text, while a complete DBTEXT
// tag that names no known field or pipeline is replaced by nothing.
INSTANTIATE_TEST_SUITE_P(
    Tags, MailMerge,
    ::testing::Values(
        MergeCase{"FieldByName", "Dear <Name>,", "Dear Ann Smith,"},
        MergeCase{"FieldByAlias", "Dear <Customer Name>,", "Dear Ann Smith,"},
        MergeCase{"AnyCase", "<name> <NAME> <nAmE>", "Ann Smith Ann Smith Ann Smith"},
        MergeCase{"FieldOfNoNameStays", "<Nobody> and <Name>", "<Nobody> and Ann Smith"},
        MergeCase{"LoneBrackets", "a > b <Name> c <", "a > b Ann Smith c <"},
        // An inserted value is not scanned again: tags in it stay as they are (a value
        // holding its own tag would otherwise be inserted without end).
        MergeCase{"ValueHoldingATag", "Ref <Reference>.", "Ref <Name>."},
        MergeCase{"ValueHoldingItsOwnTag", "x <Note> y <Name>", "x <Note> and <Name> y Ann Smith"},
        MergeCase{"DBText", "Paid by <dbtext>Name</dbtext>.", "Paid by Ann Smith."},
        MergeCase{"DBTextByAlias", "<dbtext>Customer Name</dbtext>", "Ann Smith"},
        MergeCase{"DisplayFormat", "<dbtext displayformat='0.00'>Amount</dbtext>", "1250.00"},
        MergeCase{"UpperAndMixedCase",
                  "<DBTEXT DisplayFormat='#,0.00'>amount</DbText>|<DbText>NAME</DBTEXT>",
                  "1,250.00|Ann Smith"},
        MergeCase{"BothAttributes",
                  "<dbtext datapipeline='plCustomers' displayformat='Yes;No'>Paid</dbtext>", "Yes"},
        // A ">" inside a quoted format does not end the opening tag.
        MergeCase{"FormatHoldingAnAngleBracket", "<dbtext displayformat='Yes>;No'>Paid</dbtext>",
                  "Yes>"},
        MergeCase{"NamedPipeline", "<dbtext datapipeline='plOrders'>Item</dbtext>", "Lot 12"},
        MergeCase{"PipelineThatDoesNotExist",
                  "<dbtext datapipeline='plOrders'>Item</dbtext>/"
                  "<dbtext datapipeline='plGone'>Name</dbtext>/",
                  "Lot 12//"},
        MergeCase{"FieldThatDoesNotExist", "[<dbtext>Nobody</dbtext>]", "[]"},
        // An end tag before its start tag is text; the pair after it still merges.
        MergeCase{"EndTagFirst", "end</dbtext> then <dbtext>Name</dbtext>",
                  "end</dbtext> then Ann Smith"},
        MergeCase{"OnlyReversedTags", "</dbtext>Name<dbtext>", "</dbtext>Name<dbtext>"},
        MergeCase{"UnclosedTag", "<dbtext>Name", "<dbtext>Name"},
        MergeCase{"OverParagraphs", "Dear <Name>,\r<dbtext>Amount</dbtext>",
                  "Dear Ann Smith,\r1250"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the argument and the report's pipeline both null, "<Name>" stays because the field pass is
// not run, and the first DBTEXT tag has no source and leaves nothing before the bar. The second
// names plOrders itself and still gives "Lot 12".
TEST_F(MailMerge, WithoutAPipelineFieldTagsStayAndDBTextTagsEmpty) {
    report->SetDataPipeline(nullptr);
    EXPECT_EQ(Merge("<Name>: <dbtext>Name</dbtext>|<dbtext datapipeline='plOrders'>Item</dbtext>",
                    nullptr),
              QStringLiteral("<Name>: |Lot 12"));
}

// A whole tag and the three parts expected from it; a part the tag doesn't give is expected as an
// empty string.
struct ParseCase {
    const char* name;
    const char* tag;
    TppMergeInfo info;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeTagParts : public ::testing::TestWithParam<ParseCase> {};

// The parts are compared one by one, so a failure tells which of them was read wrongly.
TEST_P(MergeTagParts, AreReadAsWritten) {
    const TppMergeInfo info = TppMailMerge::ParseMergeTag(QString::fromLatin1(GetParam().tag));
    EXPECT_EQ(info.DataPipeline, GetParam().info.DataPipeline);
    EXPECT_EQ(info.DisplayFormat, GetParam().info.DisplayFormat);
    EXPECT_EQ(info.FieldName, GetParam().info.FieldName);
}

// Attribute names are matched in any case and order, but values keep their own case: 'PlOrders'
// stays as written. In the last row the quote opened before plOrders never closes, so the ">"
// after it does not end the opening tag and all three parts stay empty, the field name too.
INSTANTIATE_TEST_SUITE_P(
    Tags, MergeTagParts,
    ::testing::Values(
        ParseCase{"Plain", "<dbtext>Amount</dbtext>", {"", "", "Amount"}},
        ParseCase{"AsTheEditorWritesIt",
                  "<dbtext datapipeline='plOrders' displayformat='$#,0.00'>Total Due</dbtext>",
                  {"plOrders", "$#,0.00", "Total Due"}},
        ParseCase{"AttributesReversedAndUpperCase",
                  "<DBTEXT DISPLAYFORMAT='mm/dd/yy' DATAPIPELINE='PlOrders'>Date</DBTEXT>",
                  {"PlOrders", "mm/dd/yy", "Date"}},
        ParseCase{"UnclosedQuote", "<dbtext datapipeline='plOrders>Item</dbtext>", {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
