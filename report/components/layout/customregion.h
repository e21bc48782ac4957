#pragma once
// TppCustomRegion: a rectangle on a band that groups other components of the band and
// generates them as a unit. Its children move with it, are laid out relative to its top,
// grow it when they stretch, continue with it on the next page and can be kept together on
// one page. The region draws itself as a rectangle with a pen and a brush behind them.
// Children stay objects of the region's band (bounds relative to the band, listed right
// after the region); only a TppRegion takes children.

#include "report/model/bands/bandlayout.h"
#include "report/model/components/regionintf.h"
#include "report/model/components/stretchable.h"

#include <vector>

class TBrush;
class TPen;
class TppCacheManager;
class TppPage;

class TppCustomRegion : public TppStretchable {
    RL_CLASS(TppCustomRegion, TppStretchable)
public:
    explicit TppCustomRegion(TComponent* owner);
    ~TppCustomRegion() override;

    // --- children ------------------------------------------------------------------------------
    virtual int GetObjectCount() const { return static_cast<int>(children_.size()); }
    // None for an index out of range.
    virtual TppComponent* GetObject(int index) const;
    virtual int IndexOfObject(TppComponent* component) const;
    // Moves the component to the region's band, appends it and, outside streaming, puts it
    // after the region's other children and makes the region stretch for a stretching one.
    virtual void AddObject(TppComponent* component);
    virtual void RemoveObject(TppComponent* component);
    virtual void BringObjectToFront(TppComponent* component);
    virtual void SendObjectToBack(TppComponent* component);
    // The bounds before the last move or resize; the children's anchors measure from them.
    virtual TppBoundsRec GetPriorBounds() const { return saveBounds_; }
    // The stretching child that reached lowest in the last generation, or none.
    virtual TppStretchable* GetMaxStretchable() const { return maxStretchable_; }

    // --- look ----------------------------------------------------------------------------------
    TPen* Pen() const { return pen_; }
    virtual void SetPen(TPen* value);
    TBrush* Brush() const { return brush_; }
    virtual void SetBrush(TBrush* value);
    // Keeps Transparent in step with a clear brush.
    virtual void PenBrushChanged();

    // --- overrides -----------------------------------------------------------------------------
    void SetTransparent(bool value) override;
    void SetBackgroundColor(TColor color, bool transparent) override;
    // The region has no font: the colour goes to its pen.
    void SetFontColor(TColor color, bool clear) override;
    void SetPenWidth(int width) override;
    bool HasFont() const override { return false; }
    void SetBand(TppBand* band) override;
    // Regions do not nest.
    void SetRegion(TppComponent*) override {}
    TppComponent* GetNextSibling() const override;
    void BringToFront() override;
    void SendToBack() override;
    void BoundsChanged() override;
    void NotifyBoundsChanged() override;
    void Init() override;
    void EnableDraw() override;
    void GenerateContent() override;
    void CacheReset(int aCachePageNo) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Loaded() override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
    bool MadeNoProgress(bool drawn) const override;

private:
    void PenBrushChangedHandler(TObject* sender);
    void ReanchorChildren();
    // Moves the component in the band's list to newIndex as seen before it is taken out.
    void MoveInBand(TppComponent* component, int newIndex);

    // Generation (regiongeneration.cpp).
    void GenerateChildren();
    void GenerateList(int listIndex, int startIndex);
    // The report's engine generates a sub-report section.
    bool InSectionState() const;
    // False when there is no engine to keep the page of.
    bool TakeSnapshot();
    void RollBack();

    std::vector<TppComponent*> children_;
    TPen* pen_;
    TBrush* brush_;
    TppBoundsRec saveBounds_;
    TppStretchable* maxStretchable_ = nullptr;
    // The children in generation order, each list under its kind; rebuilt by Init.
    TppBandLayout::Lists lists_;
    // Where generation resumes on the next page.
    int listIndex_ = 0;
    int objectIndex_ = 0;
    // Working values of one generation.
    bool listIndexFound_ = false;
    bool firstIncompleteFound_ = false;
    bool firstIncompleteStretches_ = false;
    bool anyChildUsedSpace_ = false;
    // Progress: children to be drawn, children left incomplete, and whether one of those
    // placed part of itself.
    int pendingChildren_ = 0;
    int incompleteChildren_ = 0;
    bool incompleteUsedSpace_ = false;
    int maxStretchBottom_ = 0;
    // How far below the region's top the children left for the next page begin.
    int resumeOffset_ = 0;
    // The keep-together snapshot: the engine's page and the children's page state before
    // the attempt; made on the first attempt, the cache filled again in each run.
    TppPage* snapshotPage_ = nullptr;
    TppCacheManager* snapshotCache_ = nullptr;
    bool snapshotReady_ = false;
};
