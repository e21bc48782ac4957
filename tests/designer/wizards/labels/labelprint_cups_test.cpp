// Label sheets printed to the private print server's PDF queue and read back with
// pdftotext -bbox: every record's text stands within 1 mm of where the stock maker's
// published layout puts its label (plus the text's 2 mm inset), on a Letter and an A4 sheet.

#include "label_fixtures.h"

#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

constexpr double kPointsPerMM = 72.0 / 25.4;

// A published sheet: the first label's corner and the pitch between labels, in points;
// records fill each column top to bottom.
struct PublishedSheet {
    const char* product;
    bool a4;
    int columns;
    int rows;
    double x0, y0, dx, dy;
};

const PublishedSheet kSheets[] = {
    {"5160", false, 3, 10, 0.15625 * 72, 0.5 * 72, 2.78125 * 72, 72},
    {"L7160", true, 3, 7, 21.2, 43.9, 187.2, 108.0},
};

class LabelPrint : public LabelSheetTest {
protected:
    void SetUp() override {
        LabelSheetTest::SetUp();
        if (queue_.Name().isEmpty())
            GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
        queue_.Receive(report);
    }

    void ExpectSheet(const PublishedSheet& sheet) {
        SCOPED_TRACE(sheet.product);
        const int records = sheet.columns * sheet.rows;
        RecordTexts(records);
        TppLabelSetClass set = sheet.a4 ? ppLabelSetOf<TppAveryA4A5LaserJetLabels>()
                                        : ppLabelSetOf<TppAveryStdLaserJetLabels>();
        TppLabelSet::ApplyDefinition(Definition(set, QString::fromLatin1(sheet.product)), report);
        report->PrinterSetup()->SetDocumentName(QString::fromLatin1(sheet.product));
        report->Print();
        const QString pdf = queue_.WaitForPdf();
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "1");
        EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).startsWith(sheet.a4 ? "595" : "612"))
            << PdfInfo(pdf, QStringLiteral("Page size")).toStdString();
        const std::vector<TPdfWord> words = PdfWords(pdf, 1);
        const double inset = kInset / 1000.0 * kPointsPerMM;
        for (int n = 1; n <= records; ++n) {
            const QString name = QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0'));
            SCOPED_TRACE(name.toStdString());
            const TPdfWord* word = nullptr;
            for (const TPdfWord& w : words)
                if (w.Text == name) word = &w;
            ASSERT_NE(word, nullptr);
            const double x = sheet.x0 + ((n - 1) / sheet.rows) * sheet.dx + inset;
            const double y = sheet.y0 + ((n - 1) % sheet.rows) * sheet.dy + inset;
            EXPECT_NEAR(word->Left, x, kPointsPerMM);
            EXPECT_NEAR(word->Top, y, kPointsPerMM);
        }
    }

    TMarginsQueue queue_;
};

TEST_F(LabelPrint, ALetterSheetOf5160) {
    ExpectSheet(kSheets[0]);
}

TEST_F(LabelPrint, AnA4SheetOfL7160) {
    ExpectSheet(kSheets[1]);
}

} // namespace
