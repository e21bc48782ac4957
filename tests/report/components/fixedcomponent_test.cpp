// Fixed-size components on generated pages: where they print below stretched components,
// reaching down with their parent, at the page bottom of a band of dynamic height, made
// visible by their print event, and printed again where their band continues.

#include "component_fixtures.h"

#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/model/draw/drawcommand.h"

#include <gtest/gtest.h>

namespace {

class FixedComponent : public ComponentTest {
protected:
    // The page rectangle (left, top, width, height) of the command the line made there.
    QString Placed(TppPage* page, TppLine* line) {
        TppDrawCommand* c = CommandOf<TppDrawCommand>(page, line);
        if (!c) return QStringLiteral("none");
        return QStringLiteral("%1,%2,%3,%4")
            .arg(c->Left())
            .arg(c->Top())
            .arg(c->Width())
            .arg(c->Height());
    }

    // A line's command covers exactly its print rectangle.
    TppLine* AddBox(TppBand* band, const char* name, int left, int top, int width, int height) {
        return Add<TppLine>(band, name, left, top, width, height);
    }
};

TEST_F(FixedComponent, BottomAnchoredKeepsItsDistanceBelowTheTallestStretchedComponent) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    AddMemo(detail, "Memo1", 5000, 8); // 10 mm designed, 32 mm printed
    TppLine* below = AddBox(detail, "Below", 0, 20000, 1000, 5000);
    below->SetShiftWithParent(true);
    TppLine* fixed = AddBox(detail, "Fixed", 60000, 20000, 1000, 5000);

    TppPage* page = Generate();

    // 5 mm below the memo's bottom as designed: 22 mm lower than designed.
    EXPECT_EQ(Placed(page, below), "10000,52000,1000,5000");
    EXPECT_EQ(Placed(page, fixed), "70000,30000,1000,5000");
}

TEST_F(FixedComponent, StretchWithParentReachesTheParentsPositionButNotPastThePageBottom) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    AddMemo(detail, "Memo1", 0, 5); // reaches 30 mm on the page
    TppLine* side = AddBox(detail, "Side", 60000, 2000, 1000, 1000);
    side->SetStretchWithParent(true);
    EXPECT_EQ(Placed(Generate(), side), "70000,12000,1000,18000");

    // Taller than the room left on the page: it ends at the page bottom.
    Engine()->pageBottom = 40000;
    TtsBand* second = AddBand(TtsDetailBand::StaticClass(), "Detail2", 10000, phDynamic);
    TppLine* longSide = AddBox(second, "LongSide", 60000, 0, 1000, 100000);
    longSide->SetStretchWithParent(true);
    detail->SetVisible(false);
    EXPECT_EQ(Placed(Generate(), longSide), "70000,10000,1000,30000");
}

TEST_F(FixedComponent, InADynamicBandOneThousandthPastThePageBottomStillPrints) {
    struct Case {
        int top;
        const char* page1;
        const char* page2;
    };
    // The page bottom lies at 50 mm; the band starts at 20 mm on the first page, at the top
    // of the second; the box is 10 mm high.
    const Case cases[] = {
        {20000, "10000,40000,1000,10000", "none"},
        {20001, "10000,40001,1000,10000", "none"},
        {20002, "none", "10000,30002,1000,10000"},
    };
    Engine()->pageBottom = 50000;
    AddBand(TtsTitleBand::StaticClass(), "Title1", 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 25000, phDynamic);
        TppLine* box = AddBox(detail, "Box", 0, c.top, 1000, 10000);
        EXPECT_EQ(Placed(Generate(1), box), c.page1);
        EXPECT_EQ(Placed(Generate(2), box), c.page2);
        detail->Free();
    }
}

TEST_F(FixedComponent, APrintHandlerThatShowsAHiddenComponentHasItDrawn) {
    TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 20000);
    TppLine* hidden = AddBox(header, "Hidden", 0, 0, 1000, 1000);
    hidden->SetVisible(false);
    EXPECT_EQ(Placed(Generate(), hidden), "none");

    struct TShow : TObject {
        TppLine* target;
        void Show(TObject*) { target->SetVisible(true); }
    } show;
    show.target = hidden;
    hidden->OnPrint = TNotifyEvent(&show, &TShow::Show);
    EXPECT_EQ(Placed(Generate(), hidden), "10000,10000,1000,1000");
}

TEST_F(FixedComponent, ReprintOnOverFlowDrawsItAgainWhereItsBandContinues) {
    Engine()->pageBottom = 50000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    AddMemo(detail, "Memo1", 0, 20); // 80 mm of lines on pages of 40 mm
    TppLine* again = AddBox(detail, "Again", 60000, 0, 1000, 1000);
    again->SetReprintOnOverFlow(true);
    TppLine* once = AddBox(detail, "Once", 70000, 0, 1000, 1000);

    EXPECT_EQ(Placed(Generate(1), again), "70000,10000,1000,1000");
    EXPECT_EQ(Placed(Generate(1), once), "80000,10000,1000,1000");
    EXPECT_EQ(Placed(Generate(2), again), "70000,10000,1000,1000");
    EXPECT_EQ(Placed(Generate(2), once), "none");
}

} // namespace
