/*
 * Prints a band once or several times per record by delegating the layout to a band engine that
 * Init makes afresh from the installed classes. Generate and PageEnded forward to that engine, and
 * the engine calls back through four handlers to fire the band's print events. Generation state is
 * reached through GenState, which falls back to a throwaway state when there is no engine. The
 * band also holds a data pipeline pointer together with a name, so that a reference read from a
 * stream can be linked later and written back even if nothing matched.
 */
#include "report/model/bands/detailband.h"

#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/model/cache/cacheable.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TppDetailBand) {
    using B = TppDetailBand;
    b.Property("BandsPerRecord", &B::BandsPerRecord, &B::SetBandsPerRecord).Default(1);
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset)
        .Stored(false)
        .Range(&B::BottomOffsetRange);
    b.Property("ColumnTraversal", &B::ColumnTraversal, &B::SetColumnTraversal)
        .Default(ctTopToBottom);
    b.Property("PrintCount", &B::PrintCount, &B::SetPrintCount).Default(0);
    b.Property("PrintHeight", &B::PrintHeight, &B::SetPrintHeight).Default(phStatic);
    b.Property("PrintPosition", &B::GetPrintPosition, &B::SetPrintPosition)
        .Stored(false)
        .Range(&TppCustomBand::PrintPositionRange);
}

TppDetailBand::TppDetailBand(TComponent* owner) : TppBasicBand(owner) {
    SetCaptionIndex(189);
    SetCacheRecordSize(ppCacheRecordSize::DetailBand);
}

void TppDetailBand::BeforeDestruction() {
    Destroying();
    // The band engine goes while the band is still whole, because it was handed this band in
    // MakeBandEngine and its removal may come back through Notify.
    FreeAndNil(bandEngine_);
    if (dataPipeline_) {
        RemoveNotifyLink(dataPipeline_);
        if (Report()) Report()->DumpCaches();
        dataPipeline_ = nullptr;
    }
    inherited::BeforeDestruction();
}

// --- settings -----------------------------------------------------------------------------------

void TppDetailBand::SetBandsPerRecord(int value) {
    bandsPerRecord_ = std::max(value, 1);
    ResetReport();
}

void TppDetailBand::SetColumnTraversal(TppColumnTraversalType value) {
    columnTraversal_ = value;
    ResetReport();
    // Together with the guard in SetPrintHeight this keeps a dynamic height and left-to-right
    // columns apart in either order: dynamic set afterwards is ignored, dynamic set before is
    // turned static here. The call passes that guard because it asks for phStatic.
    if (PrintHeight() == phDynamic && value == ctLeftToRight) SetPrintHeight(phStatic);
}

void TppDetailBand::SetPrintHeight(TppPrintHeightType value) {
    // Cells of a row are all one height.
    if (value == phDynamic && columnTraversal_ == ctLeftToRight) return;
    inherited::SetPrintHeight(value);
}

void TppDetailBand::SetDataPipeline(TppDataPipeline* pipeline) {
    if (Report() && pipeline && pipeline == Report()->DataPipeline()) return;
    if (pipeline == dataPipeline_) return;
    TppDataPipeline* old = dataPipeline_;
    // The notify link moves with the pointer, so a removal notice that arrives later concerns the
    // pipeline the band now uses.
    if (old) RemoveNotifyLink(old);
    dataPipeline_ = pipeline;
    if (dataPipeline_) AddNotifyLink(dataPipeline_);
    // Called directly, not through the pipeline. With a new pipeline this reaches the
    // ppopDataChange branch and resets the report even during loading; with null it ends after the
    // inherited part, so the reset further down covers that case.
    Notify(dataPipeline_, ppopDataChange);
    // During loading the name read from the stream must survive, and the band's components keep
    // their own references.
    if (IsReadingOrLoading() || InDesignState(pppcTemplateLoading)) return;
    dataPipelineName_ = dataPipeline_ ? dataPipeline_->Name() : QString();
    ResetReport();
    RetargetPipeline(dataPipeline_, old);
}

// --- generation state ---------------------------------------------------------------------------

