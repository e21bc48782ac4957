// Data-aware text in generated reports: the field of each record formatted, zeros left
// blank, repeated values left out and printed again where the settings say, and what it
// shows in the designer.

#include "data_report.h"

#include "platform/core/datetime.h"
#include "report/components/data/dbcalc.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/data/field.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

using Row = TppTestPipeline::Row;

// Uses the report fixture as it is and only gives these tests a suite name of their own.
class DBText : public DataReportTest {};

TEST_F(DBText, PrintsTheFieldOfEachRecordInItsDisplayFormat) {
    Receipts({{Variant("Avery"), Variant(1250.5), Day(2024, 3, 1), Variant("deposit")},
              {Variant("Brook"), Variant(80.0), Day(2024, 3, 9), Variant("")}});
    auto* detail = AddBand<TppDetailBand>();
    AddText(detail, "txtClient", "Client");
    TppDBText* amount = AddText(detail, "txtAmount", "Amount");
    amount->SetDisplayFormat(QStringLiteral("#,0.00"));
    TppDBText* paid = AddText(detail, "txtPaid", "Paid");
    paid->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    AddText(detail, "txtNote", "Note");
    Print();
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Texts(1, "txtClient"), (QStringList{"Avery", "Brook"}));
    EXPECT_EQ(Texts(1, "txtAmount"), (QStringList{"1,250.50", "80.00"}));
    EXPECT_EQ(Texts(1, "txtPaid"), (QStringList{"01/03/2024", "09/03/2024"}));
    // An empty text is still drawn, so the second record leaves an empty entry and not a missing
    // one.
    EXPECT_EQ(Texts(1, "txtNote"), (QStringList{"deposit", ""}));
}

