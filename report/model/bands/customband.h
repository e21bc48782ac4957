#pragma once
// TppCustomBand: the band that generates itself on a page. It lays its components out from
// the top of the engine's layout area down to the page bottom, lets stretching components
// grow and overflow onto the next page, keeps the state of an unfinished band so that it
// continues there, and saves that state per page in the page-state cache. Every band kind
// derives from it; the engine decides which band generates when.

#include "report/model/bands/band.h"
#include "report/model/bands/bandlayout.h"

class TppCacheRecord;
class TppCustomEngine;
class TppPage;

class TppCustomBand : public TppBand {
    RL_CLASS(TppCustomBand, TppBand)
public:
    explicit TppCustomBand(TComponent* owner);

    // Runs the band on the current page until it is finished for this occasion or needs a
    // new page; answers CheckNewPage.
    TppBand* Generate() override;
    void Init() override;

    // The object at (CurrentListIndex, CurrentObjectIndex) while the main report prints.
    virtual TppComponent* GetCurrentObject() const;
    // The engine of the band's report; raises EPrintError without one.
    TppCustomEngine* GetEngine() const;
    const TppBandLayout& Layout() const { return layout_; }

    // In Units; the setters store, report and reset the report without comparing.
    float GetBottomOffset() const;
    void SetBottomOffset(float value);
    // mmBottomOffsetRange in Units.
    TValueRange BottomOffsetRange() const;
    float GetPrintPosition() const;
    // A position outside PrintPositionRange leaves the band as it is.
    void SetPrintPosition(float value);
    TValueRange PrintPositionRange() const { return RangeInUnits(mmPrintPositionRange()); }

    // The generation state, read and written by the engine, the band engines, stretching
    // components and sub-reports. The detail band keeps it in its band engine.
    virtual TppBandGenerationState& GenState() { return state_; }
    const TppBandGenerationState& GenState() const {
        return const_cast<TppCustomBand*>(this)->GenState();
    }
    bool GetAllObjectsPrinted() const { return GenState().AllObjectsPrinted; }
    int GetCount() const { return GenState().Count; }
    int GetCurrentPosition() const { return GenState().CurrentPosition; }
    int GetCumulativeCurrentPosition() const { return GenState().CumulativeCurrentPosition; }
    bool GetGenerating() const { return GenState().Generating; }
    bool GetGenerationComplete() const { return GenState().GenerationComplete; }
    TppStretchable* GetMaxStretchable() const { return GenState().MaxStretchable; }
    int GetCurrentListIndex() const { return GenState().CurrentListIndex; }
    int GetCurrentObjectIndex() const { return GenState().CurrentObjectIndex; }
    bool GetOutOfSpace() const { return GenState().OutOfSpace; }
    bool GetOverFlow() const { return GenState().OverFlow; }
    int GetPageBottom() const { return GenState().PageBottom; }
    bool GetPartialGeneration() const { return GenState().PartialGeneration; }
    int GetPartialAdjustment() const { return GenState().PartialAdjustment; }
    bool GetPrintingSection() const { return GenState().PrintingSection; }
    bool GetPrintPositionBreak() const { return GenState().PrintPositionBreak; }
    TRect GetPrintArea() const { return GenState().PrintArea; }
    int GetSpaceUsed() const { return GenState().SpaceUsed; }
    int GetStartingPosition() const { return GenState().StartingPosition; }
    void SetAllObjectsPrinted(bool value) { GenState().AllObjectsPrinted = value; }
    void SetCount(int value) { GenState().Count = value; }
    void SetCurrentPosition(int value) { GenState().CurrentPosition = value; }
    void SetCumulativeCurrentPosition(int value) { GenState().CumulativeCurrentPosition = value; }
    void SetGenerating(bool value) { GenState().Generating = value; }
    void SetGenerationComplete(bool value) { GenState().GenerationComplete = value; }
    void SetMaxStretchable(TppStretchable* value) { GenState().MaxStretchable = value; }
    void SetCurrentListIndex(int value) { GenState().CurrentListIndex = value; }
    void SetCurrentObjectIndex(int value) { GenState().CurrentObjectIndex = value; }
    void SetOutOfSpace(bool value) { GenState().OutOfSpace = value; }
    void SetOverFlow(bool value) { GenState().OverFlow = value; }
    void SetPageBottom(int value) { GenState().PageBottom = value; }
    void SetPartialGeneration(bool value) { GenState().PartialGeneration = value; }
    void SetPartialAdjustment(int value) { GenState().PartialAdjustment = value; }
    void SetPrintingSection(bool value) { GenState().PrintingSection = value; }
    void SetPrintPositionBreak(bool value) { GenState().PrintPositionBreak = value; }
    void SetPrintArea(const TRect& value) { GenState().PrintArea = value; }
    void SetSpaceUsed(int value) { GenState().SpaceUsed = value; }
    void SetStartingPosition(int value) { GenState().StartingPosition = value; }

protected:
    void ObjectLeft(TppComponent* object) override;
    // Hooks of the generation, in the order Generate calls them.
    virtual void CheckPrintCondition() {}
    virtual void StartGeneration();
    virtual void CalcPageBottom();
    virtual void UpdatePrintPosition();
    virtual void BeginGenerate() { DoBeforeGenerate(); }
    virtual void FinishGenerate() { DoAfterGenerate(); }
    virtual void CalcSpaceUsed();
    virtual void BeforeDraw(TppPage*) {}
    virtual void EndGeneration();
    virtual TppBand* CheckNewPage() { return this; }
    virtual bool NeedsRecordSync() const { return false; }
    // The band's area on the page is known: the output starts at its top.
    void StartPrintArea(const TRect& area);
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    bool Done(TppCustomEngine* engine);
    void Draw(TppCustomEngine* engine);

    TppBandGenerationState state_;
    TppBandLayout layout_;
};
