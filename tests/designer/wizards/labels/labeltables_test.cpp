// The label data file: every built-in entry passes the checks the wizard relies on, a
// damaged file keeps its good entries and names each refused line, and the registry lists
// the families and their entries by printer type.

#include "designer/wizards/labels/labelregistry.h"
#include "designer/wizards/labels/labeltables.h"
#include "platform/core/lists.h"
#include "rl_test_data.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// These names are the keys passed to Entries(), so the count of 107 below covers just the entries
// listed under them. A further table would need its name here to have its entries checked.
const char* const kTables[] = {"TppAveryStdLaserJetLabels", "TppAveryStdDotMatrixLabels",
                               "TppAveryA4A5LaserJetLabels", "TppAveryUKDotMatrixLabels",
                               "TppAveryFranceDotMatrixLabels"};

// Copying into a QStringList lets a whole list be compared in one expectation, which prints both
// sides when they differ.
QStringList Strings(TStrings* list) {
    QStringList result;
    for (int i = 0; i < list->Count(); ++i)
        result << list->Get(i);
    return result;
}

TEST(LabelData, EveryBuiltInEntryPassesTheChecks) {
    const TppLabelTables& tables = ppBuiltInLabelTables();
    // A refused line is reported in Errors() and kept out of Entries(), so the loop below would
    // never meet it. This check has to stand beside the loop.
    EXPECT_EQ(tables.Errors(), QStringList());
    int total = 0;
    QStringList products;
    for (const char* table : kTables) {
        for (const QString& entry : tables.Entries(QString::fromLatin1(table))) {
            SCOPED_TRACE(entry.toStdString());
            EXPECT_EQ(ppCheckLabelEntry(entry), QString());
            TppLabelDefinition d;
            // Must stop here on failure, because the checks that follow read what the parse put
            // into d.
            ASSERT_TRUE(TppLabelSet::ParseEntryText(entry, d));
            EXPECT_LE(d.ColumnCount, ppMaxLabelColumns);
            EXPECT_EQ(d.Unit, 1);
            // The product is joined to the table name, so one product may stand in two tables but
            // not twice in the same one.
            EXPECT_FALSE(products.contains(d.Product + QLatin1String(table)));
            products << d.Product + QLatin1String(table);
            ++total;
        }
    }
    // The products with published sizes (README.md beside the file lists the others).
    EXPECT_EQ(total, 107);
    // With 83 of the 107 entries here, the other four tables share the remaining 24.
    EXPECT_EQ(tables.Entries(QStringLiteral("TppAveryStdLaserJetLabels")).size(), 83);
}

TEST(LabelData, TheSheetsGivenInFullAreKeptAsWritten) {
    const TppLabelTables& tables = ppBuiltInLabelTables();
    // The last numbers give the unit, the count of column positions and then the positions
    // themselves. Product 5160 ends in 1,3,0.19,2.94,5.69: unit 1 and three positions. Product
    // 4010 ends in 1,0 and lists none.
    const struct {
        const char* table;
        const char* entry;
    } kept[] = {
        {"TppAveryStdLaserJetLabels",
         "Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3,0.19,2.94,5.69"},
        {"TppAveryStdLaserJetLabels", "Address,2160 - Mini,2.63,1,4.5,5,0.5,0,0.81,0,0,0,1,0"},
        {"TppAveryStdDotMatrixLabels", "Address,4010,3.5,0.94,4.25,1,0,0,0.38,0,0,0.06,1,0"},
        {"TppAveryA4A5LaserJetLabels",
         "Level Arch,L7702 ,1.54,7.56,11.6979,8.2708,0.35,0,0.5,0,0,0,1,7,0.5,2.04,3.58,5.12,"
         "6.66,8.2,9.74"},
        {"TppAveryStdLaserJetLabels", "Tent Card,5309,10,2.5,11,8.5,1.63,3,0.5,0,1,0,1,1,0.5"},
        {"TppAveryA4A5LaserJetLabels",
         "Video Face,J400VF ,3,1.83,8.2708,11.6979,0.6,4,2.64,0,0,1,1,0"},
    };
    // The comparison is of whole strings, so the blank after L7702 and J400VF has to survive
    // reading, as do the digits exactly as written.
    for (const auto& k : kept)
        EXPECT_TRUE(
            tables.Entries(QString::fromLatin1(k.table)).contains(QString::fromLatin1(k.entry)))
            << k.entry;
}

TEST(LabelData, ADamagedFileKeepsItsGoodEntriesAndNamesEachRefusedLine) {
    const TppLabelTables tables = TppLabelTables::Read(
        QDir(QStringLiteral(RL_TEST_DATA)).filePath("labels/damaged-tables.txt"));
    // The faults are met line by line: a refused entry costs only itself, and the good entries of
    // both tables are still there.
    const QStringList laser = tables.Entries(QStringLiteral("TppAveryStdLaserJetLabels"));
    ASSERT_EQ(laser.size(), 1);
    EXPECT_TRUE(laser[0].startsWith(QLatin1String("Address,good,")));
    EXPECT_EQ(tables.Entries(QStringLiteral("TppAveryStdDotMatrixLabels")).size(), 2);
    const QStringList expected = {
        "damaged-tables.txt:2: an entry outside a known table",
        "damaged-tables.txt:6: 2 column positions where 3 are announced",
        "damaged-tables.txt:7: column 3 runs off the paper",
        "damaged-tables.txt:8: column 2 overlaps column 1",
        "damaged-tables.txt:9: the label is 0 x 1",
        "damaged-tables.txt:10: the label does not fit between the top and bottom margins",
        "damaged-tables.txt:11: unit 9 is unknown",
        "damaged-tables.txt:12: 12 columns where at most 11 are possible",
        "damaged-tables.txt:13: a margin or offset is negative",
        "damaged-tables.txt:15: no table is called TppAveryNoSuchLabels",
        "damaged-tables.txt:16: an entry outside a known table",
    };
    // The lists are compared in order, so the errors must come in file order, each with the bare
    // file name and its line number.
    EXPECT_EQ(tables.Errors(), expected);
}

