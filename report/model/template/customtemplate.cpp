/*
 * Keeps the settings that say where a report's layout is stored and passes their changes on to the
 * owner. The setters of the database settings raise events, which the template's constructor ties
 * to DoDataPipelineChange and DoNameChange; these call the virtual DataPipelineChanged and
 * NameChanged, where a descendant can react. SaveTo decides whether a description means the file
 * name or the record name, for reading and writing alike. The class installed for new templates is
 * one value shared by the whole process.
 */
#include "report/model/template/customtemplate.h"

#include "platform/core/component.h"
#include "report/foundation/errors.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"

#include <atomic>

namespace {
// Null stands for "none installed". The atomic lets one thread install a class while another asks
// for it.
std::atomic<TClass> templateClass{nullptr};
} // namespace

void ppSetReportTemplateClass(TClass cls) {
    templateClass.store(cls);
}

TClass ppReportTemplateClass() {
    // Loaded once into a local, so the test and the result agree even if the class is replaced in
    // between.
    TClass cls = templateClass.load();
    return cls ? cls : TppCustomTemplate::StaticClass();
}

// --- database settings ------------------------------------------------------------------------

RL_DEFINE_CLASS(TppTemplateDBSettings) {
    b.Property("DataPipeline", &TppTemplateDBSettings::DataPipeline,
               &TppTemplateDBSettings::SetDataPipeline);
    b.Property("Name", &TppTemplateDBSettings::Name, &TppTemplateDBSettings::SetName);
    b.Property("NameField", &TppTemplateDBSettings::NameField,
               &TppTemplateDBSettings::SetNameField);
    b.Property("TemplateField", &TppTemplateDBSettings::TemplateField,
               &TppTemplateDBSettings::SetTemplateField);
}

void TppTemplateDBSettings::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppTemplateDBSettings*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Pipeline and name go through their setters so that the template hears of them; the two field
    // names have no event and are copied directly.
    SetDataPipeline(other->dataPipeline_);
    SetName(other->name_);
    nameField_ = other->nameField_;
    templateField_ = other->templateField_;
}

void TppTemplateDBSettings::SetDataPipeline(TppDataPipeline* value) {
    // The event has to come before the store: DataPipelineChanged reads the old pipeline from
    // these settings to remove its link. Going from pipeline A to B it unlinks A and links B, and
    // only then is B stored.
    if (OnDataPipelineChange) OnDataPipelineChange(this, value);
    dataPipeline_ = value;
}

void TppTemplateDBSettings::SetName(const QString& value) {
    name_ = value;
    if (OnNameChange) OnNameChange(this);
}

// --- template ---------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomTemplate) {
    b.Property("DatabaseSettings", &TppCustomTemplate::DatabaseSettings,
               &TppCustomTemplate::SetDatabaseSettings);
    b.Property("FileName", &TppCustomTemplate::FileName, &TppCustomTemplate::SetFileName);
    // The defaults here and below repeat the members' initial values. Change both together, since
    // a streamed default stands for a value that may be left out.
    b.Property("Format", &TppCustomTemplate::Format, &TppCustomTemplate::SetFormat)
        .Default(ftBinary);
    b.Property("Offset", &TppCustomTemplate::Offset, &TppCustomTemplate::SetOffset).Default(0);
    b.Property("SaveTo", &TppCustomTemplate::SaveTo, &TppCustomTemplate::SetSaveTo).Default(stFile);
    b.Property("ShowBusyCursor", &TppCustomTemplate::ShowBusyCursor,
               &TppCustomTemplate::SetShowBusyCursor)
        .Default(true);
}

TppCustomTemplate::TppCustomTemplate(TComponent* owner)
    : owner_(owner), root_(owner ? owner->Owner() : nullptr),
      databaseSettings_(new TppTemplateDBSettings) {
    databaseSettings_->OnDataPipelineChange =
        TppDataPipelineChangeEvent(this, &TppCustomTemplate::DoDataPipelineChange);
    databaseSettings_->OnNameChange = TNotifyEvent(this, &TppCustomTemplate::DoNameChange);
}

TppCustomTemplate::~TppCustomTemplate() {
    // The template owns its settings object, so SetDatabaseSettings copies into it and leaves the
    // pointer alone.
    databaseSettings_->Free();
}

TPersistent* TppCustomTemplate::GetOwner() const {
    return owner_;
}

void TppCustomTemplate::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppCustomTemplate*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    // These two calls are virtual and may run a descendant's code, NameChanged included. At that
    // moment saveTo_, format_ and offset_ still have their old values.
    SetDatabaseSettings(other->databaseSettings_);
    SetFileName(other->fileName_);
    offset_ = other->offset_;
    saveTo_ = other->saveTo_;
    format_ = other->format_;
    showBusyCursor_ = other->showBusyCursor_;
}

QString TppCustomTemplate::GetDescription() const {
    return saveTo_ == stFile ? fileName_ : databaseSettings_->Name();
}

void TppCustomTemplate::SetDatabaseSettings(TppTemplateDBSettings* value) {
    // Null is ignored and the present settings stay.
    if (value) databaseSettings_->Assign(value);
}

void TppCustomTemplate::SetFileName(const QString& value) {
    fileName_ = value;
}

// The counterpart of GetDescription. For a file just the file name changes; otherwise the record
// name does, which also raises the name event.
void TppCustomTemplate::SetDescription(const QString& value) {
    if (saveTo_ == stFile)
        SetFileName(value);
    else
        databaseSettings_->SetName(value);
}

bool TppCustomTemplate::DatabaseSettingsValid() {
    return databaseSettings_->DataPipeline() && !databaseSettings_->NameField().isEmpty() &&
           !databaseSettings_->TemplateField().isEmpty();
}

void TppCustomTemplate::Load() {
    // The message names the file or the record, whichever SaveTo selects.
    throw ETemplateLoadError(
        QStringLiteral("The template \"%1\" cannot be loaded: no template store is started.")
            .arg(GetDescription()));
}

void TppCustomTemplate::DataPipelineChanged(TppDataPipeline* newPipeline) {
    // With an owner that is no TppCustomReport, or with none, there is nobody to keep links and
    // the call does nothing. A null newPipeline just removes the old link.
    auto* report = dynamic_cast<TppCustomReport*>(owner_);
    if (!report) return;
    if (TppDataPipeline* old = databaseSettings_->DataPipeline()) report->RemoveNotifyLink(old);
    if (newPipeline) report->AddNotifyLink(newPipeline);
}

void TppCustomTemplate::DoDataPipelineChange(TObject*, TppDataPipeline* pipeline) {
    DataPipelineChanged(pipeline);
}

void TppCustomTemplate::DoNameChange(TObject*) {
    NameChanged();
}
