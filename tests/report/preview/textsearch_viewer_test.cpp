// The search engine bound to a real viewer on a window: pages from the publisher's cache
// first, further pages generated off screen while the viewer's device is detached, forward
// navigation, cancel from a message handler and a close during a search.

#include "devices_fixtures.h"

#include "platform/core/streams.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/richtext.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/search/textsearchengine.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"

#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// 60 records on three pages; the header of page 2 says "total", that of page 3 "total Total".
class TextSearchViewer : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        device->SetPublisher(nullptr);
        Records(RecordCount());
        AddLabel(Band(ppbtDetail, 11000), "Words", QStringLiteral("none"), 0, 0);
        TppBand* header = Band(ppbtHeader, 10000);
        TppLabel* mark = AddLabel(header, "Mark", QString(), 0, 0);
        header->BeforePrint = TNotifyEvent::FromFunction([this, mark](TObject*) {
            const int no = report->PageNo();
            mark->SetCaption(no == 1   ? QStringLiteral("none")
                             : no == 2 ? QStringLiteral("total")
                                       : QStringLiteral("total Total"));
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
    virtual int RecordCount() const { return 60; }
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
    EXPECT_EQ(engine->GetOccurrenceCount(), 3);
    EXPECT_TRUE(engine->AllPagesSearched());
    // Only the page found was shown: the search itself generated nothing.
    EXPECT_EQ(viewerPages, shown + 1);

    engine->Reset();
    engine->SetStartingPageNo(3);
    EXPECT_TRUE(engine->Search(QStringLiteral("total")));
    EXPECT_EQ(engine->GetOccurrenceCount(), 2);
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
    EXPECT_EQ(engine->GetOccurrenceCount(), 3);
    EXPECT_TRUE(engine->AllPagesSearched());
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    EXPECT_EQ(engine->ViewerActiveCount(), 1);
}

TEST_F(TextSearchViewer, AReportOrViewerThatGoesIsForgotten) {
    Preview();
    ASSERT_TRUE(engine->Search(QStringLiteral("total")));
    report->Free();
    report = nullptr;
    EXPECT_EQ(engine->Viewer(), nullptr);
    EXPECT_EQ(engine->Publisher(), nullptr);
    EXPECT_THROW(engine->Search(QStringLiteral("total")), ESearchEngineError);
    EXPECT_THROW(engine->CancelSearch(), ESearchEngineError);
    EXPECT_EQ(engine->ViewerActiveCount(), 1);
    // Bound to a viewer without a report: refused.
    EXPECT_THROW(engine->SetViewer(viewer), ESearchEngineError);
    window->Free();
    window = nullptr;
    EXPECT_EQ(engine->Viewer(), nullptr);
}

TEST_F(TextSearchViewer, HighlightsGoOnThePageOnViewAndComeOffAgain) {
    Preview();
    ASSERT_TRUE(engine->Search(QStringLiteral("TOTAL")));
    ASSERT_TRUE(engine->FirstOccurrence());
    TppPage* page = viewer->CurrentPage();
    ASSERT_EQ(page->AbsolutePageNo(), 2);
    const int commands = page->GetDrawCommandCount();

    engine->HighlightCurrentDrawCommand(page);
    ASSERT_EQ(engine->HighlightCount(), 1);
    ASSERT_EQ(page->GetDrawCommandCount(), commands + 1);
    auto* highlight = dynamic_cast<TppDrawText*>(page->GetDrawCommand(commands));
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->Text(), "total");
    // Drawn on the viewer's bitmap at once, in the highlight colour.
    const TRect r = highlight->GetDrawRect();
    ASSERT_GT(r.Right, r.Left);
    const QImage& bitmap = viewer->ScreenDevice()->PageBitmap()->Image();
    const TColor rgb = ColorToRGB(clHighlight);
    const QColor expected(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    int inHighlightColour = 0;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (bitmap.pixelColor(x, y) == expected) ++inHighlightColour;
    // The small whole-page view: the letters cover about half the box.
    EXPECT_GT(inHighlightColour, (r.Right - r.Left) * (r.Bottom - r.Top) / 3);

    engine->ClearHighlights();
    EXPECT_EQ(engine->HighlightCount(), 0);
    EXPECT_EQ(page->GetDrawCommandCount(), commands);

    // Show all: every occurrence of page 3; the cursor rewinds to the page's first one.
    settings.SetShowAll(true);
    EXPECT_EQ(engine->NavigateForward(QStringLiteral("TOTAL"), false), 3);
    viewer->GotoPage(3);
    page = viewer->CurrentPage();
    ASSERT_EQ(page->AbsolutePageNo(), 3);
    engine->HighlightCurrentDrawCommand(page);
    EXPECT_EQ(engine->HighlightCount(), 2);
    EXPECT_EQ(engine->GetCurrentPageNo(), 3);
    EXPECT_EQ(engine->GetCurrentOccurrenceNo(), 1);
    // A page without results gets nothing; freeing a highlight elsewhere drops it.
    engine->ClearHighlights();
    viewer->GotoPage(1);
    engine->HighlightCurrentDrawCommand(viewer->CurrentPage());
    EXPECT_EQ(engine->HighlightCount(), 0);
    EXPECT_THROW(engine->HighlightCurrentDrawCommand(nullptr), ESearchHighlightError);
}

// The rich text's own colours at a position of the command's text.
TColor TextColourAt(TppDrawRichText* rich, int position) {
    TOwned<TCustomRichEdit> edit(ppCreateHiddenRichEdit(nullptr));
    rich->RichTextStream()->SetPosition(0);
    edit->Lines()->LoadFromStream(*rich->RichTextStream());
    edit->SetSelStart(position);
    edit->SetSelLength(1);
    return edit->SelAttributes()->Color();
}

TEST_F(TextSearchViewer, RichTextIsRecolouredOnThePageOnViewAndPutBackAfterwards) {
    auto* rich = NewObject<TppRichText>(form.get());
    rich->SetName(QStringLiteral("Letter"));
    rich->SetBand(Band(ppbtTitle, 20000));
    rich->SetBounds(0, 0, 150000, 15000);
    rich->SetRichText(QStringLiteral("{\\rtf1 the golden rule\\par and golden hours}"));
    Preview();
    ASSERT_TRUE(engine->Search(QStringLiteral("golden")));
    EXPECT_EQ(engine->GetOccurrenceCount(), 2);
    TppPage* page = viewer->CurrentPage();
    TppDrawRichText* command = nullptr;
    for (int i = 0; i < page->GetDrawCommandCount() && !command; ++i)
        command = dynamic_cast<TppDrawRichText*>(page->GetDrawCommand(i));
    ASSERT_NE(command, nullptr);
    const TColor before = TextColourAt(command, 4);

    // The second occurrence: its characters take the highlight colour, the first keep theirs.
    ASSERT_TRUE(engine->FirstOccurrence());
    ASSERT_TRUE(engine->NextOccurrence());
    const int start = engine->CurrentOccurrence()->StartPosition;
    engine->HighlightCurrentDrawCommand(page);
    EXPECT_EQ(engine->HighlightCount(), 0);
    EXPECT_EQ(TextColourAt(command, start), 0xF0FBFF);
    EXPECT_EQ(TextColourAt(command, 4), before);

    // Moving on puts the colours back.
    engine->ClearHighlights();
    EXPECT_EQ(TextColourAt(command, start), before);
    engine->HighlightCurrentDrawCommand(page);
    EXPECT_TRUE(engine->PriorOccurrence());
    EXPECT_EQ(TextColourAt(command, start), before);
}

// A report of 40 pages: long enough that a message handler runs while the search goes on.
class LongSearch : public TextSearchViewer {
protected:
    int RecordCount() const override { return 24 * 40; }
    // Runs fn from the event loop as soon as the search lets messages through.
    void DuringSearch(std::function<void()> fn) {
        QTimer::singleShot(0, [this, fn] {
            ran = true;
            fn();
        });
    }
    bool ran = false;
};

TEST_F(LongSearch, ACancelFromAMessageHandlerStopsTheSearchAndLeavesTheViewerWorking) {
    Preview();
    DuringSearch([this] {
        EXPECT_TRUE(engine->Searching());
        engine->CancelSearch();
    });
    EXPECT_FALSE(engine->Search(QStringLiteral("absent")));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(engine->Cancelled());
    EXPECT_FALSE(engine->Searching());
    EXPECT_EQ(engine->GetGotoPageNo(), 1);
    EXPECT_LT(engine->HighestPageSearched(), 40);
    EXPECT_EQ(engine->ViewerActiveCount(), 1);
    EXPECT_EQ(engine->OffScreenDevice()->Publisher(), nullptr);
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), report->Publisher());

    viewer->RegenerateReport();
    viewer->NextPage();
    EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    // A new search starts afresh.
    EXPECT_FALSE(engine->Search(QStringLiteral("absent")));
    EXPECT_FALSE(engine->Cancelled());
    EXPECT_TRUE(engine->AllPagesSearched());
}

