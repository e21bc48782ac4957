#pragma once
// TppTemplate: the template store's reader and writer. It writes the object it stores (its
// owner, a report) as a component stream in binary or text form, to a file, to a record of
// a data pipeline or to any stream, and reads it back. A load never patches the owner in
// place: the hooks (filled in by TppReportTemplate) read a new object beside it, let the
// owner take over its contents, and give the owner its old contents back when anything
// fails, so a failed load leaves it exactly as it was.
//
// What the application and the designer's file commands call: Load and Save (by SaveTo),
// LoadFromFile, SaveToFile, LoadFromDatabase, SaveToDatabase, LoadFromStream,
// SaveToStream, New, ShowOpenDialog and ShowSaveDialog. Every failure raises: a missing
// file or record ETemplateLoadError, a damaged template EInvalidTemplateError or the
// stream's own error, a save that cannot be completed ETemplateSaveError.

#include "platform/core/events.h"
#include "report/model/template/customtemplate.h"

#include <QString>
#include <utility>
#include <vector>

class TReader;
class TStream;
class TTextLineMap;

using TppTemplateDialogEvent = TEvent<void(TObject* Sender, TComponent* aDialog)>;
using TppTemplateStreamEvent = TEvent<void(TObject* Sender, TStream* aStream)>;
// Answers whether the record of the template's name was found (and made current).
using TppTemplateFindRecordEvent = TEvent<bool(TObject* Sender, const QString& aName)>;

class TppTemplate : public TppCustomTemplate {
    RL_CLASS(TppTemplate, TppCustomTemplate)
public:
    explicit TppTemplate(TComponent* owner);
    ~TppTemplate() override;

    // --- settings ----------------------------------------------------------------------------
    // Stores, then NameChanged.
    void SetFileName(const QString& value) override;
    // Pipeline, name field and template field are set; raises ETemplateSaveError when the
    // template field can hold no template (neither a BLOB nor a memo field).
    bool DatabaseSettingsValid() override;
    const QString& FileExtension() const { return fileExtension_; }
    void SetFileExtension(const QString& value) { fileExtension_ = value; }
    // The file dialogs' choices in the platform's form ("Report file (*.rtm)|*.rtm").
    const QString& FileFilter() const { return fileFilter_; }
    void SetFileFilter(const QString& value) { fileFilter_ = value; }
    // The forwarded handlers fire (after the template's own) only while this is on.
    bool ForwardEvents() const { return forwardEvents_; }
    void SetForwardEvents(bool value) { forwardEvents_ = value; }
    // Assign, and every handler and forwarded handler of the other template.
    void AssignWithEvents(TppTemplate* other);
    // The same, keeping this template's FileName and DatabaseSettings.Name.
    void AssignKeepLocation(TppTemplate* other);

    // --- events ------------------------------------------------------------------------------
    // An open or save dialog (its form component) is about to be shown.
    TppTemplateDialogEvent OnDialogCreated;
    TppTemplateDialogEvent ForwardedOnDialogCreated;
    // A stream load starts.
    TppTemplateStreamEvent OnReadingStream;
    // A load ended, with or without success; the sender is the owner.
    TNotifyEvent OnLayoutLoaded;
    TNotifyEvent ForwardedOnLayoutLoaded;
    // The database record is to be located; a handler's answer decides (the forwarded
    // one's when both are set).
    TppTemplateFindRecordEvent OnFindRecord;
    TppTemplateFindRecordEvent ForwardedOnFindRecord;
    // New emptied the layout.
    TNotifyEvent OnLayoutCleared;
    TNotifyEvent ForwardedOnLayoutCleared;
    // The stream is complete and about to be stored; a handler may fill the Offset bytes
    // in front of it.
    TppTemplateStreamEvent OnStreamReady;
    TppTemplateStreamEvent ForwardedOnStreamReady;
    // A save starts; the sender is the owner.
    TNotifyEvent OnLayoutSaving;