TppBandGenerationState& TppDetailBand::GenState() {
    if (bandEngine_) return bandEngine_->State();
    // Reads as a band that has finished and stands nowhere; what is written here is lost.
    idle_ = TppBandGenerationState{};
    idle_.GenerationComplete = true;
    idle_.CurrentListIndex = -1;
    idle_.CurrentObjectIndex = -1;
    return idle_;
}

int TppDetailBand::BandsPerRecordCount() const {
    return bandEngine_ ? bandEngine_->BandsPerRecordCount() : 0;
}

TppComponent* TppDetailBand::GetCurrentObject() const {
    if (!bandEngine_ || !IsMainReportPrinting()) return nullptr;
    // The band engine sorts the same objects into the same lists.
    TppBandLayout lists;
    lists.Build(const_cast<TppDetailBand*>(this));
    // The lists are built anew on each call, so the two indices name the right object only as long
    // as Build sorts the same objects in the same way as it did for the band engine.
    return lists.ObjectAt(GetCurrentListIndex(), GetCurrentObjectIndex());
}

void TppDetailBand::MakeBandEngine() {
    FreeAndNil(bandEngine_);
    // Left to right alone is not enough: with one column, or without a report, the vertical class
    // is used; with three columns the horizontal one is.
    TClass cls = ppBandEngineClass(columnTraversal_ == ctLeftToRight && Report() &&
                                   Report()->Columns() >= 2);
    if (!cls) return;
    // The band becomes the owner, but TOwned holds the object until the cast has shown that it is
    // a band engine, so an object of another class is not kept.
    TOwned<TObject> made(cls->Create(this));
    bandEngine_ = dynamic_cast<TppCustomBandEngine*>(made.get());
    if (!bandEngine_) return;
    made.release();
    // Linked so that Notify clears bandEngine_ if the engine is removed from elsewhere.
    AddNotifyLink(bandEngine_);
    bandEngine_->SetBand(this);
}

void TppDetailBand::Init() {
    MakeBandEngine();
    if (!bandEngine_) {
        // Without a band engine only the components prepare for the run.
        TppBand::Init();
        return;
    }
    // The handlers are attached after Initialize, so preparing the run does not fire the band's
    // own print events.
    bandEngine_->Initialize();
    bandEngine_->BeforePrintHandler = TNotifyEvent(this, &TppDetailBand::EngineBeforePrint);
    bandEngine_->AfterPrintHandler = TNotifyEvent(this, &TppDetailBand::EngineAfterPrint);
    bandEngine_->BeforeGenerateHandler = TNotifyEvent(this, &TppDetailBand::EngineBeforeGenerate);
    bandEngine_->AfterGenerateHandler = TNotifyEvent(this, &TppDetailBand::EngineAfterGenerate);
}

TppBand* TppDetailBand::Generate() {
    if (!bandEngine_)
        FailGeneration(
            QStringLiteral("TppDetailBand.Generate: %1 has no band engine.").arg(Name()));
    // A handler freeing this band frees the band engine with it.
    TppCustomBandEngine* engine = bandEngine_;
    TComponentHold hold(engine);
    engine->Generate();
    // Null tells the caller that this band began its destruction while the engine was laying it
    // out.
    return IsDestroying() ? nullptr : this;
}

void TppDetailBand::PageEnded() {
    if (bandEngine_) bandEngine_->EndColumns();
}

void TppDetailBand::SaveToCache(int aCachePageNo) {
    // Without a band engine GenState supplies the idle state, so saving would record a finished
    // band that never ran, and restoring would write into values that are lost.
    if (bandEngine_) inherited::SaveToCache(aCachePageNo);
}

void TppDetailBand::RestoreFromCache(int aCachePageNo) {
    if (bandEngine_) inherited::RestoreFromCache(aCachePageNo);
}

void TppDetailBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // ReadCacheFields takes the count from the same index, so the two must change together.
    record.SetInteger(20, BandsPerRecordCount());
}

void TppDetailBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    if (bandEngine_) bandEngine_->SetBandsPerRecordCount(record.GetInteger(20));
}

// --- data ---------------------------------------------------------------------------------------

