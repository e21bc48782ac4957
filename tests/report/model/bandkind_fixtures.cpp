/*
 * Supplies a scripted band engine and the page setup that band tests run on. SetUp registers the
 * engine classes; Initialize then resets the generation state, and Generate raises the count and
 * fires the handlers while both log their calls. SetPage and GenerateAlone prepare the layout
 * engine for a single band.
 */
#include "bandkind_fixtures.h"

#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TtsBandEngine) {}
RL_DEFINE_CLASS(TtsHorizontalBandEngine) {}
RL_DEFINE_CLASS(TtsBreakText) {}

void TtsBandEngine::Initialize() {
    calls << QStringLiteral("Initialize");
    State() = TppBandGenerationState{};
    // Reads the band, so SetBand must have been called first.
    State().PartialAdjustment = band->mmHeight();
    SetBandsPerRecordCount(1);
}

void TtsBandEngine::Generate() {
    calls << QStringLiteral("Generate");
    auto fire = [this](const TNotifyEvent& handler) {
        if (handler) handler(this);
    };
    fire(BeforeGenerateHandler);
    // Raised between the two Before handlers: BeforeGenerate sees the old count, the print
    // handlers the new one.
    State().Count += 1;
    fire(BeforePrintHandler);
    fire(AfterPrintHandler);
    fire(AfterGenerateHandler);
}

void BandKindTest::SetUp() {
    BandTest::SetUp();
    ppSetBandEngineClasses(TtsBandEngine::StaticClass(), TtsHorizontalBandEngine::StaticClass());
}

void BandKindTest::TearDown() {
    BandTest::TearDown();
    // The registration outlives the fixture object, so it is undone here.
    ppSetBandEngineClasses(nullptr, nullptr);
}

TppGroup* BandKindTest::MakeGroup(const char* name, TppDataPipeline* pipeline, const char* field) {
    return MakeGroupWithBands(form.get(), report, QString::fromLatin1(name), pipeline,
                              QString::fromLatin1(field));
}

void BandKindTest::SetPage(int height, int marginBottom) {
    TppPageDef* pageDef = Engine()->GetPage()->GetPageDef();
    pageDef->SetmmHeight(height);
    pageDef->SetmmMarginBottom(marginBottom);
    pageDef->SetmmMarginTop(Engine()->pageTop);
    pageDef->SetmmMarginLeft(Engine()->left);
    // Keeps the engine in step with the page definition: height 200000 with margin 5000 gives
    // 195000.
    Engine()->pageBottom = height - marginBottom;
}

bool BandKindTest::GenerateAlone(TppCustomBand* band, int top, std::uint16_t pending) {
    Engine()->GetPage()->FreeDrawCommands();
    // Clears all 16 bits first, so that exactly the kinds in pending are due.
    Engine()->ExcludePendingBands(0xFFFF);
    Engine()->IncludePendingBands(pending);
    Engine()->SetLayoutArea(Engine()->left, top, Engine()->right, top);
    band->SetDrawPage(true);
    band->Generate();
    // A band that raised its count but ran out of space still answers false.
    return band->GetCount() > 0 && !band->GetOutOfSpace();
}
