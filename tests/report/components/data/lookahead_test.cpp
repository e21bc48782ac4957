// Look-ahead totals in two-pass reports: a group header and a page header show the final
// total of their period, the same value that the footers print, and the totals of one-pass
// and two-pass runs agree.

#include "data_report.h"

#include "platform/core/datetime.h"
#include "report/components/data/dbcalc.h"
#include "report/components/data/lookaheadlist.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Row = TppTestPipeline::Row;

Row Receipt(const char* client, double amount) {
    return {Variant(client), Variant(amount), Variant::FromDate(EncodeDate(2024, 1, 1)), Variant()};
}

class LookAhead : public DataReportTest {
protected:
    // Clients X (1, 2, 3), Y (10, 20) and Z (100), two details a page.
    void SetUpReceipts() {
        Receipts({Receipt("X", 1), Receipt("X", 2), Receipt("X", 3), Receipt("Y", 10),
                  Receipt("Y", 20), Receipt("Z", 100)});
    }
};

TEST_F(LookAhead, SwitchingItOnMakesTheReportTwoPass) {
    SetUpReceipts();
    TppDBCalc* calc = AddCalc(AddBand<TppSummaryBand>(), "calcTotal", dcSum, "Amount");
    ASSERT_EQ(report->PassSetting(), psOnePass);
    calc->SetLookAhead(true);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    EXPECT_TRUE(calc->IsLookAheadActive());
    report->SetPassSetting(psOnePass);
    EXPECT_FALSE(calc->IsLookAheadActive()) << "look-ahead needs both passes";
}

TEST_F(LookAhead, AGroupHeaderShowsTheGroupsFinalTotal) {
    SetUpReceipts();
    AddBand<TppDetailBand>();
    TppGroup* group = AddGroup("grpClient", "Client");
    TppDBCalc* ahead = AddCalc(group->HeaderBand(), "calcAhead", dcSum, "Amount");
    ahead->SetResetGroup(group);
    TppDBCalc* footer = AddCalc(group->FooterBand(), "calcFooter", dcSum, "Amount");
    footer->SetResetGroup(group);
    TppDBCalc* count = AddCalc(group->HeaderBand(), "calcCount", dcCount, "", 0);
    count->SetResetGroup(group);
    count->SetLookAhead(true);
    AddCalc(AddBand<TppSummaryBand>(), "calcTotal", dcSum, "Amount");

    // Without look-ahead the header shows the total so far: its first record.
    Print(psOnePass);
    EXPECT_EQ(AllTexts("calcAhead"), "1,10,100");
    const QString onePassFooters = AllTexts("calcFooter");
    EXPECT_EQ(onePassFooters, "6,30,100");
    EXPECT_EQ(AllTexts("calcTotal"), "136");

    ahead->SetLookAhead(true);
    Print(psTwoPass);
    EXPECT_EQ(AllTexts("calcAhead"), onePassFooters);
    EXPECT_EQ(AllTexts("calcFooter"), onePassFooters);
    EXPECT_EQ(AllTexts("calcCount"), "3,2,1") << "each group's count ahead of its records";
    EXPECT_EQ(AllTexts("calcTotal"), "136");
    EXPECT_GT(device->calculated, 0) << "the first pass only calculated";
}

// Two details a page: each page header shows ahead the running total that its page footer
// ends with, and one-pass and two-pass runs print the same totals. A detail band of dynamic
// height finds out that a record does not fit only after the record was traversed on the
// page before: that record still counts on its own page.
TEST_F(LookAhead, APageHeaderShowsWhatItsPageEndsWith) {
    SetUpReceipts();
    SetPageHeight(20 + 5 + 2 * 5 + 5 + 1);
    auto* detail = AddBand<TppDetailBand>();
    AddText(detail, "txtAmount", "Amount")->SetmmHeight(5000);
    TppDBCalc* pageAhead = AddCalc(AddBand<TppHeaderBand>(), "calcPageAhead", dcSum, "Amount");
    AddCalc(AddBand<TppFooterBand>(), "calcPageFooter", dcSum, "Amount");

    std::set<QString> keys;
    struct TKeys : TObject {
        std::set<QString>* keys;
        void Calc(TObject* sender) {
            keys->insert(static_cast<TppDBCalc*>(sender)->GetLookAheadKey());
        }
    } collector;
    collector.keys = &keys;
    pageAhead->OnCalc = TNotifyEvent(&collector, &TKeys::Calc);

    for (TppPrintHeightType height : {phStatic, phDynamic}) {
        SCOPED_TRACE(height == phStatic ? "static details" : "dynamic details");
        detail->SetPrintHeight(height);
        pageAhead->SetLookAhead(false);
        Print(psOnePass);
        const QString onePassFooters = AllTexts("calcPageFooter");
        ASSERT_EQ(PageCount(), 3);
        EXPECT_EQ(AllTexts("txtAmount"), "1,2 / 3,10 / 20,100");
        EXPECT_EQ(onePassFooters, "3 / 16 / 136");

        pageAhead->SetLookAhead(true);
        ASSERT_EQ(report->PassSetting(), psTwoPass);
        keys.clear();
        Print(psTwoPass);
        EXPECT_EQ(AllTexts("calcPageFooter"), onePassFooters);
        EXPECT_EQ(AllTexts("calcPageAhead"), onePassFooters)
            << "each page header shows the total its page ends with";
        EXPECT_TRUE(keys.count(QStringLiteral("       1|       0")));
        EXPECT_TRUE(keys.count(QStringLiteral("       2|       0"))) << "the key follows the page";

        // A page made again shows the same.
        const QStringList page2 = device->drawn[2];
        PrintPage(2);
        EXPECT_EQ(device->drawn[2], page2);
    }
}

TEST_F(LookAhead, TheValueOfAKeyIsKnownByName) {
    SetUpReceipts();
    AddBand<TppDetailBand>();
    TppDBCalc* calc = AddCalc(AddBand<TppHeaderBand>(), "calcAhead", dcSum, "Amount");
    calc->SetLookAhead(true);
    Print(psTwoPass);
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(calc->ClassType());
    auto call = [&](const QString& key) {
        std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("GetLookAheadValue"));
        QString k = key;
        QString result;
        params->SetParamValueAddress(0, &k);
        params->SetParamValueAddress(1, &result);
        EXPECT_TRUE(rtti->CallMethod(calc, QStringLiteral("getlookaheadvalue"), params.get()));
        return result;
    };
    EXPECT_EQ(call(QStringLiteral("       1|       0")), "136");
    EXPECT_EQ(call(QStringLiteral("       9|       0")), "0") << "a key the list does not hold";
}

} // namespace
