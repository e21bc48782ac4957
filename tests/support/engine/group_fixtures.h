#pragma once
// Groups as the engine drives them: a group that breaks on a field of its pipeline, numbers
// pages per instance, starts instances on new pages and keeps an instance together by
// rolling the report back to a snapshot, with header and footer bands that print when their
// group broke (the header also again at the top of every following page of the instance).

#include "engine_fixtures.h"

#include "report/model/groups/groupgeneration.h"

class TppCacheManager;

class TtgGroup : public TtsGroup {
    RL_CLASS(TtgGroup, TtsGroup)
public:
    explicit TtgGroup(TComponent* owner);
    // A group with both bands on the report, breaking on field of the report's pipeline.
    static TtgGroup* Make(TppCustomReport* report, const QString& name, const QString& field);

    void Reset() override;
    void CheckBreak() override;
    bool Breaking() const override { return breaking; }
    void Break() override;
    void InitBreakValue() override;
    void RestoreKeepTogether() override;
    void UpdateCachedPageNos() override;
    int GetPageNo() override;
    int GetPageCount() override;
    int BreakNo() const override { return breakNo; }
    void SetFirstPageNo(int value) override { firstPageNo = value; }
    bool NewPage() const override { return newPage; }
    bool NewColumn() const override { return false; }
    bool KeepTogether() const override { return keepTogether; }
    bool ResetPageNo() const override { return resetPageNo; }
    bool HeaderForOrphanedFooter() const override { return headerForOrphanedFooter; }
    bool ReprintOnSubsequentPage() const override { return reprint; }
    int mmNewPageThreshold() const override { return 0; }
    int mmNewColumnThreshold() const override { return 0; }

    void PrepareKeepTogether() override;
    // The header is about to print the instance: the point keep-together returns to.
    void TakeSnapshot();
    void InstanceFinished();

    bool newPage = false;
    bool keepTogether = false;
    bool resetPageNo = false;
    bool headerForOrphanedFooter = true;
    bool reprint = true;
    // A faulty group that rolls back every time it is asked, also on a page the instance
    // begins, never giving up.
    bool keepsTryingForever = false;

    bool breaking = false;
    int breakNo = 0;
    int firstPageNo = 0;
    int lastPageNo = 0;
    bool keptTogether = false;
    QString breakValue;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    QString GetBreakValue();
    TppCustomEngine* Engine() const;

    TppCacheManager* keepTogetherCache_ = nullptr;
    TppPage* snapshot_ = nullptr;
};

class TtgGroupHeaderBand : public TtsGroupHeaderBand, public IppGroupHeaderGeneration {
    RL_CLASS(TtgGroupHeaderBand, TtsGroupHeaderBand)
public:
    explicit TtgGroupHeaderBand(TComponent* owner);
    std::uint16_t GetBandKind() override;
    void Init() override;

    bool GetGeneration() const override { return generation; }
    void SetGeneration(bool value) override { generation = value; }
    bool GetSaveGeneration() const override { return saveGeneration; }
    void SetSaveGeneration(bool value) override { saveGeneration = value; }
    void SetAlreadyPageBreak(bool value) override { alreadyPageBreak = value; }

    bool generation = false;
    bool saveGeneration = false;
    bool alreadyPageBreak = false;

protected:
    void CheckPrintCondition() override;
    void EndGeneration() override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    TtgGroup* Owner() const { return static_cast<TtgGroup*>(group); }
};

class TtgGroupFooterBand : public TtsGroupFooterBand {
    RL_CLASS(TtgGroupFooterBand, TtsGroupFooterBand)
public:
    explicit TtgGroupFooterBand(TComponent* owner) : TtsGroupFooterBand(owner) {}
    void Init() override;

    bool generation = false;

protected:
    void CheckPrintCondition() override;
    void EndGeneration() override;
    TppBand* CheckNewPage() override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    TtgGroup* Owner() const { return static_cast<TtgGroup*>(group); }
};

void RegisterGroupTestClasses();
void UnregisterGroupTestClasses();
