// The automatic field layout over labels and fields of known sizes on real bands.

#include "trees_fixtures.h"

#include "designer/tools/trees/autolayout.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Lays out labels, fields and their grids on bands 40 pixels high and checks where they end up. A
// test fills the layout's Labels, Fields, LabelGrids and FieldGrids, where equal indexes belong
// together, sets DropPoint, calls Arrange and reads positions, sizes and bands back from the same
// components. Fill does this with uniform sizes; Make and Grid serve tests that need their own.
// Detail is followed by Footer, the last band, so a drop on one or the other shows what happens to
// fields that do not fit.
class AutoLayout : public TreesTest {
protected:
    void SetUp() override {
        // The base class goes first, because the report used below and the form used by Make come
        // from it.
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
        // With auto size on, the label could take its size from its text, and the expected numbers
        // rest on the sizes set here.
        label->SetAutoSize(false);
        label->SetBand(band);
        label->SetSpWidth(width);
        label->SetSpHeight(height);
        return label;
    }
    // The shape gets a name and a band but no bounds, so the bounds a test reads later are those
    // Arrange gave it.
    TppComponent* Grid(TppBand* band) {
        auto* shape = NewObject<TppShape>(form.get());
        shape->SetName(QStringLiteral("shp%1").arg(++made));
        shape->SetBand(band);
        return shape;
    }
    // n labels and n fields of the sizes given, on the band.
    void Fill(TppAutoLayout& layout, TppBand* band, int n, bool labels, bool labelGrids,
              bool fieldGrids, int labelHeight = 16, int fieldHeight = 18) {
        // Each pass adds at most one component to a list, which keeps the indexes of texts and
        // grids in step. Labels are 40 wide and fields 60, so the field decides the width of a
        // shared column.
        for (int i = 0; i < n; ++i) {
            if (labels) layout.Labels.push_back(Make(band, 40, labelHeight));
            if (labelGrids) layout.LabelGrids.push_back(Grid(band));
            layout.Fields.push_back(Make(band, 60, fieldHeight));
            if (fieldGrids) layout.FieldGrids.push_back(Grid(band));
        }
    }
    static int FontLimit(TppBand* band, TppComponent* field) {
        // The lowest top at which a line of the field's font still fits, with 3 pixels to spare. A
        // font height can be negative, hence the absolute value: a height of -11 in a band of 40
        // gives 40 - 14 = 26.
        return band->spHeight() - (std::abs(field->Font()->Height()) + 3);
    }

    // Make and Grid count with the same number, so names stay distinct within a test, such as
    // lbl1, shp2, lbl3.
    int made = 0;
};

TEST_F(AutoLayout, TabularLabelsNearTheRightEdgePileUpTenPixelsInside) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 3, true, false, false);
    const int width = Detail()->spWidth();
    layout.DropPoint = {width - 50, 0};
    layout.Arrange();
    // A column is 60 wide with a gap of 4, so the second would start at width - 50 + 64 = width +
    // 14, outside the band. It is held at width - 10, and so is the third, which therefore lies on
    // top of it.
    const int lefts[] = {width - 50, width - 10, width - 10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.Labels[i]->GetSpLeft(), lefts[i]) << i;
        EXPECT_EQ(layout.Fields[i]->GetSpLeft(), lefts[i]) << i;
        // Label and field share the wider one's width.
        EXPECT_EQ(layout.Labels[i]->GetSpWidth(), 60);
        EXPECT_EQ(layout.Labels[i]->GetSpTop(), 0);
        // The field starts 5 pixels below the label and ends at 21 + 18 = 39, just inside the band
        // of 40, so it stays in the detail band.
        EXPECT_EQ(layout.Fields[i]->GetSpTop(), 16 + 5);
        EXPECT_EQ(layout.Fields[i]->Band(), Detail());
    }
}

TEST_F(AutoLayout, TabularFieldsThatDoNotFitGoToTheTopOfTheNextBandWithFullHeightGrids) {
    TppAutoLayoutTabular layout;
    Fill(layout, Detail(), 2, true, false, true);
    // A label of 16 dropped at 30 would end at 46. It is raised to 24 and ends on the band's
    // bottom, which leaves no room for a field below it.
    layout.DropPoint = {10, 30};
    layout.Arrange();
    EXPECT_EQ(layout.Labels[0]->GetSpTop(), 40 - 16);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(layout.Fields[i]->Band(), Footer()) << i;
        EXPECT_EQ(layout.Fields[i]->GetSpTop(), 2);
        EXPECT_EQ(layout.FieldGrids[i]->Band(), Footer());
        // Such a grid takes its height from the band, so it starts at 0 although its field starts
        // at 2. Its width is the field's 60 plus 2 on either side.
        EXPECT_TRUE(layout.FieldGrids[i]->ParentHeight());
        EXPECT_EQ(layout.FieldGrids[i]->GetSpTop(), 0);
        EXPECT_EQ(layout.FieldGrids[i]->GetSpWidth(), 64);
    }
}

