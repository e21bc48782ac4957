#pragma once
// The report's view of its template: the storage settings that every report owns and
// streams with itself (file, database record, format, offset), and the loading the report
// asks for. The template store (reading and writing whole reports) derives its report
// template from TppCustomTemplate and installs that class with ppSetReportTemplateClass;
// until it does, a report's template holds its settings and refuses to load.

#include "platform/core/persistent.h"
#include "report/foundation/types.h"

#include <QString>

class TComponent;
class TppDataPipeline;

using TppDataPipelineChangeEvent = TEvent<void(TObject* Sender, TppDataPipeline* aPipeline)>;

// Where a template lives in a database: the record of a data pipeline whose NameField
// holds Name and whose TemplateField holds the stream.
class TppTemplateDBSettings : public TPersistent {
    RL_CLASS(TppTemplateDBSettings, TPersistent)
public:
    TppTemplateDBSettings() = default;

    void Assign(TPersistent* source) override;

    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    // Tells the template (before storing) so that it can follow the pipeline's freeing.
    void SetDataPipeline(TppDataPipeline* value);
    const QString& Name() const { return name_; }
    // Stores, then tells the template.
    void SetName(const QString& value);
    const QString& NameField() const { return nameField_; }
    void SetNameField(const QString& value) { nameField_ = value; }
    const QString& TemplateField() const { return templateField_; }
    void SetTemplateField(const QString& value) { templateField_ = value; }

    TppDataPipelineChangeEvent OnDataPipelineChange;
    TNotifyEvent OnNameChange;

private:
    TppDataPipeline* dataPipeline_ = nullptr;
    QString name_;
    QString nameField_;
    QString templateField_;
};

class TppCustomTemplate : public TPersistent {
    RL_CLASS(TppCustomTemplate, TPersistent)
public:
    explicit TppCustomTemplate(TComponent* owner);
    ~TppCustomTemplate() override;

    // Copies DatabaseSettings, FileName (through SetFileName), Offset, SaveTo, Format and
    // ShowBusyCursor.
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    // FileName for file storage, else the database record's name.
    virtual QString GetDescription() const;
    virtual void SetDatabaseSettings(TppTemplateDBSettings* value);
    virtual void SetFileName(const QString& value);
    virtual void SetDescription(const QString& value);
    // Pipeline, name field and template field are all set.
    virtual bool DatabaseSettingsValid();
    // Loads the owner's layout from the storage SaveTo names; failures raise.
    virtual void Load();
    // The database settings' pipeline is about to change: the owner follows its freeing.
    virtual void DataPipelineChanged(TppDataPipeline* newPipeline);
    virtual void NameChanged() {}

    // The object that is stored (the report).
    TComponent* Owner() const { return owner_; }
    // Against which stored references and handlers are named: the owner's owner at first.
    TComponent* Root() const { return root_; }
    void SetRoot(TComponent* root) { root_ = root; }
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int value) { languageIndex_ = value; }

    TppTemplateDBSettings* DatabaseSettings() const { return databaseSettings_; }
    const QString& FileName() const { return fileName_; }
    TppFormatType Format() const { return format_; }
    void SetFormat(TppFormatType value) { format_ = value; }
    int Offset() const { return offset_; }
    void SetOffset(int value) { offset_ = value; }
    TppSaveToType SaveTo() const { return saveTo_; }
    void SetSaveTo(TppSaveToType value) { saveTo_ = value; }
    bool ShowBusyCursor() const { return showBusyCursor_; }
    void SetShowBusyCursor(bool value) { showBusyCursor_ = value; }

private:
    void DoDataPipelineChange(TObject* sender, TppDataPipeline* pipeline);
    void DoNameChange(TObject* sender);

    TComponent* owner_;
    TComponent* root_;
    int languageIndex_ = 0;
    TppTemplateDBSettings* databaseSettings_;
    QString fileName_;
    TppFormatType format_ = ftBinary;
    int offset_ = 0;
    TppSaveToType saveTo_ = stFile;
    bool showBusyCursor_ = true;
};

// The template class that reports make (a TppCustomTemplate descendant constructed with the
// report as owner); none puts TppCustomTemplate back.
void ppSetReportTemplateClass(TClass templateClass);
TClass ppReportTemplateClass();
