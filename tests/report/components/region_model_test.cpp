// Regions as a model: which components join them, their children's place in the band's
// order, children following the region's moves through their anchors, the transparency
// and the brush kept in step, freeing, streaming and access by name.

#include "layout_support.h"

#include "platform/graphics/graphics.h"
#include "report/components/layout/regionrtti.h"
#include "report/foundation/rtti.h"

namespace {

// Starts each test with one detail band holding one empty region, drives the region through the
// calls that a layout, a stream or by-name access makes, and reads the result back. Components are
// created on a band first and join the region through In, so they appear both in the band's order
// and in the region's own list of children. The tests check both views after each change, because
// a move, a free or a reading of the form has to leave them agreeing. RegionAnchors reuses the
// same setup for its table of cases.
class RegionModel : public LayoutTest {
protected:
    // The base fixture must run first, since the band and the region are added to the form it
    // prepares. Measures are thousandths of a millimetre, so the region spans 10 to 60 mm across
    // and 5 to 25 mm down.
    void SetUp() override {
        LayoutTest::SetUp();
        detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 60000);
        region = AddRegion(detail, "Region1", 10000, 5000, 50000, 20000);
    }
    // Set anew for each test and not freed by the fixture. A test that frees the region must not
    // use the pointer afterwards.
    TtsBand* detail = nullptr;
    TppRegion* region = nullptr;
};

TEST_F(RegionModel, OnlyARegionTakesComponentsAndRegionsDoNotNest) {
    // The custom region stands on the same band as the box, so the refusal comes from its class
    // and not from a difference of bands. A refused SetRegion raises nothing: the box keeps a null
    // region and the count stays at 0.
    auto* custom = NewObject<TppCustomRegion>(form.get());
    custom->SetBand(detail);
    TtsBox* box = AddBox(detail, "Box1", 0, 0, 1000, 1000);
    box->SetRegion(custom);
    EXPECT_EQ(box->Region(), nullptr);
    EXPECT_EQ(custom->GetObjectCount(), 0);

    // Both candidates are on the region's own band as well. Each refusal is checked from both
    // ends, the component's Region and the region's count, so that a half-made link would show.
    TppRegion* inner = AddRegion(detail, "Region2", 0, 0, 1000, 1000);
    inner->SetRegion(region);
    TppPageBreak* pageBreak = AddBreak(detail, "Break1", 0);
    pageBreak->SetRegion(region);
    EXPECT_EQ(inner->Region(), nullptr);
    EXPECT_EQ(pageBreak->Region(), nullptr);
    EXPECT_EQ(region->GetObjectCount(), 0);

    // The same box that was refused above is accepted here, which shows that the box itself was no
    // obstacle.
    box->SetRegion(region);
    EXPECT_EQ(box->Region(), region);
    EXPECT_EQ(box->GetParent(), region);
    EXPECT_EQ(Children(region), QStringList({"Box1"}));
}