// What a drop makes, as the data tree's Layout tab asks for it.
enum class Made {
    All,
    Labels,
    Fields
};

// Every combination of layout, grids and what is made, dropped near the bottom of the detail
// band (a band follows it) and of the footer (the last band), with components made as the
// data tree makes them (each grid after its text, sent to the back): every grid lies behind
// the text it frames and around it; in a row a data text lies below its label, or at the top
// of the next band, and at the bottom of the last band still below it; in the vertical
// layout beside it, on the row's bottom, and nothing changes band.
TEST_F(AutoLayout, GridsStayBehindTheirTextsAndFieldsBelowOrBesideTheirLabels) {
    // The loops run 2 * 2 * 2 * 3 * 2 = 48 cases, each with a new layout and new components on the
    // same two bands.
    for (bool tabular : {true, false})
        for (bool labelGrids : {false, true})
            for (bool fieldGrids : {false, true})
                for (Made made : {Made::All, Made::Labels, Made::Fields})
                    for (TppBand* band : {Detail(), Footer()}) {
                        const bool labels = made != Made::Fields;
                        const bool fields = made != Made::Labels;
                        std::unique_ptr<TppAutoLayout> layout;
                        if (tabular)
                            layout = std::make_unique<TppAutoLayoutTabular>();
                        else
                            layout = std::make_unique<TppAutoLayoutVertical>();
                        auto framed = [&](TppComponent* text, std::vector<TppComponent*>& grids) {
                            TppComponent* grid = Grid(band);
                            // The frame lies 2 pixels outside the text on every side, so a field
                            // of 60 by 18 gets a grid of 64 by 22. Arrange has to move and resize
                            // it along with the text.
                            grid->SetSpBounds(text->GetSpLeft() - 2, text->GetSpTop() - 2,
                                              text->GetSpWidth() + 4, text->GetSpHeight() + 4);
                            // The grid is made after its text and would otherwise have the higher
                            // index in the band, which means being drawn over it.
                            grid->SendToBack();
                            grids.push_back(grid);
                        };
                        for (int i = 0; i < 2; ++i) {
                            if (labels) {
                                layout->Labels.push_back(Make(band, 40, 16));
                                if (labelGrids) framed(layout->Labels.back(), layout->LabelGrids);
                            }
                            if (fields) {
                                layout->Fields.push_back(Make(band, 60, 18));
                                if (fieldGrids) framed(layout->Fields.back(), layout->FieldGrids);
                            }
                        }
                        layout->DropPoint = {10, 30};
                        layout->Arrange();
                        const std::string at =
                            std::string(tabular ? "tabular" : "vertical") +
                            (labelGrids ? " label grids" : "") +
                            (fieldGrids ? " field grids" : "") +
                            (made == Made::All      ? " all"
                             : made == Made::Labels ? " labels"
                                                    : " fields") +
                            (band == Footer() ? " in the last band" : " in the detail band");
                        // Failures in all the cases come from the same lines, so the message has
                        // to name the combination.
                        SCOPED_TRACE(at);
                        auto behindAndAround = [](const std::vector<TppComponent*>& texts,
                                                  const std::vector<TppComponent*>& grids) {
                            // Runs over the grids and not the texts: without grids the list is
                            // empty and nothing is compared.
                            for (size_t i = 0; i < grids.size(); ++i) {
                                TppComponent* text = texts[i];
                                TppComponent* grid = grids[i];
                                // A failure here leaves only this lambda; the checks after the
                                // call still run.
                                ASSERT_EQ(grid->Band(), text->Band()) << i;
                                EXPECT_LT(text->Band()->IndexOfObject(grid),
                                          text->Band()->IndexOfObject(text))
                                    << "grid " << i << " is drawn over its text";
                                EXPECT_EQ(grid->GetSpLeft(), text->GetSpLeft() - 2) << i;
                                // A grid may be wider than its own text needs, as it can follow
                                // the widest text of its column.
                                EXPECT_GE(grid->GetSpWidth(), text->GetSpWidth() + 4) << i;
                                // The height of such a grid comes from the band, so its own top
                                // and height are not compared with the text's.
                                if (grid->ParentHeight()) continue;
                                EXPECT_LE(grid->GetSpTop(), text->GetSpTop()) << i;
                                EXPECT_GE(grid->GetSpTop() + grid->GetSpHeight(),
                                          text->GetSpTop() + text->GetSpHeight())
                                    << i;
                            }
                        };
                        behindAndAround(layout->Labels, layout->LabelGrids);
                        behindAndAround(layout->Fields, layout->FieldGrids);
                        for (TppComponent* label : layout->Labels)
                            EXPECT_EQ(label->Band(), band);
                        // The checks below set a label against its field, so they need both kinds.
                        if (!labels || !fields) continue;
                        for (size_t i = 0; i < 2; ++i) {
                            TppComponent* label = layout->Labels[i];
                            TppComponent* field = layout->Fields[i];
                            if (!tabular) {
                                EXPECT_EQ(field->Band(), band);
                                EXPECT_EQ(field->GetSpLeft(), label->GetSpLeft() + 40 + 4);
                                // The bottoms are level: with heights of 18 and 16 the label
                                // starts 2 pixels lower than the field.
                                EXPECT_EQ(field->GetSpTop() + 18, label->GetSpTop() + 16);
                                continue;
                            }
                            EXPECT_EQ(field->GetSpLeft(), label->GetSpLeft());
                            if (band == Detail()) {
                                EXPECT_EQ(field->Band(), Footer()) << "the row does not fit";
                                EXPECT_EQ(field->GetSpTop(), 2);
                            } else {
                                EXPECT_EQ(field->Band(), band);
                                // With no band to move to, the field starts 4 pixels above the
                                // bottom, at 36 in a band of 40, although it is 18 high.
                                EXPECT_EQ(field->GetSpTop(), band->spHeight() - 4);
                                EXPECT_GT(field->GetSpTop(), label->GetSpTop());
                            }
                        }
                    }
}

