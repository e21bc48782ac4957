#pragma once
// TppCustomBandEngine: the band engine as the detail band sees it. A detail band does not
// generate itself: each run it makes a band engine (vertical for columns filled top to
// bottom or a single column, horizontal for columns filled left to right) that repeats the
// band record after record while there is space. The engine's layer supplies both classes
// (ppSetBandEngineClasses); the detail band keeps no generation state of its own but reads
// and writes the band engine's, and the band engine fires the band's print events through
// the four handlers the band sets.

#include "report/foundation/communicator.h"
#include "report/model/bands/bandlayout.h"

class TppBand;

class TppCustomBandEngine : public TppCommunicator {
    RL_CLASS(TppCustomBandEngine, TppCommunicator)
public:
    explicit TppCustomBandEngine(TComponent* owner);

    TppBand* Band() const { return band_; }
    // Links the band both ways; the engine forgets a band that is freed.
    virtual void SetBand(TppBand* band);
    // Before a run: the band's components and the generation state as a band's Init
    // leaves them, the components sorted into the generation lists.
    virtual void Initialize() = 0;
    // Lays the band out on the current page as long as its kind stays due.
    virtual void Generate() = 0;
    // The page ends: unfinished columns get their footers.
    virtual void EndColumns() {}

    TppBandGenerationState& State() { return state_; }
    const TppBandGenerationState& State() const { return state_; }
    TppBandLayout& Layout() { return layout_; }
    const TppBandLayout& Layout() const { return layout_; }
    // Bands printed for the current record, 1 to the band's BandsPerRecord.
    int BandsPerRecordCount() const { return bandsPerRecordCount_; }
    void SetBandsPerRecordCount(int value) { bandsPerRecordCount_ = value; }

    // Each is called with the engine as sender; the detail band fires its print events.
    TNotifyEvent BeforePrintHandler;
    TNotifyEvent AfterPrintHandler;
    TNotifyEvent BeforeGenerateHandler;
    TNotifyEvent AfterGenerateHandler;

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    TppBand* band_ = nullptr;
    TppBandGenerationState state_;
    TppBandLayout layout_;
    int bandsPerRecordCount_ = 0;
};

// The band engine classes detail bands make (TppCustomBandEngine descendants constructed
// with the band as owner); the engine's layer installs them at start-up. Without them a
// detail band has no band engine and generates nothing.
void ppSetBandEngineClasses(TClass vertical, TClass horizontal);
TClass ppVerticalBandEngineClass();
TClass ppHorizontalBandEngineClass();
