// The real report's bands on pages: a page header, details page after page and a page footer
// at the foot of the page; title and summary; stretching memos split across pages and the
// components they shift; the page numbers two passes give; pages generated again from the
// page-state cache; page limits.

#include "fullreport_fixtures.h"

#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/model/bands/basicbands.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// 30 records of 10 mm under a 20 mm header and above a 10 mm footer: the details have
// 30000 to 277000, 24 a page.
class Pages : public FullReportTest {
protected:
    void SetUp() override {
        FullReportTest::SetUp();
        Records(30);
        AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 2000);
        AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 5000, 1000);
        AddPageNumber(Band(ppbtFooter, 10000), 150000, 0);
    }
};

TEST_F(Pages, HeaderDetailsAndFooterStandWhereTheirBandsPutThem) {
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    const QStringList first = Page(1);
    ASSERT_EQ(first.size(), 26);
    EXPECT_EQ(first.first(), "Receipts 10000,12000,40000,5000");
    EXPECT_EQ(first[1], "Record 1 15000,31000,40000,5000");
    EXPECT_EQ(first[24], "Record 24 15000,261000,40000,5000");
    EXPECT_EQ(first.last(), "Page 1 of 1 160000,277000,40000,5000");
    // The second page starts again below the header; the footer stays at the foot.
    EXPECT_EQ(Texts(2), (QStringList{"Receipts", "Record 25", "Record 26", "Record 27", "Record 28",
                                     "Record 29", "Record 30", "Page 2 of 2"}));
    EXPECT_EQ(Top(2, "Record 25"), 31000);
    EXPECT_EQ(Top(2, "Record 30"), 81000);
    EXPECT_EQ(Top(2, "Page 2 of 2"), 277000);
}

TEST_F(Pages, TwoPassesShowTheFinalPageCountOnEveryPage) {
    report->SetPassSetting(psTwoPass);
    Print();
    EXPECT_EQ(device->order, (QStringList{"1", "1f", "2f"}));
    EXPECT_EQ(Commands(1, "Page"), QStringList{"Page 1 of 2 160000,277000,40000,5000"});
    EXPECT_EQ(Commands(2, "Page"), QStringList{"Page 2 of 2 160000,277000,40000,5000"});
}

TEST_F(Pages, AnEarlierPageGeneratedAgainFromTheCacheDrawsTheSame) {
    report->SetPassSetting(psTwoPass);
    Print();
    const std::map<int, QStringList> first = device->drawn;
    device->drawn.clear();
    for (int page : {2, 1, 2}) {
        Print(psSinglePage, page);
        EXPECT_EQ(Page(page), first.at(page)) << page;
    }
}

TEST_F(Pages, ThePageLimitEndsTheReportInEitherPass) {
    report->SetPageLimit(1);
    for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
        SCOPED_TRACE(passes);
        report->SetPassSetting(passes);
        device->order.clear();
        Print();
        EXPECT_EQ(device->order.last(), "1f");
        EXPECT_EQ(device->drawn.size(), 1u);
        EXPECT_EQ(Texts(1).mid(1, 2), (QStringList{"Record 1", "Record 2"}));
        EXPECT_EQ(Commands(1, "Page"), QStringList{"Page 1 of 1 160000,277000,40000,5000"});
        EXPECT_EQ(report->AbsolutePageCount(), 1);
    }
}

// The title opens the first page, above the page header, the summary closes the last; each
// on a page of its own when asked (the title's page then has no page header).
struct ReportBandCase {
    const char* name;
    bool titlePage;
    bool summaryPage;
    std::vector<QStringList> pages;
};

class ReportBands : public Pages, public ::testing::WithParamInterface<ReportBandCase> {};