TEST_F(DBText, BlankWhenZeroBlanksOnlyNumericZeros) {
    struct Case {
        const char* what;
        TppDataType type;
        Variant value;
        bool blankWhenZero;
        const char* expected;
    };
    // The setting looks at the field's type: "0" in a string field stays. Null dates are empty
    // either way, shown once with the setting off and once with it on.
    const Case cases[] = {
        {"integer zero", dtInteger, Variant(0), true, ""},
        {"double zero", dtDouble, Variant(0.0), true, ""},
        {"zero kept when off", dtInteger, Variant(0), false, "0"},
        {"non-zero", dtInteger, Variant(7), true, "7"},
        {"string zero", dtString, Variant("0"), true, "0"},
        {"null date", dtDate, Variant::Null(), false, ""},
        {"null date-time", dtDateTime, Variant::Null(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppTestPipeline> data(NewObject<TppTestPipeline>(nullptr));
        data->AddField(QStringLiteral("V"), c.type);
        data->SetRecords({{c.value}});
        data->Open();
        // Declared after the pipeline and so destroyed before it; the text does not outlive the
        // data it points to.
        TOwned<TppDBText> text(NewObject<TppDBText>(nullptr));
        text->SetDataPipeline(data.get());
        text->SetDataField(QStringLiteral("V"));
        text->SetBlankWhenZero(c.blankWhenZero);
        // No report is printed here: the text reads the current record of the open pipeline.
        EXPECT_EQ(text->GetText(), QLatin1String(c.expected));
    }
}

TEST_F(DBText, OnFormatGetsTheUnformattedTextAndMayChangeIt) {
    Receipts({{Variant("Avery"), Variant(12.5), Day(2024, 3, 1), Variant()}});
    TppDBText* amount = AddText(AddBand<TppDetailBand>(), "txtAmount", "Amount");
    amount->SetDisplayFormat(QStringLiteral("#,0.00"));
    struct THandler : TObject {
        QString seen;
        void Format(TObject*, const QString& format, TppDataType, const Variant& value,
                    QString& text) {
            // The display format arrives as an argument but has not been applied: the text is
            // still "12.5", where "#,0.00" would give "12.50".
            seen = format + QLatin1Char('|') + text;
            // What the handler leaves in text is printed as it stands, without the display format
            // being applied afterwards.
            text = QStringLiteral("$") + QString::number(value.AsDouble(), 'f', 1);
        }
    } handler;
    amount->OnFormat = TppFormatEvent(&handler, &THandler::Format);
    Print();
    EXPECT_EQ(handler.seen, "#,0.00|12.5");
    EXPECT_EQ(Texts(1, "txtAmount"), QStringList{"$12.5"});
}

// A record's value is formatted several times while its band prints; a text kept from an
// earlier call must never stand for a value or a display format that differs, however close.
TEST_F(DBText, EachRecordPrintsItsOwnValueInTheFormatSetJustBeforeIt) {
    struct Case {
        Variant value;
        const char* format;
    };
    // Neighbouring records differ in just one respect: the format alone for 1.5, the sign of zero,
    // the type of 2 (integer, double, string), or the last bits, as 0.1 + 0.2 is
    // 0.30000000000000004 and not 0.3. A comparison that is too loose would print the text of the
    // record before.
    const Case cases[] = {
        {Variant(1.5), ""},       {Variant(1.5), "0.00"}, {Variant(1.5), "0.000"},
        {Variant(0.0), "0.0"},    {Variant(-0.0), "0.0"}, {Variant(0.0), "0.0"},
        {Variant(2), "0.0"},      {Variant(2.0), "0.0"},  {Variant("2"), "0.0"},
        {Variant(0.1 + 0.2), ""}, {Variant(0.3), ""},     {Variant(1e21), ""},
    };
    std::vector<Row> rows;
    QStringList expected;
    for (const Case& c : cases) {
        rows.push_back({Variant("A"), c.value, Day(2024, 3, 1), Variant()});
        // The expected text is formatted directly from the value, apart from any component. The
        // type is dtDouble for every case, the integer and the string included, because Amount is
        // a double field.
        expected << ppFormatValue(QString::fromLatin1(c.format), dtDouble, c.value);
    }
    Receipts(rows);
    // Bands 1 mm high, so that all twelve records stay on the single page the test asserts.
    auto* detail = AddBand<TppDetailBand>(1000);
    TppDBText* amount = AddText(detail, "txtAmount", "Amount");
    size_t next = 0;
    detail->BeforePrint = TNotifyEvent::FromFunction([&](TObject*) {
        // Each call moves on one case, so formats and records stay in step only while the event
        // comes once per record. The bound keeps any further call from reading past the array.
        if (next < std::size(cases))
            amount->SetDisplayFormat(QString::fromLatin1(cases[next++].format));
    });
    Print();
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Texts(1, "txtAmount"), expected);
}

// Clients A, A, B on one page: the repeated A is left out and takes no room.
TEST_F(DBText, ARepeatedValueIsLeftOut) {
    Receipts({{Variant("A"), Variant(1.0), Day(2024, 1, 1), Variant()},
              {Variant("A"), Variant(2.0), Day(2024, 1, 2), Variant()},
              {Variant("B"), Variant(3.0), Day(2024, 1, 3), Variant()}});
    auto* detail = AddBand<TppDetailBand>();
    TppDBText* client = AddText(detail, "txtClient", "Client");
    client->SetSuppressRepeatedValues(true);
    Print();
    // A text left out is not drawn at all: the second record leaves no entry, not even an empty
    // one.
    EXPECT_EQ(Texts(1, "txtClient"), (QStringList{"A", "B"}));

    // The same component prints every value once the setting is off, so the missing A was due to
    // the setting and not to the data.
    client->SetSuppressRepeatedValues(false);
    Print();
    EXPECT_EQ(Texts(1, "txtClient"), (QStringList{"A", "A", "B"}));
}

// Four records of client A over two pages of two details each.
TEST_F(DBText, ReprintOnSubsequentPrintsTheValueOnceMoreOnEachNewPage) {
    std::vector<Row> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back({Variant("A"), Variant(double(i)), Day(2024, 1, i), Variant()});
    Receipts(std::move(rows));
    SetPageHeight(20 + 2 * 5 + 1); // margins and two details of 5 mm
    TppDBText* client = AddText(AddBand<TppDetailBand>(), "txtClient", "Client");
    client->SetSuppressRepeatedValues(true);
    // The page breaks after record 2, so page 2 opens with a repeated value, and only this setting
    // decides whether it shows there.
    for (bool reprint : {true, false}) {
        SCOPED_TRACE(reprint ? "reprint" : "no reprint");
        client->SetReprintOnSubsequent(reprint);
        Print();
        ASSERT_EQ(PageCount(), 2);
        EXPECT_EQ(Texts(1, "txtClient"), QStringList{"A"});
        // With reprinting on, record 3 prints the value again as the first on its page, while
        // record 4 is left out as a repeat.
        EXPECT_EQ(Texts(2, "txtClient"), reprint ? QStringList{"A"} : QStringList{});
    }
}

// Clients X, X, Y, Y all with the note "open": the note, left out when repeated, prints
// again after its reset group breaks.
TEST_F(DBText, AfterItsResetGroupBreaksTheValuePrintsAgain) {
    Receipts({{Variant("X"), Variant(1.0), Day(2024, 1, 1), Variant("open")},
              {Variant("X"), Variant(2.0), Day(2024, 1, 2), Variant("open")},
              {Variant("Y"), Variant(3.0), Day(2024, 1, 3), Variant("open")},
              {Variant("Y"), Variant(4.0), Day(2024, 1, 4), Variant("open")}});
    auto* detail = AddBand<TppDetailBand>();
    // The group breaks in the first Print too, but the text does not know it as its reset group
    // yet, so the note prints only once.
    TppGroup* group = AddGroup("grpClient", "Client");
    TppDBText* note = AddText(detail, "txtNote", "Note");
    note->SetSuppressRepeatedValues(true);
    Print();
    EXPECT_EQ(Texts(1, "txtNote"), QStringList{"open"});

    note->SetResetGroup(group);
    Print();
    // The note prints for record 1 and, after the break between X and Y, for record 3; records 2
    // and 4 are repeats within their group.
    EXPECT_EQ(Texts(1, "txtNote"), (QStringList{"open", "open"}));
}

// Client X's note "open" on pages 1 and 2, client Y's "closed" on page 3: page 2 made again
// after the whole run still leaves X's repeated note out, though the last value seen was Y's.
TEST_F(DBText, APageMadeAgainLeavesTheRepeatedValueOutUntilTheGroupBreaks) {
    std::vector<Row> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back({Variant("X"), Variant(double(i)), Day(2024, 1, i), Variant("open")});
    rows.push_back({Variant("Y"), Variant(5.0), Day(2024, 1, 5), Variant("closed")});
    Receipts(std::move(rows));
    SetPageHeight(20 + 2 * 5 + 1);
    auto* detail = AddBand<TppDetailBand>();
    TppGroup* group = AddGroup("grpClient", "Client");
    // The group is needed only for its break. Header and footer bands of 5 mm would take the room
    // of the details, and the records would no longer fall two to a page.
    group->HeaderBand()->SetmmHeight(0);
    group->FooterBand()->SetmmHeight(0);
    TppDBText* note = AddText(detail, "txtNote", "Note");
    note->SetSuppressRepeatedValues(true);
    note->SetResetGroup(group);
    Print();
    ASSERT_EQ(PageCount(), 3);
    // Page 2 holds records 3 and 4, both repeats, so nothing stands between the two slashes.
    EXPECT_EQ(AllTexts("txtNote"), "open /  / closed");
    struct TCount : TObject {
        int n = 0;
        void Start(TObject*) { ++n; }
    } starts;
    // Set only after the full run, so the count covers nothing but the page asked for next.
    report->OnStartPage = TNotifyEvent(&starts, &TCount::Start);
    PrintPage(2);
    // Texts also answers an empty list for a page that never arrived, so the expectation below
    // proves something only together with this count.
    EXPECT_EQ(starts.n, 1) << "made again, not taken from a page cache";
    // The value before page 2 was "open". Had "closed" from the end of the run been kept instead,
    // record 3 would look new and print its note.
    EXPECT_EQ(Texts(2, "txtNote"), QStringList{});
}

TEST_F(DBText, TheDesignerShowsTheFieldsAliasTheFieldOrTheUserName) {
    Receipts({{Variant("A"), Variant(1.0), Day(2024, 1, 1), Variant()}});
    // A closed pipeline offers no record, so what the designer shows must come from names and not
    // from data.
    pipeline->Close();
    pipeline->GetFieldObject(QStringLiteral("Client"))
        ->SetFieldAlias(QStringLiteral("Client name"));
    TppDBText* text = AddText(AddBand<TppDetailBand>(), "txtClient", "Client");
    text->SetUserName(QStringLiteral("ClientText"));
    text->IncludeDesignState(pppcDesigning);
    struct Case {
        const char* what;
        bool withPipeline;
        const char* field;
        const char* expected;
    };
    // The alias is known only through the pipeline, so without one the plain field name is shown.
    // Without a field the user name is all that is left.
    const Case cases[] = {
        {"alias", true, "Client", "Client name"},
        {"field without pipeline", false, "Client", "Client"},
        {"user name without field", true, "", "ClientText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->SetDataPipeline(c.withPipeline ? pipeline : nullptr);
        text->SetDataField(QLatin1String(c.field));
        EXPECT_EQ(text->GetText(), QLatin1String(c.expected));
        EXPECT_EQ(text->Caption(), QLatin1String(c.expected));
    }
    // The last case left the field empty, so the description is the user name alone. With a field
    // set, the field's own name follows it and not the alias "Client name".
    EXPECT_EQ(text->GetDescription(), "ClientText");
    text->SetDataField(QStringLiteral("Client"));
    EXPECT_EQ(text->GetDescription(), "ClientText: Client");
}

// A pipeline whose amounts cannot be read while failing is set.
class TFailingPipeline : public TppTestPipeline {
    RL_CLASS(TFailingPipeline, TppTestPipeline)
public:
    explicit TFailingPipeline(TComponent* owner) : TppTestPipeline(owner) {}
    Variant GetFieldValue(const QString& fieldName) override {
        // Only Amount fails, and only while the flag is set, so a test can switch the error on and
        // off without closing the pipeline.
        if (failing && fieldName == QStringLiteral("Amount"))
            throw EDataError(QStringLiteral("Amount cannot be read"));
        return TppTestPipeline::GetFieldValue(fieldName);
    }
    bool failing = false;
};
RL_DEFINE_CLASS(TFailingPipeline) {}

TEST_F(DBText, AFieldThatCannotBeReadStopsPrintingButNotTheDesigner) {
    auto* data = NewObject<TFailingPipeline>(form.get());
    data->SetName(QStringLiteral("plFailing"));
    data->AddField(QStringLiteral("Amount"), dtDouble);
    data->SetRecords({{Variant(5.0)}, {Variant(7.0)}});
    data->Open();
    report->SetDataPipeline(data);
    // AddText and AddCalc bind to the fixture's pipeline, so it has to point here before they are
    // called.
    pipeline = data;
    TppDBText* text = AddText(AddBand<TppDetailBand>(), "txtAmount", "Amount");
    AddCalc(AddBand<TppSummaryBand>(), "calcTotal", dcSum, "Amount");
    Print();
    EXPECT_EQ(Texts(1, "txtAmount"), (QStringList{"5", "7"}));
    EXPECT_EQ(Texts(1, "calcTotal"), QStringList{"12"});

    data->failing = true;
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(text->ClassType());
    TraValue value;
    // The read goes through the run-time type information and still succeeds: the pipeline's error
    // does not come out, and the value is 0.
    ASSERT_TRUE(rtti->GetPropValue(text, QStringLiteral("FieldValue"), value));
    EXPECT_EQ(std::get<Variant>(value).AsInteger(), 0) << "outside printing the value is 0";
    EXPECT_NO_THROW(text->GetText());
    // While printing, the same error must stop the run. A 0 in its place would look like a real
    // amount and falsify the total.
    EXPECT_THROW(Print(), EPrintError);
    // The exception must not leave the report marked as printing, since that is what separates an
    // error that is raised from one answered with 0.
    EXPECT_FALSE(report->Printing());
    data->failing = false;
    Print();
    // 5 + 7 = 12 once more: nothing of the broken run is carried into this total.
    EXPECT_EQ(Texts(1, "calcTotal"), QStringList{"12"}) << "the report prints again";
}

} // namespace
