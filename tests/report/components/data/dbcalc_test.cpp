// Data calculations: each kind of aggregate over a run and per group, reset by a group, by
// "Clear" and by page, the values rolled back on the page footer, the text by data type,
// and the designer's reset group.

#include "data_report.h"

#include "platform/core/datetime.h"
#include "report/components/data/dbcalc.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/customengine.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

using Row = TppTestPipeline::Row;

// The values follow the field order of Receipts: Client, Amount, Paid, Note. The amount is a
// Variant so that a test can pass null or text for the double field.
Row ReceiptRow(const char* client, const Variant& amount) {
    return {Variant(client), amount, Day(2024, 1, 1), Variant()};
}

void CallByName(TObject* obj, const char* name) {
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(rtti->CallMethod(obj, QLatin1String(name), nullptr));
}

// Adds to the report fixture a way to feed a calculation value by value without printing, so a
// test can look at its Value and Divisor between steps.
class DBCalc : public DataReportTest {
protected:
    // Computes once on each value, as the engine does per record: the values are the field
    // "V" of a pipeline of their own.
    TppTestPipeline* ComputeOver(TppDBCalc* calc, std::vector<Variant> values,
                                 TppDataType type = dtDouble) {
        // The counter gives each pipeline a name of its own, since a test may call this more than
        // once.
        const std::string name = "plValues" + std::to_string(++made_);
        std::vector<Row> rows;
        for (const Variant& v : values)
            rows.push_back({v});
        // The rows are moved into the pipeline on the next line, so they have to be counted first.
        const size_t count = rows.size();
        TppTestPipeline* data = Make(name.c_str(), {{"V", type}}, std::move(rows));
        calc->SetDataPipeline(data);
        calc->SetDataField(QStringLiteral("V"));
        data->First();
        for (size_t i = 0; i < count; ++i) {
            // Compute takes the value of the current record, so the pipeline moves on only
            // afterwards.
            calc->Compute();
            data->Next();
        }
        return data;
    }

private:
    int made_ = 0;
};

// Clients X (4, 6) and Y (none, 2): a total per client in the group footer and one over
// the run in the summary.
TEST_F(DBCalc, EachKindAggregatesOverTheRunAndPerGroup) {
    struct Case {
        TppDBCalcType type;
        const char* format;
        QStringList perClient;
        const char* overall;
    };
    // For Y the null counts as 0: minimum 0.00 and average (0 + 2) / 2 = 1.00. Over the run the
    // average is (4 + 6 + 0 + 2) / 4 = 3.00, which is not the average of the two clients' sums.
    const Case cases[] = {
        {dcCount, "", {"2", "2"}, "4"},
        {dcSum, "0.00", {"10.00", "2.00"}, "12.00"},
        {dcMinimum, "0.00", {"4.00", "0.00"}, "0.00"}, // a missing amount counts as 0
        {dcMaximum, "0.00", {"6.00", "2.00"}, "6.00"},
        {dcAverage, "0.00", {"5.00", "1.00"}, "3.00"},
    };
    Receipts({ReceiptRow("X", Variant(4.0)), ReceiptRow("X", Variant(6.0)),
              ReceiptRow("Y", Variant::Null()), ReceiptRow("Y", Variant(2.0))});
    AddBand<TppDetailBand>();
    TppGroup* group = AddGroup("grpClient", "Client");
    TppDBCalc* perClient = AddCalc(group->FooterBand(), "calcClient", dcSum, "Amount");
    // The other total gets no reset group, so it runs on from client X into client Y.
    perClient->SetResetGroup(group);
    TppDBCalc* overall = AddCalc(AddBand<TppSummaryBand>(), "calcAll", dcSum, "Amount");
    // The same two components print once for each kind, so every Print has to begin with fresh
    // totals; anything left from the run before would spoil the next expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overall);
        for (TppDBCalc* calc : {perClient, overall}) {
            calc->SetDBCalcType(c.type);
            calc->SetDisplayFormat(QLatin1String(c.format));
        }
        Print();
        EXPECT_EQ(Texts(1, "calcClient"), c.perClient);
        EXPECT_EQ(Texts(1, "calcAll"), QStringList{QLatin1String(c.overall)});
    }
}

TEST_F(DBCalc, AnAverageCountsMissingValuesAndNeverDividesByZero) {
    TppDBCalc* calc = AddCalc(AddBand<TppSummaryBand>(), "calcAverage", dcAverage, "");
    calc->SetDisplayFormat(QStringLiteral("0.00"));
    // Nothing has been computed, so there is no count to divide by, and the text must still be a
    // formatted zero.
    EXPECT_EQ(calc->GetText(), "0.00") << "no value yet";
    ComputeOver(calc, {Variant(4.0), Variant(6.0), Variant::Null()});
    // Value holds the sum and Divisor the number of records, the null one included. Only the text
    // divides them: 10 / 3 gives 3.33.
    EXPECT_EQ(calc->Value(), 10);
    EXPECT_EQ(calc->Divisor(), 3);
    EXPECT_EQ(calc->GetText(), "3.33");
}

