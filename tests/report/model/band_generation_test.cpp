// Bands laid out on pages through the layout engine: positions in thousandths of a
// millimetre, stretching and shifting, overflow across pages, regenerating a page from the
// page-state cache, print positions and counts, and the guards that end a generation that
// could never finish.

#include "band_fixtures.h"

#include "platform/core/exceptions.h"
#include "report/foundation/errors.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"

namespace {

class BandGeneration : public BandTest {};

TEST_F(BandGeneration, StacksStaticBandsDownThePage) {
    TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 20000);
    header->SetmmBottomOffset(3000);
    AddBox(header, "H1", 5000, 2000, 30000, 8000);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 15000);
    AddBox(detail, "D1", 0, 0, 40000, 5000);
    AddBox(detail, "D2", 45000, 10000, 1000, 5000);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], QStringList({"H1 15000,12000,30000,8000", "D1 10000,33000,40000,5000",
                                     "D2 55000,43000,1000,5000"}));
    // Band height plus bottom offset, then the detail band's height.
    EXPECT_EQ(Engine()->LayoutArea().Top, 48000);
    EXPECT_EQ(Engine()->SpaceUsed(), 38000);
    EXPECT_EQ(Engine()->PageBandCount(), 3);
}

TEST_F(BandGeneration, StretchMovesBottomAnchoredComponentsAndExtendsThoseThatStretchWithIt) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    AddMemo(detail, "Memo1", 5000, 5);
    TtsBox* below = AddBox(detail, "Below", 0, 20000, 1000, 5000);
    below->SetShiftWithParent(true);
    TtsBox* side = AddBox(detail, "Side", 60000, 0, 1000, 1000);
    side->SetStretchWithParent(true);
    TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 10000);
    AddBox(summary, "Z", 0, 0, 1000, 1000);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 1u);
    // The memo grew from 10 to 20 mm: the anchored box keeps its 5 mm below the memo's
    // bottom; the side box reaches the memo's bottom; the next band starts below both.
    EXPECT_EQ(pages[0], QStringList({"Memo1 10000,15000,50000,20000", "Below 10000,40000,1000,5000",
                                     "Side 70000,10000,1000,25000", "Z 10000,45000,1000,1000"}));
    EXPECT_EQ(detail->GetSpaceUsed(), 35000);
}

TEST_F(BandGeneration, ShiftersStartBelowTheirTargetAndItsBottomOffset) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    TtsMemo* first = AddMemo(detail, "First", 0, 3);
    first->SetmmBottomOffset(2000);
    TtsMemo* second = AddMemo(detail, "Second", 25000, 2);
    second->SetShiftRelativeTo(first);
    TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 10000);
    AddBox(summary, "Z", 0, 0, 1000, 1000);

    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 1u);
    // Its designed top does not count: it follows the first memo's 12 mm and 2 mm offset.
    EXPECT_EQ(pages[0], QStringList({"First 10000,10000,50000,12000",
                                     "Second 10000,24000,50000,8000", "Z 10000,32000,1000,1000"}));
    EXPECT_EQ(first->SpaceUsed(), 22000);
}

// A memo of 20 lines of 4 mm in a page area of 40 mm, below a box that prints again on
// every page the band continues on and one that does not.
class Overflow : public BandTest {
protected:
    void SetUp() override {
        BandTest::SetUp();
        Engine()->pageBottom = 50000;
        TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000, phDynamic);
        AddBox(detail, "F", 0, 0, 20000, 3000)->SetReprintOnOverFlow(true);
        AddBox(detail, "G", 40000, 0, 5000, 2000);
        memo = AddMemo(detail, "Memo1", 5000, 20);
        memo->SetmmOverFlowOffset(1000);
        TtsBand* summary = AddBand(TtsSummaryBand::StaticClass(), "Summary1", 5000);
        AddBox(summary, "Z", 0, 0, 1000, 1000);
    }
    TtsMemo* memo = nullptr;
};

