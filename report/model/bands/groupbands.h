#pragma once
// The bands of a group: the header prints when its group breaks and, when asked, again at
// the top of each following page or column of the same instance; it is where the group's
// new-page, new-column and threshold rules and its keep-together snapshot take effect. The
// footer prints before the next instance starts and at the end of the report, and counts
// the finished instances. Their rank keys nest the groups: outer headers first, outer
// footers last.

#include "report/model/bands/customband.h"
#include "report/model/groups/groupgeneration.h"

class TppGroupBand : public TppCustomBand {
    RL_CLASS(TppGroupBand, TppCustomBand)
public:
    explicit TppGroupBand(TComponent* owner);

    TppGroup* Group() const { return group_; }
    TppGroup* GetGroup() const override { return group_; }
    // The old group drops the band (it leaves the report), the new one takes it (it joins
    // the group's report).
    virtual void SetGroup(TppGroup* group);
    // The caption follows the group's number and break.
    virtual void RefreshGroup();

    // Due because the group broke; cleared once the band printed completely.
    bool Generation() const { return generation_; }
    void SetGeneration(bool value) { generation_ = value; }
    // Where the generator keeps Generation while it prints the headers of an orphaned
    // footer.
    bool SaveGeneration() const { return saveGeneration_; }
    void SetSaveGeneration(bool value) { saveGeneration_ = value; }

    // The user name given to the band, else the one its name gives: a band read from a
    // stream was never given one.
    QString GetUserName() const override;
    // Library text CaptionIndex, the group number and the break; without a group on a
    // report the caption as it is.
    QString GetDefaultCaption() override;
    void Init() override;
    // Only with a group.
    void PropertyChanged() override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void BeforeDestruction() override;

protected:
    // The user name may follow the name.
    void ChangeName(const QString& newName) override;
    // The rank key of the kind followed by the second number; "" without a group.
    QString GroupRank(int kind, int groupNumber) const;
    // Due, and neither continuing an overflow nor a partial generation.
    bool StartsAfresh() const;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
    // Stores the group only; the kinds register with it.
    void StoreGroup(TppGroup* group);

private:
    TppGroup* group_ = nullptr;
    bool generation_ = false;
    bool saveGeneration_ = false;
};

class TppGroupHeaderBand : public TppGroupBand, public IppGroupHeaderGeneration {
    RL_CLASS(TppGroupHeaderBand, TppGroupBand)
public:
    explicit TppGroupHeaderBand(TComponent* owner);

    QString GetRank() override;
    std::uint16_t GetBandKind() override;
    int GetBandType() const override { return ppbtGroupHeader; }
    void SetGroup(TppGroup* group) override;
    void Init() override;

    // The header has forced a new column for this instance.
    bool ColumnBreakDone() const { return columnBreakDone_; }
    void SetColumnBreakDone(bool value) { columnBreakDone_ = value; }
    // The header has forced, or needs no, new page for this instance.
    bool AlreadyPageBreak() const { return alreadyPageBreak_; }
    void SetAlreadyPageBreak(bool value) override { alreadyPageBreak_ = value; }

    bool GetGeneration() const override { return Generation(); }
    void SetGeneration(bool value) override { TppGroupBand::SetGeneration(value); }
    bool GetSaveGeneration() const override { return SaveGeneration(); }
    void SetSaveGeneration(bool value) override { TppGroupBand::SetSaveGeneration(value); }

protected:
    void CheckPrintCondition() override;
    void StartGeneration() override;
    void BeginGenerate() override;
    void EndGeneration() override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    // Whether the header prints on this occasion.
    bool PrintsNow(TppCustomEngine* engine) const;
    // The space below where the header would start on this page, and whether it fits.
    int SpaceLeft(TppCustomEngine* engine, bool& fits) const;
    // The group's new-page, new-column and threshold rules; true when the header moves on.
    bool BreaksBefore(int spaceLeft);

    bool columnBreakDone_ = false;
    bool alreadyPageBreak_ = false;
};

class TppGroupFooterBand : public TppGroupBand {
    RL_CLASS(TppGroupFooterBand, TppGroupBand)
public:
    explicit TppGroupFooterBand(TComponent* owner);

    QString GetRank() override;
    std::uint16_t GetBandKind() override { return ppbkGroupFooter; }
    int GetBandType() const override { return ppbtGroupFooter; }
    void SetGroup(TppGroup* group) override;

protected:
    void CheckPrintCondition() override;
    void BeginGenerate() override;
    void EndGeneration() override;
    TppBand* CheckNewPage() override;
};
