// Auto-search criteria: their setters, values and sentences, the groups the dialog shows,
// and the copies made by name into and out of a real report.

#include "pipeline_fixtures.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/errors.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a report named "rptOrders" that belongs to the form of the base fixture. The
// criteria are made through that report, so they go when the form goes, unless a test frees one
// itself.
class AutoSearch : public DataTest {
protected:
    void SetUp() override {
        // The start-up comes before the first report is made; TearDown pairs it with the shutdown
        // after the last one is gone.
        ppAutoSearchStartup();
        report = NewObject<TppReport>(form.get());
        report->SetName(QStringLiteral("rptOrders"));
    }
    void TearDown() override {
        // The form goes first and takes the report and its criteria with it, so none of them is
        // alive during the shutdown.
        form.reset();
        ppAutoSearchShutdown();
    }
    TppAutoSearchField* Criterion(int index) const {
        return dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(index));
    }
    // Makes a criterion through the report, so the report keeps it and the pointer returned is
    // borrowed. CreateAutoSearchCriteria takes no data type, which is why the type is set
    // afterwards; it decides how the expression is converted when values are read.
    TppAutoSearchField* Add(const QString& pipeline, const QString& field, TppSearchOperatorType op,
                            const QString& expression, TppDataType type = dtString) {
        auto* c = dynamic_cast<TppAutoSearchField*>(
            report->CreateAutoSearchCriteria(pipeline, field, op, expression, false));
        c->SetDataType(type);
        return c;
    }

    // Borrowed from the form; a test must not use it after the form is reset.
    TppReport* report = nullptr;
};

// Setting one of the two flags clears the other without a second notification, and the alias
// copies the name until it is given a text of its own.
TEST_F(AutoSearch, MandatoryAndShowAllExcludeEachOtherAndTheAliasFollowsTheName) {
    TOwned<TppAutoSearchField> c(NewObject<TppAutoSearchField>(nullptr));
    int changes = 0;
    c->OnChange = [&changes](TppAutoSearchField*) { ++changes; };
    c->SetShowAllValues(true);
    c->SetMandatory(true);
    EXPECT_FALSE(c->ShowAllValues());
    c->SetShowAllValues(true);
    EXPECT_FALSE(c->Mandatory());
    // One call is one change, even when it also clears the other flag: ShowAllValues makes 1,
    // Mandatory makes 2 while clearing ShowAllValues, and ShowAllValues again makes 3.
    EXPECT_EQ(changes, 3);
    // SetDataType only stores.
    c->SetDataType(dtInteger);
    EXPECT_EQ(changes, 3);

    c->SetFieldName(QStringLiteral("Amount"));
    EXPECT_EQ(c->FieldAlias(), QStringLiteral("Amount"));
    c->SetFieldName(QStringLiteral("Total"));
    EXPECT_EQ(c->FieldAlias(), QStringLiteral("Total"));
    // From here the alias differs from the name, so renaming the field to "Net" must leave "Sum"
    // alone.
    c->SetFieldAlias(QStringLiteral("Sum"));
    c->SetFieldName(QStringLiteral("Net"));
    EXPECT_EQ(c->FieldAlias(), QStringLiteral("Sum"));
}

