// Entries parsed into label definitions: the six sheets given in full, captions, entries
// that cannot be parsed (refused, definition untouched, nothing thrown), and numbers read
// with "." whatever the process-wide settings say, which the parse never changes.

#include "designer/wizards/labels/labelset.h"
#include "platform/core/format.h"

#include <QScopedValueRollback>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// One entry and the values its parse must give. With columns at 0 the test skips firstColumn and
// lastColumn, so the zeros there are only fillers.
struct ParsedRow {
    const char* entry;
    const char* product;
    int orientation;
    int columns;
    float firstColumn;
    float lastColumn;
    float bottomOffset;
    const char* why;
};

// Counting pieces from 0, lengths stand at 2 to 9, orientation at 10, bottom offset at 11, unit at
// 12 and the column count at 13, followed by that many positions. The 4010 entry stores
// orientation 0, yet its paper is 4.25 wide and 1 high, so 1 is expected. Later tests pick rows 0
// and 3 by index, so new rows belong at the end.
const ParsedRow kRows[] = {
    {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3,0.19,2.94,5.69", "5160", 0, 3, 0.19f,
     5.69f, 0, "three columns on a letter sheet"},
    {"Address,2160 - Mini,2.63,1,4.5,5,0.5,0,0.81,0,0,0,1,0", "2160 - Mini", 0, 0, 0, 0, 0,
     "no column positions"},
    {"Address,4010,3.5,0.94,4.25,1,0,0,0.38,0,0,0.06,1,0", "4010", 1, 0, 0, 0, 0.06f,
     "stored portrait, but wider than high"},
    {"Level Arch,L7702 ,1.54,7.56,11.6979,8.2708,0.35,0,0.5,0,0,0,1,7,0.5,2.04,3.58,5.12,6.66,"
     "8.2,9.74",
     "L7702 ", 1, 7, 0.5f, 9.74f, 0, "seven columns, product ending in a blank"},
    {"Tent Card,5309,10,2.5,11,8.5,1.63,3,0.5,0,1,0,1,1,0.5", "5309", 1, 1, 0.5f, 0.5f, 0,
     "stored landscape"},
    {"Video Face,J400VF ,3,1.83,8.2708,11.6979,0.6,4,2.64,0,0,1,1,0", "J400VF ", 0, 0, 0, 0, 1,
     "bottom offset 1"},
};

TEST(LabelEntries, TheSheetsGivenInFullParse) {
    for (const ParsedRow& row : kRows) {
        SCOPED_TRACE(row.why);
        TppLabelDefinition d;
        QString error;
        ASSERT_TRUE(TppLabelSet::ParseEntryText(QString::fromLatin1(row.entry), d, &error))
            << error.toStdString();
        // The blank at the end of "L7702 " is part of the expected name: a parse that trimmed
        // products would fail here.
        EXPECT_EQ(d.Product, QString::fromLatin1(row.product));
        EXPECT_EQ(d.Orientation, row.orientation);
        EXPECT_EQ(d.Unit, 1);
        // These two assertions must come before front() and back(), which are undefined on an
        // empty vector.
        ASSERT_EQ(d.ColumnCount, row.columns);
        ASSERT_EQ(static_cast<int>(d.ColumnPositions.size()), row.columns);
        if (row.columns > 0) {
            EXPECT_FLOAT_EQ(d.ColumnPositions.front(), row.firstColumn);
            EXPECT_FLOAT_EQ(d.ColumnPositions.back(), row.lastColumn);
        }
        EXPECT_FLOAT_EQ(d.BottomOffset, row.bottomOffset);
    }
    // The table holds no lengths, so the first row is parsed again to check pieces 2 to 9 in entry
    // order. All but the paper width and bottom margin style of neighbours differ, so swapped
    // fields show up.
    TppLabelDefinition d;
    ASSERT_TRUE(TppLabelSet::ParseEntryText(QString::fromLatin1(kRows[0].entry), d));
    const float expected[] = {2.63f, 1, 8.5f, 11, 0.5f, 0.25f, 0.19f, 0};
    const float read[] = {d.LabelWidth, d.LabelHeight,  d.PaperWidth, d.PaperHeight,
                          d.TopMargin,  d.BottomMargin, d.LeftMargin, d.RightMargin};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(read[i], expected[i]) << "piece " << i + 2;
    EXPECT_EQ(d.Category, "Address");
}

// The family name and printer type are not among an entry's pieces; ParseEntry has to add them
// from the set. The dot matrix set goes first and the same definition is reused, so the laser
// parse must actively turn DotMatrix back to false.
TEST(LabelEntries, ParseTakesFamilyAndPrinterTypeFromTheSet) {
    TppLabelSetClass laser = ppLabelSetOf<TppAveryStdLaserJetLabels>();
    TppLabelSetClass dot = ppLabelSetOf<TppAveryStdDotMatrixLabels>();
    ASSERT_GT(laser->GetCount(), 0);
    ASSERT_GT(dot->GetCount(), 0);
    EXPECT_EQ(TppLabelSet::GetEntryCaption(laser, 0), "2160 - Mini - Address");
    TppLabelDefinition d;
    ASSERT_TRUE(TppLabelSet::ParseEntry(dot, 0, d));
    EXPECT_EQ(d.FamilyName, "Avery Standard");
    EXPECT_TRUE(d.DotMatrix);
    EXPECT_EQ(d.Product, "4010");
    EXPECT_EQ(d.Orientation, 1);
    ASSERT_TRUE(TppLabelSet::ParseEntry(laser, 0, d));
    EXPECT_FALSE(d.DotMatrix);
    EXPECT_EQ(d.Product, "2160 - Mini");
}

