// The group while the report generates: keeping an instance together on one page, the page
// numbers of each instance, the group's page record, and the group in the component stream.

#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/fonts.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"

#include <QScopedValueRollback>
#include <cmath>

namespace {
TppCustomEngine* EngineOf(TppCustomReport* report) {
    return report ? report->Engine() : nullptr;
}
} // namespace

// --- pages of an instance -----------------------------------------------------------------------

int TppGroup::GetPageNo() {
    return (report_ ? report_->AbsolutePageNo() : 0) - firstPageNo_ + 1;
}

int TppGroup::GetPageCount() {
    return lastPageNo_ - firstPageNo_ + 1;
}

bool TppGroup::IsFirstPage() const {
    return report_ && report_->AbsolutePageNo() == firstPageNo_;
}

void TppGroup::UpdateCachedPageNos() {
    TppCustomEngine* engine = EngineOf(report_);
    if (!engine) return;
    lastPageNo_ = engine->AbsolutePageNo();
    TStream* stream = CacheStream();
    const int size = CacheRecordSize();
    if (!stream || size <= 0 || CacheCount() <= 0) return;
    const double records = std::nearbyint(static_cast<double>(stream->Size()) / size);
    const int pages = static_cast<int>(std::nearbyint(records / CacheCount()));
    TppCacheRecord record(size);
    for (int page = pages - 1; page >= 0; --page) {
        ReadCacheRecord(page, record.Data());
        if (record.GetInteger(12) != breakNo_) break;
        record.SetInteger(0, firstPageNo_);
        record.SetInteger(4, lastPageNo_);
        WriteCacheRecord(page, record.Data());
    }
}

// --- keep-together ------------------------------------------------------------------------------

bool TppGroup::IsKeepTogetherGroup() const {
    TppCustomEngine* engine = EngineOf(report_);
    return engine && engine->KeepTogetherGroup() == this;
}

void TppGroup::PrepareKeepTogether() {
    if (!keepTogether_ || !report_) return;
    // Made once and kept: a manager made at every start would leave the old one behind,
    // registered with the report and holding records of an earlier run.
    if (!keepTogetherCache_) {
        keepTogetherCache_ = NewObject<TppCacheManager>(report_);
        AddNotifyLink(keepTogetherCache_);
    }
    if (!pageSnapshot_) pageSnapshot_ = NewObject<TppPage>(nullptr);
    // Only the engine's keep-together group takes snapshots, and each snapshot gathers the
    // report's objects afresh: until then the manager holds none. With every group of a
    // report gathering every object here, each object would have a listener per group, and
    // each group's break check and each band's event would reach them all: work that grows
    // with the square of the number of groups.
    keepTogetherCache_->Clear();
    keptTogether_ = false;
}

void TppGroup::ResetKeepTogetherCache() {
    if (!resettingKeepTogether_ && keepTogetherCache_) {
        QScopedValueRollback<bool> guard(resettingKeepTogether_, true);
        keepTogetherCache_->Reset();
    }
    keptTogether_ = false;
}

void TppGroup::TakeKeepTogetherSnapshot() {
    if (!IsKeepTogetherGroup()) return;
    TppCustomEngine* engine = EngineOf(report_);
    // An instance that begins a page needs no keeping.
    if (!engine->GetPageStarted()) keptTogether_ = true;
    if (!keepTogether_ || keptTogether_) return;
    PrepareKeepTogether();
    ResetKeepTogetherCache();
    keepTogetherCache_->SavePage(0);
    keepTogetherCache_->SetNotifyCacheReset(true);
    pageSnapshot_->Assign(engine->GetPage());
}

void TppGroup::RestoreKeepTogether() {
    if (!IsKeepTogetherGroup() || !keepTogether_ || keptTogether_) return;
    if (!keepTogetherCache_ || !pageSnapshot_) return;
    TppCustomEngine* engine = EngineOf(report_);
    keepTogetherCache_->RestorePage(0);
    keepTogetherCache_->SetNotifyCacheReset(false);
    engine->RestorePipelineStates();
    // The instance starts again on the next page, without a further attempt.
    keptTogether_ = true;
    engine->GetPage()->Assign(pageSnapshot_);
}

