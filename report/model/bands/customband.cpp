/*
 * Runs a band on the current page as a series of passes, each of which fires the print events,
 * finds the area, lays out the components and draws them. Generate drives the hooks that the band
 * kinds override, and TppBandLayout does the placing. They communicate through the state returned
 * by GenState: GenerationComplete and OutOfSpace end the loop, while OverFlow and
 * PartialGeneration mark a band that continues. Init must prepare the state and the layout before
 * the first Generate, and the cache methods save and restore what is needed to resume on a given
 * page.
 */
#include "report/model/bands/customband.h"

#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/model/components/stretchable.h"
#include "report/model/customengine.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppCustomBand) {
    b.Abstract();
}

TppCustomBand::TppCustomBand(TComponent* owner) : TppBand(owner) {
    SetCacheRecordSize(ppCacheRecordSize::CustomBand);
}

// Raises instead of returning null because the hooks use the result without testing it.
TppCustomEngine* TppCustomBand::GetEngine() const {
    TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr;
    if (!engine)
        throw EPrintError(
            QStringLiteral("TppCustomBand.Generate: No engine to generate %1.").arg(Name()));
    return engine;
}

float TppCustomBand::GetBottomOffset() const {
    return ToUnits(mmBottomOffset());
}

void TppCustomBand::SetBottomOffset(float value) {
    SetmmBottomOffset(FromUnits(value));
    PropertyChanged();
    ResetReport();
}

TValueRange TppCustomBand::BottomOffsetRange() const {
    // The printer is passed only for printer pixels; for other units the range is worked out
    // without one.
    return ppRangeInUnits(mmBottomOffsetRange(), Units(), ppAxisVertical,
                          Units() == utPrinterPixels ? GetPrinter() : nullptr);
}

float TppCustomBand::GetPrintPosition() const {
    return ToUnits(mmPrintPosition());
}

void TppCustomBand::SetPrintPosition(float value) {
    if (!PrintPositionRange().Holds(value)) return;
    SetmmPrintPosition(FromUnits(value));
    PropertyChanged();
    ResetReport();
}

void TppCustomBand::Init() {
    inherited::Init();
    // Taken through GenState() and not from state_, which stays unused in a kind that keeps its
    // state elsewhere.
    TppBandGenerationState& s = GenState();
    s.CurrentObjectIndex = 0;
    s.CurrentListIndex = 0;
    s.OverFlow = false;
    s.PartialGeneration = false;
    s.PartialAdjustment = mmHeight();
    layout_.Build(this);
    layout_.ResetProgress();
}

void TppCustomBand::ObjectLeft(TppComponent* object) {
    inherited::ObjectLeft(object);
    // The state only refers to the component, so the reference is dropped when that component
    // leaves the band.
    if (GenState().MaxStretchable &&
        GenState().MaxStretchable == dynamic_cast<TppStretchable*>(object))
        GenState().MaxStretchable = nullptr;
}

TppComponent* TppCustomBand::GetCurrentObject() const {
    if (!IsMainReportPrinting()) return nullptr;
    return layout_.ObjectAt(GetCurrentListIndex(), GetCurrentObjectIndex());
}

// --- generation ---------------------------------------------------------------------------------

bool TppCustomBand::Done(TppCustomEngine* engine) {
    // Count starts at 0 in each Generate, so the limits apply to one call: with a PrintCount of 3
    // the loop ends once three passes have found room. The last test ends it when the engine is
    // not waiting for this kind of band.
    const TppBandGenerationState& s = GenState();
    if (s.GenerationComplete || engine->StopRequested() || s.OutOfSpace) return true;
    if (PrintCondition() == ppPrintConditionOnce && s.Count >= 1) return true;
    if (PrintCondition() == ppPrintConditionCounted && s.Count >= PrintCount()) return true;
    return (GetBandKind() & engine->PendingBandKinds()) == 0;
}