    // --- hooks, in the order of their slots ---------------------------------------------------
    // On the copy of the stored bytes before they are read; empty here.
    virtual void PrepareLoadStream(TStream& stream);
    virtual void DoOnReadingStream(TStream* stream);
    virtual void DoOnStreamReady(TStream* stream);
    // The form designer's link of the owner; none on this system.
    virtual TComponent* GetDesignerLink() const { return nullptr; }
    // FileName is set and names a file that may not be written.
    virtual bool GetReadOnly() const;
    // The folder of FileName that this system does not have (a drive letter or a network
    // share never is here), as FileName gives it; empty when a file can go there.
    QString MissingFolder() const;
    // Each top object read.
    virtual void ComponentRead(TComponent* component);
    // A stored name the owner's owner already holds is replaced by the owner's default
    // name for the object, and remembered so that references to it follow.
    virtual void ReaderSetName(TReader& reader, TComponent* component, QString& name);
    virtual void ReaderFindMethod(TReader& reader, const QString& methodName, TMethod& method,
                                  bool& error);
    // Asks the user through the template error dialog; see the rules in templatedialogs.cpp.
    virtual void ReaderError(TReader& reader, const QString& message, bool& handled);
    // False stops the load before it starts, without error and without events.
    virtual bool BeforeLoad();
    // On a text template before it is converted; empty here.
    virtual void PrepareTextStream(TStream& stream);
    virtual void AfterLoad(bool success);
    virtual bool BeforeSave();
    virtual void AfterSave(bool success);
    // A reference to a renamed object follows it to its new name.
    virtual void ReaderReferenceName(TReader& reader, QString& name);

    // --- loading and saving -------------------------------------------------------------------
    void Load() override;
    // Reads a template from the stream's beginning (after Offset bytes).
    virtual void LoadFromStream(TStream& stream);
    virtual void LoadFromDatabase();
    virtual void LoadFromFile();
    virtual void Save();
    virtual void SaveToDatabase();
    // The file is replaced only once the whole template is written; a failure leaves the
    // old file as it was.
    virtual void SaveToFile();
    // Writes the template at the stream's position (after Offset bytes).
    virtual void SaveToStream(TStream& stream);
    // Empties the layout, then OnLayoutCleared.
    virtual void New();

    // The file dialog for file storage, the database dialog otherwise; true when the user
    // chose a template (whose name is then FileName or DatabaseSettings.Name).
    bool ShowOpenDialog();
    bool ShowSaveDialog();

protected:
    // The load read what it needs to take over; false makes the load fail as an invalid
    // template.
    virtual bool LoadReadLayout() const { return true; }
    // The settings before the load, put back after it.
    void KeepSettings();
    void RestoreSettings();
    // Fires OnLayoutLoaded and its forwarded handler.
    void DoOnLayoutLoaded();
    void DoOnLayoutCleared();

private:
    enum class TStorage {
        File,
        Database
    };
    void LoadFromStorage(TStorage storage);
    void SaveToStorage(TStorage storage);
    // The database record of DatabaseSettings.Name is current.
    bool LocateRecord();
    // Why a database save cannot go ahead; empty when it can.
    QString DatabaseSaveProblem();
    // Reads the binary form; lines are those of the text it was made from, if any, and
    // origin is where its bytes start in the storage.
    void ReadTemplate(TStream& binary, const TTextLineMap* lines, qint64 origin);
    // Where a fault at the position in the bytes being read lies, to follow its message:
    // " (at byte N of "file")", or " on line N of "file"" in a text template.
    QString FaultPlace(qint64 position) const;
    // " of "file"" for a template read from a file or a record; empty for a stream.
    QString SourceNote() const;
    [[noreturn]] void FailInvalidFormat() const;
    // Signature, the owner and the end-of-list byte, in Format, after Offset bytes.
    void WriteToStream(TStream& target);
    bool ShowFileDialog(bool save);
    bool ShowDatabaseDialog(bool save);
    // Whether the read-error dialog may be offered for this load.
    bool MayAskAboutErrors() const;

    QString fileExtension_;
    QString fileFilter_;
    bool forwardEvents_ = true;
    bool ignoreAll_ = false;
    TppCustomTemplate* settingsCopy_ = nullptr;
    // Old and new names of the objects renamed during a load.
    std::vector<std::pair<QString, QString>> changedNames_;
    // The load in progress: whether it reads a file or record, the record it names (a
    // file's errors start with the file), and the lines of a text template's converted bytes.
    bool loadFromStorage_ = false;
    QString loadSource_;
    qint64 loadOrigin_ = 0;
    const TTextLineMap* loadLines_ = nullptr;
};
