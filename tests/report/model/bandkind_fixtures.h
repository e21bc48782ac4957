#pragma once
// The band kinds on a report with the layout engine: bands and groups of the real classes,
// and a band engine that stands in for the engine's layer's while detail bands need one.

#include "band_fixtures.h"

#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"

// Lays the detail band out once per Generate, as many times as records says, recording
// what the detail band asks of it.
class TtsBandEngine : public TppCustomBandEngine {
    RL_CLASS(TtsBandEngine, TppCustomBandEngine)
public:
    explicit TtsBandEngine(TComponent* owner) : TppCustomBandEngine(owner) {}

    void SetBand(TppBand* band) override { this->band = band; }
    void Initialize() override;
    void Generate() override;
    void EndColumns() override { calls << QStringLiteral("EndColumns"); }

    TppBand* band = nullptr;
    QStringList calls;
};

// The same for left-to-right columns.
class TtsHorizontalBandEngine : public TtsBandEngine {
    RL_CLASS(TtsHorizontalBandEngine, TtsBandEngine)
public:
    explicit TtsHorizontalBandEngine(TComponent* owner) : TtsBandEngine(owner) {}
};

class BandKindTest : public BandTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> T* MakeBand(const char* name, int height = -1) {
        auto* band = NewObject<T>(form.get());
        band->SetName(QString::fromLatin1(name));
        band->SetReport(report);
        if (height >= 0) band->SetmmHeight(height);
        return band;
    }
    // A group on the report with both bands, breaking on field of pipeline.
    TppGroup* MakeGroup(const char* name, TppDataPipeline* pipeline = nullptr,
                        const char* field = "");
    // The page the layout engine generates on: its printer setup and page area.
    void SetPage(int height, int marginBottom);
    // Generates the band alone at top on a fresh page with the kinds given due: answers
    // whether it printed.
    bool GenerateAlone(TppCustomBand* band, int top = 10000, std::uint16_t pending = 0xFFFF);
};

// A text component a group can break on: it records the groups that keep it.
class TtsBreakText : public TtsBox, public IppBreakText {
    RL_CLASS(TtsBreakText, TtsBox)
public:
    explicit TtsBreakText(TComponent* owner) : TtsBox(owner) {}
    void AddBreakGroup(TppGroup* group) override { groups.push_back(group); }
    void RemoveBreakGroup(TppGroup* group) override { std::erase(groups, group); }
    std::vector<TppGroup*> groups;
};
