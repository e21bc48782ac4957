/*
 * Lays out one band on the page, repetition after repetition, until Done finds a reason to stop.
 * Generate drives the loop and calls the virtual steps in a fixed order: take the record, measure
 * the space, generate the objects, advance the position, draw and finish. The steps share the
 * generation state from State(), so a flag such as OutOfSpace that one step sets ends the loop
 * later. The detail engine overrides steps to move through the data and to count the bands of a
 * record. Initialize comes before Generate, since it builds the layout and picks up the report.
 */
#include "report/engine/bandengine.h"

#include "report/engine/engine.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/bands/customband.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppBandEngine) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppDetailBandEngine) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppVerticalBandEngine) {}

// --- TppBandEngine ------------------------------------------------------------------------------

void TppBandEngine::SetBand(TppBand* band) {
    // The link is what brings the band's removal to Notify, so the old one goes before band_
    // changes. A band that is not a TppCustomBand leaves band_ null, and Initialize and Generate
    // then do nothing.
    if (band_) RemoveNotifyLink(band_);
    band_ = dynamic_cast<TppCustomBand*>(band);
    if (band_) AddNotifyLink(band_);
}

void TppBandEngine::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // Clearing band_ here lets Generate notice, after a handler has run, that its band is gone.
    // The layout was built from that band, so it is emptied as well.
    if (operation == ppopRemove && communicator == band_) {
        band_ = nullptr;
        layout_.Clear();
    }
}

void TppBandEngine::BeforeDestruction() {
    if (band_) RemoveNotifyLink(band_);
    band_ = nullptr;
    layout_.Detach();
    inherited::BeforeDestruction();
}

// Dereferences band_, so it may be called only while a band is set.
TppCustomEngine* TppBandEngine::PageEngine() const {
    return band_->GetEngine();
}

void TppBandEngine::ProcessMessages() const {
    if (report_) report_->ProcessMessages();
}

void TppBandEngine::Fire(const TNotifyEvent& handler) {
    if (handler) handler(this);
}

void TppBandEngine::Initialize() {
    if (!band_) return;
    report_ = band_->Report();
    for (int i = 0; i < band_->GetObjectCount(); ++i)
        band_->GetObjects(i)->Init();
    // A fresh state drops the flags and counts of an earlier run. PartialAdjustment starts as the
    // full band height, and PlaceBand hands it to the layout.
    TppBandGenerationState& s = State();
    s = TppBandGenerationState{};
    s.PartialAdjustment = band_->mmHeight();
    lastPrintedPage_ = 0;
    layout_.Build(band_);
    layout_.ResetProgress();
}

void TppBandEngine::StartComponents() {
    for (int i = 0; i < band_->GetObjectCount(); ++i)
        band_->GetObjects(i)->StartGeneration();
}

// With a print count of 3, the third repetition raises Count to 3 and ends the loop. The last test
// is a mask: the band goes on only while its kind is among those the page engine still has
// pending.
bool TppBandEngine::Done() const {
    const TppBandGenerationState& s = State();
    TppCustomEngine* engine = PageEngine();
    if (s.GenerationComplete || engine->StopRequested() || s.OutOfSpace) return true;
    if (band_->PrintCondition() == ppPrintConditionOnce && s.Count >= 1) return true;
    if (band_->PrintCondition() == ppPrintConditionCounted && s.Count >= band_->PrintCount())
        return true;
    return (band_->GetBandKind() & engine->PendingBandKinds()) == 0;
}