TEST_F(AutoLayout, ALabelTallerThanItsBandStartsAtTheBandsTop) {
    TppAutoLayoutTabular layout;
    // A label of 50 in a band of 40 would be raised to 40 - 50 = -10 to end on the bottom; the top
    // stops at 0.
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
    // The drop at 35 is too low for a field of 18. Of the two limits the smaller one holds: 40 -
    // 18 - 2 = 20, unless the font is taller than 17 pixels and its own limit lies higher up.
    const int top = std::min(FontLimit(Detail(), layout.Fields[0]), 40 - 18 - 2);
    EXPECT_EQ(layout.Fields[0]->GetSpTop(), top);
    EXPECT_EQ(layout.Fields[0]->GetSpLeft(), 100);
    EXPECT_EQ(layout.Fields[1]->GetSpLeft(), 100 + 60 + 4);
    EXPECT_EQ(layout.Fields[1]->GetSpTop(), top);
    EXPECT_TRUE(layout.FieldGrids[1]->ParentHeight());
    // The count is 2 although Labels is empty, so it does not depend on labels being there.
    EXPECT_EQ(layout.Count(), 2);
}

TEST_F(AutoLayout, VerticalRowsSitOnTheirBottomsAndTheirGridsTile) {
    // The rows end at 20 + 50 + 4 + 18 = 92, so the usual 40 pixels would not hold them.
    Detail()->SetspHeight(200);
    TppAutoLayoutVertical layout;
    // A short label beside a tall memo, then a field of normal height.
    layout.Labels = {Make(Detail(), 30, 16), Make(Detail(), 45, 16)};
    layout.LabelGrids = {Grid(Detail()), Grid(Detail())};
    layout.Fields = {Make(Detail(), 150, 50), Make(Detail(), 60, 18)};
    layout.FieldGrids = {Grid(Detail()), Grid(Detail())};
    layout.DropPoint = {10, 20};
    layout.Arrange();
    // The fields share one left edge: the drop point's 10, the widest label's 45 and a gap of 4
    // give 59. The label of 30 is widened to 45 as well.
    const int fieldX = 45 + 10 + 4;
    EXPECT_EQ(layout.Labels[0]->GetSpWidth(), 45);
    // The row is as high as its tallest part, here the memo of 50, and ends at 70. The label of 16
    // stands on that line and starts at 54.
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
        // The extra 4 pixels are the space between two rows. The grids take it in, so they touch
        // each other although the texts do not.
        EXPECT_EQ(second->GetSpHeight(), 18 + 4);
    }
    // The second field is only 60 wide; its grid follows the widest field, 150, so the frames form
    // an even column.
    EXPECT_EQ(layout.FieldGrids[1]->GetSpWidth(), 150 + 4);
    EXPECT_EQ(layout.LabelGrids[0]->GetSpLeft(), 10 - 2);
}

TEST_F(AutoLayout, AVerticalDropWithoutLabelsPutsTheFirstFieldAtTheDropPoint) {
    TppAutoLayoutVertical layout;
    Fill(layout, Detail(), 2, false, false, false);
    layout.DropPoint = {33, 7};
    layout.Arrange();
    // Without labels no label width and no gap are added, so the drop point itself is the left
    // edge.
    EXPECT_EQ(layout.Fields[0]->GetSpLeft(), 33);
    EXPECT_EQ(layout.Fields[0]->GetSpTop(), 7);
    // This field ends at 29 + 18 = 47, past the band's 40 pixels, and is still not raised the way
    // the tabular layout does it.
    EXPECT_EQ(layout.Fields[1]->GetSpTop(), 7 + 18 + 4);
}

} // namespace
