// Text search on the pages of a real report against the same report printed to the private
// print server's PDF queue: per page, the occurrences found agree with a count made in this
// test over pdftotext's text (the oracle the search tests share), with whole-word and case
// options.

#include "devices_fixtures.h"

#include "platform/graphics/canvas.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/pagescanner.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "tests/support/search/search_report.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class TextSearchAgainstPdf : public DeviceReportTest {
protected:
    TMarginsQueue queue;
    std::vector<TOwned<TppPage>> pages;
};

TEST_F(TextSearchAgainstPdf, CountsPerPageAgreeWithPdfText) {
    if (!queue.ReceiveOrSkip(report)) return;
    report->PrinterSetup()->SetDocumentName(QStringLiteral("TextSearch"));
    device->PageReceivedHandler = TppPageEvent::FromFunction([this](TObject*, TppPage* page) {
        if (!page->Final() || page->Calculation()) return;
        TOwned<TppPage> copy(NewObject<TppPage>(nullptr));
        copy->Assign(page);
        pages.push_back(std::move(copy));
    });

    // 60 records, 24 to a page: the captions cycle through forms of the word.
    Records(60);
    TppBand* detail = Band(ppbtDetail, 11000);
    TppLabel* label = AddLabel(detail, "Words", QString(), 0, 0);
    const QStringList captions = {QStringLiteral("total Total"), QStringLiteral("subtotal x"),
                                  QStringLiteral("TOTAL-due"), QStringLiteral("none here"),
                                  QStringLiteral("(total) total")};
    int record = 0;
    detail->BeforePrint = TNotifyEvent::FromFunction(
        [&](TObject*) { label->SetCaption(captions[record++ % captions.size()]); });

    report->Print();
    const QStringList pdfPages = PdfPageTexts(queue.WaitForPdf());
    ASSERT_GE(pdfPages.size(), 3);
    ASSERT_EQ(static_cast<qsizetype>(pages.size()), pdfPages.size());

    QImage image(100, 100, QImage::Format_RGB32);
    TOwned<TCanvas> canvas(new TCanvas(&image, 96, 96));
    for (const TSearchOptionCase& o : kSearchOptionCases) {
        SCOPED_TRACE(o.Trace().toStdString());
        int total = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            TppTextSearchPageScanner scanner;
            scanner.Canvas = canvas.get();
            scanner.SearchText = QLatin1String(o.word);
            scanner.WholeWord = o.wholeWord;
            scanner.CaseSensitive = o.caseSensitive;
            TOwned<TppTextSearchPage> result(scanner.BuildPageResults(pages[p].get()));
            const int found = result ? result->GetOccurrenceCount() : 0;
            const int expected =
                SearchOracleCount(pdfPages[static_cast<qsizetype>(p)], QLatin1String(o.word),
                                  o.wholeWord, o.caseSensitive);
            EXPECT_EQ(found, expected) << "page " << p + 1;
            if (result) {
                EXPECT_EQ(result->PageNo, pages[p]->AbsolutePageNo());
            }
            total += found;
        }
        EXPECT_GT(total, 0);
    }
}

} // namespace
