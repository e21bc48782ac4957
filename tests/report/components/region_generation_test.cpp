// Regions laid out on pages by the layout engine (page area from 10 mm; positions in
// thousandths of a millimetre): children placed below the region's top, growing it and
// moving with it, kept together on one page, continued on later pages, pages generated
// again from the page-state cache, and the guard that ends a region that gets no further.

#include "layout_support.h"

#include "platform/graphics/graphics.h"
#include "report/foundation/errors.h"
#include "report/model/draw/drawshape.h"
#include "report/model/pages/page.h"

namespace {

class RegionGeneration : public LayoutTest {};

TEST_F(RegionGeneration, ChildrenFollowTheRegionAndAStretchingOneGrowsIt) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 50000, phDynamic);
    AddBox(detail, "Out", 0, 0, 2000, 3000);
    TppRegion* region = AddRegion(detail, "Region1", 5000, 10000, 100000, 30000);
    TtsMemo* memo = In(region, AddMemo(detail, "Memo1", 15000, 5));
    memo->SetmmLeft(6000);
    In(region, AddBox(detail, "Below", 7000, 30000, 1000, 5000))->SetShiftWithParent(true);
    TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 10000);
    AddBox(summary, "Z", 0, 0, 1000, 1000);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 1u);
    // The memo starts 5 mm below the region's top and grows by 10 mm; the anchored box
    // keeps its 5 mm below the memo's bottom; the region reaches the lowest child and is
    // drawn behind its children.
    EXPECT_EQ(pages[0],
              QStringList({"Out 10000,10000,2000,3000", "TppDrawShape 15000,20000,100000,35000",
                           "Memo1 16000,25000,50000,20000", "Below 17000,50000,1000,5000",
                           "Z 10000,55000,1000,1000"}));
    EXPECT_EQ(region->GetMaxStretchable(), memo);
    EXPECT_EQ(detail->GetSpaceUsed(), 45000);
}

// A region of a 15-line memo (60 mm) below a 50 mm header, on pages with 90 mm of room:
// 40 mm are left under the header.
class KeepTogether : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Engine()->pageBottom = 100000;
        TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 50000);
        AddBox(header, "H", 0, 0, 1000, 1000);
        TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 40000, phDynamic);
        region = AddRegion(detail, "Region1", 0, 0, 80000, 40000);
        memo = In(region, AddMemo(detail, "Memo1", 0, lines));
    }
    int lines = 15;
    TppRegion* region = nullptr;
    TtsMemo* memo = nullptr;
};

TEST_F(KeepTogether, ARegionThatDoesNotFitUnderOutputStartsWholeOnTheNextPage) {
    region->SetKeepTogether(true);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], QStringList({"H 10000,10000,1000,1000"}));
    EXPECT_EQ(pages[1], QStringList({"TppDrawShape 10000,10000,80000,60000",
                                     "Memo1 10000,10000,50000,60000"}));
    EXPECT_FALSE(region->KeptTogether());
    // The attempt on the first page left nothing behind: the page cache reproduces both.
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
    EXPECT_EQ(Engine()->Regenerate(1), pages[0]);
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
}

TEST_F(KeepTogether, WithoutItTheRegionSplitsUnderTheOutput) {
    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0],
              QStringList({"H 10000,10000,1000,1000", "TppDrawShape 10000,60000,80000,40000",
                           "Memo1 10000,60000,50000,40000"}));
    EXPECT_EQ(pages[1], QStringList({"TppDrawShape 10000,10000,80000,20000",
                                     "Memo1 10000,10000,50000,20000"}));
}

TEST_F(KeepTogether, ARegionTallerThanAnyPageMovesOnceAndThenSplits) {
    memo->lines = 40;
    region->SetKeepTogether(true);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], QStringList({"H 10000,10000,1000,1000"}));
    EXPECT_EQ(pages[1], QStringList({"TppDrawShape 10000,10000,80000,88000",
                                     "Memo1 10000,10000,50000,88000"}));
    EXPECT_EQ(pages[2], QStringList({"TppDrawShape 10000,10000,80000,72000",
                                     "Memo1 10000,10000,50000,72000"}));
}

TEST_F(KeepTogether, AFreshPageIsNotLeftForAnother) {
    // Nothing is on the page yet: the region splits where it starts.
    Engine()->pageTop = 60000;
    report->Bands(0)->SetVisible(false);
    region->SetKeepTogether(true);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_GE(pages.size(), 1u);
    EXPECT_EQ(pages[0], QStringList({"TppDrawShape 10000,60000,80000,40000",
                                     "Memo1 10000,60000,50000,40000"}));
}