TEST_P(ReportBands, StandOnTheFirstAndLastPages) {
    const ReportBandCase& c = GetParam();
    AddLabel(Band(ppbtTitle, 15000), "Title", "Title", 0, 0);
    AddLabel(Band(ppbtSummary, 15000), "Summary", "Summary", 0, 0);
    static_cast<TppReportBand*>(report->GetBand(ppbtTitle, 0))->SetNewPage(c.titlePage);
    static_cast<TppReportBand*>(report->GetBand(ppbtSummary, 0))->SetNewPage(c.summaryPage);
    Print();
    ASSERT_EQ(device->drawn.size(), c.pages.size());
    for (size_t i = 0; i < c.pages.size(); ++i) {
        QStringList shown;
        for (const QString& text : Texts(static_cast<int>(i) + 1))
            if (!text.startsWith(QStringLiteral("Record ")) || text == "Record 1" ||
                text.endsWith(QStringLiteral("0")))
                shown << text;
        EXPECT_EQ(shown, c.pages[i]) << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FullReport, ReportBands,
    ::testing::Values(
        ReportBandCase{"InTheFlow",
                       false,
                       false,
                       {{"Title", "Receipts", "Record 1", "Record 10", "Record 20", "Page 1 of 1"},
                        {"Receipts", "Record 30", "Summary", "Page 2 of 2"}}},
        ReportBandCase{"OnPagesOfTheirOwn",
                       true,
                       true,
                       {{"Title", "Page 1 of 1"},
                        {"Receipts", "Record 1", "Record 10", "Record 20", "Page 2 of 2"},
                        {"Receipts", "Record 30", "Page 3 of 3"},
                        {"Receipts", "Summary", "Page 4 of 4"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A memo of 100 numbered lines in a dynamic detail band: the lines that fit go on the first
// page, the others continue below the header of the next.
class Stretching : public FullReportTest {
protected:
    void SetUp() override {
        FullReportTest::SetUp();
        Records(2);
        AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 0);
        detail = Band(ppbtDetail, 12000, phDynamic);
        AddLabel(Band(ppbtFooter, 10000), "Foot", "Foot", 0, 0);
    }
    static QString Numbered(int from, int to, const QString& separator = QStringLiteral("|")) {
        QStringList lines;
        for (int i = from; i <= to; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        return lines.join(separator);
    }
    TppBand* detail = nullptr;
};

// Lines of 3969 (Arial 10 on the screen): 62 fit in the 247000 between header and footer.
TEST_F(Stretching, AMemoSplitsAtThePageBottomAndContinuesOnTheNextPage) {
    AddMemo(detail, "Notes", Numbered(1, 100, QStringLiteral("\r\n")), 0, 0, 100000, 5000, true);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f", "3f", "4f"}));
    EXPECT_EQ(Page(1)[1], Numbered(1, 62) + " 10000,30000,100000,246078");
    EXPECT_EQ(Page(2)[1], Numbered(63, 100) + " 10000,30000,100000,150822");
    // The second record's memo follows right below the first's end.
    EXPECT_EQ(Page(2)[2], Numbered(1, 24) + " 10000,180822,100000,95256");
    EXPECT_EQ(Page(3)[1], Numbered(25, 86) + " 10000,30000,100000,246078");
}

TEST_F(Stretching, AStretchedMemoShiftsWhatIsBelowItAndGrowsItsBand) {
    auto* memo = AddMemo(detail, "Address", QStringLiteral("One\r\nTwo\r\nThree"), 0, 1000, 60000,
                         5000, true);
    TppMemo* below = AddMemo(detail, "Below", QStringLiteral("Below"), 0, 7000, 40000, 5000, false);
    below->SetShiftRelativeTo(memo);
    Print();
    // Three lines of 3969: the shifted memo starts right at the memo's bottom (its designed
    // gap is not kept) and the band grows to hold it, so the second record starts at 47907.
    EXPECT_EQ(
        Page(1).mid(1, 4),
        (QStringList{"One|Two|Three 10000,31000,60000,11907", "Below 10000,42907,40000,5000",
                     "One|Two|Three 10000,48907,60000,11907", "Below 10000,60814,40000,5000"}));
}

} // namespace
