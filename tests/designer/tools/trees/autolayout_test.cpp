// The automatic field layout over labels and fields of known sizes on real bands.

#include "trees_fixtures.h"

#include "designer/tools/trees/autolayout.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"

#include <cstdlib>

namespace {

class AutoLayout : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        for (int i = 0; i < report->BandCount(); ++i)
            report->Bands(i)->SetspHeight(40);
        ASSERT_EQ(Detail()->spHeight(), 40);
    }
    TppBand* Detail() const { return report->Bands(1); }
    TppBand* Footer() const { return report->Bands(2); }

    TppComponent* Make(TppBand* band, int width, int height) {
        auto* label = NewObject<TppLabel>(form.get());
        label->SetName(QStringLiteral("lbl%1").arg(++made));
        label->SetAutoSize(false);
        label->SetBand(band);
        label->SetSpWidth(width);
        label->SetSpHeight(height);
        return label;
    }
    TppComponent* Grid(TppBand* band) {
        auto* shape = NewObject<TppShape>(form.get());
        shape->SetName(QStringLiteral("shp%1").arg(++made));
        shape->SetBand(band);
        return shape;
    }
    // n labels and n fields of the sizes given, on the band.
    void Fill(TppAutoLayout& layout, TppBand* band, int n, bool labels, bool labelGrids,
              bool fieldGrids, int labelHeight = 16, int fieldHeight = 18) {
        for (int i = 0; i < n; ++i) {
            if (labels) layout.Labels.push_back(Make(band, 40, labelHeight));
            if (labelGrids) layout.LabelGrids.push_back(Grid(band));
            layout.Fields.push_back(Make(band, 60, fieldHeight));
            if (fieldGrids) layout.FieldGrids.push_back(Grid(band));
        }
    }
    static int FontLimit(TppBand* band, TppComponent* field) {
        return band->spHeight() - (std::abs(field->Font()->Height()) + 3);
    }

    int made = 0;
};

TEST_F(AutoLayout, TabularLabelsNearTheRightEdgePileUpTenPixelsInside) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 3, true, false, false);
    const int width = Detail()->spWidth();
    layout.DropPoint = {width - 50, 0};
    layout.Arrange();
    const int lefts[] = {width - 50, width - 10, width - 10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.Labels[i]->GetSpLeft(), lefts[i]) << i;
        EXPECT_EQ(layout.Fields[i]->GetSpLeft(), lefts[i]) << i;
        // Label and field share the wider one's width.
        EXPECT_EQ(layout.Labels[i]->GetSpWidth(), 60);
        EXPECT_EQ(layout.Labels[i]->GetSpTop(), 0);
        EXPECT_EQ(layout.Fields[i]->GetSpTop(), 16 + 5);
        EXPECT_EQ(layout.Fields[i]->Band(), Detail());
    }
}

TEST_F(AutoLayout, TabularFieldsThatDoNotFitGoToTheTopOfTheNextBandWithFullHeightGrids) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 2, true, false, true);
    layout.DropPoint = {10, 30};
    layout.Arrange();
    EXPECT_EQ(layout.Labels[0]->GetSpTop(), 40 - 16);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(layout.Fields[i]->Band(), Footer()) << i;
        EXPECT_EQ(layout.Fields[i]->GetSpTop(), 2);
        EXPECT_EQ(layout.FieldGrids[i]->Band(), Footer());
        EXPECT_TRUE(layout.FieldGrids[i]->ParentHeight());
        EXPECT_EQ(layout.FieldGrids[i]->GetSpTop(), 0);
        EXPECT_EQ(layout.FieldGrids[i]->GetSpWidth(), 64);
    }
}

TEST_F(AutoLayout, TabularFieldsKeptInTheLastBandStayInsideIt) {
    // The footer is the last band: nothing to move to. Each row: (field grids, expected top).
    for (auto [grids, top] : {std::pair{false, 40 - 18}, std::pair{true, 40 - 18 - 2}}) {
        TppAutoLayoutTabular layout;
        Fill(layout, Footer(), 1, true, false, grids);
        layout.DropPoint = {10, 30};
        layout.Arrange();
        TppComponent* field = layout.Fields[0];
        ASSERT_GT(16 + 5 + 16, FontLimit(Footer(), field)) << "the row does not fit";
        EXPECT_EQ(field->Band(), Footer());
        EXPECT_EQ(field->GetSpTop(), top) << "grids " << grids;
        EXPECT_LE(field->GetSpTop() + field->GetSpHeight(), Footer()->spHeight());
        if (grids) {
            EXPECT_FALSE(layout.FieldGrids[0]->ParentHeight());
            EXPECT_EQ(layout.FieldGrids[0]->GetSpHeight(), 18 + 4);
        }
    }
}

