#pragma once
// TppDetailBand: the band printed once per record of the report's data (or of a pipeline
// of its own), optionally several times per record and in several columns. It hands its
// generation to a band engine made anew for each run and keeps no generation state of its
// own: every value of the generation state is the band engine's.

#include "platform/core/typeinfo.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/custombandengine.h"

enum TppColumnTraversalType {
    ctTopToBottom,
    ctLeftToRight
};
RL_ENUM_TYPE(TppColumnTraversalType, "ctTopToBottom", "ctLeftToRight");

class TppDetailBand : public TppBasicBand, public IppDetailBand {
    RL_CLASS(TppDetailBand, TppBasicBand)
public:
    explicit TppDetailBand(TComponent* owner);

    QString GetUserName() const override { return QStringLiteral("Detail"); }
    QString GetRank() override { return ppRankKey(5); }
    std::uint16_t GetBandKind() override { return ppbkDetail; }
    int GetBandType() const override { return ppbtDetail; }
    int GetDefaultPrintCondition() const override { return ppPrintConditionWhileDue; }
    bool TraversesData() const override { return true; }

    // Below 1 stores 1.
    int BandsPerRecord() const { return bandsPerRecord_; }
    void SetBandsPerRecord(int value);
    TppColumnTraversalType ColumnTraversal() const { return columnTraversal_; }
    // Left to right makes a dynamic band static.
    void SetColumnTraversal(TppColumnTraversalType value);
    // Dynamic is refused while the columns are filled left to right.
    void SetPrintHeight(TppPrintHeightType value) override;
    TppDataPipeline* DataPipeline() const override { return dataPipeline_; }
    // The report's own pipeline leaves the band without one of its own.
    void SetDataPipeline(TppDataPipeline* pipeline);
    const QString& DataPipelineName() const { return dataPipelineName_; }

    // Made by Init for each run; none before the first.
    TppCustomBandEngine* GetBandEngine() const override { return bandEngine_; }
    // Bands printed for the current record; 0 without a band engine.
    int BandsPerRecordCount() const;
    int GetBandsPerRecord() const override { return bandsPerRecord_; }
    bool TraversesLeftToRight() const override { return columnTraversal_ == ctLeftToRight; }

    // Without a band engine a state that reads as finished and is not kept.
    TppBandGenerationState& GenState() override;
    TppComponent* GetCurrentObject() const override;
    TppBand* Generate() override;
    void Init() override;
    void PageEnded() override;
    void ResolvePipelineReferences(TppDataPipelineList* list) override;
    void GetMissingDataReferences(QStringList& missing) override;
    void PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) override;
    void ConvertFromVersion(int version) override;
    // Only while a band engine holds the state.
    void SaveToCache(int aCachePageNo) override;
    void RestoreFromCache(int aCachePageNo) override;

    void Notify(TppCommunicator* communicator, int operation) override;
    void ReadState(TReader& reader) override;
    void DefineProperties(TFiler* filer) override;
    void BeforeDestruction() override;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    void MakeBandEngine();
    void RetargetObjects(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline);
    // The band engine's four callbacks.
    void EngineBeforePrint(TObject*) { DoBeforePrint(); }
    void EngineAfterPrint(TObject*) { DoAfterPrint(); }
    void EngineBeforeGenerate(TObject*) { DoBeforeGenerate(); }
    void EngineAfterGenerate(TObject*) { DoAfterGenerate(); }

    TppCustomBandEngine* bandEngine_ = nullptr;
    TppBandGenerationState idle_;
    int bandsPerRecord_ = 1;
    TppColumnTraversalType columnTraversal_ = ctTopToBottom;
    TppDataPipeline* dataPipeline_ = nullptr;
    QString dataPipelineName_;
};
