// The report in the component stream: its stored extras, loading, the conversion of layouts
// stored by older versions, and taking over another report's content (the template store
// reads a layout into a new report and lets the live report take it over).

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/streaming/filer.h"
#include "report/foundation/fonts.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/model/template/customtemplate.h"

#include <QScopeGuard>

void TppCustomReport::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppCustomReport*>(filer->Ancestor());

    // Read after Columns and the page: a width that holds no column is damage.
    ppDefineMMProperty(filer, QStringLiteral("mmColumnWidth"), mmColumnWidth_,
                       !ancestor || ancestor->mmColumnWidth_ != mmColumnWidth_,
                       mmColumnWidthRange());

    // A name that a stored layout gave and that did not resolve is written back as it came,
    // so saving the layout again loses nothing.
    const QString name = dataPipeline_ ? dataPipeline_->Name() : pipelineName_;
    bool hasPipeline = !name.isEmpty();
    if (ancestor)
        hasPipeline = ancestor->dataPipeline_ != dataPipeline_ || ancestor->pipelineName_ != name;
    filer->DefineProperty(
        QStringLiteral("DataPipelineName"),
        [this](TReader& reader) { pipelineName_ = reader.ReadString(); },
        [name](TWriter& writer) { writer.WriteString(name); }, hasPipeline);

    filer->DefineProperty(
        QStringLiteral("UserName"), [](TReader& reader) { reader.ReadString(); }, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("RulerUnits"),
        [this](TReader& reader) {
            static constexpr TppUnitType kUnits[] = {utScreenPixels, utInches, utMillimeters};
            SetUnits(kUnits[reader.ReadIdentOf({"utPixels", "utInches", "utMillimeters"})]);
        },
        nullptr, false);
}

void TppCustomReport::ReadState(TReader& reader) {
    // The reference itself stays empty when no pipeline of that name is there; its name
    // is kept to resolve later and to name it when generation starts.
    pipelineName_ = ppReadPropertyIdent(reader, QStringLiteral("DataPipeline"));
    // Read as a new report is: the pipeline the stream names is linked once all is read.
    LinkPipeline(nullptr);
    inherited::ReadState(reader);
}

void TppCustomReport::Loaded() {
    ResolveDataPipelines();
    if (FormatSettings().DecimalSeparator != QLatin1Char('.')) {
        ppConvertDecimalSeparators(storedColumnPositions_);
        ppConvertTabStopSeparators(this);
    }
    inherited::Loaded();
    if (saveAsTemplate_ && !InDesignState(pppcTemplateLoading) &&
        !(IsDesigning() && GetMainReport() == this))
        template_->Load();
}

void TppCustomReport::ConvertFromVersion(int version) {
    inherited::ConvertFromVersion(version);
    if (version < 4100) autoStop_ = false;
    if (version < 3000) {
        PrinterSetup()->SetUnits(units_);
        PrinterSetup()->ConvertStreamedPaperSize();
        ConvertLegacyColumns();
        passSetting_ = psTwoPass;
    }
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->ConvertFromVersion(version);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->ConvertFromVersion(version);
    modified_ = true;
}

void TppCustomReport::AssignRelatives(TppRelative* other) {
    inherited::AssignRelatives(other);
    auto* source = dynamic_cast<TppCustomReport*>(other);
    if (!source || source == this) return;
    TComponent* designer = reportDesigner_;
    SetReportDesigner(nullptr);
    auto restore = qScopeGuard([this, designer] {
        SetReportDesigner(designer);
        Reset();
    });

    columns_ = source->columns_;
    storedColumnPositions_->Assign(source->storedColumnPositions_);
    mmColumnWidth_ = source->mmColumnWidth_;
    SetDataPipeline(source->dataPipeline_);
    if (!source->dataPipeline_) pipelineName_ = source->pipelineName_;
    autoStop_ = source->autoStop_;
    modified_ = source->modified_;
    noDataBehaviors_ = source->noDataBehaviors_;
    pageLimit_ = source->pageLimit_;
    passSetting_ = source->passSetting_;
    saveAsTemplate_ = source->saveAsTemplate_;
    units_ = source->units_;
    template_->Assign(source->template_);
    OnEndColumn = source->OnEndColumn;
    OnEndFirstPass = source->OnEndFirstPass;
    OnEndPage = source->OnEndPage;
    OnEndSecondPass = source->OnEndSecondPass;
    OnNoData = source->OnNoData;
    OnStartColumn = source->OnStartColumn;
    OnStartFirstPass = source->OnStartFirstPass;
    OnStartPage = source->OnStartPage;
    OnStartSecondPass = source->OnStartSecondPass;

    FreeBandsAndGroups();
    // The source's last band each time: a group's bands come along with their group.
    while (!source->bands_.empty()) {
        TppBand* band = source->bands_.back();
        if (band->IsGroupBand()) {
            source->RemoveBand(band);
        } else {
            band->SetReport(this);
            if (Owner() && band->Owner() != Owner()) band->ChangeOwner(Owner());
            for (int i = 0; i < band->GetObjectCount(); ++i)
                if (auto* sub = dynamic_cast<IppSubReport*>(band->GetObjects(i)))
                    if (TppCustomReport* child = sub->GetChildReport())
                        child->SetParentReport(this);
        }
        if (!source->bands_.empty() && source->bands_.back() == band) source->bands_.pop_back();
    }
    while (!source->groups_.empty()) {
        TppGroup* group = source->groups_.front();
        group->SetReport(this);
        if (Owner() && group->Owner() != Owner()) group->ChangeOwner(Owner());
        if (!source->groups_.empty() && source->groups_.front() == group)
            source->groups_.erase(source->groups_.begin());
    }
}