// Runs one expression per row through a new criterion, so no type or wild card is carried over
// from the row before.
TEST_F(AutoSearch, ValuesAreSplitQuotedAndConvertedByType) {
    struct Row {
        const char* why;
        QString expression;
        TppDataType type;
        QString wildCard;
        QList<Variant> values; // then one past the end is empty
    };
    // In the row with doubled quotes the outer pair is dropped, each inner pair becomes one quote
    // and the comma inside is text, so a single value comes out. With the wild card "%", "Sm"
    // becomes "Sm%" while "Jo%" already ends in it and stays.
    const Row rows[] = {
        {"integers split at the comma", "1,5", dtInteger, {}, {Variant(1), Variant(5)}},
        {"a trailing comma adds no value", "7,", dtInteger, {}, {Variant(7)}},
        {"a quoted value keeps its comma",
         "\"Smith, John\",Lee",
         dtString,
         {},
         {Variant("Smith, John"), Variant("Lee")}},
        {"doubled quotes inside quotes",
         "\"say \"\"hi\"\", x\"",
         dtString,
         {},
         {Variant("say \"hi\", x")}},
        {"an unclosed quote is taken as it is", "\"open", dtString, {}, {Variant("\"open")}},
        {"a decimal comma survives in quotes", "\"2,5\"", dtString, {}, {Variant("2,5")}},
        {"the wild card is added once", "Sm,Jo%", dtString, "%", {Variant("Sm%"), Variant("Jo%")}},
        {"floats", "1.5,2", dtDouble, {}, {Variant(1.5), Variant(2.0)}},
        {"currency", "3.25", dtCurrency, {}, {Variant(Currency::FromDouble(3.25))}},
        {"dates", "1/2/2026", dtDate, {}, {Variant::FromDate(EncodeDate(2026, 1, 2))}},
        {"other types give empty text", "x", dtBLOB, {}, {Variant(QString())}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TOwned<TppAutoSearchField> c(NewObject<TppAutoSearchField>(nullptr));
        c->SetDataType(row.type);
        c->SetWildCard(row.wildCard);
        c->SetSearchExpression(row.expression);
        // A wrong count ends the test here, because the loop below reads both lists by the same
        // index.
        ASSERT_EQ(c->GetValueCount(), row.values.size());
        // Comparing as text lets one loop serve integers, floats, currency, dates and strings.
        for (int i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(c->GetValues(i).AsString(), row.values[i].AsString()) << i;
        // The index is one past the last value: "1,5" has values at 0 and 1, so 2 is asked for and
        // gives an empty variant instead of an exception.
        EXPECT_TRUE(c->GetValues(static_cast<int>(row.values.size())).IsEmpty());
    }
    // The text is converted when a value is read, not when it is set: "x" is accepted as the
    // expression of an integer criterion, and GetFirstValue raises the error.
    TOwned<TppAutoSearchField> bad(NewObject<TppAutoSearchField>(nullptr));
    bad->SetDataType(dtInteger);
    bad->SetSearchExpression(QStringLiteral("x"));
    EXPECT_THROW(bad->GetFirstValue(), EConvertError);
}

// Joining has to protect commas and quotes that belong to a value. Were "1,000" and "2" joined
// bare, splitting would give three values instead of two.
TEST_F(AutoSearch, JoinedValuesReadBackAsTheSameValues) {
    const QStringList cases[] = {
        {QStringLiteral("North"), QStringLiteral("South")},
        {QStringLiteral("1,000"), QStringLiteral("2")},
        {QStringLiteral("\"quoted\""), QStringLiteral("a\"b")},
        {QStringLiteral("")},
        {QStringLiteral("x"), QStringLiteral(""), QStringLiteral("y")},
    };
    for (const QStringList& values : cases) {
        const QString joined = ppJoinSearchValues(values);
        const QStringList back = ppSplitSearchValues(joined);
        // An empty last value cannot be told from no value (as stored layouts have it).
        QStringList expected = values;
        // One empty value at the end is dropped: {""} is expected back as an empty list, while the
        // empty value between "x" and "y" stays and must survive the round trip.
        if (!expected.isEmpty() && expected.back().isEmpty()) expected.removeLast();
        EXPECT_EQ(back, expected) << joined.toStdString();
    }
    // Values without special characters are joined bare, with no quotes and no space after the
    // comma.
    EXPECT_EQ(ppJoinSearchValues({QStringLiteral("10"), QStringLiteral("20")}),
              QStringLiteral("10,20"));
}

// The stored text loses its thousands separators and outer spaces but keeps the decimal separator
// of the settings given.
TEST_F(AutoSearch, NumbersAreStoredWithoutThousandsSeparators) {
    TFormatSettings comma;
    TFormatSettings european;
    // The two separators trade places here, so "1.000,5" loses its point and keeps its comma,
    // giving "1000,5".
    european.DecimalSeparator = u',';
    european.ThousandSeparator = u'.';
    struct Row {
        QString text;
        TppDataType type;
        const TFormatSettings* settings;
        QString stored;
    };
    // Two rows come back unchanged: "12ab" is no number, and "1,000" of type dtString is text
    // whose comma means something. " 2,500 " shows trimming and the separator's removal together.
    const Row rows[] = {
        {"1,000", dtInteger, &comma, "1000"},       {"1,000.5", dtDouble, &comma, "1000.5"},
        {"1.000,5", dtDouble, &european, "1000,5"}, {"12ab", dtInteger, &comma, "12ab"},
        {"1,000", dtString, &comma, "1,000"},       {" 2,500 ", dtLongint, &comma, "2500"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ppNormalizeSearchNumber(row.text, row.type, *row.settings), row.stored)
            << row.text.toStdString();
}

// The sentence is put together from an opening, the field, the operator's words and the
// expression; the table below then checks the operator's words by themselves.
TEST_F(AutoSearch, TheSentenceNamesFieldOperatorAndValues) {
    TOwned<TppAutoSearchField> c(NewObject<TppAutoSearchField>(nullptr));
    c->SetFieldName(QStringLiteral("Amount"));
    c->SetSearchExpression(QStringLiteral("10,20"));
    c->SetSearchOperator(soBetween);
    c->SetFirstField(true);
    EXPECT_EQ(c->SearchDescription(),
              QStringLiteral("Show all data where the Amount is between 10,20"));
    // The first criterion opens with "Show all data where the", a later one with "and the". With
    // ShowAllValues on, "has any value." replaces the operator and the expression, although both
    // are still set.
    c->SetFirstField(false);
    c->SetShowAllValues(true);
    EXPECT_EQ(c->SearchDescription(), QStringLiteral("and the Amount has any value."));

    struct Row {
        TppSearchOperatorType op;
        TppDataType type;
        const char* text;
    };
    // The same operator reads differently by type: soEqual is "is" for a date and "is equal to"
    // for an integer, and soGreaterThan is "is after" for a date and time but "is greater than"
    // for text.
    const Row rows[] = {
        {soEqual, dtDate, "is"},
        {soEqual, dtInteger, "is equal to"},
        {soGreaterThan, dtDateTime, "is after"},
        {soGreaterThan, dtString, "is greater than"},
        {soGreaterThanOrEqualTo, dtTime, "is on or after"},
        {soLike, dtDate, "begins with"},
        {soNotInList, dtString, "does not match any of the values in this list"},
        {soNotBlank, dtInteger, "is not blank"},
    };
    // The one criterion is reused, with the operator set before the type; the words must follow
    // whichever pair is current.
    for (const Row& row : rows) {
        c->SetSearchOperator(row.op);
        c->SetDataType(row.type);
        EXPECT_EQ(c->OperatorDescription(), QLatin1String(row.text)) << row.op;
    }
}

// Reaches the criterion through its run-time type information, by property and method name, and
// then sends it through the form's text and back.
TEST_F(AutoSearch, CriteriaArePublishedAndReadByName) {
    TppAutoSearchField* c = Add(QStringLiteral("plOrders"), QStringLiteral("Amount"), soInList,
                                QStringLiteral("3,4,9"), dtInteger);
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(c->ClassType());
    ASSERT_EQ(rtti, TraTppAutoSearchFieldRTTI::Class());
    TraValue value;
    ASSERT_TRUE(rtti->GetPropValue(c, QStringLiteral("ValueCount"), value));
    // "3,4,9" holds three values, and "Value" below is the first of them. The alternative named in
    // std::get must be the one stored, or it throws.
    EXPECT_EQ(std::get<std::int32_t>(value), 3);
    ASSERT_TRUE(rtti->GetPropValue(c, QStringLiteral("Value"), value));
    EXPECT_EQ(std::get<Variant>(value).AsInteger(), 3);
    // "Value" can be read by name but not written; the refusal is a false result, not an
    // exception.
    EXPECT_FALSE(rtti->SetPropValue(c, QStringLiteral("Value"), TraValue(Variant(1))));

    std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("Values"));
    ASSERT_EQ(params->Count(), 2);
    // The parameters carry addresses: slot 0 is read as the index and slot 1 receives the result.
    // Both locals must therefore outlive the call. Index 2 counts from zero, so it gives the third
    // value, 9.
    std::int32_t index = 2;
    Variant result;
    params->SetParamValueAddress(0, &index);
    params->SetParamValueAddress(1, &result);
    ASSERT_TRUE(rtti->CallMethod(c, QStringLiteral("Values"), params.get()));
    EXPECT_EQ(result.AsInteger(), 9);

    EXPECT_TRUE(c->CriteriaEnabled());
    // The method takes no parameters, so a null list is passed.
    ASSERT_TRUE(rtti->CallMethod(c, QStringLiteral("DisableCriteria"), nullptr));
    EXPECT_FALSE(c->CriteriaEnabled());

    // The published properties, in their order, with the streamed ones read back.
    c->SetWildCard(QStringLiteral("*"));
    c->SetMandatory(true);
    // The whole form is written, since the report and its criteria are streamed as part of it. The
    // operator appears under its enumeration name, not as a number.
    const QByteArray text = ToText(form.get());
    EXPECT_TRUE(text.contains("SearchOperator = soInList")) << text.toStdString();
    EXPECT_LT(text.indexOf("Alignment"), text.indexOf("FieldName"));
    TOwned<TPipelineForm> back = ReadForm(text);
    // The form read back is a separate tree of objects, so its report has to be found by the name
    // given in SetUp.
    auto* read = dynamic_cast<TppReport*>(back->FindComponent(QStringLiteral("rptOrders")));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->AutoSearchFieldCount(), 1);
    auto* copy = dynamic_cast<TppAutoSearchField*>(read->AutoSearchFields(0));
    EXPECT_EQ(copy->SearchExpression(), QStringLiteral("3,4,9"));
    EXPECT_EQ(copy->DataType(), dtInteger);
    EXPECT_EQ(copy->WildCard(), QStringLiteral("*"));
    EXPECT_TRUE(copy->Mandatory());
}

// A pipeline that publishes what the dialog reads by name.
class TDescribedPipeline : public TppTestPipeline {
    RL_CLASS(TDescribedPipeline, TppTestPipeline)
public:
    explicit TDescribedPipeline(TComponent* owner) : TppTestPipeline(owner) {}
    QString Description() const { return description; }
    void SetDescription(const QString& value) { description = value; }
    int AutoSearchTabOrder() const { return tabOrder; }
    void SetAutoSearchTabOrder(int value) { tabOrder = value; }
    // Public so that the grouping test can set and check them directly, beside the published
    // accessors.
    QString description;
    int tabOrder = 0;
};
// Publishes the two properties under the names the groups look them up by; renaming either string
// breaks the lookup without a compile error.
RL_DEFINE_CLASS(TDescribedPipeline) {
    b.Property("Description", &TDescribedPipeline::Description,
               &TDescribedPipeline::SetDescription);
    b.Property("AutoSearchTabOrder", &TDescribedPipeline::AutoSearchTabOrder,
               &TDescribedPipeline::SetAutoSearchTabOrder);
}

// Criteria share a group when their pipelines have the same description, even if the pipelines
// differ: plOrders and plLines both say "Orders", so three criteria make two groups.
TEST_F(AutoSearch, CriteriaAreGroupedByTheirPipelinesDescription) {
    auto* orders = NewObject<TDescribedPipeline>(form.get());
    orders->SetName(QStringLiteral("plOrders"));
    orders->description = QStringLiteral("Orders");
    orders->tabOrder = 4;
    TppTestPipeline* items = Make("plItems", {{"Name"}}, {});
    // This pipeline is given a user name and no description, and the user name ends up as the
    // description of its group.
    items->SetUserName(QStringLiteral("Items"));
    auto* lines = NewObject<TDescribedPipeline>(form.get());
    lines->SetName(QStringLiteral("plLines"));
    lines->description = QStringLiteral("Orders");
    TppAutoSearchField* a = Add(QStringLiteral("plOrders"), QStringLiteral("Amount"), soEqual, {});
    TppAutoSearchField* b = Add(QStringLiteral("plItems"), QStringLiteral("Name"), soEqual, {});
    TppAutoSearchField* c = Add(QStringLiteral("plLines"), QStringLiteral("Qty"), soEqual, {});
    // The criterion was created with the text "plOrders" alone and finds the pipeline object by
    // that name.
    EXPECT_EQ(a->DataPipeline(), orders);

    TOwned<TppAutoSearchGroups> groups(NewObject<TppAutoSearchGroups>(nullptr));
    TList list;
    for (TppAutoSearchField* f : {a, b, c})
        list.Add(f);
    groups->AddAutoSearchFields(list);
    ASSERT_EQ(groups->GroupCount(), 2);
    // Groups are found by exact text, so "orders" in lower case gives -1. A group index out of
    // range gives null.
    EXPECT_EQ(groups->FindGroup(QStringLiteral("Orders")), 0);
    EXPECT_EQ(groups->FindGroup(QStringLiteral("orders")), -1);
    EXPECT_EQ(groups->GetGroup(5), nullptr);
    EXPECT_EQ(groups->GetGroup(0)->FieldCount(), 2);
    EXPECT_EQ(groups->GetGroup(0)->GetDataPipeline(), orders);
    EXPECT_EQ(groups->GetGroup(1)->Description(), QStringLiteral("Items"));
    // The pipeline's stored order is the group's, and a freed group writes it back.
    EXPECT_EQ(groups->GetGroup(0)->TabOrder(), 0); // the last criterion's pipeline
    // The group's order was 4 from plOrders and became 0 when the criterion of plLines joined. The
    // 7 set here belongs to the group until it is freed, and then goes to its first criterion's
    // pipeline, plOrders.
    groups->GetGroup(0)->SetTabOrder(7);
    // The criteria stay the report's.
    EXPECT_EQ(a->Parent(), report);
    TList all;
    // The fields come group by group, not in the order added: a and c from "Orders", then b from
    // "Items". That is why index 1 holds c.
    groups->GetAllFields(all);
    EXPECT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Items(1), c);

    // A copy of the groups holds copies; a criterion freed elsewhere leaves its group.
    TOwned<TppAutoSearchGroups> copy(NewObject<TppAutoSearchGroups>(nullptr));
    // The copied criteria are new objects with the same names, so they still resolve to the same
    // pipeline.
    copy->Assign(groups.get());
    ASSERT_EQ(copy->GroupCount(), 2);
    EXPECT_NE(copy->GetGroup(0)->GetField(0), a);
    EXPECT_EQ(copy->GetGroup(0)->GetField(0)->FieldName(), QStringLiteral("Amount"));
    EXPECT_EQ(copy->GetGroup(0)->GetField(0)->DataPipeline(), orders);
    // Freeing the criterion removes it from its group, from 2 fields to 1, and from the report,
    // which is counted at the end.
    c->Free();
    EXPECT_EQ(groups->GetGroup(0)->FieldCount(), 1);
    groups.reset();
    EXPECT_EQ(orders->tabOrder, 7);
    // Three criteria were made and one was freed; a and b are still the report's after the groups
    // have gone.
    EXPECT_EQ(report->AutoSearchFieldCount(), 2);
}