TEST_F(RegionModel, ChildrenStayDirectlyAfterTheRegionInTheBandsOrder) {
    // X is created after the region and then sent behind it, while Y follows. The region so has a
    // neighbour on either side, and a child put in the wrong place shows up in the order.
    TtsBox* x = AddBox(detail, "X", 0, 0, 1000, 1000);
    detail->SendToBack(x);
    AddBox(detail, "Y", 0, 0, 1000, 1000);
    TtsBand* other = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 10000);
    TtsBox* c1 = AddBox(other, "C1", 0, 0, 1000, 1000);
    TtsBox* c2 = AddBox(detail, "C2", 0, 0, 1000, 1000);
    // C2 stands after Y at first, so joining the region has to move it forward, not just link it.
    ASSERT_EQ(Order(detail), QStringList({"X", "Region1", "Y", "C2"}));

    // A component of another band moves to the region's band.
    In(region, c1);
    // A joining component goes after the children already there: C1 lands at index 2, C2 at index
    // 3, and Y is pushed to index 4.
    In(region, c2);
    EXPECT_EQ(c1->Band(), detail);
    EXPECT_EQ(c1->BandType(), ppbtDetail);
    EXPECT_EQ(other->GetObjectCount(), 0);
    EXPECT_EQ(Order(detail), QStringList({"X", "Region1", "C1", "C2", "Y"}));
    // The region's next sibling is Y at index 4, past its own children at 2 and 3. A child's
    // siblings end with the region's children, so C2 has none although Y follows it in the band.
    EXPECT_EQ(region->GetNextSibling(), detail->GetObjects(4));
    EXPECT_EQ(c1->GetNextSibling(), c2);
    EXPECT_EQ(c2->GetNextSibling(), nullptr);

    // The steps build on each other: each starts from the order the one before left, so they can't
    // be rearranged without new expectations.
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList band;
        QStringList children;
    };
    // A region takes its children along as one block. A child moves only within that block: C1
    // brought to front passes C2 but stays before X, and sent to back it stops right after
    // Region1.
    const std::vector<Step> steps = {
        {"region to front",
         [&] { region->BringToFront(); },
         {"X", "Y", "Region1", "C1", "C2"},
         {"C1", "C2"}},
        {"region to back",
         [&] { region->SendToBack(); },
         {"Region1", "C1", "C2", "X", "Y"},
         {"C1", "C2"}},
        {"child to front",
         [&] { c1->BringToFront(); },
         {"Region1", "C2", "C1", "X", "Y"},
         {"C2", "C1"}},
        {"child to back",
         [&] { c1->SendToBack(); },
         {"Region1", "C1", "C2", "X", "Y"},
         {"C1", "C2"}},
        {"region to another band", [&] { region->SetBand(other); }, {"X", "Y"}, {"C1", "C2"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Order(detail), step.band) << step.name;
        EXPECT_EQ(Children(region), step.children) << step.name;
    }
    // The last step carried the children to the summary band with their order unchanged, and their
    // band type follows the new band.
    EXPECT_EQ(Order(other), QStringList({"Region1", "C1", "C2"}));
    EXPECT_EQ(c2->Band(), other);
    EXPECT_EQ(c2->BandType(), ppbtSummary);
}

TEST_F(RegionModel, AStretchingChildMakesTheRegionStretchAndTheBandDynamic) {
    ASSERT_FALSE(region->Stretch());
    ASSERT_EQ(detail->PrintHeight(), phStatic);
    TtsMemo* memo = AddMemo(detail, "Memo1", 6000, 2);
    // Set back to static after the memo is added, so that the dynamic height checked below can
    // only come from the memo joining the region.
    detail->SetPrintHeight(phStatic);
    In(region, memo);
    EXPECT_TRUE(region->Stretch());
    EXPECT_EQ(detail->PrintHeight(), phDynamic);

    // Switched on inside a region that does not stretch, a child's Stretch does the same.
    TppRegion* second = AddRegion(detail, "Region2", 0, 30000, 10000, 10000);
    // Joining has already made the second region stretch, so both switches are turned off before
    // the child's is turned on again by itself.
    TtsMemo* fixed = In(second, AddMemo(detail, "Memo2", 31000, 1));
    second->SetStretch(false);
    fixed->SetStretch(false);
    ASSERT_FALSE(second->Stretch());
    fixed->SetStretch(true);
    EXPECT_TRUE(second->Stretch());
}

// The region at (10, 5) mm, 50 by 20 mm, moves 10 mm right and grows 10 mm wider and
// 10 mm taller; the child stands at (15, 8) mm, 5 by 4 mm.
struct RegionAnchorCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // With no anchors at all the child keeps its place in the band while the region moves away
    // from it.
    TppAnchors anchors;
    bool parentWidth;
    std::vector<int> bounds; // left, top, width, height afterwards
    bool designed = false;   // moved in the designer
};

// Each case runs on a fresh region at the starting bounds, so no case sees the movement of
// another.
class RegionAnchors : public RegionModel, public ::testing::WithParamInterface<RegionAnchorCase> {};

TEST_P(RegionAnchors, ChildrenKeepTheirDistanceToTheAnchoredEdges) {
    const RegionAnchorCase& c = GetParam();
    TtsBox* child = In(region, AddBox(detail, "Child", 15000, 8000, 5000, 4000));
    // Anchors and parent width are set once the child is inside and before the region moves,
    // because the move is what applies them.
    child->SetAnchors(c.anchors);
    child->SetParentWidth(c.parentWidth);
    if (c.designed) detail->IncludeDesignState(pppcDesigning);

    // Moves and resizes in one call: the left edge shifts by 10000, the right edge from 60000 to
    // 80000, and the bottom from 25000 to 35000.
    region->SetBounds(20000, 5000, 60000, 30000);

    EXPECT_EQ(
        (std::vector<int>{child->mmLeft(), child->mmTop(), child->mmWidth(), child->mmHeight()}),
        c.bounds);
    // The prior bounds have caught up with the new ones, so a later move would be measured from
    // here and not from the first position.
    EXPECT_EQ(region->GetPriorBounds().Width, 60000);
}

