// Page breaks: the page ends at the break and the band continues on the next page with the
// components after it; a break that follows a memo ends the page below the memo's content;
// its settings, streaming and regenerating its pages from the page-state cache.

#include "layout_support.h"

#include "report/foundation/units.h"

namespace {

class PageBreak : public LayoutTest {};

// A static band 50 mm high: a box, the break 10 mm down, a box 20 mm down.
struct BreakCase {
    const char* name;
    bool visible;
    std::vector<QStringList> pages;
};

class BreakInBand : public LayoutTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakInBand, EndsThePageOnceAndTheBandGoesOnOnTheNext) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 50000);
    AddBox(detail, "A", 0, 0, 1000, 5000);
    TppPageBreak* pageBreak = AddBreak(detail, "Break1", 10000);
    pageBreak->SetVisible(GetParam().visible);
    AddBox(detail, "B", 0, 20000, 1000, 5000);
    TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 5000);
    AddBox(summary, "Z", 0, 0, 1000, 1000);

    std::vector<QStringList> pages = Engine()->Run();

    EXPECT_EQ(pages, GetParam().pages);
    EXPECT_EQ(pageBreak->SpaceUsed(), 0);
    EXPECT_FALSE(pageBreak->OverFlow());
    // Backwards from the cache: the break ends the first page again.
    if (pages.size() == 2u) {
        EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
        EXPECT_EQ(Engine()->Regenerate(1), pages[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Band, BreakInBand,
    ::testing::Values(
        // The box after the break moves up by the break's place; the band keeps its height.
        BreakCase{
            "Visible",
            true,
            {{"A 10000,10000,1000,5000"}, {"B 10000,20000,1000,5000", "Z 10000,60000,1000,1000"}}},
        BreakCase{
            "Invisible",
            false,
            {{"A 10000,10000,1000,5000", "B 10000,30000,1000,5000", "Z 10000,60000,1000,1000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageBreak, FollowingAMemoItEndsThePageBelowTheMemosContent) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    TtsMemo* memo = AddMemo(detail, "Memo1", 0, 3);
    TppPageBreak* pageBreak = AddBreak(detail, "Break1", 9000);
    pageBreak->SetShiftRelativeTo(memo);
    TtsMemo* tail = AddMemo(detail, "Tail", 9500, 1);
    tail->SetShiftRelativeTo(pageBreak);
    TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 5000);
    AddBox(summary, "Z", 0, 0, 1000, 1000);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], QStringList({"Memo1 10000,10000,50000,12000"}));
    EXPECT_EQ(pages[1], QStringList({"Tail 10000,10000,50000,4000", "Z 10000,14000,1000,1000"}));
}

TEST_F(PageBreak, SpansItsBandAndStretchesOnlyWhileItFollowsAComponent) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TppPageBreak* pageBreak = AddBreak(detail, "Break1", 0);
    EXPECT_TRUE(pageBreak->ParentWidth());
    EXPECT_EQ(pageBreak->mmWidth(), detail->GetmmWidth());
    EXPECT_EQ(pageBreak->mmHeight(), ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 13.0f));
    EXPECT_FALSE(pageBreak->Stretch());
    EXPECT_FALSE(pageBreak->HasColor());
    EXPECT_FALSE(pageBreak->HasFont());

    TtsMemo* memo = AddMemo(detail, "Memo1", 0, 1);
    pageBreak->SetShiftRelativeTo(memo);
    EXPECT_TRUE(pageBreak->Stretch());
    pageBreak->SetShiftRelativeTo(nullptr);
    EXPECT_FALSE(pageBreak->Stretch());
}

TEST_F(PageBreak, IsWrittenWithItsTargetAndReadBack) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000, phDynamic);
    TtsMemo* memo = AddMemo(detail, "Memo1", 0, 1);
    TppPageBreak* pageBreak = AddBreak(detail, "Break1", 7000);
    pageBreak->SetShiftRelativeTo(memo);
    pageBreak->SetVisible(false);

    const QByteArray text = ToText(form.get());
    // The place is written as the extra value in thousandths only.
    EXPECT_FALSE(text.contains(" Top = ")) << text.toStdString();
    TOwned<TPipelineForm> read = ReadForm(text);

    auto* readBreak = dynamic_cast<TppPageBreak*>(read->FindComponent(QStringLiteral("Break1")));
    ASSERT_NE(readBreak, nullptr);
    EXPECT_EQ(readBreak->ShiftRelativeTo(), read->FindComponent(QStringLiteral("Memo1")));
    EXPECT_FALSE(readBreak->Visible());
    EXPECT_EQ(readBreak->mmTop(), 7000);
    EXPECT_TRUE(readBreak->Stretch());
    EXPECT_EQ(ToText(read.get()), text);
}

} // namespace
