#pragma once
// TppStretchable: a component whose height is decided while it generates. It grows with its
// content (Stretch), stops at a fixed position (StopPosition), continues on the following
// pages when the page ends first (overflow), can keep its content together on one page, and
// carries the components that shift down below it (its shifters). It owns the page-by-page
// protocol; the content itself comes from the descendant's GenerateContent.

#include "report/model/bands/stallcounter.h"
#include "report/model/components/component.h"

#include <map>
#include <vector>

class TppStretchable : public TppComponent {
    RL_CLASS(TppStretchable, TppComponent)
public:
    explicit TppStretchable(TComponent* owner);

    bool Stretch() const { return stretch_; }
    virtual void SetStretch(bool value);
    bool KeepTogether() const { return keepTogether_; }
    virtual void SetKeepTogether(bool value);
    bool KeptTogether() const { return keptTogether_; }
    void SetKeptTogether(bool value) { keptTogether_ = value; }
    int mmBottomOffset() const { return mmBottomOffset_; }
    int mmOverFlowOffset() const { return mmOverFlowOffset_; }
    int mmStopPosition() const { return mmStopPosition_; }
    // In Units; the setters store without comparing, then report and reset the layout.
    float GetBottomOffset() const;
    void SetBottomOffset(float value);
    float GetOverFlowOffset() const;
    void SetOverFlowOffset(float value);
    float GetStopPosition() const;
    void SetStopPosition(float value);
    void SetmmBottomOffset(int value);
    void SetmmOverFlowOffset(int value);
    void SetmmStopPosition(int value);

    // A target no longer on the band is dropped first (not while writing).
    TppStretchable* GetShiftRelativeTo();
    TppStretchable* ShiftRelativeTo() const { return shiftRelativeTo_; }
    // Raises EInvalidPropertyError (text 342) for a target that would make a cycle.
    virtual void SetShiftRelativeTo(TppStretchable* target);
    virtual void AddShifter(TppComponent* shifter);
    virtual void RemoveShifter(TppComponent* shifter);
    int ShifterCount() const { return static_cast<int>(shifters_.size()); }
    TppComponent* Shifters(int index) const { return shifters_[static_cast<size_t>(index)]; }

    // Generation values.
    int CurrentPosition() const { return currentPosition_; }
    int PageBottom() const { return pageBottom_; }
    bool PartialGeneration() const { return partialGeneration_; }
    int PartialAdjustment() const { return partialAdjustment_; }
    void SetPartialGeneration(bool value) { partialGeneration_ = value; }
    void SetPartialAdjustment(int value) { partialAdjustment_ = value; }

    bool CanStretch() const;
    bool MustKeepTogether() const;

    // Computes CurrentPosition and PageBottom and answers the top on the page.
    virtual int CalcPosition();
    // Produces the content inside the print rectangle; sets SpaceUsed and OverFlow.
    virtual void GenerateContent() {}

    // --- overrides ---------------------------------------------------------------------------
    void Generate() override;
    void Print(TppPage* page) override;
    void Init() override;
    void StartGeneration() override;
    void EndGeneration() override;
    void BoundsChanged() override;
    QString GetDescription() override { return GetUserName(); }
    void SetReprintOnOverFlow(bool value) override;
    void SetShiftWithParent(bool value) override;
    void SetStretchWithParent(bool value) override;
    void SetAnchors(TppAnchors value) override;
    void SetRegion(TppComponent* region) override;
    void SetUserName(const QString& name) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void DefineProperties(TFiler* filer) override;

protected:
    // The height the print step uses from a given top.
    int HeightFrom(int top) const;
    // A component this one prints after itself, in z-order (its shifters, a region's
    // children).
    void AddToPrintList(TppComponent* component) {
        printList_.emplace(component->ZOrder(), component);
    }
    void SetCurrentPosition(int value) { currentPosition_ = value; }
    void SetPageBottom(int value) { pageBottom_ = value; }
    // Where shifter generation resumes on the next page.
    void SetShifterIndex(int value) { shifterIndex_ = value; }
    // Whether this attempt left work for a later page without getting any further: by
    // default, content or shifters left while nothing was placed.
    virtual bool MadeNoProgress(bool drawn) const;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    void GenerateShifters();
    // Ends generation when the component left content for later pages, placing nothing,
    // on more consecutive pages than any layout needs.
    void CheckProgress(bool drawn);
    // The pieces of the parent's state CalcPosition starts from.
    struct Context;
    Context ParentContext() const;

    int mmBottomOffset_ = 0;
    int mmOverFlowOffset_ = 0;
    int mmStopPosition_ = 0;
    bool stretch_ = false;
    bool keepTogether_ = false;
    bool keptTogether_ = false;
    TppStretchable* shiftRelativeTo_ = nullptr;
    std::vector<TppComponent*> shifters_;
    int currentPosition_ = 0;
    int pageBottom_ = 0;
    bool partialGeneration_ = false;
    int partialAdjustment_ = 0;
    bool generatingShifters_ = false;
    int shifterIndex_ = 0;
    bool allShiftersComplete_ = true;
    bool firstIncompleteFound_ = false;
    bool firstIncompleteStretches_ = false;
    // Shifters that used space, by z-order.
    std::multimap<int, TppComponent*> printList_;
    TppStallCounter stalls_;
};
