// The detail band: its settings and the rules between them, the band engine it makes for
// each run and hands its whole generation state and print events to, its own pipeline,
// and its page record.

#include "bandkind_fixtures.h"

#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/bandrtti.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/data/datapipeline.h"

namespace {

// Each test starts with one band that has not been through Init, so no band engine holds any state
// for it until the test asks for one.
class DetailBands : public BandKindTest {
protected:
    void SetUp() override {
        BandKindTest::SetUp();
        detail = MakeBand<TppDetailBand>("Detail1", 10000);
    }
    // The cast opens the test engine's calls, band and State to the tests. It gives null when the
    // band has no engine, so Init has to come first.
    TtsBandEngine* BandEngine() const {
        return dynamic_cast<TtsBandEngine*>(detail->GetBandEngine());
    }
    TppDetailBand* detail = nullptr;
};

TEST_F(DetailBands, BandsPerRecordIsAtLeastOne) {
    // Zero and negative counts are both raised to 1 instead of being refused.
    for (int value : {0, -5}) {
        detail->SetBandsPerRecord(value);
        EXPECT_EQ(detail->BandsPerRecord(), 1);
    }
    detail->SetBandsPerRecord(3);
    EXPECT_EQ(detail->BandsPerRecord(), 3);
}

TEST_F(DetailBands, ColumnsFilledAcrossKeepTheBandStatic) {
    detail->SetPrintHeight(phDynamic);
    // Choosing left to right turns a dynamic height static at once, and a later request for
    // phDynamic is ignored. The request is accepted again once the columns run top to bottom.
    detail->SetColumnTraversal(ctLeftToRight);
    EXPECT_EQ(detail->PrintHeight(), phStatic);
    detail->SetPrintHeight(phDynamic);
    EXPECT_EQ(detail->PrintHeight(), phStatic);
    detail->SetColumnTraversal(ctTopToBottom);
    detail->SetPrintHeight(phDynamic);
    EXPECT_EQ(detail->PrintHeight(), phDynamic);
}

// One combination of column settings and the engine class it should lead to. The class is held as
// its StaticClass function and asked for when the row is checked.
struct EngineRow {
    TppColumnTraversalType traversal;
    int columns;
    TClass (*expected)();
};

// Both conditions are needed for the horizontal engine: left to right with 1 column, or 3 columns
// top to bottom, still gives the plain one.
TEST_F(DetailBands, EachRunGetsTheBandEngineItsColumnsNeed) {
    const EngineRow rows[] = {
        {ctTopToBottom, 1, &TtsBandEngine::StaticClass},
        {ctTopToBottom, 3, &TtsBandEngine::StaticClass},
        {ctLeftToRight, 1, &TtsBandEngine::StaticClass},
        {ctLeftToRight, 3, &TtsHorizontalBandEngine::StaticClass},
    };
    for (const EngineRow& row : rows) {
        SCOPED_TRACE(row.columns);
        report->SetColumns(row.columns);
        detail->SetColumnTraversal(row.traversal);
        detail->Init();
        ASSERT_NE(detail->GetBandEngine(), nullptr);
        // Comparing the exact class matters here, because a horizontal engine also passes the cast
        // to TtsBandEngine in the helper.
        EXPECT_EQ(detail->GetBandEngine()->ClassType(), row.expected());
        EXPECT_EQ(BandEngine()->band, detail);
        // The list holds a single entry in each row because Init makes a new engine every time, so
        // earlier rows leave nothing in it.
        EXPECT_EQ(BandEngine()->calls, QStringList({"Initialize"}));
    }
}

TEST_F(DetailBands, BeforeAnyRunTheBandReadsAsFinishedAndStandingNowhere) {
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(detail->ClassType());
    TraValue value;
    ASSERT_TRUE(rtti->GetPropValue(detail, QStringLiteral("GenerationComplete"), value));
    EXPECT_EQ(std::get<bool>(value), true);
    EXPECT_EQ(detail->GetCurrentObjectIndex(), -1);
    EXPECT_EQ(detail->GetCurrentListIndex(), -1);
    ASSERT_TRUE(rtti->GetPropValue(detail, QStringLiteral("BandsPerRecordCount"), value));
    EXPECT_EQ(std::get<std::int32_t>(value), 0);
    // Nothing holds what is written meanwhile.
    detail->SetOutOfSpace(true);
    // The flag lives in the band engine. With none there, the write is dropped and the read gives
    // false.
    EXPECT_FALSE(detail->GetOutOfSpace());
}

TEST_F(DetailBands, TheBandEngineHoldsTheStateAndFiresTheBandsEvents) {
    TOwned<TEventRecorder> events(new TEventRecorder(
        {ppevBeforeGenerate, ppevBandBeforePrint, ppevBandAfterPrint, ppevAfterGenerate}));
    detail->AddEventSubscriber(events.get());
    int beforePrint = 0;
    detail->BeforePrint =
        TNotifyEvent::FromFunction([&beforePrint](TObject*) { ++beforePrint; }, detail);
    detail->Init();
    detail->SetOutOfSpace(true);
    // The value was set on the band but is read from the engine, which shows that the band passes
    // it on and keeps no copy that could differ.
    EXPECT_TRUE(BandEngine()->State().OutOfSpace);
    EXPECT_EQ(detail->Generate(), detail);
    EXPECT_EQ(detail->GetCount(), 1);
    EXPECT_EQ(beforePrint, 1);
    // The generate events enclose the print events, and each is heard once for a single Generate.
    EXPECT_EQ(events->heard, (std::vector<int>{ppevBeforeGenerate, ppevBandBeforePrint,
                                               ppevBandAfterPrint, ppevAfterGenerate}));
    // The end of a page reaches the engine as EndColumns, after Initialize and Generate.
    detail->PageEnded();
    EXPECT_EQ(BandEngine()->calls, QStringList({"Initialize", "Generate", "EndColumns"}));
}

TEST_F(DetailBands, ANewRunReplacesTheBandEngineAndAFreedOneIsForgotten) {
    detail->Init();
    detail->Init();
    // A fresh one: it has seen only its own initialisation.
    EXPECT_EQ(BandEngine()->calls, QStringList({"Initialize"}));
    // The band must drop its pointer when the engine is freed from outside. After that it reads as
    // finished, just as it did before any run.
    detail->GetBandEngine()->Free();
    EXPECT_EQ(detail->GetBandEngine(), nullptr);
    EXPECT_TRUE(detail->GetGenerationComplete());
}

TEST_F(DetailBands, WithoutBandEnginesGenerationFailsClearly) {
    ppSetBandEngineClasses(nullptr, nullptr);
    // Init accepts the lack of engine classes quietly; the error comes from Generate.
    detail->Init();
    EXPECT_THROW(detail->Generate(), EPrintError);
}

TEST_F(DetailBands, ThePageRecordKeepsTheBandsPrintedForTheRecord) {
    detail->Init();
    auto* cache = NewObject<TppCacheManager>(report);
    cache->Reset();
    BandEngine()->SetBandsPerRecordCount(2);
    detail->SetPartialAdjustment(1234);
    cache->SavePage(1);
    // Overwriting both values after the save means that the 2 and 1234 found below can come only
    // from the record of page 1.
    BandEngine()->SetBandsPerRecordCount(1);
    detail->SetPartialAdjustment(0);
    cache->RestorePage(1);
    EXPECT_EQ(detail->BandsPerRecordCount(), 2);
    EXPECT_EQ(detail->GetPartialAdjustment(), 1234);
}

TEST_F(DetailBands, ThePipelineOfItsOwnIsNeverTheReportsAndGoesWhenFreed) {
    TppTestPipeline* orders = Make("plOrders", {{"Amount", dtInteger}}, {});
    TppTestPipeline* lines = Make("plLines", {{"Qty", dtInteger}}, {});
    report->SetDataPipeline(orders);
    // Giving the band the report's own pipeline counts as giving it none: DataPipeline stays null,
    // and GetReportDataPipeline falls back to the report's.
    detail->SetDataPipeline(orders);
    EXPECT_EQ(detail->DataPipeline(), nullptr);
    EXPECT_EQ(detail->GetReportDataPipeline(), orders);

    detail->SetDataPipeline(lines);
    EXPECT_EQ(detail->DataPipeline(), lines);
    EXPECT_EQ(detail->DataPipelineName(), QStringLiteral("plLines"));
    EXPECT_EQ(detail->GetReportDataPipeline(), lines);

    auto* engine = static_cast<TTestEngine*>(report->Engine());
    // Earlier steps may already have reset the engine, so the test compares with the count taken
    // just before the pipeline is freed.
    const int resets = engine->resets;
    lines->Free();
    EXPECT_EQ(detail->DataPipeline(), nullptr);
    EXPECT_GT(engine->resets, resets);
}

TEST_F(DetailBands, ItsPipelineIsStoredByNameAndLinkedAfterReading) {
    TppTestPipeline* lines = Make("plLines", {{"Qty", dtInteger}}, {});
    detail->SetDataPipeline(lines);
    detail->SetColumnTraversal(ctLeftToRight);
    detail->SetBandsPerRecord(2);

    TOwned<TPipelineForm> read = ReadForm(ToText(form.get()));
    auto* band = dynamic_cast<TppDetailBand*>(read->FindComponent(QStringLiteral("Detail1")));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->DataPipelineName(), QStringLiteral("plLines"));
    ASSERT_NE(band->DataPipeline(), nullptr);
    // The form that was read has its own plLines object, so the link is checked by name and not by
    // pointer.
    EXPECT_EQ(band->DataPipeline()->Name(), QStringLiteral("plLines"));
    EXPECT_EQ(band->ColumnTraversal(), ctLeftToRight);
    EXPECT_EQ(band->BandsPerRecord(), 2);
}

} // namespace