TEST_F(Overflow, ContinuesOnFollowingPagesBelowTheReprintedComponents) {
    std::vector<QStringList> pages = Engine()->Run();

    ASSERT_EQ(pages.size(), 3u);
    // 8 lines fit below 15 mm; each continuation starts 1 mm below the box printed again
    // and takes 9 lines; the last 3 lines end at 26 mm, where the summary follows.
    EXPECT_EQ(pages[0], QStringList({"F 10000,10000,20000,3000", "G 50000,10000,5000,2000",
                                     "Memo1 10000,15000,50000,32000"}));
    EXPECT_EQ(pages[1], QStringList({"F 10000,10000,20000,3000", "Memo1 10000,14000,50000,36000"}));
    EXPECT_EQ(pages[2], QStringList({"F 10000,10000,20000,3000", "Memo1 10000,14000,50000,12000",
                                     "Z 10000,26000,1000,1000"}));
}

TEST_F(Overflow, RegeneratesAnyPageFromTheCacheWithTheSameDrawCommands) {
    std::vector<QStringList> pages = Engine()->Run();
    ASSERT_EQ(pages.size(), 3u);

    // Backwards, so that each page starts from state the later pages had changed.
    EXPECT_EQ(Engine()->Regenerate(3), pages[2]);
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
    EXPECT_EQ(Engine()->Regenerate(1), pages[0]);
    EXPECT_EQ(Engine()->Regenerate(2), pages[1]);
    EXPECT_EQ(memo->nextLine, 17);
}

// Print positions: the band is placed at its position, moves to the next page once when
// its position is already passed, and fails when the position lies below the page bottom.
struct PrintPositionCase {
    const char* name;
    int pageTop;
    int headerHeight; // 0: no header band
    int printPosition;
    std::vector<QStringList> pages;
};

class PrintPosition : public BandTest, public ::testing::WithParamInterface<PrintPositionCase> {};

