#pragma once
// The layout of one band's components on a page, shared by the band's own generation and
// the detail band's band engines: the components sorted into four generation lists, their
// generation from where the band stands, the tracking of the lowest stretching component,
// of where an unfinished band continues, and of sections, and the drawing of the components
// that used space in z-order.

#include "platform/graphics/types.h"
#include "report/model/bands/stallcounter.h"

#include <cstddef>
#include <map>
#include <vector>

class TppBand;
class TppComponent;
class TppCustomEngine;
class TppPage;
class TppStretchable;

// Where a band stands on the page while it generates (thousandths of a millimetre, page
// coordinates). The band holds its own; the detail band hands its band engine's.
struct TppBandGenerationState {
    bool AllObjectsPrinted = false;
    int Count = 0;
    int CurrentPosition = 0;
    int CumulativeCurrentPosition = 0;
    bool Generating = false;
    bool GenerationComplete = false;
    TppStretchable* MaxStretchable = nullptr;
    int CurrentListIndex = 0;
    int CurrentObjectIndex = 0;
    bool OutOfSpace = false;
    bool OverFlow = false;
    int PageBottom = 0;
    bool PartialGeneration = false;
    int PartialAdjustment = 0;
    bool PrintingSection = false;
    bool PrintPositionBreak = false;
    TRect PrintArea;
    int SpaceUsed = 0;
    int StartingPosition = 0;
};

class TppBandLayout {
public:
    TppBandLayout() = default;
    ~TppBandLayout() { Clear(); }
    TppBandLayout(const TppBandLayout&) = delete;
    TppBandLayout& operator=(const TppBandLayout&) = delete;

    // The generation list of each kind of component, in generation order.
    enum Bucket {
        bkNone = 0,
        bkStatic = 1,
        bkStretch = 2,
        bkStretchWithParent = 3,
        bkShiftWithParent = 4
    };

    // Numbers every object's ZOrder by its place in the band and sorts the objects into the
    // lists; objects in a region and shifters go into none (their region or target
    // generates them). Only lists with members exist.
    void Build(TppBand* band);
    using Lists = std::vector<std::pair<Bucket, std::vector<TppComponent*>>>;
    // The list an object belongs in by its settings; none for a shifter (its target
    // generates it).
    static Bucket BucketOf(TppComponent* object);
    // The objects sorted into the lists they belong in, each kept in the given order; only
    // lists with members, in generation order. Regions sort their children so too.
    static Lists Sort(const std::vector<TppComponent*>& objects);
    void Clear();
    // An object that left the band keeps its place empty (places saved per page stay
    // valid) and is drawn no more.
    void Forget(TppComponent* object);
    // The band is going: its objects are all forgotten; the layout stops generating.
    void Detach();
    int ListCount() const { return static_cast<int>(lists_.size()); }
    Bucket ListBucket(int listIndex) const { return lists_[static_cast<size_t>(listIndex)].first; }
    int ListSize(int listIndex) const;
    // The object at that place, or none.
    TppComponent* ObjectAt(int listIndex, int objectIndex) const;

    // The band starts generating on this occasion (one or more passes).
    void StartGenerate() { placed_ = false; }
    // A new pass: the working values and the printed list cleared.
    void StartPass();
    // The band's area is known: the unfinished part starts from adjustment.
    void StartArea(int partialAdjustment);
    // The band's print position (0 is none) moves StartingPosition down to it, or sends the
    // band to the next page once when it is passed; at or below PageBottom generation fails.
    void ApplyPrintPosition(TppBandGenerationState& state) const;
    // The band has finished on the page: its space used (a static band's height, plus the
    // bottom offset) moves the engine's layout area down.
    void UseSpace(TppBandGenerationState& state, TppCustomEngine* engine) const;
    // Generates the lists from (listIndex, objectIndex) and leaves in state where the band
    // stands: OverFlow, PartialGeneration, PartialAdjustment, where it resumes, OutOfSpace.
    void GenerateObjects(TppBandGenerationState& state, int listIndex, int objectIndex);
    // Every object that used space makes its draw commands on the page, in z-order.
    void Draw(TppPage* page);
    int PrintedCount() const { return static_cast<int>(printed_.size()); }
    // After the band's generation on absolute page pageNo: ends generation when the band,
    // on more consecutive pages than any layout needs, ran out of space without placing
    // anything in any pass (several columns of one page count as one page).
    void CheckProgress(const TppBandGenerationState& state, int pageNo);
    // A new run: no stalled pages yet.
    void ResetProgress();

private:
    void GenerateList(TppBandGenerationState& state, int listIndex, int startIndex);
    // object printed with a section under way; next follows it in its list (none when its
    // place is empty or it is the last).
    void SectionStep(TppBandGenerationState& state, TppComponent* object, TppComponent* next);
    bool Dynamic() const;
    void ProcessMessages() const;

    TppBand* band_ = nullptr;
    Lists lists_;
    std::multimap<int, TppComponent*> printed_;
    // The next object Draw prints; Forget moves it on when that object goes.
    std::multimap<int, TppComponent*>::iterator drawNext_ = printed_.end();
    int lowestUnprintedTop_ = 0;
    bool firstUnprintedFound_ = false;
    bool firstUnprintedStretches_ = false;
    bool listIndexFound_ = false;
    int maxBottom_ = 0;
    bool placed_ = false;
    TppStallCounter stalls_;
};