// Closing the preview while a search runs: cancel at once, free once the search returned.
TEST_F(LongSearch, AClosedPreviewCancelsTheSearchAndIsFreedAfterItReturns) {
    Preview();
    bool freed = false;
    std::function<void()> freeWhenIdle = [&] {
        if (engine->Searching()) {
            QTimer::singleShot(10, freeWhenIdle);
            return;
        }
        engine.reset();
        window->Free();
        window = nullptr;
        freed = true;
    };
    DuringSearch([&] {
        engine->CancelSearch();
        window->Hide();
        QTimer::singleShot(10, freeWhenIdle);
    });
    EXPECT_FALSE(engine->Search(QStringLiteral("absent")));
    ASSERT_TRUE(ran);
    for (int i = 0; i < 200 && !freed; ++i)
        Application()->ProcessMessages(), QThread::msleep(2);
    EXPECT_TRUE(freed);
}

// The worst case: a handler frees the engine itself while its search is on the stack.
TEST_F(LongSearch, AnEngineFreedDuringItsSearchReturnsWithoutTouchingItself) {
    Preview();
    DuringSearch([this] { engine.reset(); });
    TppTextSearchRichTextEngine* searching = engine.get();
    EXPECT_FALSE(searching->Search(QStringLiteral("absent")));
    ASSERT_TRUE(ran);
    EXPECT_EQ(engine, nullptr);
    // The viewer has its device back and goes on showing pages.
    EXPECT_EQ(viewer->ScreenDevice()->Publisher(), report->Publisher());
    viewer->RegenerateReport();
    viewer->GotoPage(3);
    EXPECT_EQ(viewer->AbsolutePageNo(), 3);
}

} // namespace
