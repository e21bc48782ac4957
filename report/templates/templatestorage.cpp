// Where templates are kept: files (replaced only once the whole template is written) and
// records of a data pipeline, with the hourglass shown while the storage works.

#include "report/templates/template.h"

#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "platform/storage/paths.h"
#include "platform/ui/application.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

constexpr int kRecordNotFound = 45;
constexpr int kFileNotFound = 46;
constexpr int kErrorReadingDatabase = 47;
constexpr int kWrongFieldType = 53;

// The hourglass while the storage works, on the thread that owns the windows only; the
// cursor before it comes back also when the work fails.
class TBusyCursor {
public:
    // Off the main thread, or with show false, on_ stays false and the destructor leaves the
    // cursor alone too.
    explicit TBusyCursor(bool show) : on_(show && IsMainThread()) {
        if (!on_) return;
        saved_ = Screen()->Cursor();
        Screen()->SetCursor(crHourGlass);
    }
    ~TBusyCursor() {
        if (on_) Screen()->SetCursor(saved_);
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool on_;
    TCursor saved_ = crDefault;
};

QString WithName(int textNumber, const QString& name) {
    return ppGetLanguageText(textNumber) + QLatin1Char(' ') + name;
}

// An error about a file says which file, ahead of the library's own text.
QString AboutFile(const QString& fileName, const QString& message) {
    return fileName + QStringLiteral(": ") + message;
}

} // namespace

// --- settings the storage checks ----------------------------------------------------------------

bool TppTemplate::DatabaseSettingsValid() {
    if (!inherited::DatabaseSettingsValid()) return false;
    // Beyond true and false there is a third outcome: a template field that is neither BLOB nor
    // memo throws, and the exception passes through the callers instead of becoming one of their
    // own messages.
    TppTemplateDBSettings* settings = DatabaseSettings();
    const TppDataType type = settings->DataPipeline()->GetFieldDataType(settings->TemplateField());
    if (type != dtBLOB && type != dtMemo)
        throw ETemplateSaveError(ppGetLanguageText(kWrongFieldType));
    return true;
}

// An empty result means the save may go ahead. The pipeline is tested first and
// DatabaseSettingsValid last, because that check asks the pipeline for the field's type; the plain
// tests before it also give a more exact reason.
QString TppTemplate::DatabaseSaveProblem() {
    TppTemplateDBSettings* settings = DatabaseSettings();
    QString why;
    if (!settings->DataPipeline())
        why = QStringLiteral("no data pipeline is set");
    else if (settings->NameField().isEmpty())
        why = QStringLiteral("no name field is set");
    else if (settings->TemplateField().isEmpty())
        why = QStringLiteral("no template field is set");
    else if (settings->Name().isEmpty())
        why = QStringLiteral("the template has no name");
    else if (!DatabaseSettingsValid())
        why = QStringLiteral("the database settings are incomplete");
    if (why.isEmpty()) return {};
    return QStringLiteral("The template cannot be saved: %1.").arg(why);
}

bool TppTemplate::GetReadOnly() const {
    return !FileName().isEmpty() && IsReadOnlyFile(MapPathSeparators(FileName()));
}

QString TppTemplate::MissingFolder() const {
    return MissingFolderOf(FileName());
}

// Besides answering, the search has to leave the pipeline on the record found: loading then reads
// the field, and saving edits the record, without naming it again. This holds for event handlers
// as well.
bool TppTemplate::LocateRecord() {
    TppTemplateDBSettings* settings = DatabaseSettings();
    // One assigned handler is enough to replace the built-in search. With both assigned both run,
    // and the forwarded answer counts: true from the own handler and false from the forwarded one
    // gives false.
    const bool own = OnFindRecord.Assigned();
    const bool forwarded = forwardEvents_ && ForwardedOnFindRecord.Assigned();
    if (own || forwarded) {
        bool found = false;
        if (own) found = OnFindRecord(this, settings->Name());
        if (forwarded) found = ForwardedOnFindRecord(this, settings->Name());
        return found;
    }
    // Case is ignored, so the name "sales" finds a record stored as "SALES".
    return settings->DataPipeline()->Locate(settings->NameField(), Variant(settings->Name()),
                                            TLocateOptions{loCaseInsensitive});
}

// --- loading ------------------------------------------------------------------------------------

void TppTemplate::Load() {
    // Any setting other than stFile means the database; the two methods below ignore the setting
    // and name the storage themselves.
    LoadFromStorage(SaveTo() == stFile ? TStorage::File : TStorage::Database);
}

void TppTemplate::LoadFromFile() {
    LoadFromStorage(TStorage::File);
}

void TppTemplate::LoadFromDatabase() {
    LoadFromStorage(TStorage::Database);
}