void TppBandEngine::Generate() {
    if (!band_) return;
    TppCustomEngine* engine = PageEngine();
    TppBandGenerationState& s = State();
    // OverFlow and PartialGeneration are deliberately not reset with the others: they come from
    // the page before and mark this call as a continuation.
    s.Generating = true;
    s.GenerationComplete = false;
    s.OutOfSpace = false;
    s.Count = 0;
    StartLayout();
    s.SpaceUsed = 0;
    layout_.StartGenerate();
    // Handlers run at each step; one that frees the band (and with it this engine) ends the
    // generation: band_ is none then, and the band holds this engine.
    do {
        s.AllObjectsPrinted = true;
        s.MaxStretchable = nullptr;
        layout_.StartPass();
        s.SpaceUsed = 0;
        // A continuation keeps the draw flags its objects already have; a new band starts with all
        // of them on.
        if (!s.OverFlow && !s.PartialGeneration)
            for (int i = 0; i < band_->GetObjectCount(); ++i)
                band_->GetObjects(i)->SetDrawComponent(true);
        PrepareRecord();
        if (!band_) return;
        CalcBandSpace();
        if (band_->Visible()) {
            // Without room the band is neither counted nor generated, yet AfterPrint still runs,
            // and Done then ends the loop on OutOfSpace.
            if (!s.OutOfSpace) {
                // A continuation from the page before is not a band of its own.
                if (!s.OverFlow && !s.PartialGeneration)
                    engine->SetReportBandCount(engine->ReportBandCount() + 1);
                engine->SetPageBandCount(engine->PageBandCount() + 1);
                ++s.Count;
                BeforeGenerate();
                if (!band_) return;
                layout_.GenerateObjects(s, s.CurrentListIndex, s.CurrentObjectIndex);
                if (!band_) return;
                BeforePrint();
                if (!band_) return;
                AdvancePrintPosition();
            }
            if (band_->DrawPage()) {
                BeforeDraw(engine->GetPage());
                layout_.Draw(engine->GetPage());
                if (!band_) return;
            }
        }
        // An invisible band is complete after one pass. For a visible one this overwrites what
        // earlier steps stored, and AfterPrint may set it again.
        s.GenerationComplete = !band_->Visible();
        AfterPrint();
        if (!band_) return;
        ProcessMessages();
    } while (!Done());
    CheckStaticBand();
    layout_.CheckProgress(s, engine->AbsolutePageNo());
    AfterLayout();
    s.Generating = false;
}

// Compares the current page with the last one on which the band printed. If the limit is 3 and the
// band last printed on page 2, page 5 still passes and page 6 fails the generation.
void TppBandEngine::CheckStaticBand() {
    if (band_->PrintHeight() != phStatic) return;
    const TppBandGenerationState& s = State();
    const int page = report_ ? report_->AbsolutePageNo() : 0;
    if (s.Count > 0)
        lastPrintedPage_ = page;
    else if (band_->Visible() && s.OutOfSpace &&
             page - lastPrintedPage_ > ppMaxPagesWithoutProgress)
        band_->FailGeneration(QStringLiteral("Static height detail band cannot fit on page"));
}

void TppBandEngine::PrepareRecord() {
    if (AdvancesRecord()) PageEngine()->SyncRecord();
    if (!band_) return;
    StartComponents();
    Fire(AfterGenerateHandler);
}

void TppBandEngine::CalcBandSpace() {
    TppCustomEngine* engine = PageEngine();
    TppBandGenerationState& s = State();
    s.PageBottom = engine->GetPageBottom() - band_->mmBottomOffset();
    s.StartingPosition = engine->LayoutArea().Top;
    // Runs before the fit test, so that a band moved to its print position is tested where it will
    // stand.
    CheckPrintPosition();
    const int needed = band_->PrintHeight() == phStatic ? band_->mmHeight() : 0;
    // A static band must fit whole: height 20000 at position 250000 needs 270000, so a bottom of
    // 265000 is out of space, while an exact fit passes. A dynamic band needs 0 and is refused
    // only when the position is already below the bottom.
    if (band_->Visible() && s.PageBottom < needed + s.StartingPosition) {
        s.OutOfSpace = true;
        return;
    }
    PlaceBand(engine->LayoutArea().Left, engine->LayoutArea().Right);
}

// Needs StartingPosition and PageBottom from CalcBandSpace. A static band gets just its own
// height, a dynamic one everything down to the page bottom.
void TppBandEngine::PlaceBand(int left, int right) {
    TppBandGenerationState& s = State();
    const int bottom =
        band_->PrintHeight() == phStatic ? s.StartingPosition + band_->mmHeight() : s.PageBottom;
    s.PrintArea = TRect{left, s.StartingPosition, right, bottom};
    s.CurrentPosition = s.StartingPosition;
    layout_.StartArea(s.PartialAdjustment);
}

void TppBandEngine::CheckPrintPosition() {
    layout_.ApplyPrintPosition(State());
}

void TppBandEngine::BeforeGenerate() {
    Fire(BeforeGenerateHandler);
}

