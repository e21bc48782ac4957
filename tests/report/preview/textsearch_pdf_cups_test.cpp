// The engine driven through a real viewer against the same report printed to the private
// print server's PDF queue: per page, the occurrences it finds agree with a count made in
// this test over pdftotext's text (whole-word and case options), and the highlight it puts
// on the viewer's page covers the word where pdftotext -bbox has it, within 2 pixels at
// 96 dpi.

#include "devices_fixtures.h"

#include "platform/ui/forms.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/search/textsearchengine.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"
#include "tests/support/search/search_report.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr double kTwoPixels = 2 * 72.0 / 96.0;

// 60 records, 24 to a page, whose captions cycle through forms of the word; a header with
// "Sum total due" on every page.
class TextSearchViewerAgainstPdf : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        device->SetPublisher(nullptr);
        Records(60);
        TppBand* header = Band(ppbtHeader, 30000);
        AddLabel(header, "Sum", QStringLiteral("Sum total due"), 30000, 12000);
        TppBand* detail = Band(ppbtDetail, 11000);
        TppLabel* label = AddLabel(detail, "Words", QString(), 0, 0);
        detail->BeforePrint = TNotifyEvent::FromFunction([this, label](TObject*) {
            static const QStringList captions = {
                QStringLiteral("total Total"), QStringLiteral("subtotal x"),
                QStringLiteral("TOTAL-due"), QStringLiteral("none here"),
                QStringLiteral("(total) total")};
            const int no = report->DataPipeline()->GetFieldValue(QStringLiteral("No")).AsInteger();
            label->SetCaption(captions[(no - 1) % captions.size()]);
        });
    }
    void TearDown() override {
        engine.reset();
        if (window) window->Free();
        DeviceReportTest::TearDown();
    }
    // The printed report's pages as text, then the report in a viewer at 100 %.
    QString PrintThenPreview(TppReport* shown = nullptr) {
        TppReport* report = shown ? shown : this->report;
        report->PrinterSetup()->SetDocumentName(QStringLiteral("TextSearchViewer"));
        report->Print();
        const QString pdf = queue.WaitForPdf();
        report->SetDeviceType(QStringLiteral("Screen"));
        window = NewObject<TppForm>(nullptr);
        window->SetClientWidth(900);
        window->SetClientHeight(700);
        viewer = NewObject<TppViewer>(window);
        viewer->SetParentForm(window);
        viewer->SetAlign(alClient);
        viewer->SetZoomSetting(zs100Percent);
        window->Show();
        viewer->SetReport(report);
        viewer->RegenerateReport();
        engine.reset(NewObject<TppTextSearchRichTextEngine>(nullptr));
        engine->SetViewer(viewer);
        engine->SetTextSearchSettings(&settings);
        return pdf;
    }

    TMarginsQueue queue;
    TForm* window = nullptr;
    TppViewer* viewer = nullptr;
    TppTextSearchSettings settings;
    TOwned<TppTextSearchRichTextEngine> engine;

    // Per page, the engine's counts for each set of options against the oracle's.
    void ExpectCountsAgree(const QStringList& pdfPages) {
        for (const TSearchOptionCase& o : kSearchOptionCases) {
            SCOPED_TRACE(o.Trace().toStdString());
            settings.SetWholeWord(o.wholeWord);
            settings.SetCaseSensitive(o.caseSensitive);
            engine->Reset();
            engine->SetSearchToLastPage(true);
            viewer->GotoPage(1);
            ASSERT_TRUE(engine->Search(QLatin1String(o.word)));
            EXPECT_TRUE(engine->AllPagesSearched());
            std::map<int, int> found;
            for (int i = 0; i < engine->PageList()->GetPageCount(); ++i) {
                TppTextSearchPage* page = engine->PageList()->GetPage(i);
                found[page->PageNo] = page->GetOccurrenceCount();
            }
            int total = 0;
            for (int p = 1; p <= pdfPages.size(); ++p) {
                const int expected = SearchOracleCount(pdfPages[p - 1], QLatin1String(o.word),
                                                       o.wholeWord, o.caseSensitive);
                EXPECT_EQ(found[p], expected) << "page " << p;
                total += expected;
            }
            EXPECT_EQ(engine->GetOccurrenceCount(), total);
            EXPECT_GT(total, 0);
        }
    }
};

TEST_F(TextSearchViewerAgainstPdf, CountsPerPageAgreeWithPdfText) {
    if (!queue.ReceiveOrSkip(report)) return;
    const QStringList pdfPages = PdfPageTexts(PrintThenPreview());
    ASSERT_EQ(pdfPages.size(), 3);
    ExpectCountsAgree(pdfPages);
}

// The benchmark's report, on fewer pages: its counts are the oracle's too.
TEST_F(TextSearchViewerAgainstPdf, TheBenchmarksReportAgreesWithPdfText) {
    TppReport* words = MakeSearchReport(form.get(), 4);
    if (!queue.ReceiveOrSkip(words)) return;
    const QStringList pdfPages = PdfPageTexts(PrintThenPreview(words));
    ASSERT_EQ(pdfPages.size(), 4);
    ExpectCountsAgree(pdfPages);
}

TEST_F(TextSearchViewerAgainstPdf, TheHighlightCoversTheWordOnThePaper) {
    if (!queue.ReceiveOrSkip(report)) return;
    const QString pdf = PrintThenPreview();
    ASSERT_FALSE(pdf.isEmpty());
    settings.SetWholeWord(true);
    ASSERT_TRUE(engine->Search(QStringLiteral("TOTAL")));
    ASSERT_TRUE(engine->FirstOccurrence());
    ASSERT_EQ(viewer->AbsolutePageNo(), 1);
    engine->HighlightCurrentDrawCommand(viewer->CurrentPage());
    ASSERT_EQ(engine->HighlightCount(), 1);
    auto* highlight = dynamic_cast<TppDrawText*>(engine->GetHighlight(0));
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->Text(), "total");
    EXPECT_EQ(highlight->Page(), viewer->CurrentPage());

    // The first "total" on the paper is the header's.
    const TPdfWord* word = nullptr;
    const std::vector<TPdfWord> words = PdfWords(pdf, 1);
    for (const TPdfWord& w : words)
        if (w.Text == QStringLiteral("total") && (!word || w.Top < word->Top)) word = &w;
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(highlight->Left() * kPointsPerThousandth, word->Left, kTwoPixels);
    // The highlight is 0.1 mm wider than the word on purpose.
    EXPECT_NEAR((highlight->Left() + highlight->Width() - 100) * kPointsPerThousandth, word->Right,
                kTwoPixels);
    EXPECT_NEAR(highlight->Top() * kPointsPerThousandth, word->Top, kTwoPixels);
}

} // namespace
