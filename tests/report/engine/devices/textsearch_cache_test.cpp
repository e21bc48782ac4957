// The search engine on the pages a real report left in its publisher's cache.

#include "devices_fixtures.h"

#include "platform/graphics/canvas.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/searchengine.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/model/bands/band.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Each page carries one header mark, and only that mark can read "total", because the detail label
// says "none" on every record. So two hits are expected in the whole report, one on page 2 and one
// on page 3.
class TextSearchCache : public DeviceReportTest {
protected:
    // 60 records on three pages; the headers of pages 2 and 3 say "total".
    void SetUp() override {
        DeviceReportTest::SetUp();
        Records(60);
        AddLabel(Band(ppbtDetail, 11000), "Words", QStringLiteral("none"), 0, 0);
        TppBand* header = Band(ppbtHeader, 10000);
        TppLabel* mark = AddLabel(header, "Mark", QString(), 0, 0);
        header->BeforePrint = TNotifyEvent::FromFunction([this, mark](TObject*) {
            mark->SetCaption(report->PageNo() >= 2 ? QStringLiteral("total")
                                                   : QStringLiteral("none"));
        });
        report->SetCachePages(true);
        report->Publisher()->SetCachePages(true);
        engine.reset(NewObject<TppTextSearchEngine>(nullptr));
        engine->Scanner().Canvas = canvas.get();
    }

    // Members are destroyed in reverse order: the engine, whose scanner holds a plain pointer to
    // the canvas, goes first, then the canvas, then the image it paints on. Keep this order.
    QImage image{100, 100, QImage::Format_RGB32};
    TOwned<TCanvas> canvas{new TCanvas(&image, 96, 96)};
    TOwned<TppTextSearchEngine> engine;
};

TEST_F(TextSearchCache, ACompleteCacheIsSearchedToItsEnd) {
    Print();
    ASSERT_EQ(report->Publisher()->GetCachedPageCount(), 3);
    // The result is the page of the first match, 2, while the occurrence count covers pages 2 and
    // 3.
    EXPECT_EQ(engine->SearchCachedPages(report->Publisher(), QStringLiteral("total")), 2);
    EXPECT_EQ(engine->GetOccurrenceCount(), 2);
    EXPECT_TRUE(engine->AllPagesSearched());

    engine->Reset();
    // Starting at page 3 leaves the match on page 2 out, so the count drops to 1.
    engine->StartingPageNo = 3;
    EXPECT_EQ(engine->SearchCachedPages(report->Publisher(), QStringLiteral("total")), 3);
    EXPECT_EQ(engine->GetOccurrenceCount(), 1);

    engine->Reset();
    engine->StartingPageNo = 1;
    // With no match on any page the result is -1.
    EXPECT_EQ(engine->SearchCachedPages(report->Publisher(), QStringLiteral("absent")), -1);
}

TEST_F(TextSearchCache, AnIncompleteCacheStopsAtTheFirstMatch) {
    Print(psSinglePage, 2);
    const int cached = report->Publisher()->GetCachedPageCount();
    ASSERT_GE(cached, 2);
    // Cached pages are indexed from 0, so this is the newest one. It must not be the report's last
    // page, or the cache would count as complete.
    ASSERT_FALSE(report->Publisher()->GetCachedPage(cached - 1)->LastPage());
    EXPECT_EQ(engine->SearchCachedPages(report->Publisher(), QStringLiteral("total")), 2);
    EXPECT_EQ(engine->PageList()->GetPageCount(), 1);
    EXPECT_FALSE(engine->AllPagesSearched());
}

} // namespace
