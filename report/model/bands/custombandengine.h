#pragma once
// TppCustomBandEngine: the band engine as the detail band sees it. A detail band does not
// generate itself: for each run it makes a band engine of the class the engine's layer
// installs (one for columns filled top to bottom or a single column, one for columns
// filled left to right), hands it the band, keeps its whole generation state in it, lets
// it lay the band out on each page, and fires its own print events through the band
// engine's four handlers. The band engines themselves live with the engine.

#include "report/foundation/communicator.h"
#include "report/model/bands/bandlayout.h"

class TppBand;

class TppCustomBandEngine : public TppCommunicator {
    RL_CLASS(TppCustomBandEngine, TppCommunicator)
public:
    explicit TppCustomBandEngine(TComponent* owner) : TppCommunicator(owner) {}

    // The band's generation state; the detail band's accessors read and write it.
    TppBandGenerationState& State() { return state_; }
    const TppBandGenerationState& State() const { return state_; }
    // Bands printed for the current record, 1 to BandsPerRecord once initialised.
    int BandsPerRecordCount() const { return bandsPerRecordCount_; }
    void SetBandsPerRecordCount(int value) { bandsPerRecordCount_ = value; }

    // Each is called with the band engine as sender.
    TNotifyEvent BeforePrintHandler;
    TNotifyEvent AfterPrintHandler;
    TNotifyEvent BeforeGenerateHandler;
    TNotifyEvent AfterGenerateHandler;

    // Links the band (a detail band; anything else raises ETessalyError).
    virtual void SetBand(TppBand* band) = 0;
    // Before a run: the band's components and the generation state.
    virtual void Initialize() = 0;
    // Lays the band out on the current page, record after record, while it is due and fits.
    virtual void Generate() = 0;
    // The page ends: columns not yet finished get their footers.
    virtual void EndColumns() = 0;

private:
    TppBandGenerationState state_;
    int bandsPerRecordCount_ = 0;
};

// What a band engine asks of the detail band beyond every band's settings. The detail
// band implements it.
class IppDetailBand {
public:
    // At least 1.
    virtual int GetBandsPerRecord() const = 0;
    // The band fills its columns left to right (ColumnTraversal ctLeftToRight).
    virtual bool TraversesLeftToRight() const = 0;
    // The band engine of the current run; none before the first.
    virtual TppCustomBandEngine* GetBandEngine() const = 0;

protected:
    ~IppDetailBand() = default;
};

// The band engine classes (TppCustomBandEngine descendants made with the band as owner),
// installed by the engine's layer at start-up.
void ppSetBandEngineClasses(TClass vertical, TClass horizontal);
// The class for a detail band that fills left to right in two or more columns, or for any
// other; none until installed.
TClass ppBandEngineClass(bool leftToRightColumns);
