/*
 * Drives a TQtDeviceContext that writes PDF files and checks the life of a document: StartDoc,
 * then StartPage, drawing and EndPage for each page, then EndDoc. The written file is read back
 * for the number and size of its pages, so the tests see what was really printed and not just the
 * context's own state. Calls out of this order must throw EPrinterError, and a document that is
 * never ended must leave no file behind.
 */
#include "platform/printing/cupsspooler.h"
#include "printing_test_support.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PdfDocument : public ::testing::Test {
protected:
    // The context takes over the printer, so nothing here can change its settings afterwards
    // except through the context. With information set, the context can be measured but refuses to
    // start a document.
    std::unique_ptr<TQtDeviceContext> Context(const QString& file, bool information = false) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
        return std::make_unique<TQtDeviceContext>(std::move(printer), QStringLiteral("PDF"),
                                                  information);
    }
    QString File(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // A fatal assertion needs a void function and returns from this function only: if there is no
    // painter, EndPage is left out and the calling test goes on.
    static void PrintPage(TDeviceContext& dc, const QString& text) {
        dc.StartPage();
        ASSERT_NE(dc.Painter(), nullptr);
        dc.Painter()->drawText(200, 200, text);
        dc.EndPage();
    }

    // gtest builds a new fixture for each test, so each has a directory of its own, which is
    // deleted with its files when the test ends.
    QTemporaryDir dir_;
};

// Whole points of 1/72 inch: 210 mm is 595.28 points and 297 mm is 841.89, which round to 595 and
// 842.
const QSizeF A4Portrait(595, 842);
const QSizeF A4Landscape(842, 595);

TEST_F(PdfDocument, EachStartedPageIsOnePageWithNoBlankOneFirst) {
    auto dc = Context(File("three.pdf"));
    dc->StartDoc(QStringLiteral("Three"));
    EXPECT_EQ(dc->Painter(), nullptr) << "no page before the first StartPage";
    for (const char* text : {"one", "two", "three"})
        PrintPage(*dc, QString::fromLatin1(text));
    dc->EndDoc();
    EXPECT_FALSE(dc->Printing());
    EXPECT_EQ(dc->PageCount(), 3);
    EXPECT_EQ(PdfPageSizes(File("three.pdf")).size(), 3);
}

TEST_F(PdfDocument, ADeviceModeTakesEffectFromTheNextPage) {
    auto dc = Context(File("turn.pdf"));
    // Only the orientation is named in the mask, so the paper stays A4 and the page is turned to
    // 842 x 595.
    TDeviceMode landscape;
    landscape.Fields = DM_ORIENTATION;
    landscape.Orientation = DMORIENT_LANDSCAPE;
    TDeviceMode portrait = landscape;
    portrait.Orientation = DMORIENT_PORTRAIT;

    dc->StartDoc(QStringLiteral("Turn"));
    // Given before the first page, it shapes the first page.
    dc->ResetDC(landscape);
    PrintPage(*dc, QStringLiteral("1"));
    dc->ResetDC(portrait);
    // The metrics follow the new mode at once, before the next page starts.
    EXPECT_EQ(dc->Metrics().PhysicalHeight > dc->Metrics().PhysicalWidth, true);
    PrintPage(*dc, QStringLiteral("2"));
    // No mode is given between these two pages, so the third keeps the portrait of the second.
    PrintPage(*dc, QStringLiteral("3"));
    dc->EndDoc();
    EXPECT_EQ(PdfPageSizes(File("turn.pdf")), (QList<QSizeF>{A4Landscape, A4Portrait, A4Portrait}));
}

TEST_F(PdfDocument, EndDocEndsAPageStillStarted) {
    auto dc = Context(File("open.pdf"));
    dc->StartDoc(QStringLiteral("Open"));
    dc->StartPage();
    // EndPage is left out on purpose: the open page must still be closed and counted as one.
    dc->EndDoc();
    EXPECT_FALSE(dc->PageStarted());
    EXPECT_EQ(PdfPageSizes(File("open.pdf")).size(), 1);
}

TEST_F(PdfDocument, AbortLeavesNoFile) {
    {
        auto dc = Context(File("gone.pdf"));
        dc->StartDoc(QStringLiteral("Gone"));
        PrintPage(*dc, QStringLiteral("x"));
        // One page is complete and another open when the context goes, so finished pages must be
        // dropped as well.
        dc->StartPage();
        // Destroyed while printing: the document is dropped.
    }
    EXPECT_FALSE(QFile::exists(File("gone.pdf")));
}

TEST_F(PdfDocument, CallsOutOfOrderRaise) {
    // In each case the last call is the one out of order; those before it only bring the context
    // to the state in question. ResetDC is allowed before the first page and between pages, but
    // not inside one.
    const std::vector<std::pair<const char*, std::function<void(TDeviceContext&)>>> cases = {
        {"page before document", [](TDeviceContext& dc) { dc.StartPage(); }},
        {"end page without page",
         [](TDeviceContext& dc) {
             dc.StartDoc("x");
             dc.EndPage();
         }},
        {"end document without document", [](TDeviceContext& dc) { dc.EndDoc(); }},
        {"document twice",
         [](TDeviceContext& dc) {
             dc.StartDoc("x");
             dc.StartDoc("y");
         }},
        {"page twice",
         [](TDeviceContext& dc) {
             dc.StartDoc("x");
             dc.StartPage();
             dc.StartPage();
         }},
        {"device mode inside a page",
         [](TDeviceContext& dc) {
             dc.StartDoc("x");
             dc.StartPage();
             dc.ResetDC(TDeviceMode());
         }},
    };
    for (const auto& [label, run] : cases) {
        // A new context for each case, since the one before may have been left in the middle of a
        // document.
        auto dc = Context(File("order.pdf"));
        EXPECT_THROW(run(*dc), EPrinterError) << label;
    }
}

TEST_F(PdfDocument, AnInformationContextMeasuresButDoesNotPrint) {
    auto ic = Context(File("info.pdf"), true);
    const TDeviceMetrics metrics = ic->Metrics();
    EXPECT_EQ(metrics.LogPixelsX, 1200);
    EXPECT_EQ(metrics.LogPixelsY, 1200);
    // 210 x 297 mm at 1200 dpi, within the whole points that Qt keeps page sizes in.
    EXPECT_NEAR(metrics.PhysicalWidth, 9921, 6);
    // The tolerance covers the rounding to points: 210 mm is 9921 dots, but 595 points give 595 /
    // 72 * 1200 = 9917, about 5 fewer. For the height, 842 points give 14033 against 14031.
    EXPECT_NEAR(metrics.PhysicalHeight, 14031, 6);
    EXPECT_EQ(metrics.PhysicalOffsetX + metrics.HorzRes <= metrics.PhysicalWidth, true);
    EXPECT_THROW(ic->StartDoc(QStringLiteral("x")), EPrinterError);
    EXPECT_FALSE(QFile::exists(File("info.pdf")));
}

TEST_F(PdfDocument, ADocumentThatCannotBeWrittenFailsToStart) {
    // The folders do not exist, so the file cannot be created.
    const QString file = File("missing/folder/out.pdf");
    auto dc = Context(file);
    try {
        dc->StartDoc(QStringLiteral("Lost"));
        FAIL() << "StartDoc succeeded";
    } catch (const EPrinterError& e) {
        // The message must name the path, so that a user can see which file could not be written.
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    // A failed start leaves no document open, so a page cannot be started either.
    EXPECT_FALSE(dc->Printing());
    EXPECT_THROW(dc->StartPage(), EPrinterError);
}

} // namespace
