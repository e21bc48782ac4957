// Pages generated again from the page-state cache, in any order, draw what they drew the first
// time: the memo's continuation, the groups' break state and the detail band's record all come
// back from the cache of the page before.

#include "fullreport_fixtures.h"

#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

class Regenerated;

struct CacheCase {
    const char* name;
    std::function<void(Regenerated*)> build;
    TppPassSettingType passes;
    int pages;
};

class Regenerated : public FullReportTest, public ::testing::WithParamInterface<CacheCase> {
public:
    using FullReportTest::AddDataMemo;
    using FullReportTest::AddGroup;
    using FullReportTest::AddLabel;
    using FullReportTest::AddMemo;
    using FullReportTest::Band;
    using FullReportTest::Records;
};

TEST_P(Regenerated, PagesDrawTheSameAsTheFirstTime) {
    const CacheCase& c = GetParam();
    report->SetPassSetting(c.passes);
    AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 0);
    AddLabel(Band(ppbtFooter, 10000), "Foot", "Foot", 0, 0);
    c.build(this);
    Print();
    ASSERT_EQ(static_cast<int>(device->drawn.size()), c.pages);
    const std::map<int, QStringList> first = device->drawn;
    device->drawn.clear();
    for (int page = c.pages; page >= 1; --page) {
        Print(psSinglePage, page);
        EXPECT_EQ(Page(page), first.at(page)) << page;
    }
    Print(psSinglePage, 2);
    EXPECT_EQ(Page(2), first.at(2));
}

// Memos of 100 lines for three records: each splits over two pages.
void Memos(Regenerated* test) {
    test->Records(3);
    TppBand* detail = test->Band(ppbtDetail, 5000, phDynamic);
    test->AddDataMemo(detail, "Text", "Text", 0, 0);
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    test->AddMemo(detail, "Notes", lines.join(QStringLiteral("\r\n")), 50000, 0, 100000, 5000,
                  true);
}

// Instances of 10 records under a header that is printed again on the following pages.
void ReprintedGroups(Regenerated* test, bool keepTogether) {
    test->Records(60, 10);
    test->AddDataMemo(test->Band(ppbtDetail, 10000), "Text", "Text", 0, 0);
    TppGroup* group = test->AddGroup("Group", "Group", 8000, 6000);
    test->AddDataMemo(group->HeaderBand(), "GroupNo", "Group", 0, 0);
    test->AddLabel(group->FooterBand(), "Total", "Total", 0, 0);
    group->SetReprintOnSubsequentPage(true);
    group->SetKeepTogether(keepTogether);
}

INSTANTIATE_TEST_SUITE_P(
    FullReport, Regenerated,
    ::testing::Values(CacheCase{"MemosOnePass", Memos, psOnePass, 5},
                      CacheCase{"MemosTwoPasses", Memos, psTwoPass, 5},
                      CacheCase{"GroupsSplitAcrossPages",
                                [](Regenerated* t) { ReprintedGroups(t, false); }, psTwoPass, 3},
                      CacheCase{"GroupsKeptTogether",
                                [](Regenerated* t) { ReprintedGroups(t, true); }, psTwoPass, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
