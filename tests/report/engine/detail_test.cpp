// The detail band's band engine (print count, bands per record, stopping by itself) and
// reports without data.

#include "engine_fixtures.h"

#include "report/foundation/language.h"

namespace {

class Details : public EngineTest {
protected:
    TtgDetailBand* NumberedDetails(int records) {
        Records(records);
        TtgDetailBand* detail = AddDetail("Detail", 8000);
        AddField(detail, "No", "No", 0, 0, 20000, 5000);
        return detail;
    }
    QStringList Numbers(int page) const {
        QStringList numbers;
        for (const QString& command : Commands(page, "No "))
            numbers << command.section(QLatin1Char(' '), 1, 1);
        return numbers;
    }
};

TEST_F(Details, APrintCountEndsThePageAfterThatManyRecords) {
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
    EXPECT_EQ(Top(1, "No 3"), 42000);
}

TEST_F(Details, AReportThatStopsByItselfPrintsOneDetailThenItsSummary) {
    NumberedDetails(5);
    AddBox(AddBand(TtsSummaryBand::StaticClass(), "Summary", 10000), "Sum", 0, 0, 10000, 5000);
    report->SetAutoStop(true);
    Print();
    EXPECT_EQ(Page(1), (QStringList{"No 1 10000,10000,20000,5000", "Sum 10000,18000,10000,5000"}));
}

TEST_F(Details, ALongReportRunsToItsEnd) {
    NumberedDetails(1200);
    Print();
    // 34 details of 8 mm on a page.
    ASSERT_EQ(device->drawn.size(), 36u);
    EXPECT_EQ(Numbers(36).last(), "1200");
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