TEST_P(PrintPosition, PlacesTheBand) {
    const PrintPositionCase& c = GetParam();
    Engine()->pageTop = c.pageTop;
    if (c.headerHeight) AddBand(TtsHeaderBand::StaticClass(), "Header1", c.headerHeight);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    detail->SetmmPrintPosition(c.printPosition);
    AddBox(detail, "D", 0, 0, 1000, 1000);

    EXPECT_EQ(Engine()->Run(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Band, PrintPosition,
    ::testing::Values(
        PrintPositionCase{"BelowTheStart", 10000, 40000, 100000, {{"D 10000,100000,1000,1000"}}},
        PrintPositionCase{"PassedMovesToTheNextPageOnce",
                          10000,
                          110000,
                          100000,
                          {{}, {"D 10000,100000,1000,1000"}}},
        PrintPositionCase{"PassedOnEveryPagePrintsWhereItStands",
                          120000,
                          0,
                          100000,
                          {{}, {"D 10000,120000,1000,1000"}}},
        PrintPositionCase{"StaticBandNotFittingThereMovesOnToo",
                          10000,
                          40000,
                          185000,
                          {{}, {"D 10000,10000,1000,1000"}}},
        PrintPositionCase{"NoneStacks", 10000, 40000, 0, {{"D 10000,50000,1000,1000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandGeneration, PrintPositionAtThePageBottomFailsWithTheLibraryText) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    detail->SetmmPrintPosition(200000);
    try {
        Engine()->Run();
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(
            e.Message().endsWith(QStringLiteral("PrintPosition exceeds available page space.")))
            << e.Message().toStdString();
    }
}

TEST_F(BandGeneration, PrintCountRepeatsTheBandAndANegativeCountIsNone) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    AddBox(detail, "D", 0, 0, 1000, 1000);

    detail->SetPrintCount(3);
    EXPECT_EQ(Engine()->Run(),
              std::vector<QStringList>({{"D 10000,10000,1000,1000", "D 10000,20000,1000,1000",
                                         "D 10000,30000,1000,1000"}}));

    detail->SetPrintCount(-2);
    EXPECT_EQ(detail->PrintCount(), 0);
    EXPECT_EQ(detail->PrintCondition(), ppPrintConditionOnce);
    EXPECT_EQ(Engine()->Run(), std::vector<QStringList>({{"D 10000,10000,1000,1000"}}));
}

TEST_F(BandGeneration, InvisibleBandPrintsNothingButFiresItsPrintEvents) {
    TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 20000);
    AddBox(header, "H", 0, 0, 1000, 1000);
    header->SetVisible(false);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    AddBox(detail, "D", 0, 0, 1000, 1000);
    TEventRecorder* recorder = NewObject<TEventRecorder>(
        std::initializer_list<int>{ppevBandBeforePrint, ppevBandAfterPrint, ppevBeforeGenerate});
    header->AddEventSubscriber(recorder);

    EXPECT_EQ(Engine()->Run(), std::vector<QStringList>({{"D 10000,10000,1000,1000"}}));
    EXPECT_EQ(recorder->heard, std::vector<int>({ppevBandBeforePrint, ppevBandAfterPrint}));
    recorder->Free();
}

TEST_F(BandGeneration, EachDrawCommandIsAnnouncedWithTheCommand) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    TtsBox* box = AddBox(detail, "D", 0, 0, 1000, 1000);
    std::vector<TObject*> made;
    box->OnDrawCommandCreate = TppDrawCommandEvent::FromFunction(
        [&made](TObject*, TObject* command) { made.push_back(command); });
    TEventRecorder* recorder =
        NewObject<TEventRecorder>(std::initializer_list<int>{ppevPrint, ppevDrawCommandCreate});
    box->AddEventSubscriber(recorder);

    Engine()->Run();

    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], static_cast<TObject*>(Engine()->GetPage()->GetDrawCommand(0)));
    EXPECT_EQ(recorder->heard, std::vector<int>({ppevPrint, ppevDrawCommandCreate}));
    recorder->Free();
}

// Generation that could never finish ends with a clear error after a few pages.
TEST_F(BandGeneration, AStaticBandTallerThanThePageFailsInsteadOfRunningOn) {
    Engine()->pageBottom = 50000;
    AddBand(TtsDetailBand::StaticClass(), "Detail1", 60000);
    try {
        Engine()->Run(50);
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Detail1 does not fit on a page")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Engine()->AbsolutePageNo(), ppMaxPagesWithoutProgress + 1);
}

struct StallCase {
    const char* name;
    bool reprintedBox; // a box prints again on every page, so the band always places something
};

class Stall : public BandTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(Stall, AMemoThatPlacesNothingOnAnyPageFails) {
    Engine()->pageBottom = 50000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000, phDynamic);
    if (GetParam().reprintedBox) AddBox(detail, "F", 0, 0, 1000, 3000)->SetReprintOnOverFlow(true);
    AddMemo(detail, "Memo1", 5000, 2, 60000);
    try {
        Engine()->Run(50);
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Memo1 places nothing")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Engine()->AbsolutePageNo(), ppMaxPagesWithoutProgress + 1);
}

INSTANTIATE_TEST_SUITE_P(Band, Stall,
                         ::testing::Values(StallCase{"Alone", false},
                                           StallCase{"BelowAReprintedBox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandGeneration, AMemoPlacingNothingAtTheFootOfAPageGoesOnOnTheNext) {
    Engine()->pageBottom = 50000;
    AddBand(TtsHeaderBand::StaticClass(), "Header1", 38000);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 1000, phDynamic);
    AddMemo(detail, "Memo1", 0, 2);

    std::vector<QStringList> pages = Engine()->Run();

    // 2 mm left under the header: nothing fits there, both lines go to the next page.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], QStringList({"Memo1 10000,10000,50000,8000"}));
}

} // namespace
