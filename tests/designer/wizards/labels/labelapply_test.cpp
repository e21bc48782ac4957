// Label definitions applied to a real report: paper, margins, detail band, columns and
// column width as the entry gives them, page header and footer gone, and every record of
// the generated sheet on its label, also where the user's decimal separator is ",".

#include "label_fixtures.h"

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <QScopedValueRollback>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class ApplyLabels : public LabelSheetTest {
protected:
    // Where each record's text lands on page 1 ("R01" -> left, top), in thousandths.
    std::map<QString, std::pair<int, int>> Origins() const {
        std::map<QString, std::pair<int, int>> found;
        for (const QString& command : Commands(1, QStringLiteral("R"))) {
            const QStringList box = command.section(QLatin1Char(' '), -1).split(QLatin1Char(','));
            found[command.section(QLatin1Char(' '), 0, 0)] = {box[0].toInt(), box[1].toInt()};
        }
        return found;
    }

    // 30 records on 5160: ten rows in each of three columns, each text where the entry puts
    // its label.
    void ExpectEveryRecordOnItsLabel() {
        const TppLabelDefinition d =
            Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("5160"));
        RecordTexts(30);
        TppLabelSet::ApplyDefinition(d, report);
        Print();
        ASSERT_EQ(device->drawn.size(), 1u);
        const auto origins = Origins();
        ASSERT_EQ(origins.size(), 30u);
        for (int n = 1; n <= 30; ++n) {
            const QString name = QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0'));
            SCOPED_TRACE(name.toStdString());
            const int column = (n - 1) / 10;
            const int row = (n - 1) % 10;
            const auto& [left, top] = origins.at(name);
            EXPECT_NEAR(left, Thousandths(d.ColumnPositions[column]) + kInset, 2);
            EXPECT_NEAR(
                top, Thousandths(d.TopMargin + row * (d.LabelHeight + d.BottomOffset)) + kInset, 2);
        }
    }
};

TEST_F(ApplyLabels, TheReportTakesTheSheetsPaperMarginsAndColumns) {
    Band(ppbtHeader, 10000);
    Band(ppbtFooter, 10000);
    const TppLabelDefinition d =
        Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("5160"));
    TppLabelSet::ApplyDefinition(d, report);
    EXPECT_EQ(report->Units(), utInches);
    TppPrinterSetup* setup = report->PrinterSetup();
    EXPECT_EQ(setup->Orientation(), poPortrait);
    const struct {
        const char* what;
        float value;
        float expected;
    } lengths[] = {{"paper width", setup->PaperWidth(), 8.5f},
                   {"paper height", setup->PaperHeight(), 11},
                   {"top", setup->MarginTop(), 0.5f},
                   {"bottom", setup->MarginBottom(), 0.25f},
                   {"left", setup->MarginLeft(), 0.19f},
                   {"right", setup->MarginRight(), 0},
                   {"detail height", report->DetailBand()->GetHeight(), 1},
                   {"bottom offset", report->DetailBand()->GetBottomOffset(), 0},
                   {"column width", report->GetColumnWidth(), 2.63f}};
    for (const auto& l : lengths)
        EXPECT_NEAR(l.value, l.expected, 0.001) << l.what;
    EXPECT_EQ(report->Columns(), 3);
    TStrings* positions = report->ColumnPositions();
    ASSERT_EQ(positions->Count(), 3);
    const float expected[] = {0.19f, 2.94f, 5.69f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(StrToFloat(positions->Get(i)), expected[i], 0.001) << i;
    EXPECT_EQ(report->HeaderBand(), nullptr);
    EXPECT_EQ(report->FooterBand(), nullptr);
}

TEST_F(ApplyLabels, ALandscapeSheetAndOneWithoutColumns) {
    const TppLabelDefinition tent =
        Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("5309"));
    TppLabelSet::ApplyDefinition(tent, report);
    EXPECT_EQ(report->PrinterSetup()->Orientation(), poLandscape);
    EXPECT_NEAR(report->PrinterSetup()->PaperWidth(), 11, 0.001);
    EXPECT_NEAR(report->PrinterSetup()->PaperHeight(), 8.5, 0.001);
    EXPECT_EQ(report->Columns(), 1);
    EXPECT_EQ(report->ColumnPositions()->Count(), 0);

    // Count 0 leaves one column and no positions, also after a sheet of three.
    TppLabelSet::ApplyDefinition(
        Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("5160")), report);
    ASSERT_EQ(report->Columns(), 3);
    const TppLabelDefinition mini =
        Definition(ppLabelSetOf<TppAveryStdLaserJetLabels>(), QStringLiteral("2160 - Mini"));
    TppLabelSet::ApplyDefinition(mini, report);
    EXPECT_EQ(report->Columns(), 1);
    EXPECT_EQ(report->ColumnPositions()->Count(), 0);
    EXPECT_NEAR(report->PrinterSetup()->PaperWidth(), 4.5, 0.001);
    EXPECT_NEAR(report->GetColumnWidth(), 2.63, 0.001);
}

TEST_F(ApplyLabels, EveryRecordPrintsOnItsLabel) {
    ExpectEveryRecordOnItsLabel();
}

TEST_F(ApplyLabels, EveryRecordPrintsOnItsLabelWhereTheUserWritesDecimalCommas) {
    QScopedValueRollback<QChar> comma(FormatSettings().DecimalSeparator, u',');
    ExpectEveryRecordOnItsLabel();
    EXPECT_TRUE(report->ColumnPositions()->Get(1).contains(QLatin1Char(',')))
        << report->ColumnPositions()->Get(1).toStdString();
}

// What the published layouts were checked against (check_published_sizes.py): the page
// holds as many rows of label height plus bottom offset as fit between the margins. The
// engine must agree for every sheet we offer.
TEST_F(ApplyLabels, EverySheetHoldsTheRowsItsPaperHasRoomFor) {
    RecordTexts(99);
    report->SetPageLimit(1);
    int sheets = 0;
    for (TppLabelSetClass set :
         {ppLabelSetOf<TppAveryStdLaserJetLabels>(), ppLabelSetOf<TppAveryStdDotMatrixLabels>(),
          ppLabelSetOf<TppAveryA4A5LaserJetLabels>()}) {
        for (int i = 0; i < set->GetCount(); ++i) {
            TppLabelDefinition d;
            ASSERT_TRUE(TppLabelSet::ParseEntry(set, i, d));
            SCOPED_TRACE(d.Product.toStdString());
            auto mm = [](float inches) { return std::lround(inches * 25400.0); };
            const long offset = mm(d.BottomOffset);
            const long rows = (mm(d.PaperHeight) - mm(d.TopMargin) - mm(d.BottomMargin)) /
                              (mm(d.LabelHeight) + offset);
            const long expected = std::min(99L, rows * std::max(1, d.ColumnCount));
            TppLabelSet::ApplyDefinition(d, report);
            device->drawn.clear();
            Print();
            EXPECT_EQ(Commands(1, QStringLiteral("R")).size(), expected);
            ++sheets;
        }
    }
    EXPECT_EQ(sheets, 107);
}

} // namespace