void TppTemplate::LoadFromStorage(TStorage storage) {
    TppTemplateDBSettings* settings = DatabaseSettings();
    TppDataPipeline* pipeline = settings->DataPipeline();
    const QString path = MapPathSeparators(FileName());
    // The source is checked before the hourglass appears and before the template is touched, so a
    // missing file or record leaves the present layout as it was.
    if (storage == TStorage::Database) {
        if (!pipeline) throw ETemplateLoadError(WithName(kRecordNotFound, settings->Name()));
        // The pipeline has to be open before the record can be searched for.
        if (!pipeline->GetActive()) pipeline->Open();
        if (!DatabaseSettingsValid() || !LocateRecord())
            throw ETemplateLoadError(WithName(kRecordNotFound, settings->Name()));
    } else if (FileName().isEmpty() || !QFileInfo(path).isFile()) {
        throw ETemplateLoadError(WithName(kFileNotFound, FileName()));
    }

    TBusyCursor busy(ShowBusyCursor());
    // Set only while this load runs; the rollback restores the earlier value on an exception too.
    QScopedValueRollback fromStorage(loadFromStorage_, true);
    TMemoryStream stream;
    if (storage == TStorage::Database) {
        // Only a failure to read the field gets the general database message. Errors from
        // LoadFromStream below lie outside this try and keep their own text.
        try {
            pipeline->ReadFieldToStream(settings->TemplateField(), &stream);
        } catch (const Exception&) {
            throw ETemplateLoadError(ppGetLanguageText(kErrorReadingDatabase));
        }
        // Filling the stream leaves its position at the end, so it is rewound before the template
        // is read from it.
        stream.SetPosition(0);
        // Errors name the record as the user knows it; a file's errors start with the file.
        QScopedValueRollback source(loadSource_, settings->Name());
        LoadFromStream(stream);
        return;
    }
    try {
        stream.LoadFromFile(path);
        stream.SetPosition(0);
        LoadFromStream(stream);
    } catch (Exception& e) {
        // The exception is caught by reference and rethrown with a bare throw, so callers still
        // see its original type, with a text such as "a.rtm: reason".
        e.SetMessage(AboutFile(FileName(), e.Message()));
        throw;
    }
}

// --- saving -------------------------------------------------------------------------------------

void TppTemplate::Save() {
    SaveToStorage(SaveTo() == stFile ? TStorage::File : TStorage::Database);
}

void TppTemplate::SaveToFile() {
    SaveToStorage(TStorage::File);
}

void TppTemplate::SaveToDatabase() {
    SaveToStorage(TStorage::Database);
}

// Writes the whole template to memory first, then to the file or record, so a failure while
// writing the layout leaves the stored copy untouched.
void TppTemplate::SaveToStorage(TStorage storage) {
    TppTemplateDBSettings* settings = DatabaseSettings();
    // A save that cannot happen says why rather than look like one that did.
    if (storage == TStorage::Database) {
        // Asked before BeforeSave, so a save that is bound to fail does not get as far as the
        // saving events.
        const QString problem = DatabaseSaveProblem();
        if (!problem.isEmpty()) throw ETemplateSaveError(problem);
    }
    // A refusal here ends the save quietly: no exception, and no AfterSave.
    if (!BeforeSave()) return;
    if (OnLayoutSaving) OnLayoutSaving(Owner());
    TBusyCursor busy(ShowBusyCursor());
    // From here on AfterSave is called on either way out: with false before the exception goes on
    // to the caller, or with true once the storage has taken the template.
    try {
        TMemoryStream stream;
        WriteToStream(stream);
        if (storage == TStorage::File) {
            // Handlers get the finished stream before it is stored, in both branches, so what they
            // change in it is what gets written.
            DoOnStreamReady(&stream);
            if (GetReadOnly())
                throw ETemplateSaveError(
                    AboutFile(FileName(), ppGetLanguageText(ppTextFileIsReadOnly)));
            // A name stored on another machine is no place to write; no folder is made for it.
            if (const QString folder = MissingFolder(); !folder.isEmpty())
                throw ETemplateSaveError(
                    AboutFile(FileName(), ppFormatLanguageText(1210, {folder})));
            // Returns the reason for a failure, empty on success. Bytes() hands over the whole
            // content whatever the position, so no rewind is needed here.
            const QString why = WriteFileReplacing(MapPathSeparators(FileName()), stream.Bytes(),
                                                   TMissingFolder::Refuse);
            if (!why.isEmpty())
                throw ETemplateSaveError(AboutFile(FileName(), ppFormatLanguageText(1211, {why})));
        } else {
            TppDataPipeline* pipeline = settings->DataPipeline();
            if (!pipeline->GetActive()) pipeline->Open();
            // Decides between update and insert. The name is written only for a new record; an
            // existing one found under different case keeps its stored spelling.
            if (LocateRecord()) {
                pipeline->Edit();
            } else {
                pipeline->Insert();
                pipeline->SetFieldValue(settings->NameField(), Variant(settings->Name()));
            }
            DoOnStreamReady(&stream);
            // Writing the template, and perhaps a handler, has moved the position; the field must
            // receive the stream from its start.
            stream.SetPosition(0);
            pipeline->WriteStreamToField(settings->TemplateField(), &stream);
            pipeline->Post();
        }
    } catch (...) {
        AfterSave(false);
        throw;
    }
    AfterSave(true);
}