// A producer that offers no criteria interface.
class TNoProvider : public TComponent {
    RL_CLASS(TNoProvider, TComponent)
public:
    explicit TNoProvider(TComponent* owner) : TComponent(owner) {}
};
RL_DEFINE_CLASS(TNoProvider) {}

// The groups act as a carrier: GetAutoSearchGroups fills them with a report's criteria, and
// AssignAutoSearchFields hands these on and leaves the groups empty. They are therefore filled
// again before each further assignment.
TEST_F(AutoSearch, CopiesByNameGoIntoAReportAndBack) {
    Add(QStringLiteral("plOrders"), QStringLiteral("Amount"), soBetween, QStringLiteral("1,9"),
        dtInteger);
    Add(QStringLiteral("plOrders"), QStringLiteral("Region"), soEqual, QStringLiteral("North"));
    EXPECT_TRUE(TppAutoSearchRTTI::HasAutoSearchFields(report));

    TOwned<TppAutoSearchGroups> groups(NewObject<TppAutoSearchGroups>(nullptr));
    TppAutoSearchRTTI::GetAutoSearchGroups(report, groups.get());
    TList fields;
    groups->GetAllFields(fields);
    ASSERT_EQ(fields.Count(), 2);
    // Index 1 is the Region criterion. The list holds untyped pointers, hence the static cast.
    static_cast<TppAutoSearchField*>(fields.Items(1))->SetSearchExpression(QStringLiteral("South"));

    // Into a report with the same criteria: the values are taken, the places kept.
    auto* other = NewObject<TppReport>(form.get());
    other->SetName(QStringLiteral("rptCopy"));
    // The same pipeline and field pairs as in the source, but with another operator and no
    // expression, so whatever differs afterwards came from the assignment.
    other->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"), soEqual,
                                    {}, false);
    other->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Region"), soEqual,
                                    {}, false);
    const int place = other->AutoSearchFields(1)->GetPosition();
    TppAutoSearchRTTI::AssignAutoSearchFields(other, groups.get());
    auto* region = dynamic_cast<TppAutoSearchField*>(other->AutoSearchFields(1));
    EXPECT_EQ(region->SearchExpression(), QStringLiteral("South"));
    EXPECT_EQ(region->GetPosition(), place);
    // The operator is taken along with the expression: this one was created with soEqual.
    EXPECT_EQ(dynamic_cast<TppAutoSearchField*>(other->AutoSearchFields(0))->SearchOperator(),
              soBetween);
    // The list still held two entries, so a count of 0 shows both that GetAllFields starts it
    // afresh and that the assignment emptied the groups.
    groups->GetAllFields(fields);
    EXPECT_EQ(fields.Count(), 0);

    // Into a report without criteria: they are made.
    auto* empty = NewObject<TppReport>(form.get());
    TppAutoSearchRTTI::GetAutoSearchGroups(report, groups.get());
    TppAutoSearchRTTI::AssignAutoSearchFields(empty, groups.get());
    ASSERT_EQ(empty->AutoSearchFieldCount(), 2);
    EXPECT_EQ(dynamic_cast<TppAutoSearchField*>(empty->AutoSearchFields(0))->SearchExpression(),
              QStringLiteral("1,9"));

    // A report with other criteria refuses; nothing leaks either way.
    auto* fewer = NewObject<TppReport>(form.get());
    // One criterion against the two in the groups: the sets do not match, and the assignment
    // throws instead of filling in the missing one.
    fewer->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"), soEqual,
                                    {}, false);
    TppAutoSearchRTTI::GetAutoSearchGroups(report, groups.get());
    EXPECT_THROW(TppAutoSearchRTTI::AssignAutoSearchFields(fewer, groups.get()),
                 EBackgroundPrintError);

    // Without the interface there is nothing to assign to: no exception is raised, yet the groups
    // are emptied all the same.
    TOwned<TNoProvider> none(NewObject<TNoProvider>(nullptr));
    EXPECT_FALSE(TppAutoSearchRTTI::HasAutoSearchFields(none.get()));
    TppAutoSearchRTTI::GetAutoSearchGroups(report, groups.get());
    TppAutoSearchRTTI::AssignAutoSearchFields(none.get(), groups.get());
    groups->GetAllFields(fields);
    EXPECT_EQ(fields.Count(), 0);
}

} // namespace
