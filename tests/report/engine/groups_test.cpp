// Group breaks as the engine drives them: headers before and footers after each instance,
// instances on new pages with page numbers of their own, headers printed again on the
// following pages, footers left over at the bottom of a page, and keep-together.

#include "group_fixtures.h"

#include "report/foundation/errors.h"

namespace {

class Groups : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGroupTestClasses();
    }
    void TearDown() override {
        EngineTest::TearDown();
        UnregisterGroupTestClasses();
    }
    // Records whose "Group" changes every groupSize records; a 10 mm group header ("GH"),
    // 8 mm details ("No") and a 6 mm group footer ("GF"), each showing its record.
    TtgGroup* GroupReport(int records, int groupSize, int detailHeight = 8000) {
        Records(records, groupSize);
        TtgGroup* group =
            TtgGroup::Make(report, QStringLiteral("grpKind"), QStringLiteral("Group"));
        group->HeaderBand()->SetmmHeight(10000);
        AddField(group->HeaderBand(), "GH", "Group", 0, 0, 20000, 5000);
        AddField(AddDetail("Detail", detailHeight), "No", "No", 0, 0, 20000, 5000);
        group->FooterBand()->SetmmHeight(6000);
        AddField(group->FooterBand(), "GF", "Group", 0, 0, 20000, 5000);
        return group;
    }
    // The texts of the page's commands without their positions.
    QStringList Texts(int page) const {
        QStringList texts;
        for (const QString& command : Page(page))
            texts << command.section(QLatin1Char(' '), 0, -2);
        return texts;
    }
};

TEST_F(Groups, EachInstanceHasItsHeaderAndFooter) {
    GroupReport(6, 2);
    Print();
    ASSERT_EQ(device->order, QStringList{"1f"});
    EXPECT_EQ(Page(1),
              (QStringList{"GH 0 10000,10000,20000,5000", "No 1 10000,20000,20000,5000",
                           "No 2 10000,28000,20000,5000", "GF 0 10000,36000,20000,5000",
                           "GH 1 10000,42000,20000,5000", "No 3 10000,52000,20000,5000",
                           "No 4 10000,60000,20000,5000", "GF 1 10000,68000,20000,5000",
                           "GH 2 10000,74000,20000,5000", "No 5 10000,84000,20000,5000",
                           "No 6 10000,92000,20000,5000", "GF 2 10000,100000,20000,5000"}));
}

TEST_F(Groups, ANewPageGroupNumbersThePagesOfEachInstance) {
    TtgGroup* group = GroupReport(80, 40);
    group->newPage = true;
    group->resetPageNo = true;
    AddField(AddBand(TtgFooterBand::StaticClass(), "Footer", 10000), "Page", "#", 0, 0, 20000,
             5000);
    Print();
    // 40 details of 8 mm take two pages (32 fit below the header on the first); the header
    // prints again at the top of the second.
    ASSERT_EQ(device->order, (QStringList{"1f", "2f", "3f", "4f"}));
    EXPECT_EQ(Texts(1).mid(0, 2), (QStringList{"GH 0", "No 1"}));
    EXPECT_EQ(Texts(2).mid(0, 2), (QStringList{"GH 0", "No 33"}));
    EXPECT_EQ(Texts(3).mid(0, 2), (QStringList{"GH 1", "No 41"}));
    EXPECT_TRUE(Texts(2).contains("GF 0"));
    QStringList pageNumbers;
    for (int page = 1; page <= 4; ++page)
        pageNumbers << Commands(page, "Page ").join(QString());
    EXPECT_EQ(
        pageNumbers,
        (QStringList{"Page 1/1 10000,277000,20000,5000", "Page 2/2 10000,277000,20000,5000",
                     "Page 1/1 10000,277000,20000,5000", "Page 2/2 10000,277000,20000,5000"}));
}

// The first instance's footer does not fit below its 33 details, which end at 284 mm: the
// next page starts with the group's header again, then the footer.
TEST_F(Groups, AFooterLeftOverStartsTheNextPageBelowItsHeader) {
    GroupReport(40, 33);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    EXPECT_EQ(Texts(1).last(), "No 33");
    EXPECT_EQ(Page(2).mid(0, 4),
              (QStringList{"GH 0 10000,10000,20000,5000", "GF 0 10000,20000,20000,5000",
                           "GH 1 10000,26000,20000,5000", "No 34 10000,36000,20000,5000"}));
}

TEST_F(Groups, AKeptTogetherInstanceMovesWholeToTheNextPage) {
    GroupReport(40, 20)->keepTogether = true;
    Print();
    // An instance takes 176 mm: the second would start at 186 mm and not end on page 1.
    QStringList first{"GH 0"};
    QStringList second{"GH 1"};
    for (int no = 1; no <= 20; ++no) {
        first << QStringLiteral("No %1").arg(no);
        second << QStringLiteral("No %1").arg(no + 20);
    }
    first << "GF 0";
    second << "GF 1";
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    EXPECT_EQ(Texts(1), first);
    EXPECT_EQ(Texts(2), second);
    EXPECT_EQ(Top(2, "GH 1"), 10000);
}

} // namespace
