// Columns: filled top to bottom by the engine, or left to right by the horizontal band
// engine, each with its column header before its first detail and its column footer below
// the space left for the columns.

#include "engine_fixtures.h"

#include "platform/core/lists.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"

namespace {

// A 20 mm header, then columns with a 10 mm column header ("CH"), 8 mm details and an 8 mm
// column footer ("CF"), above a 10 mm page footer: the columns end at 269 mm.
class Columns : public EngineTest {
protected:
    TtgDetailBand* ColumnReport(int records, int columns, int columnWidth, bool leftToRight) {
        Records(records);
        AddBand(TtsHeaderBand::StaticClass(), "Header", 20000);
        TtgDetailBand* detail = AddDetail("Detail", 8000);
        detail->leftToRight = leftToRight;
        AddField(detail, "No", "No", 1000, 1000, 20000, 6000);
        AddBand(TtgFooterBand::StaticClass(), "Footer", 10000);
        report->SetColumns(columns);
        report->SetColumnWidth(static_cast<float>(columnWidth));
        auto* header = static_cast<TtsBand*>(report->GetBand(ppbtColumnHeader, 0));
        header->SetmmHeight(10000);
        AddBox(header, "CH", 0, 0, 20000, 10000);
        auto* footer = static_cast<TtsBand*>(report->GetBand(ppbtColumnFooter, 0));
        footer->SetmmHeight(8000);
        AddBox(footer, "CF", 0, 0, 20000, 8000);
        report->OnStartColumn = TNotifyEvent::FromFunction([this](TObject*) { ++started; });
        report->OnEndColumn = TNotifyEvent::FromFunction([this](TObject*) { ++ended; });
        return detail;
    }
    int started = 0;
    int ended = 0;
};

TEST_F(Columns, TopToBottomFillsAColumnBeforeTheNext) {
    ColumnReport(60, 2, 90, false);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    // 28 details fit between 40 and 269 mm in each column, 90 mm apart.
    EXPECT_EQ(Commands(1, "CH"),
              (QStringList{"CH 10000,30000,20000,10000", "CH 100000,30000,20000,10000"}));
    EXPECT_EQ(Top(1, "No 1"), 41000);
    EXPECT_EQ(Top(1, "No 28"), 257000);
    EXPECT_EQ(Commands(1, "No 29"), QStringList{"No 29 101000,41000,20000,6000"});
    EXPECT_EQ(Commands(1, "No 56"), QStringList{"No 56 101000,257000,20000,6000"});
    EXPECT_EQ(Commands(1, "CF"),
              (QStringList{"CF 10000,269000,20000,8000", "CF 100000,269000,20000,8000"}));
    // The last page ends with its first column.
    EXPECT_EQ(Commands(2, "No 57"), QStringList{"No 57 11000,41000,20000,6000"});
    EXPECT_EQ(Commands(2, "CF"), QStringList{"CF 10000,269000,20000,8000"});
    EXPECT_EQ(started, 3);
    EXPECT_EQ(ended, 3);
}

TEST_F(Columns, LeftToRightFillsARowBeforeTheNext) {
    ColumnReport(7, 3, 60, true);
    Print();
    ASSERT_EQ(device->order, QStringList{"1f"});
    // Each column's header above its first cell; the first row below the headers.
    EXPECT_EQ(Commands(1, "CH"),
              (QStringList{"CH 10000,30000,20000,10000", "CH 70000,30000,20000,10000",
                           "CH 130000,30000,20000,10000"}));
    EXPECT_EQ(Commands(1, "No "),
              (QStringList{"No 1 11000,41000,20000,6000", "No 2 71000,41000,20000,6000",
                           "No 3 131000,41000,20000,6000", "No 4 11000,49000,20000,6000",
                           "No 5 71000,49000,20000,6000", "No 6 131000,49000,20000,6000",
                           "No 7 11000,57000,20000,6000"}));
    // Every column's footer at the end of the page.
    EXPECT_EQ(Commands(1, "CF"),
              (QStringList{"CF 10000,269000,20000,8000", "CF 70000,269000,20000,8000",
                           "CF 130000,269000,20000,8000"}));
    EXPECT_EQ(started, 3);
    EXPECT_EQ(ended, 3);
}

TEST_F(Columns, LeftToRightEndsAColumnWhenNoFurtherRowFits) {
    ColumnReport(90, 3, 60, true);
    Print();
    // 28 rows of 3 cells on page 1; the footers print as the last row is placed.
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    EXPECT_EQ(Commands(1, "No 84"), QStringList{"No 84 131000,257000,20000,6000"});
    EXPECT_EQ(Commands(1, "CF").size(), 3);
    EXPECT_EQ(Commands(2, "No 85"), QStringList{"No 85 11000,41000,20000,6000"});
    EXPECT_EQ(Commands(2, "CF").size(), 3);
}

// Two positions for three columns: the third column has none.
class MissingColumnPositions : public Columns, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingColumnPositions, FailAtTheFirstColumnWithout) {
    ColumnReport(10, 3, 60, GetParam());
    TStringList positions;
    positions.Add(QStringLiteral("10"));
    positions.Add(QStringLiteral("70"));
    report->SetColumnPositions(&positions);
    const QString text = ppGetLanguageText(43).replace(QStringLiteral("<columnno>"), "3");
    try {
        Print();
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().endsWith(text + QStringLiteral("."))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, MissingColumnPositions, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "LeftToRight" : "TopToBottom");
});

} // namespace