TEST_F(AutoLayout, ALabelTallerThanItsBandStartsAtTheBandsTop) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 1, true, false, false, 50);
    layout.DropPoint = {10, 20};
    layout.Arrange();
    EXPECT_EQ(layout.Labels[0]->GetSpTop(), 0);
}

TEST_F(AutoLayout, TabularFieldsWithoutLabelsAreRaisedToFitAndTheirGridsTakeTheBand) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 2, false, false, true);
    layout.DropPoint = {100, 35};
    layout.Arrange();
    const int top = std::min(FontLimit(Detail(), layout.Fields[0]), 40 - 18 - 2);
    EXPECT_EQ(layout.Fields[0]->GetSpTop(), top);
    EXPECT_EQ(layout.Fields[0]->GetSpLeft(), 100);
    EXPECT_EQ(layout.Fields[1]->GetSpLeft(), 100 + 60 + 4);
    EXPECT_EQ(layout.Fields[1]->GetSpTop(), top);
    EXPECT_TRUE(layout.FieldGrids[1]->ParentHeight());
    EXPECT_EQ(layout.Count(), 2);
}

TEST_F(AutoLayout, VerticalRowsSitOnTheirBottomsAndTheirGridsTile) {
    Detail()->SetspHeight(200);
    TppAutoLayoutVertical layout;
    // A short label beside a tall memo, then a field of normal height.
    layout.Labels = {Make(Detail(), 30, 16), Make(Detail(), 45, 16)};
    layout.LabelGrids = {Grid(Detail()), Grid(Detail())};
    layout.Fields = {Make(Detail(), 150, 50), Make(Detail(), 60, 18)};
    layout.FieldGrids = {Grid(Detail()), Grid(Detail())};
    layout.DropPoint = {10, 20};
    layout.Arrange();
    const int fieldX = 45 + 10 + 4;
    EXPECT_EQ(layout.Labels[0]->GetSpWidth(), 45);
    EXPECT_EQ(layout.Labels[0]->GetSpTop(), 20 + 50 - 16);
    EXPECT_EQ(layout.Fields[0]->GetSpTop(), 20);
    EXPECT_EQ(layout.Fields[0]->GetSpLeft(), fieldX);
    // The next row starts 4 pixels below the row's bottom.
    EXPECT_EQ(layout.Fields[1]->GetSpTop(), 20 + 50 + 4);
    EXPECT_EQ(layout.Labels[1]->GetSpTop(), 20 + 50 + 4 + 18 - 16);
    EXPECT_EQ(layout.Fields[1]->GetSpLeft(), fieldX);
    for (const auto* grids : {&layout.LabelGrids, &layout.FieldGrids}) {
        TppComponent* first = (*grids)[0];
        TppComponent* second = (*grids)[1];
        EXPECT_EQ(first->GetSpTop(), 20 - 4);
        EXPECT_EQ(first->GetSpTop() + first->GetSpHeight(), second->GetSpTop()) << "no gap";
        EXPECT_EQ(second->GetSpHeight(), 18 + 4);
    }
    EXPECT_EQ(layout.FieldGrids[1]->GetSpWidth(), 150 + 4);
    EXPECT_EQ(layout.LabelGrids[0]->GetSpLeft(), 10 - 2);
}

TEST_F(AutoLayout, AVerticalDropWithoutLabelsPutsTheFirstFieldAtTheDropPoint) {
    TppAutoLayoutVertical layout;
    Fill(layout, Detail(), 2, false, false, false);
    layout.DropPoint = {33, 7};
    layout.Arrange();
    EXPECT_EQ(layout.Fields[0]->GetSpLeft(), 33);
    EXPECT_EQ(layout.Fields[0]->GetSpTop(), 7);
    EXPECT_EQ(layout.Fields[1]->GetSpTop(), 7 + 18 + 4);
}

} // namespace