TEST(LabelData, AMissingFileGivesEmptyTablesAndSaysWhy) {
    const TppLabelTables tables = TppLabelTables::Read(QStringLiteral("/nonexistent/labels.txt"));
    EXPECT_TRUE(tables.Entries(QStringLiteral("TppAveryStdLaserJetLabels")).isEmpty());
    ASSERT_EQ(tables.Errors().size(), 1);
    // Only the start is compared, since what follows is left open. The message names the file
    // without its directory.
    EXPECT_TRUE(tables.Errors()[0].startsWith(QLatin1String("labels.txt: cannot be read")));
}

TEST(LabelRegistry, FamiliesByPrinterTypeInRegistrationOrder) {
    TOwned<TStringList> list(NewObject<TStringList>());
    // The flag picks the printer type: false lists the laser families, true the dot-matrix ones.
    // Each name carries its family's class as the object beside it.
    ppGetLabelSets(false, list.get());
    EXPECT_EQ(Strings(list.get()), (QStringList{"Avery A4 and A5 sizes", "Avery Standard"}));
    EXPECT_EQ(list->Objects(0), ppLabelSetOf<TppAveryA4A5LaserJetLabels>());
    EXPECT_EQ(list->Objects(1), ppLabelSetOf<TppAveryStdLaserJetLabels>());
    // The international dot-matrix families have no published sizes: nothing to offer.
    ppGetLabelSets(true, list.get());
    // The list still held the two laser families before this call, so finding a single name also
    // shows that the call replaces the content instead of adding to it.
    EXPECT_EQ(Strings(list.get()), QStringList{"Avery Standard"});
    EXPECT_EQ(list->Objects(0), ppLabelSetOf<TppAveryStdDotMatrixLabels>());
}

TEST(LabelRegistry, EntriesOfAFamilyFoundWithoutRegardToCase) {
    TOwned<TStringList> list(NewObject<TStringList>());
    // An old line that must be gone after the first lookup.
    list->Add(QStringLiteral("stale"));
    ppGetLabelEntries(QStringLiteral("avery STANDARD"), true, list.get());
    EXPECT_EQ(Strings(list.get()), QStringList{"4010 - Address"});
    ppGetLabelEntries(QStringLiteral("Avery Standard"), false, list.get());
    TppLabelSetClass laser = ppLabelSetOf<TppAveryStdLaserJetLabels>();
    ASSERT_EQ(list->Count(), laser->GetCount());
    // The text is the product, a dash and the label type. This product has a dash of its own, so
    // the text cannot be split at the first one.
    EXPECT_EQ(list->Get(0), "2160 - Mini - Address");
    EXPECT_EQ(list->Objects(0), laser);
    ppGetLabelEntries(QStringLiteral("Avery A4 and A5 sizes"), true, list.get());
    // The family exists, but for the other printer type. The list was full of laser entries before
    // the call, so it is emptied even when nothing is found.
    EXPECT_EQ(list->Count(), 0);
    ppGetLabelEntries(QStringLiteral("Avery International (UK)"), true, list.get());
    EXPECT_EQ(list->Count(), 0);
}

// A family of its own, registered once however often it is registered.
class TtlExtraLabels : public TppLaserJetLabels {
public:
    QString GetFamilyName() const override { return QStringLiteral("Extra"); }
    // An index past the single entry gives an empty string, in step with GetCount().
    QString GetEntry(int index) const override {
        return index == 0 ? QStringLiteral("Address,X1,2,1,8.5,11,0.5,0.5,0.5,0,0,0,1,0")
                          : QString();
    }
    int GetCount() const override { return 1; }
};

TEST(LabelRegistry, RegisteringTwiceListsOnceAndUnregisteringRemoves) {
    TppLabelSetClass extra = ppLabelSetOf<TtlExtraLabels>();
    ppRegisterLabelSet(extra);
    ppRegisterLabelSet(extra);
    TOwned<TStringList> list(NewObject<TStringList>());
    ppGetLabelSets(false, list.get());
    EXPECT_EQ(Strings(list.get()),
              (QStringList{"Avery A4 and A5 sizes", "Avery Standard", "Extra"}));
    ppGetLabelEntries(QStringLiteral("extra"), false, list.get());
    EXPECT_EQ(Strings(list.get()), QStringList{"X1 - Address"});
    // One call undoes both registrations. The registry is shared by the whole program, so leaving
    // the family in it would upset the tests that compare the exact list of families.
    ppUnRegisterLabelSet(extra);
    ppGetLabelSets(false, list.get());
    EXPECT_EQ(list->Count(), 2);
}

} // namespace