void TppDetailBand::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (!communicator) return;
    if (communicator == dataPipeline_) {
        // The pointer is dropped but the name stays, so ResolvePipelineReferences can link a
        // pipeline of that name again and DefineProperties still writes it.
        if (operation == ppopRemove) {
            if (Report()) Report()->DumpCaches();
            dataPipeline_ = nullptr;
            ResetReport();
        } else if (operation == ppopDataChange) {
            ResetReport();
        }
    } else if (communicator == bandEngine_ && operation == ppopRemove) {
        bandEngine_ = nullptr;
    }
}

void TppDetailBand::PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) {
    // If the renamed pipeline is the one already linked, SetDataPipeline returns at once and
    // nothing changes; another object under the old name replaces the current one.
    if (dataPipeline_ && dataPipeline_->GetUserName() == oldName) SetDataPipeline(pipeline);
    inherited::PipelineNameChanged(pipeline, oldName);
}

void TppDetailBand::ResolvePipelineReferences(TppDataPipelineList* list) {
    if (!dataPipeline_ && !dataPipelineName_.isEmpty() && list)
        if (TppDataPipeline* found = list->FindByName(dataPipelineName_)) {
            // SetDataPipeline may overwrite the stored name with the pipeline's Name, so the name
            // as read is put back. If the pipeline found is the report's own, the band stays
            // without one and keeps the name.
            const QString name = dataPipelineName_;
            SetDataPipeline(found);
            dataPipelineName_ = name;
        }
    inherited::ResolvePipelineReferences(list);
}

void TppDetailBand::GetMissingDataReferences(QStringList& missing) {
    ppCheckDataReference(missing, Name(), dataPipeline_, dataPipelineName_, QString());
    inherited::GetMissingDataReferences(missing);
}

void TppDetailBand::ConvertFromVersion(int version) {
    inherited::ConvertFromVersion(version);
    auto* report = dynamic_cast<TppReport*>(Report());
    // A report of version 2999 with a LegacyRowSpacing of 5 gives this band a bottom offset of 5;
    // from 3000 on the band's offset is left alone.
    if (report && version < 3000 && report->LegacyRowSpacing() != 0)
        SetBottomOffset(report->LegacyRowSpacing());
}

// --- stream -------------------------------------------------------------------------------------

void TppDetailBand::ReadState(TReader& reader) {
    // Read as a new band is: the pipeline the stream names is linked once all is read.
    if (dataPipeline_) RemoveNotifyLink(dataPipeline_);
    dataPipeline_ = nullptr;
    // The name is fetched ahead of the ordinary read, which is why the DataPipeline reader in
    // DefineProperties merely consumes the identifier.
    dataPipelineName_ = ppReadPropertyIdent(reader, QStringLiteral("DataPipeline"));
    inherited::ReadState(reader);
}

void TppDetailBand::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // Values under these names are read and dropped so that the reader stands at the next
    // property; with no writer and false they are not written again.
    auto dropIdent = [](TReader& reader) { reader.ReadIdent(); };
    filer->DefineProperty(QStringLiteral("DataSource"), dropIdent, nullptr, false);
    filer->DefineProperty(QStringLiteral("NoRecordsAction"), dropIdent, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("SkipWhenNoRecords"), [](TReader& reader) { reader.ReadBoolean(); }, nullptr,
        false);
    // A name that found no pipeline is written back as it came.
    const QString name = dataPipeline_ ? dataPipeline_->Name() : dataPipelineName_;
    bool hasData = !name.isEmpty();
    // Against an ancestor the name is written just when it differs. If both link a pipeline named
    // Orders nothing is written; an ancestor with an unlinked name counts as empty, so the name is
    // written.
    if (auto* ancestor = dynamic_cast<TppDetailBand*>(filer->Ancestor())) {
        const QString ancestorName =
            ancestor->dataPipeline_ ? ancestor->dataPipeline_->Name() : QString();
        hasData = hasData && ancestorName != name;
    }
    filer->DefineProperty(
        QStringLiteral("DataPipeline"), [](TReader& reader) { reader.ReadIdent(); },
        [name](TWriter& writer) { writer.WriteIdent(name); }, hasData);
}
