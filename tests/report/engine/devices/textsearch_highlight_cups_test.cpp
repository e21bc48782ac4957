// A highlight made on the page the screen device drew covers the word where the same
// report printed to PDF has it (pdftotext -bbox), within 2 pixels at 96 dpi.

#include "devices_fixtures.h"

#include "report/components/text/label.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/engine/textsearch/pagescanner.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// The PDF word boxes are in points, so two pixels at 96 dpi become 2 * 72 / 96 = 1.5 points.
constexpr double kTwoPixels = 2 * 72.0 / 96.0;

class TextSearchHighlightAgainstPdf : public DeviceReportTest {
protected:
    TMarginsQueue queue;
    TFakeViewer viewer;
};

// The highlight is measured first, from the page the screen device received, and kept as plain
// numbers in points. Only then is the report printed and the word looked up in the PDF.
TEST_F(TextSearchHighlightAgainstPdf, TheHighlightCoversTheWordOnThePaper) {
    // Skipping inside a helper does not leave the test body, so the test has to return by itself.
    if (!queue.ReceiveOrSkip(report)) return;
    report->PrinterSetup()->SetDocumentName(QStringLiteral("TextSearchHighlight"));
    TppBand* header = Band(ppbtHeader, 30000);
    AddLabel(header, "Sum", QStringLiteral("Sum total due"), 30000, 12000);

    // The page as the screen shows it at 100 %.
    auto* screen = NewObject<TppScreenDevice>(form.get());
    viewer.device = screen;
    screen->SetViewer(&viewer);
    screen->SetPublisher(report->Publisher());
    // The fixture's own device is unhooked so that the screen device is the one served by the
    // publisher.
    device->SetPublisher(nullptr);
    screen->RequestPage();
    TppPage* page = screen->GetPage();
    ASSERT_TRUE(page);

    TppTextSearchPageScanner scanner;
    scanner.Canvas = screen->GetCanvas();
    // The capitals differ from the label's "total" on purpose: the match has to ignore case, and
    // the highlight must then carry the page's spelling, not the search text.
    scanner.SearchText = QStringLiteral("TOTAL");
    TOwned<TppTextSearchPage> result(scanner.BuildPageResults(page));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->GetOccurrenceCount(), 1);
    TppTextSearchOccurrence* occurrence = result->GetDrawCommandForIndex(0);
    // An occurrence stores only the index of its draw command, so it has to be resolved against
    // the same page that was scanned.
    TppDrawCommand* command = page->GetDrawCommand(occurrence->DrawCommandIndex);

    TppTextSearchDrawCommandHighlighter* highlighter =
        TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(command);
    highlighter->HorizontalScale = screen->HorizontalZoom();
    highlighter->VerticalScale = screen->HorizontalZoom();
    TOwned<TppDrawText> highlight(static_cast<TppDrawText*>(highlighter->CreateHighlight(
        command, occurrence, screen->GetCanvas(), scanner.SearchText)));
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->Text(), "total");
    const double left = highlight->Left() * kPointsPerThousandth;
    const double top = highlight->Top() * kPointsPerThousandth;
    // The highlight is 0.1 mm wider than the word on purpose.
    const double right = (highlight->Left() + highlight->Width() - 100) * kPointsPerThousandth;
    // The geometry is already copied into left, top and right, so the screen device can be
    // detached before the report prints.
    screen->SetPublisher(nullptr);

    report->Print();
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const std::vector<TPdfWord> words = PdfWords(pdf, 1);
    const TPdfWord* word = nullptr;
    // The label prints as the words "Sum", "total" and "due", so one word can match. The pointer
    // refers into words and stays null if the PDF lacks it, which the assertion catches before it
    // is used.
    for (const TPdfWord& w : words)
        if (w.Text == QStringLiteral("total")) word = &w;
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(left, word->Left, kTwoPixels);
    EXPECT_NEAR(right, word->Right, kTwoPixels);
    EXPECT_NEAR(top, word->Top, kTwoPixels);
}

} // namespace
