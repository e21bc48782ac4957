// Groups of the real report breaking on a field: their header and footer bands around each
// instance, an instance on a page of its own, an instance kept together on one page, and the
// header printed again at the top of a page the instance continues on.

#include "fullreport_fixtures.h"

#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Groups of `size` records of 10 mm, each under an 8 mm header showing the group's value and
// above a 6 mm footer; the page has 30000 to 277000 for them.
class Groups : public FullReportTest {
protected:
    void Make(int records, int size) {
        Records(records, size);
        AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 0);
        AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 5000, 0);
        AddLabel(Band(ppbtFooter, 10000), "Foot", "Foot", 0, 0);
        group = AddGroup("Group", "Group", 8000, 6000);
        AddDataMemo(group->HeaderBand(), "GroupNo", "Group", 0, 0);
        AddLabel(group->FooterBand(), "Total", "Total", 0, 0);
    }
    // The page's texts in order, with their tops.
    QStringList Tops(int page) const {
        QStringList tops;
        for (const QString& command : Page(page))
            tops << command.section(QLatin1Char(' '), 0, -2) + QLatin1Char('@') +
                        command.section(QLatin1Char(' '), -1).section(QLatin1Char(','), 1, 1);
        return tops;
    }
    TppGroup* group = nullptr;
};

TEST_F(Groups, HeaderAndFooterSurroundEachInstance) {
    Make(5, 3);
    Print();
    ASSERT_EQ(device->order, QStringList{"1f"});
    EXPECT_EQ(Tops(1), (QStringList{"Receipts@10000", "0@30000", "Record 1@38000", "Record 2@48000",
                                    "Record 3@58000", "Total@68000", "1@74000", "Record 4@82000",
                                    "Record 5@92000", "Total@102000", "Foot@277000"}));
}

TEST_F(Groups, ANewPageForEachInstance) {
    Make(5, 3);
    group->SetNewPage(true);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    EXPECT_EQ(Tops(2), (QStringList{"Receipts@10000", "1@30000", "Record 4@38000", "Record 5@48000",
                                    "Total@58000", "Foot@277000"}));
}

// Instances of 10 records take 114 mm: the third would start at 258000 and not fit. Kept
// together it moves whole to the next page; reprinted, its header starts the next page again.
struct SplitCase {
    const char* name;
    bool keepTogether; // else the header is reprinted
    QStringList firstPageEnd;
    QStringList secondPageStart;
};

class SplitInstance : public Groups, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitInstance, GoesOnTheNextPageAsTheGroupSays) {
    const SplitCase& c = GetParam();
    Make(30, 10);
    if (c.keepTogether)
        group->SetKeepTogether(true);
    else
        group->SetReprintOnSubsequentPage(true);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    const QStringList first = Tops(1);
    EXPECT_EQ(first.mid(first.size() - 3), c.firstPageEnd);
    EXPECT_EQ(Tops(2).mid(0, 3), c.secondPageStart);
}

INSTANTIATE_TEST_SUITE_P(
    FullReport, SplitInstance,
    ::testing::Values(SplitCase{"KeptTogether",
                                true,
                                {"Record 20@242000", "Total@252000", "Foot@277000"},
                                {"Receipts@10000", "2@30000", "Record 21@38000"}},
                      SplitCase{"HeaderReprinted",
                                false,
                                {"2@258000", "Record 21@266000", "Foot@277000"},
                                {"Receipts@10000", "2@30000", "Record 22@38000"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