TppBand* TppCustomBand::Generate() {
    TppCustomEngine* engine = GetEngine();
    TppBandGenerationState& s = GenState();
    s.Generating = true;
    // These flags are cleared before CheckPrintCondition, whose overrides may set
    // GenerationComplete; clearing them later would lose that answer.
    s.GenerationComplete = false;
    s.OutOfSpace = false;
    s.Count = 0;
    CheckPrintCondition();
    s.SpaceUsed = 0;
    layout_.StartGenerate();
    // A kind that does not print on this occasion says so in CheckPrintCondition.
    while (!Done(engine)) {
        s.AllObjectsPrinted = true;
        s.MaxStretchable = nullptr;
        layout_.StartPass();
        s.SpaceUsed = 0;
        // Only a fresh band marks all its components for drawing; one continuing from an earlier
        // page keeps the marks they have.
        if (!s.OverFlow && !s.PartialGeneration)
            for (int i = 0; i < GetObjectCount(); ++i)
                GetObjects(i)->SetDrawComponent(true);
        // Handlers run at each step; one that frees the band ends its generation (the
        // caller holds it).
        StartGeneration();
        if (IsDestroying()) break;
        CalcPageBottom();
        // Read after StartGeneration, so a BeforePrint handler can still hide or show the band.
        if (Visible()) {
            if (!s.OutOfSpace) {
                // A band spread over three pages adds 1 to the report count, but 1 to the page
                // count on each page. A pass without room adds to neither.
                if (!s.OverFlow && !s.PartialGeneration)
                    engine->SetReportBandCount(engine->ReportBandCount() + 1);
                engine->SetPageBandCount(engine->PageBandCount() + 1);
                ++s.Count;
                BeginGenerate();
                if (IsDestroying()) break;
                layout_.GenerateObjects(s, s.CurrentListIndex, s.CurrentObjectIndex);
                if (IsDestroying()) break;
                FinishGenerate();
                if (IsDestroying()) break;
                CalcSpaceUsed();
            }
            Draw(engine);
            if (IsDestroying()) break;
        }
        // Overwrites whatever the pass left in the flag. A hidden band does not raise Count, so
        // without this a counted band would have no count to stop it.
        s.GenerationComplete = !Visible();
        EndGeneration();
        if (IsDestroying()) break;
        if (Report()) Report()->ProcessMessages();
    }
    if (IsDestroying()) {
        s.Generating = false;
        // Null tells the caller that the band is going away; the progress check and CheckNewPage
        // are skipped.
        return nullptr;
    }
    layout_.CheckProgress(s, engine->AbsolutePageNo());
    // Runs after the loop, so an override can still set OutOfSpace, as the title does for its page
    // break.
    TppBand* result = CheckNewPage();
    s.Generating = false;
    return result;
}

void TppCustomBand::StartGeneration() {
    // The record is synchronised first so that the components and the BeforePrint handler work
    // with the current one.
    if (NeedsRecordSync()) GetEngine()->SyncRecord();
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObjects(i)->StartGeneration();
    DoBeforePrint();
}

// With an engine bottom of 280000 and an offset of 2000 the band must end by 278000. A static band
// 10000 high starting at 270000 would reach 280000 and is out of space; from 268000 it just fits.
// A dynamic band needs only its start within the limit, and its area runs down to the page bottom.
void TppCustomBand::CalcPageBottom() {
    TppCustomEngine* engine = GetEngine();
    TppBandGenerationState& s = GenState();
    s.PageBottom = engine->GetPageBottom() - mmBottomOffset();
    s.StartingPosition = engine->LayoutArea().Top;
    // Must precede the fit test, which has to use the final starting position.
    UpdatePrintPosition();
    const bool isStatic = PrintHeight() == phStatic;
    if (Visible() && s.StartingPosition + (isStatic ? mmHeight() : 0) > s.PageBottom) {
        s.OutOfSpace = true;
        return;
    }
    const TRect& area = engine->LayoutArea();
    StartPrintArea(TRect{area.Left, s.StartingPosition, area.Right,
                         isStatic ? s.StartingPosition + mmHeight() : s.PageBottom});
}

void TppCustomBand::StartPrintArea(const TRect& area) {
    TppBandGenerationState& s = GenState();
    s.PrintArea = area;
    s.CurrentPosition = area.Top;
    layout_.StartArea(s.PartialAdjustment);
}

void TppCustomBand::UpdatePrintPosition() {
    layout_.ApplyPrintPosition(GenState());
}

void TppCustomBand::CalcSpaceUsed() {
    layout_.UseSpace(GenState(), GetEngine());
}

void TppCustomBand::Draw(TppCustomEngine* engine) {
    if (!DrawPage()) return;
    TppPage* page = engine->GetPage();
    BeforeDraw(page);
    layout_.Draw(page);
}

void TppCustomBand::EndGeneration() {
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObjects(i)->EndGeneration();
    const TppBandGenerationState& s = GenState();
    // A band that found no room before printing anything gets no AfterPrint, though its
    // BeforePrint has already run and runs again on the next attempt. One that overflows gets
    // AfterPrint for each part.
    if (!(s.OutOfSpace && !s.OverFlow)) DoAfterPrint();
}

// --- page-state cache ---------------------------------------------------------------------------

void TppCustomBand::WriteCacheFields(TppCacheRecord& record) const {
    // Only what a continued band needs is saved; the print area and page bottom are worked out
    // again in each pass. The integers take four bytes each, and derived classes add their fields
    // from offset 18 on.
    const TppBandGenerationState& s = GenState();
    record.SetInteger(0, s.CurrentListIndex);
    record.SetInteger(4, s.CurrentObjectIndex);
    record.SetBoolean(8, s.OverFlow);
    record.SetBoolean(9, s.PartialGeneration);
    record.SetInteger(12, s.PartialAdjustment);
    record.SetBoolean(16, s.PrintPositionBreak);
    record.SetBoolean(17, s.PrintingSection);
}

void TppCustomBand::ReadCacheFields(const TppCacheRecord& record) {
    // Offsets and types must match WriteCacheFields exactly.
    TppBandGenerationState& s = GenState();
    s.CurrentListIndex = record.GetInteger(0);
    s.CurrentObjectIndex = record.GetInteger(4);
    s.OverFlow = record.GetBoolean(8);
    s.PartialGeneration = record.GetBoolean(9);
    s.PartialAdjustment = record.GetInteger(12);
    s.PrintPositionBreak = record.GetBoolean(16);
    s.PrintingSection = record.GetBoolean(17);
}
