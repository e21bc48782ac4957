// The detail band's band engine (print count, bands per record, stopping by itself) and
// reports without data.

#include "engine_fixtures.h"

#include "report/foundation/language.h"

namespace {

class Details : public EngineTest {
protected:
    // The detail's only field prints the record's No, so each drawn command names the record it
    // came from. Tests set the band's options on the returned band before they call Print.
    TtgDetailBand* NumberedDetails(int records) {
        Records(records);
        TtgDetailBand* detail = AddDetail("Detail", 8000);
        AddField(detail, "No", "No", 0, 0, 20000, 5000);
        return detail;
    }
    // Reduces the drawn commands of a page to record numbers: "No 3 10000,26000,20000,5000" split
    // at its spaces has the value 3 as its second part.
    QStringList Numbers(int page) const {
        QStringList numbers;
        for (const QString& command : Commands(page, "No "))
            numbers << command.section(QLatin1Char(' '), 1, 1);
        return numbers;
    }
};

TEST_F(Details, APrintCountEndsThePageAfterThatManyRecords) {
    // Seven records at three to a page need pages of 3, 3 and 1, although far more 8 mm details
    // would fit.
    NumberedDetails(7)->SetPrintCount(3);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f", "3f"}));
    EXPECT_EQ(Numbers(1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Numbers(2), (QStringList{"4", "5", "6"}));
    EXPECT_EQ(Numbers(3), QStringList{"7"});
}

TEST_F(Details, BandsPerRecordPrintEachRecordThatOften) {
    NumberedDetails(3)->bandsPerRecord = 2;
    Print();
    EXPECT_EQ(Numbers(1), (QStringList{"1", "1", "2", "2", "3", "3"}));
    // Records 1 and 2 take two bands each, so record 3 starts at the 10000 margin plus 4 * 8000.
    EXPECT_EQ(Top(1, "No 3"), 42000);
}

TEST_F(Details, AReportThatStopsByItselfPrintsOneDetailThenItsSummary) {
    NumberedDetails(5);
    AddBox(AddBand(TtsSummaryBand::StaticClass(), "Summary", 10000), "Sum", 0, 0, 10000, 5000);
    // The pipeline still holds four more records when the report stops; the summary follows the
    // single detail directly, at 10000 + 8000 = 18000.
    report->SetAutoStop(true);
    Print();
    EXPECT_EQ(Page(1), (QStringList{"No 1 10000,10000,20000,5000", "Sum 10000,18000,10000,5000"}));
}

TEST_F(Details, ALongReportRunsToItsEnd) {
    NumberedDetails(1200);
    Print();
    // 34 details of 8 mm on a page.
    ASSERT_EQ(device->drawn.size(), 36u);
    // The first 35 pages hold 35 * 34 = 1190 records, which leaves ten for page 36.
    EXPECT_EQ(Numbers(36).last(), "1200");
}

// Customers 1 to 4 and their orders (none for customer 2), the detail band traversing the
// orders of each customer in turn: 5 details of 50 mm on a page.
TEST_F(Details, ADetailPipelineRunsThroughTheRecordsOfEachMasterRecord) {
    TppTestPipeline* customers =
        Make("plCustomers", {{"CustNo", dtInteger}}, {{1}, {2}, {3}, {4}}, false);
    TppTestPipeline* orders =
        Make("plOrders", {{"CustNo", dtInteger}, {"Item"}},
             {{1, "a"}, {1, "b"}, {3, "c"}, {4, "d"}, {4, "e"}, {4, "f"}}, false);
    // The link narrows the orders to those of the current customer. Customer 2 has none and must
    // leave no detail at all, not an empty one.
    orders->AddLink(customers, "CustNo", "CustNo");
    report->SetDataPipeline(customers);
    TtgDetailBand* detail = AddDetail("Detail", 50000);
    // Two traversals are nested here: the report steps through the customers, and this band
    // through the linked orders of each.
    detail->pipeline = orders;
    AddField(detail, "Cust", "CustNo", 0, 0, 20000, 5000);
    AddField(detail, "Item", "Item", 30000, 0, 20000, 5000)->SetDataPipeline(orders);
    Print();
    // Keeps the first two words of each command, such as "Cust 1", and drops the position, so the
    // expected text shows only the order of the records.
    auto texts = [this](int page) {
        QStringList lines;
        for (const QString& command : Page(page))
            lines << command.section(QLatin1Char(' '), 0, 1);
        return lines.join(QLatin1Char(' '));
    };
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    EXPECT_EQ(texts(1), "Cust 1 Item a Cust 1 Item b Cust 3 Item c Cust 4 Item d Cust 4 Item e");
    EXPECT_EQ(texts(2), "Cust 4 Item f");
    const QStringList second = Page(2);
    // Page 2 begins in the middle of customer 4, at the third order. Asked for alone, it must
    // still match the page from the full run, with both pipelines at the right record.
    Print(psSinglePage, 2);
    EXPECT_EQ(Page(2), second);
}

class NoData : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Records(0);
        AddBox(AddBand(TtsHeaderBand::StaticClass(), "Header", 20000), "Head", 0, 0, 10000, 5000);
        AddField(AddDetail("Detail", 8000), "No", "No", 0, 0, 20000, 5000);
        report->OnNoData =
            TppNoDataEvent::FromFunction([this](TObject*, TObject*, bool&, TObject* text, bool&) {
                // One entry per call, so the list also shows that the event fired exactly once.
                // The text object is null when no message is to be printed.
                asked << (text ? QStringLiteral("with text") : QStringLiteral("without text"));
            });
    }
    QStringList asked;
};

TEST_F(NoData, ABlankPageGeneratesNoPage) {
    Print();
    EXPECT_EQ(device->drawn.size(), 0u);
    EXPECT_EQ(asked, QStringList{"without text"});
}

// At 96 pixels per inch the message is 29104 wide and 4763 high. Its left is 10000 + (190000 -
// 29104) / 2 = 90448, and its top is (38000 - 4763) / 2 = 16618, measured from the page's edge and
// not from the margin. The field prints with an empty value, hence the two spaces after "No".
TEST_F(NoData, ABlankReportPrintsItsBandsWithTheMessageCentred) {
    report->SetNoDataBehaviors({ndBlankReport, ndMessageOnPage});
    Print();
    ASSERT_EQ(device->order, QStringList{"1f"});
    // 110 by 18 screen pixels, centred in the 190 mm between the margins and in the space
    // used down to the detail's bottom at 38 mm.
    EXPECT_EQ(Page(1), (QStringList{"Head 10000,10000,10000,5000", "No  10000,30000,20000,5000",
                                    ppGetLanguageText(1034) + " 90448,16618,29104,4763"}));
    EXPECT_EQ(asked, QStringList{"with text"});
}

} // namespace