// A right anchor adds the right edge's shift, 15000 + 20000 = 35000, and a bottom anchor adds
// 10000 to 8000. Parent width overrides the left anchor: the child takes the region's left of
// 20000 and its width of 60000.
INSTANTIATE_TEST_SUITE_P(
    Region, RegionAnchors,
    ::testing::Values(
        RegionAnchorCase{"LeftTop", {atLeft, atTop}, false, {25000, 8000, 5000, 4000}},
        RegionAnchorCase{"Right", {atRight}, false, {35000, 8000, 5000, 4000}},
        RegionAnchorCase{"RightBottom", {atRight, atBottom}, false, {35000, 18000, 5000, 4000}},
        RegionAnchorCase{"None", {}, false, {15000, 8000, 5000, 4000}},
        RegionAnchorCase{"ParentWidth", {atLeft, atTop}, true, {20000, 8000, 60000, 4000}},
        RegionAnchorCase{"RightInTheDesigner", {atRight}, false, {35000, 8000, 5000, 4000}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionModel, TransparencyAndAClearBrushFollowEachOther) {
    region->SetTransparent(true);
    EXPECT_EQ(region->Brush()->Style(), bsClear);
    region->SetTransparent(false);
    EXPECT_EQ(region->Brush()->Style(), bsSolid);

    // The other direction: changing the brush directly must update the region's transparency too.
    region->Brush()->SetStyle(bsClear);
    EXPECT_TRUE(region->Transparent());
    // The region takes over the brush's values and not the object, which is why the caller frees
    // its brush at once and the colour can still be read.
    auto* solid = new TBrush;
    solid->SetColor(clRed);
    region->SetBrush(solid);
    solid->Free();
    EXPECT_FALSE(region->Transparent());
    EXPECT_EQ(region->Brush()->Color(), clRed);
}

TEST_F(RegionModel, ColourToolsColourTheBrushAndThePen) {
    region->SetBackgroundColor(clAqua, false);
    EXPECT_EQ(region->Brush()->Color(), clAqua);
    EXPECT_EQ(region->Brush()->Style(), bsSolid);
    // With the clear flag set the colour passed is ignored: the brush keeps aqua and only its
    // style changes, so the earlier colour is not lost.
    region->SetBackgroundColor(clLime, true);
    EXPECT_EQ(region->Brush()->Color(), clAqua);
    EXPECT_EQ(region->Brush()->Style(), bsClear);

    // No font: the font colour is the pen's.
    EXPECT_FALSE(region->HasFont());
    region->SetFontColor(clBlue, false);
    EXPECT_EQ(region->Pen()->Color(), clBlue);
    EXPECT_EQ(region->Pen()->Style(), psSolid);
    // The pen follows the same rule: red is not stored, blue stays, and the style becomes clear.
    region->SetFontColor(clRed, true);
    EXPECT_EQ(region->Pen()->Color(), clBlue);
    EXPECT_EQ(region->Pen()->Style(), psClear);
    region->SetPenWidth(4);
    EXPECT_EQ(region->Pen()->Width(), 4);
}

TEST_F(RegionModel, FreeingTheRegionFreesItsChildrenAndAFreedChildLeavesIt) {
    In(region, AddBox(detail, "A", 0, 0, 1000, 1000));
    TtsBox* b = In(region, AddBox(detail, "B", 0, 0, 1000, 1000));
    AddBox(detail, "Outside", 0, 0, 1000, 1000);

    // Freeing a child takes it off the region's list, so the region does not free it a second time
    // below.
    b->Free();
    EXPECT_EQ(Children(region), QStringList({"A"}));

    // Only A is still a child here. It goes with the region and its name disappears from the form,
    // while the unrelated box on the band stays.
    region->Free();
    EXPECT_EQ(Order(detail), QStringList({"Outside"}));
    EXPECT_EQ(form->FindComponent(QStringLiteral("A")), nullptr);
}

TEST_F(RegionModel, ChildrenAreWrittenInsideTheRegionAndReadBackThere) {
    region->SetKeepTogether(true);
    region->SetCaption(QStringLiteral("Totals"));
    region->Pen()->SetWidth(6);
    region->Brush()->SetColor(clSilver);
    region->SetmmOverFlowOffset(2000);
    // The memo is what makes the region stretch. The test never sets Stretch itself, yet expects
    // it after reading.
    In(region, AddMemo(detail, "Memo1", 6000, 3));
    In(region, AddBox(detail, "Box1", 12000, 8000, 3000, 2000))->SetShiftWithParent(true);
    AddBox(detail, "After", 0, 40000, 1000, 1000);

    const QByteArray text = ToText(form.get());
    ASSERT_TRUE(text.contains("object Region1: TppRegion")) << text.toStdString();
    // The children are nested in the region, before the component that follows it.
    EXPECT_LT(text.indexOf("object Memo1"), text.indexOf("object After"));
    EXPECT_GT(text.indexOf("object Memo1"), text.indexOf("object Region1"));

    TOwned<TPipelineForm> read = ReadForm(text);
    auto* readBand = dynamic_cast<TtsBand*>(read->FindComponent(QStringLiteral("Detail1")));
    auto* readRegion = dynamic_cast<TppRegion*>(read->FindComponent(QStringLiteral("Region1")));
    ASSERT_NE(readRegion, nullptr);
    // The band lists the children flat behind their region, though the text nests them, so reading
    // has to rebuild both views.
    EXPECT_EQ(Order(readBand), QStringList({"Region1", "Memo1", "Box1", "After"}));
    EXPECT_EQ(Children(readRegion), QStringList({"Memo1", "Box1"}));
    EXPECT_EQ(readRegion->GetObject(0)->Region(), readRegion);
    EXPECT_TRUE(readRegion->KeepTogether());
    EXPECT_TRUE(readRegion->Stretch());
    EXPECT_EQ(readRegion->GetCaption(), QStringLiteral("Totals"));
    EXPECT_EQ(readRegion->Pen()->Width(), 6);
    EXPECT_EQ(readRegion->Brush()->Color(), clSilver);
    EXPECT_EQ(readRegion->mmOverFlowOffset(), 2000);
    EXPECT_EQ((std::vector<int>{readRegion->mmLeft(), readRegion->mmTop(), readRegion->mmWidth(),
                                readRegion->mmHeight()}),
              (std::vector<int>{10000, 5000, 50000, 20000}));
    // The read region anchors its children from where it was read.
    EXPECT_EQ(readRegion->GetPriorBounds().Left, 10000);
    // Writing the read form again must give the same text, which also covers properties that are
    // not checked one by one.
    EXPECT_EQ(ToText(read.get()), text);
}

TEST_F(RegionModel, ByNameTheRegionListsItsChildrenAndTakesAPenAndABrush) {
    TtsMemo* memo = In(region, AddMemo(detail, "Memo1", 6000, 3));
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(region->ClassType());
    ASSERT_TRUE(rtti->InheritsFromRTTI(TraTppCustomRegionRTTI::Class()));

    TraValue value;
    // The lower-case name shows that the lookup ignores case.
    ASSERT_TRUE(rtti->GetPropValue(region, QStringLiteral("objectcount"), value));
    EXPECT_EQ(std::get<std::int32_t>(value), 1);
    std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("Objects"));
    ASSERT_TRUE(params);
    // The parameter list holds addresses: slot 0 is the index passed in and slot 1 receives the
    // object found. Both variables must outlive the call.
    std::int32_t index = 0;
    TObject* result = nullptr;
    params->SetParamValueAddress(0, &index);
    params->SetParamValueAddress(1, &result);
    ASSERT_TRUE(rtti->CallMethod(region, QStringLiteral("Objects"), params.get()));
    EXPECT_EQ(result, memo);

    // A pen set by name is copied like the brush above, so it can be freed before the width is
    // read.
    auto* pen = new TPen;
    pen->SetWidth(3);
    EXPECT_TRUE(rtti->SetPropValue(region, QStringLiteral("Pen"), TraValue(pen)));
    pen->Free();
    EXPECT_EQ(region->Pen()->Width(), 3);
    // The count is read-only by name: the write returns false and throws nothing.
    EXPECT_FALSE(
        rtti->SetPropValue(region, QStringLiteral("ObjectCount"), TraValue(std::int32_t(4))));
    EXPECT_TRUE(rtti->SetPropValue(region, QStringLiteral("ParentWidth"), TraValue(true)));
    EXPECT_TRUE(region->ParentWidth());

    TraPropDescription desc;
    ASSERT_TRUE(
        rtti->GetPropDescription(region->ClassType(), QStringLiteral("MaxStretchable"), desc));
    EXPECT_TRUE(desc.ReadOnly);
    ASSERT_TRUE(rtti->GetPropDescription(region->ClassType(), QStringLiteral("Objects"), desc));
    EXPECT_EQ(desc.DataType, daMethod);
}

} // namespace