TEST_F(DBCalc, MinimumAndMaximumStartAfresh) {
    struct Case {
        TppDBCalcType type;
        double before;
        double after;
    };
    // After Clear the value reads 0, but that 0 must not take part in the comparison: the minimum
    // of 0 and 7 would stay 0. In the maximum case the 1 shows that the earlier 9 is gone.
    for (const Case& c : {Case{dcMinimum, 3, 7}, Case{dcMaximum, 9, 1}}) {
        TOwned<TppDBCalc> calc(NewObject<TppDBCalc>(nullptr));
        calc->SetDBCalcType(c.type);
        calc->Reset();
        ComputeOver(calc.get(), {Variant(5), Variant(3), Variant(9)});
        EXPECT_EQ(calc->Value(), c.before);
        CallByName(calc.get(), "Clear");
        EXPECT_EQ(calc->Value(), 0);
        ComputeOver(calc.get(), {Variant(c.after)});
        EXPECT_EQ(calc->Value(), c.after) << "the first value after a reset is taken";
        // Unties the calculation from its pipeline before TOwned lets go of it at the end of the
        // pass.
        calc->SetDataPipeline(nullptr);
    }
}

TEST_F(DBCalc, ACountWithoutFieldCountsEveryRecord) {
    Receipts({ReceiptRow("X", Variant(4.0)), ReceiptRow("Y", Variant("n/a")),
              ReceiptRow("Z", Variant::Null())});
    auto* summary = AddBand<TppSummaryBand>();
    AddCalc(summary, "calcCount", dcCount, "");
    // Text that is no number counts as 0 but still counts.
    AddCalc(summary, "calcAverage", dcAverage, "Amount")->SetDisplayFormat(QStringLiteral("0.00"));
    AddBand<TppDetailBand>();
    Print();
    EXPECT_EQ(Texts(1, "calcCount"), QStringList{"3"});
    // (4 + 0 + 0) / 3 = 1.33: the text and the null add nothing to the sum but both raise the
    // divisor.
    EXPECT_EQ(Texts(1, "calcAverage"), QStringList{"1.33"});
}

TEST_F(DBCalc, ATotalOfDatesPrintsAsADateAndAZeroOneEmpty) {
    struct Case {
        Variant paid;
        const char* expected;
    };
    // The maximum of a single date is that date. A null leaves the total at zero, which for a date
    // field prints as nothing and not as some date that zero would stand for.
    for (const Case& c : {Case{Day(2024, 3, 1), "01/03/2024"}, Case{Variant::Null(), ""}}) {
        SCOPED_TRACE(c.expected);
        TOwned<TppDBCalc> calc(NewObject<TppDBCalc>(nullptr));
        calc->SetDBCalcType(dcMaximum);
        calc->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        calc->Reset();
        ComputeOver(calc.get(), {c.paid}, dtDate);
        EXPECT_EQ(calc->GetText(), QLatin1String(c.expected));
        calc->SetDataPipeline(nullptr);
    }
}

TEST_F(DBCalc, DescriptionsAndDesignerCaptionsNameTheKindAndField) {
    struct Case {
        TppDBCalcType type;
        const char* field;
        const char* description;
    };
    // With no field set, a count shows an asterisk and a sum a question mark.
    const Case cases[] = {
        {dcCount, "", "Total: Count(*)"},
        {dcSum, "", "Total: Sum(?)"},
        {dcMinimum, "Amount", "Total: Minimum(Amount)"},
        {dcMaximum, "Amount", "Total: Maximum(Amount)"},
        {dcAverage, "Amount", "Total: Average(Amount)"},
    };
    Receipts({ReceiptRow("X", Variant(1.0))});
    // With the pipeline closed there is no record to read, so the descriptions must come from the
    // kind and the field name alone.
    pipeline->Close();
    TppDBCalc* calc = AddCalc(AddBand<TppSummaryBand>(), "calcTotal", dcSum, "");
    calc->SetUserName(QStringLiteral("Total"));
    calc->IncludeDesignState(pppcDesigning);
    for (const Case& c : cases) {
        calc->SetDataField(QLatin1String(c.field));
        calc->SetDBCalcType(c.type);
        EXPECT_EQ(calc->GetDescription(), QLatin1String(c.description));
        // The caption is the description without the user name: the seven characters of "Total: "
        // are cut off.
        EXPECT_EQ(calc->Caption(), QString::fromLatin1(c.description).mid(7));
    }
}