// Tries the index just before the table and the one just past its end, then a null set. The
// product given beforehand shows that a refused index leaves the definition alone.
TEST(LabelEntries, CaptionsAndParsesOutsideTheTableGiveNothing) {
    TppLabelSetClass laser = ppLabelSetOf<TppAveryStdLaserJetLabels>();
    TppLabelDefinition d;
    d.Product = QStringLiteral("kept");
    for (int index : {-1, laser->GetCount()}) {
        EXPECT_EQ(TppLabelSet::GetEntryCaption(laser, index), QString());
        EXPECT_FALSE(TppLabelSet::ParseEntry(laser, index, d));
        EXPECT_EQ(d.Product, "kept");
    }
    EXPECT_FALSE(TppLabelSet::ParseEntry(nullptr, 0, d));
}

// The last comma yields an empty seventeenth piece, which would make three positions against an
// announced count of 2. Only the end is forgiven: an empty piece between two positions is refused
// in the faulty entries below.
TEST(LabelEntries, ATrailingEmptyPieceIsDropped) {
    TppLabelDefinition d;
    ASSERT_TRUE(TppLabelSet::ParseEntryText(
        QStringLiteral("Address,5161,4,1,8.5,11,0.5,0.5,0.16,0,0,0,1,2,0.16,4.34,"), d));
    EXPECT_EQ(d.ColumnCount, 2);
    EXPECT_FLOAT_EQ(d.ColumnPositions[1], 4.34f);
}

// Most cases spoil one piece of the 5160 entry. The one with 12 columns does list 12 positions, so
// only the limit of 11 can refuse it. 1e999 is too large even for a double, while 1e39 fits a
// double but not a float, whose largest value is about 3.4e38.
TEST(LabelEntries, FaultyEntriesAreRefusedAndTheDefinitionStaysAsItWas) {
    const struct {
        const char* entry;
        const char* reason;
    } cases[] = {
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1", "pieces"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3,0.19,2.94", "announced"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3.0,0.19,2.94,5.69",
         "not a whole number"},
        {"Address,5160,2.63,x,8.5,11,0.5,0.25,0.19,0,0,0,1,0", "not a number"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0.5,0,1,0", "not a whole number"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3,0.19,,5.69", "not a number"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,12,0,1,2,3,4,5,6,7,8,9,10,11",
         "at most 11"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,-1", "at most 11"},
        {"Address,5160,1e999,1,8.5,11,0.5,0.25,0.19,0,0,0,1,0", "not a number"},
        {"Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,1e39,1,0", "not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        TppLabelDefinition d;
        // Values no entry here would produce, set in the scalar fields and the vector alike, so
        // that a parse which writes some fields before it finds the fault is caught.
        d.Product = QStringLiteral("kept");
        d.ColumnCount = 2;
        d.ColumnPositions = {1, 2};
        QString error;
        EXPECT_NO_THROW(
            EXPECT_FALSE(TppLabelSet::ParseEntryText(QString::fromLatin1(c.entry), d, &error)));
        // Matching part of the message ties each refusal to its own cause; an entry turned down
        // for another reason fails.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(d.Product, "kept");
        EXPECT_EQ(d.ColumnCount, 2);
        EXPECT_EQ(d.ColumnPositions, (std::vector<float>{1, 2}));
    }
}

// The rollback object restores the separator when the test ends, even after a failed assertion, so
// the comma does not reach later tests.
TEST(LabelEntries, NumbersReadWithAPointUnderACommaSettingThatStaysPut) {
    QScopedValueRollback<QChar> comma(FormatSettings().DecimalSeparator, u',');
    TppLabelDefinition d;
    ASSERT_TRUE(TppLabelSet::ParseEntryText(QString::fromLatin1(kRows[0].entry), d));
    EXPECT_FLOAT_EQ(d.LabelWidth, 2.63f);
    EXPECT_FLOAT_EQ(d.ColumnPositions[2], 5.69f);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
}

// A parse that switched the separator to "." and back again would pass the single-threaded test
// above. Here a reader polls the setting while three threads parse, which gives such a brief
// change a chance to be seen. The comma is set before any thread starts and restored after all
// have been joined.
TEST(LabelEntries, ParsingOnOtherThreadsNeverChangesTheSettingsOthersRead) {
    QScopedValueRollback<QChar> comma(FormatSettings().DecimalSeparator, u',');
    std::atomic<bool> done{false};
    std::atomic<int> parsed{0};
    std::vector<std::thread> parsers;
    for (int t = 0; t < 3; ++t)
        parsers.emplace_back([&] {
            // Successes are counted and compared after the joins: 3 threads of 400 parses make
            // 1200. The seven-column row is used, and its last position, 9.74, would not come out
            // right if the comma setting were applied.
            for (int i = 0; i < 400; ++i) {
                TppLabelDefinition d;
                if (TppLabelSet::ParseEntryText(QString::fromLatin1(kRows[3].entry), d) &&
                    d.ColumnPositions[6] == 9.74f)
                    ++parsed;
            }
        });
    // A plain int is enough, since only the reader writes it and the test reads it after joining
    // that thread.
    int seenOther = 0;
    std::thread reader([&] {
        while (!done)
            if (FormatSettings().DecimalSeparator != u',') ++seenOther;
    });
    for (auto& p : parsers)
        p.join();
    // Set only once the parsers are joined, so the reader keeps polling until the last parse is
    // over; without it the join below would never return.
    done = true;
    reader.join();
    EXPECT_EQ(parsed, 1200);
    EXPECT_EQ(seenOther, 0);
}

} // namespace
