// Passes and page requests: which pages the engine generates, which it draws, the page
// numbers and counts they show, and pages generated again from the page-state cache instead
// of from the start.

#include "engine_fixtures.h"

#include "report/foundation/eventids.h"
#include "report/model/customengine.h"

namespace {

// 70 records of 8 mm under a 20 mm header and above a 10 mm footer: 3 pages of 30, 30 and
// 10 details.
class Passes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Records(70);
        AddBand(TtsHeaderBand::StaticClass(), "Header", 20000);
        AddField(AddDetail("Detail", 8000), "No", "No", 0, 0, 30000, 6000);
        AddField(AddBand(TtgFooterBand::StaticClass(), "Footer", 10000), "Page", "#", 0, 0, 20000,
                 5000);
        report->OnStartFirstPass = Log("start 1");
        report->OnEndFirstPass = Log("end 1");
        report->OnStartSecondPass = Log("start 2");
        report->OnEndSecondPass = Log("end 2");
    }
    TNotifyEvent Log(const char* text) {
        return TNotifyEvent::FromFunction(
            [this, text](TObject*) { events << QString::fromLatin1(text); });
    }
    QStringList PageNumbers() const {
        QStringList numbers;
        for (const auto& [no, commands] : device->drawn)
            numbers << Commands(no, "Page ").join(QLatin1Char(';')).section(QLatin1Char(' '), 1, 1);
        return numbers;
    }
    QStringList events;
};

TEST_F(Passes, OnePassCountsThePagesKnownSoFar) {
    Print();
    EXPECT_EQ(device->order, (QStringList{"1f", "2f", "3f"}));
    EXPECT_EQ(PageNumbers(), (QStringList{"1/1", "2/2", "3/3"}));
    EXPECT_EQ(events, (QStringList{"start 1", "end 1"}));
}

TEST_F(Passes, TwoPassesShowTheFinalPageCountOnEveryPage) {
    report->SetPassSetting(psTwoPass);
    Print();
    // The first pass draws only the requested page, as a draft; the second draws them all.
    EXPECT_EQ(device->order, (QStringList{"1", "1f", "2f", "3f"}));
    EXPECT_EQ(PageNumbers(), (QStringList{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(events, (QStringList{"start 1", "end 1", "start 2", "end 2"}));
}

TEST_F(Passes, TwoPassesForOnePageCalculateTheOthersOnceAndRegenerateFromTheCache) {
    report->SetPassSetting(psTwoPass);
    Print(psSinglePage, 2);
    EXPECT_EQ(device->order, (QStringList{"2", "2f"}));
    EXPECT_EQ(Commands(2, "Page "), QStringList{"Page 2/3 10000,277000,20000,5000"});
    // A later request runs only the second pass, from the page before it in the cache.
    const int calculated = device->calculated;
    Print(psSinglePage, 1);
    EXPECT_EQ(device->order, (QStringList{"2", "2f", "1f"}));
    EXPECT_EQ(device->calculated - calculated, 1);
}

TEST_F(Passes, AnEarlierPageGeneratedAgainFromTheCacheDrawsTheSame) {
    report->SetPassSetting(psTwoPass);
    Print();
    const std::map<int, QStringList> first = device->drawn;
    const int calculated = device->calculated;
    device->drawn.clear();
    for (int page : {2, 1, 3, 2}) {
        Print(psSinglePage, page);
        EXPECT_EQ(Page(page), first.at(page)) << page;
    }
    EXPECT_EQ(Top(2, "No 31"), 30000);
    // Only the requested pages were started again, not the pages before them.
    EXPECT_EQ(device->calculated - calculated, 4);
}

TEST_F(Passes, OnePassShowsTheCountKnownWhenAPageIsGeneratedAgain) {
    Print();
    const QStringList second = Page(2);
    Print(psSinglePage, 2);
    EXPECT_EQ(Commands(2, "No "), second.mid(0, 30));
    EXPECT_EQ(Commands(2, "Page "), QStringList{"Page 2/3 10000,277000,20000,5000"});
}

TEST_F(Passes, TheEngineAnnouncesTheRunItsPagesAndTheReportsEnd) {
    TEventRecorder recorder({ppevReportStart, ppevReportEnd, ppevAfterSendPage,
                             ppevBeforeOpenDataPipelines, ppevAfterOpenDataPipelines});
    report->Engine()->AddEventSubscriber(&recorder);
    Print();
    report->Engine()->RemoveEventSubscriber(&recorder);
    EXPECT_EQ(
        recorder.heard,
        (std::vector<int>{ppevBeforeOpenDataPipelines, ppevAfterOpenDataPipelines, ppevReportStart,
                          ppevAfterSendPage, ppevAfterSendPage, ppevReportEnd, ppevAfterSendPage}));
}

// A job cancelled while page 2 is being laid out: page 2 is not sent.
TEST_F(Passes, ACancelledJobStopsAtThePageInProgress) {
    report->OnStartPage = TNotifyEvent::FromFunction([this](TObject*) {
        if (report->AbsolutePageNo() == 2) report->Cancel();
    });
    Print();
    EXPECT_EQ(device->order, QStringList{"1f"});
    EXPECT_FALSE(report->Engine()->Printing());
}

// Requests by page setting: the pages drawn, in order, on a fresh report and after the
// first pass has completed.
struct RequestCase {
    const char* name;
    TppPageSettingType setting;
    int page;
    QStringList list;
    QStringList fresh;
    QStringList afterFirstPass;
};

class Requests : public Passes, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, DrawTheRequestedPages) {
    const RequestCase& c = GetParam();
    Print(c.setting, c.page, c.list);
    EXPECT_EQ(device->order, c.fresh);
    device->order.clear();
    Print(c.setting, c.page, c.list);
    EXPECT_EQ(device->order, c.afterFirstPass);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Requests,
    ::testing::Values(
        RequestCase{"SinglePage", psSinglePage, 2, {}, {"2f"}, {"2f"}},
        // Beyond the end: the last page.
        RequestCase{"SinglePageBeyondTheEnd", psSinglePage, 9, {}, {"3f"}, {"3f"}},
        RequestCase{"FirstPage", psFirstPage, 1, {}, {"1f"}, {"1f"}},
        RequestCase{"LastPage", psLastPage, 1, {}, {"3f"}, {"3f"}},
        // Page 7 is waited for until the report ends before it.
        RequestCase{"PageList", psPageList, 1, {"2", "7"}, {"2f"}, {"2f"}},
        RequestCase{"PageListInOrder", psPageList, 1, {"3", "1"}, {"3f", "1f"}, {"3f", "1f"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