// --- page record --------------------------------------------------------------------------------

void TppGroup::CacheReset(int aCachePageNo) {
    inherited::CacheReset(aCachePageNo);
    keptTogether_ = false;
}

void TppGroup::WriteCacheFields(TppCacheRecord& record) const {
    record.SetInteger(0, firstPageNo_);
    record.SetInteger(4, lastPageNo_);
    record.SetBoolean(8, breaking_);
    record.SetInteger(12, breakNo_);
    record.SetInteger(16, firstColumn_);
    record.SetBoolean(21, keptTogether_);
}

void TppGroup::ReadCacheFields(const TppCacheRecord& record) {
    firstPageNo_ = record.GetInteger(0);
    lastPageNo_ = record.GetInteger(4);
    breaking_ = record.GetBoolean(8);
    breakNo_ = record.GetInteger(12);
    firstColumn_ = record.GetInteger(16);
    keptTogether_ = record.GetBoolean(21);
}

// --- stream -------------------------------------------------------------------------------------

void TppGroup::ReadState(TReader& reader) {
    // Read as a new group is: the pipeline the stream names is linked once all is read.
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = nullptr;
    dataPipelineName_ = ppReadPropertyIdent(reader, QStringLiteral("DataPipeline"));
    inherited::ReadState(reader);
}

void TppGroup::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppGroup*>(filer->Ancestor());
    ppDefineMMProperty(filer, QStringLiteral("mmNewColumnThreshold"), mmNewColumnThreshold_,
                       !ancestor || ancestor->mmNewColumnThreshold_ != mmNewColumnThreshold_);
    ppDefineMMProperty(filer, QStringLiteral("mmNewPageThreshold"), mmNewPageThreshold_,
                       !ancestor || ancestor->mmNewPageThreshold_ != mmNewPageThreshold_);
    // A name that found no pipeline is written back as it came.
    const QString name = dataPipeline_ ? dataPipeline_->Name() : dataPipelineName_;
    filer->DefineProperty(
        QStringLiteral("DataPipelineName"),
        [this](TReader& reader) { dataPipelineName_ = reader.ReadString(); },
        [name](TWriter& writer) { writer.WriteString(name); },
        !ancestor || ancestor->dataPipeline_ != dataPipeline_);
    filer->DefineProperty(
        QStringLiteral("FieldName"),
        [this](TReader& reader) { legacyFieldName_ = reader.ReadString(); }, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("ReprintOnSubsequent"),
        [this](TReader& reader) { legacyReprintOnSubsequent_ = reader.ReadBoolean(); }, nullptr,
        false);
    auto dropValue = [](TReader& reader) { reader.SkipValue(); };
    filer->DefineProperty(QStringLiteral("Left"), dropValue, nullptr, false);
    filer->DefineProperty(QStringLiteral("Top"), dropValue, nullptr, false);
}

void TppGroup::Loaded() {
    inherited::Loaded();
    if (breakType_ == btCustomField)
        if (IppBreakText* text = BreakText()) text->AddBreakGroup(this);
}

void TppGroup::ConvertFromVersion(int version) {
    if (version < 1270) breakName_ = legacyFieldName_;
    if (report_ && version < 2097) {
        newColumn_ = newPage_;
        reprintOnSubsequentPage_ = legacyReprintOnSubsequent_;
        reprintOnSubsequentColumn_ = legacyReprintOnSubsequent_;
        const int threshold =
            ppUnitsToMMThousandths(report_->Units(), 1, GetPrinter(), legacyThreshold_);
        mmNewPageThreshold_ = threshold;
        mmNewColumnThreshold_ = threshold;
    }
}