// Five boxes 35 mm high, 40 mm apart, in a stretching region, on pages with 90 mm of room.
class Continuation : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Engine()->pageBottom = 100000;
        TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 200000, phDynamic);
        region = AddRegion(detail, "Region1", 0, 0, 80000, 200000);
        region->SetStretch(true);
        for (int i = 0; i < 5; ++i)
            In(region,
               AddBox(detail, qPrintable(QStringLiteral("B%1").arg(i)), 0, i * 40000, 1000, 35000));
        TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 5000);
        AddBox(summary, "Z", 0, 0, 1000, 1000);
    }
    TppRegion* region = nullptr;
};

TEST_F(Continuation, ChildrenLeftOverStartAtTheRegionsTopOnEachFollowingPage) {
    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], QStringList({"TppDrawShape 10000,10000,80000,75000",
                                     "B0 10000,10000,1000,35000", "B1 10000,50000,1000,35000"}));
    EXPECT_EQ(pages[1], QStringList({"TppDrawShape 10000,10000,80000,75000",
                                     "B2 10000,10000,1000,35000", "B3 10000,50000,1000,35000"}));
    // The last box moves up by its own distance, not by that of the first box left over.
    EXPECT_EQ(pages[2], QStringList({"TppDrawShape 10000,10000,80000,35000",
                                     "B4 10000,10000,1000,35000", "Z 10000,45000,1000,1000"}));
}

TEST_F(Continuation, EveryPageGeneratesAgainFromTheCache) {
    std::vector<QStringList> pages = Engine()->Run();
    ASSERT_EQ(pages.size(), 3u);

    EXPECT_EQ(Engine()->Regenerate(3), pages[2]);
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
    EXPECT_EQ(Engine()->Regenerate(1), pages[0]);
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
}

TEST_F(RegionGeneration, ARegionThatDoesNotStretchKeepsItsHeight) {
    Engine()->pageBottom = 100000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 40000, phDynamic);
    TppRegion* region = AddRegion(detail, "Region1", 0, 0, 80000, 30000);
    In(region, AddBox(detail, "A", 0, 5000, 1000, 5000));

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0],
              QStringList({"TppDrawShape 10000,10000,80000,30000", "A 10000,15000,1000,5000"}));
    EXPECT_FALSE(region->Stretch());
}

// A child that can never fit below the region's top, and a box anchored to the region's
// bottom that prints again on every page the region continues on, so that the region
// always places something.
TEST_F(RegionGeneration, AChildThatNeverFitsEndsGenerationWithAClearError) {
    Engine()->pageBottom = 100000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 200000, phDynamic);
    TppRegion* region = AddRegion(detail, "Region1", 0, 0, 80000, 200000);
    region->SetStretch(true);
    TtsBox* again = In(region, AddBox(detail, "Again", 0, 0, 1000, 2000));
    again->SetShiftWithParent(true);
    again->SetReprintOnOverFlow(true);
    In(region, AddBox(detail, "Tall", 0, 5000, 1000, 120000));
    try {
        Engine()->Run(50);
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Region1 places nothing")))
            << e.Message().toStdString();
    }
    // The first page finishes the anchored box; the pages after it get no further.
    EXPECT_EQ(Engine()->AbsolutePageNo(), ppMaxPagesWithoutProgress + 2);
}

struct PenInsetCase {
    const char* name;
    int penWidth;
    int inset;
};

class PenInset : public LayoutTest, public ::testing::WithParamInterface<PenInsetCase> {};

TEST_P(PenInset, TheRectangleLiesInsideThePrintRectangleByHalfThePen) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    TppRegion* region = AddRegion(detail, "Region1", 0, 0, 40000, 20000);
    region->Pen()->SetWidth(GetParam().penWidth);
    region->Brush()->SetColor(clYellow);

    Engine()->Run();

    ASSERT_EQ(Engine()->GetPage()->GetDrawCommandCount(), 1);
    auto* shape = dynamic_cast<TppDrawShape*>(Engine()->GetPage()->GetDrawCommand(0));
    ASSERT_NE(shape, nullptr);
    const int inset = GetParam().inset;
    EXPECT_EQ(
        (std::vector<int>{shape->Left(), shape->Top(), shape->Width(), shape->Height()}),
        (std::vector<int>{10000 + inset, 10000 + inset, 40000 - 2 * inset, 20000 - 2 * inset}));
    EXPECT_EQ(shape->ShapeType(), stRectangle);
    // A quarter of the smaller side of the print rectangle.
    EXPECT_EQ(shape->XCornerRound(), 5000);
    EXPECT_EQ(shape->YCornerRound(), 5000);
    EXPECT_EQ(shape->Pen()->Width(), GetParam().penWidth);
    EXPECT_EQ(shape->Brush()->Color(), clYellow);
}

INSTANTIATE_TEST_SUITE_P(Region, PenInset,
                         ::testing::Values(PenInsetCase{"Even", 6, 3}, PenInsetCase{"Odd", 5, 2},
                                           PenInsetCase{"Hairline", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