void TppBandEngine::BeforePrint() {
    Fire(BeforePrintHandler);
}

void TppBandEngine::AdvancePrintPosition() {
    layout_.UseSpace(State(), PageEngine());
}

void TppBandEngine::AfterPrint() {
    TppBandGenerationState& s = State();
    for (int i = 0; i < band_->GetObjectCount(); ++i)
        band_->GetObjects(i)->EndGeneration();
    // SpaceUsed was set to 0 at the start of the pass, so 0 here means the dynamic band used
    // nothing of this page.
    if (band_->PrintHeight() == phDynamic && s.OutOfSpace && s.SpaceUsed == 0)
        PageEngine()->SendEventToSubscribers(PageEngine(), ppevBandPrintedNothing, nullptr);
    // Lack of room without overflow holds the event back; with overflow it fires on this page too.
    if (!s.OutOfSpace || s.OverFlow) Fire(AfterPrintHandler);
}

// --- TppDetailBandEngine ------------------------------------------------------------------------

void TppDetailBandEngine::SetBand(TppBand* band) {
    // Null passes, so that the engine can be parted from its band.
    if (band && !dynamic_cast<IppDetailBand*>(band))
        throw ETessalyError(
            QStringLiteral("TppDetailBandEngine.SetBand: Band must be a TppDetailBand."));
    inherited::SetBand(band);
}

void TppDetailBandEngine::Initialize() {
    inherited::Initialize();
    SetBandsPerRecordCount(1);
}

void TppDetailBandEngine::PrepareRecord() {
    Fire(AfterGenerateHandler);
    if (!Band()) return;
    // A visible band takes its record in BeforeGenerate, which runs only once there is room. An
    // invisible band never gets there, so its record is synchronized here.
    if (!Band()->Visible()) PageEngine()->SyncRecord();
    StartComponents();
}

void TppDetailBandEngine::CheckPrintPosition() {
    // Only the page's first detail band moves to the print position.
    if (!PageEngine()->FirstDetailBandPrinted()) inherited::CheckPrintPosition();
}

void TppDetailBandEngine::BeforeGenerate() {
    PageEngine()->SyncRecord();
    inherited::BeforeGenerate();
}

void TppDetailBandEngine::BeforePrint() {
    TppCustomEngine* engine = PageEngine();
    TppBandGenerationState& s = State();
    if (!s.OverFlow && engine->AllDataTraversed()) s.GenerationComplete = true;
    // OutOfSpace serves as a stop signal here: Done ends the loop although the band was generated.
    if (s.PrintingSection && !engine->InState(ppesSectionEnding)) s.OutOfSpace = true;
    engine->SetFirstDetailBandPrinted(true);
    if (!engine->GetPageStarted()) engine->SetPageStarted(true);
    inherited::BeforePrint();
}

void TppDetailBandEngine::AfterPrint() {
    inherited::AfterPrint();
    if (!Band()) return;
    TppCustomEngine* engine = PageEngine();
    TppBandGenerationState& s = State();
    if (!s.OverFlow && !s.OutOfSpace) {
        auto* detail = dynamic_cast<IppDetailBand*>(Band());
        const int perRecord = detail ? std::max(detail->GetBandsPerRecord(), 1) : 1;
        // With two bands per record, the first pass raises the count from 1 to 2, and the second
        // reports the record as printed and returns to 1. A setting below 1 counts as 1.
        if (BandsPerRecordCount() < perRecord) {
            SetBandsPerRecordCount(BandsPerRecordCount() + 1);
        } else {
            engine->RecordPrinted();
            SetBandsPerRecordCount(1);
        }
        // The group footers print before the next record.
        if (engine->AllDataTraversed() || engine->BandKindsPending(ppbk::GroupFooter))
            s.GenerationComplete = true;
    }
    if (s.GenerationComplete) return;
    if (!s.OverFlow && Report() && Report()->AutoStop() && s.Count == 1) {
        s.GenerationComplete = true;
        Report()->Stop();
    } else if (Band()->PrintCondition() == ppPrintConditionCounted &&
               s.Count == Band()->PrintCount()) {
        // The count limits the bands of one Generate call. GenerationComplete stays false, so the
        // band is not taken for finished.
        s.OutOfSpace = true;
    }
}
