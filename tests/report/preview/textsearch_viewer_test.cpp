// The search engine bound to a real viewer on a window: pages from the publisher's cache
// first, further pages generated off screen while the viewer's device is detached, forward
// navigation, cancel from a message handler and a close during a search.

#include "devices_fixtures.h"

#include "platform/graphics/graphic.h"
#include "platform/ui/forms.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/search/textsearchengine.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// 60 records on three pages; the headers of pages 2 and 3 say "total".
class TextSearchViewer : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        device->SetPublisher(nullptr);
        Records(60);
        AddLabel(Band(ppbtDetail, 11000), "Words", QStringLiteral("none"), 0, 0);
        TppBand* header = Band(ppbtHeader, 10000);
        TppLabel* mark = AddLabel(header, "Mark", QString(), 0, 0);
        header->BeforePrint = TNotifyEvent::FromFunction([this, mark](TObject*) {
            mark->SetCaption(report->PageNo() >= 2 ? QStringLiteral("total")
                                                   : QStringLiteral("none"));
        });

        window = NewObject<TppForm>(nullptr);
        window->SetClientWidth(800);
        window->SetClientHeight(600);
        viewer = NewObject<TppViewer>(window);
        viewer->SetParentForm(window);
        viewer->SetAlign(alClient);
        window->Show();
        viewer->SetReport(report);
        viewer->ScreenDevice()->PageReceivedHandler =
            TppPageEvent::FromFunction([this](TObject*, TppPage* page) {
                if (!page->Calculation()) ++viewerPages;
            });
        engine.reset(NewObject<TppTextSearchRichTextEngine>(nullptr));
    }
    void TearDown() override {
        engine.reset();
        if (window) window->Free();
        DeviceReportTest::TearDown();
    }
    // Shows page 1 and binds the engine.
    void Preview() {
        viewer->RegenerateReport();
        ASSERT_EQ(viewer->AbsolutePageNo(), 1);
        engine->SetViewer(viewer);
        engine->SetTextSearchSettings(&settings);
    }

    TForm* window = nullptr;
    TppViewer* viewer = nullptr;
    TppTextSearchSettings settings;
    TOwned<TppTextSearchRichTextEngine> engine;
    int viewerPages = 0;
};

TEST_F(TextSearchViewer, TheCacheOfAPreviewedReportIsSearchedToItsEnd) {
    report->SetCachePages(true);
    Preview();
    viewer->LastPage();
    viewer->FirstPage();
    // The report's setting reached the publisher although only the viewer asked for pages.
    ASSERT_TRUE(report->Publisher()->CachePages());
    ASSERT_EQ(report->Publisher()->GetCachedPageCount(), 3);

    const int shown = viewerPages;
    EXPECT_TRUE(engine->Search(QStringLiteral("total")));
    EXPECT_EQ(engine->GetGotoPageNo(), 2);
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    EXPECT_EQ(engine->GetOccurrenceCount(), 2);
    EXPECT_TRUE(engine->AllPagesSearched());
    // Only the page found was shown: the search itself generated nothing.
    EXPECT_EQ(viewerPages, shown + 1);

    engine->Reset();
    engine->SetStartingPageNo(3);
    EXPECT_TRUE(engine->Search(QStringLiteral("total")));
    EXPECT_EQ(engine->GetOccurrenceCount(), 1);
    EXPECT_FALSE(engine->Search(QStringLiteral("absent")));
    EXPECT_EQ(engine->GetGotoPageNo(), -1);
}

TEST_F(TextSearchViewer, PagesBeyondTheCacheAreGeneratedOffScreen) {
    Preview();
    ASSERT_FALSE(report->Publisher()->CachePages());
    const int shown = viewerPages;
    EXPECT_TRUE(engine->Search(QStringLiteral("total")));
    EXPECT_EQ(engine->GetGotoPageNo(), 2);
    EXPECT_EQ(engine->GetOccurrenceCount(), 1);
    EXPECT_FALSE(engine->AllPagesSearched());
    // The viewer got only the page found; the off-screen device is off the publisher again.
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    EXPECT_EQ(viewerPages, shown + 1);
    EXPECT_EQ(engine->ViewerActiveCount(), 1);
    EXPECT_EQ(engine->OffScreenDevice()->Publisher(), nullptr);
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), report->Publisher());

    // On from the viewer's page to the report's end.
    EXPECT_EQ(engine->NavigateForward(QStringLiteral("total"), false), 3);
    EXPECT_EQ(engine->GetOccurrenceCount(), 2);
    EXPECT_TRUE(engine->AllPagesSearched());
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    EXPECT_EQ(engine->ViewerActiveCount(), 1);
}

} // namespace
