// Label sheets printed to the private print server's PDF queue and read back with
// pdftotext -bbox: every record's text stands within 1 mm of where the stock maker's
// published layout puts its label (plus the text's 2 mm inset), on a Letter and an A4 sheet;
// and the 5160 sheet of 30 records agrees within 1 mm with the same merge printed by
// another label program that reads the published sizes (glabels-3-batch, when installed).

#include "label_fixtures.h"

#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/report.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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
        queue_.ReceiveOrSkip(report);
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

// The other program's document: the published 5160 sheet (in points) and one text a label
// from a merge file, in the font our records use. Its text starts 3 points inside the text
// box, so the box stands 3 points left of the 2 mm inset our texts have.
QByteArray OtherProgramSheet(const QString& mergeFile, double inset) {
    const PublishedSheet& s = kSheets[0];
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
               " <Template brand=\"Avery\" part=\"5160\" size=\"US-Letter\">\n"
               "  <Label-rectangle id=\"0\" width=\"189pt\" height=\"72pt\" round=\"0pt\">\n"
               "   <Layout nx=\"%1\" ny=\"%2\" x0=\"%3pt\" y0=\"%4pt\" dx=\"%5pt\" dy=\"%6pt\"/>\n"
               "  </Label-rectangle>\n"
               " </Template>\n"
               " <Objects id=\"0\" rotate=\"False\">\n"
               "  <Object-text x=\"%7pt\" y=\"%8pt\" w=\"100pt\" h=\"14pt\" a0=\"1\" a1=\"0\" "
               "a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\" justify=\"Left\" valign=\"Top\" "
               "auto_shrink=\"False\">\n"
               "   <Span font_family=\"Liberation Sans\" font_size=\"10\" "
               "font_weight=\"Regular\" font_italic=\"False\" color=\"0x000000ff\" "
               "line_spacing=\"1\">${1}</Span>\n"
               "  </Object-text>\n"
               " </Objects>\n"
               " <Merge type=\"Text/Comma\" src=\"%9\"/>\n"
               "</Glabels-document>\n")
        .arg(s.columns)
        .arg(s.rows)
        .arg(s.x0)
        .arg(s.y0)
        .arg(s.dx)
        .arg(s.dy)
        .arg(inset - 3.0)
        .arg(inset)
        .arg(mergeFile)
        .toUtf8();
}

TEST_F(LabelPrint, The5160SheetAgreesWithAnotherLabelProgramWithin1mm) {
    const QString other = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (other.isEmpty()) GTEST_SKIP() << "glabels-3-batch is not installed (scripts/setup.sh)";
    const int records = 30;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile merge(dir.filePath(QStringLiteral("addresses.csv")));
    ASSERT_TRUE(merge.open(QIODevice::WriteOnly));
    for (int n = 1; n <= records; ++n)
        merge.write(QStringLiteral("R%1\n").arg(n, 2, 10, QLatin1Char('0')).toUtf8());
    merge.close();
    QFile document(dir.filePath(QStringLiteral("sheet.glabels")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(OtherProgramSheet(merge.fileName(), kInset / 1000.0 * kPointsPerMM));
    document.close();
    const QString theirs = dir.filePath(QStringLiteral("theirs.pdf"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(other, {QStringLiteral("-o"), theirs, document.fileName()});
    ASSERT_TRUE(run.waitForFinished(120000)) << run.readAll().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    RecordTexts(records);
    TppLabelSet::ApplyDefinition(
        Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("5160")), report);
    report->Print();
    const QString ours = queue_.WaitForPdf();
    ASSERT_FALSE(ours.isEmpty());

    // Each program fills the sheet in its own order: the labels are matched by place.
    auto origins = [](const QString& pdf) {
        std::vector<std::pair<double, double>> found;
        for (const TPdfWord& w : PdfWords(pdf, 1))
            if (w.Text.size() == 3 && w.Text.startsWith(QLatin1Char('R')))
                found.emplace_back(w.Left, w.Top);
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto mine = origins(ours);
    auto other5160 = origins(theirs);
    ASSERT_EQ(mine.size(), std::size_t(records));
    ASSERT_EQ(other5160.size(), std::size_t(records));
    for (const auto& [x, y] : mine) {
        auto nearest = std::min_element(other5160.begin(), other5160.end(), [&](auto& a, auto& b) {
            return std::hypot(a.first - x, a.second - y) < std::hypot(b.first - x, b.second - y);
        });
        EXPECT_NEAR(nearest->first, x, kPointsPerMM) << "label at " << x << ", " << y;
        EXPECT_NEAR(nearest->second, y, kPointsPerMM) << "label at " << x << ", " << y;
        other5160.erase(nearest);
    }
}

} // namespace