// The engine tells the page's engine subscribers that a band printed nothing: only a total
// on the page footer takes back the last record.
TEST_F(DBCalc, OnlyAPageFooterTotalTakesBackTheLastRecord) {
    struct Case {
        const char* name;
        TClass (*band)();
        double after;
    };
    const Case cases[] = {
        {"page footer", &TppFooterBand::StaticClass, 5},
        {"summary", &TppSummaryBand::StaticClass, 12},
        {"detail", &TppDetailBand::StaticClass, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TppDBCalc* calc = AddCalc(AddBand(c.band()), "calcTotal", dcSum, "");
        // No report run takes place here, so the test itself calls Init, computes the values and
        // sends the event.
        calc->Init();
        TppTestPipeline* data = ComputeOver(calc, {Variant(5), Variant(7)});
        EXPECT_EQ(calc->Value(), 12);
        report->Engine()->SendEventToSubscribers(report->Engine(), ppevBandPrintedNothing, nullptr);
        // The last value computed is 7, so a total that takes it back returns from 12 to 5; the
        // others stay at 12.
        EXPECT_EQ(calc->Value(), c.after);
        // The record count has to go back with the sum, or an average would divide by one too
        // many: one record is left after the rollback, two without it.
        EXPECT_EQ(calc->Divisor(), c.after == 5 ? 1 : 2);
        TppBand* band = calc->Band();
        // The calculation goes before its band, and both before the pipeline it reads, so the next
        // case starts with neither left on the report.
        calc->Free();
        band->Free();
        data->Free();
    }
}

TEST_F(DBCalc, DroppedOnAGroupBandInTheDesignerItResetsWithThatGroup) {
    Receipts({ReceiptRow("X", Variant(1.0))});
    TppGroup* group = AddGroup("grpClient", "Client");
    auto* detail = AddBand<TppDetailBand>();
    TppDBCalc* calc = AddCalc(detail, "calcTotal", dcSum, "Amount");
    calc->IncludeDesignState(pppcDesigning);
    // While designing, a move to a group's band sets the reset group and a move to the detail band
    // clears it again.
    calc->SetBand(group->FooterBand());
    EXPECT_EQ(calc->ResetGroup(), group);
    calc->SetBand(detail);
    EXPECT_EQ(calc->ResetGroup(), nullptr);
    calc->ExcludeDesignState(pppcDesigning);
    calc->SetResetGroup(group);
    calc->SetBand(group->HeaderBand());
    calc->SetBand(detail);
    EXPECT_EQ(calc->ResetGroup(), group) << "outside the designer the reset group stays";
}

// Amounts 1 to 5, two details per page: the page footer shows the page's total, cleared
// when each page starts, in one-pass and two-pass runs and when a page is made again.
TEST_F(DBCalc, APageTotalClearedAtEachPageStart) {
    std::vector<Row> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back(ReceiptRow("X", Variant(double(i))));
    Receipts(std::move(rows));
    // 20 mm of margins, two details and a footer of 5 mm each, and 1 mm to spare, too little for a
    // third detail.
    SetPageHeight(20 + 2 * 5 + 5 + 1);
    AddBand<TppDetailBand>();
    auto* footer = AddBand<TppFooterBand>();
    TppDBCalc* pageTotal = AddCalc(footer, "calcPage", dcSum, "Amount");
    // Its top is 1 mm, so the text of 4 mm ends at the lower edge of the 5 mm footer.
    AddCalc(footer, "calcRun", dcSum, "Amount", 5000 - 4000);
    struct TClearer : TObject {
        TppDBCalc* calc;
        void Clear(TObject*) { CallByName(calc, "Clear"); }
    } clearer;
    clearer.calc = pageTotal;
    report->OnStartPage = TNotifyEvent(&clearer, &TClearer::Clear);
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        SCOPED_TRACE(passes == psOnePass ? "one pass" : "two passes");
        Print(passes);
        ASSERT_EQ(PageCount(), 3);
        // The pages hold 1 + 2, 3 + 4 and 5. The total that is never cleared reads 3, 10 and 15.
        EXPECT_EQ(AllTexts("calcPage"), "3 / 7 / 5");
        EXPECT_EQ(AllTexts("calcRun"), "3 / 10 / 15");
        // The run has ended with totals of 5 and 15. Page 2 must start from the state before its
        // first record to reach 3 + 4 = 7 and 3 + 7 = 10 again.
        PrintPage(2);
        EXPECT_EQ(Texts(2, "calcPage"), QStringList{"7"});
        EXPECT_EQ(Texts(2, "calcRun"), QStringList{"10"});
    }
}

} // namespace
