// The template's settings and events, and the reading and writing of the stream itself:
// the load transaction around the reader, and the writer.

#include "report/templates/template.h"

#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/templates/templateformat.h"

#include <QScopedValueRollback>

namespace {
// The reader's and writer's buffer for templates.
constexpr int kTemplateBufferSize = 1024;
} // namespace

RL_DEFINE_CLASS(TppTemplate) {}

TppTemplate::TppTemplate(TComponent* owner) : TppCustomTemplate(owner) {}

TppTemplate::~TppTemplate() {
    FreeAndNil(settingsCopy_);
}

// --- settings -----------------------------------------------------------------------------------

void TppTemplate::SetFileName(const QString& value) {
    inherited::SetFileName(value);
    NameChanged();
}

void TppTemplate::AssignWithEvents(TppTemplate* other) {
    if (!other || other == this) return;
    Assign(other);
    OnDialogCreated = other->OnDialogCreated;
    ForwardedOnDialogCreated = other->ForwardedOnDialogCreated;
    OnReadingStream = other->OnReadingStream;
    OnLayoutLoaded = other->OnLayoutLoaded;
    ForwardedOnLayoutLoaded = other->ForwardedOnLayoutLoaded;
    OnFindRecord = other->OnFindRecord;
    ForwardedOnFindRecord = other->ForwardedOnFindRecord;
    OnLayoutCleared = other->OnLayoutCleared;
    ForwardedOnLayoutCleared = other->ForwardedOnLayoutCleared;
    OnStreamReady = other->OnStreamReady;
    ForwardedOnStreamReady = other->ForwardedOnStreamReady;
    OnLayoutSaving = other->OnLayoutSaving;
}

void TppTemplate::AssignKeepLocation(TppTemplate* other) {
    const QString fileName = FileName();
    const QString name = DatabaseSettings()->Name();
    AssignWithEvents(other);
    SetFileName(fileName);
    DatabaseSettings()->SetName(name);
}

void TppTemplate::KeepSettings() {
    if (!settingsCopy_) settingsCopy_ = new TppCustomTemplate(nullptr);
    settingsCopy_->Assign(this);
}

void TppTemplate::RestoreSettings() {
    if (settingsCopy_) Assign(settingsCopy_);
}

// --- events -------------------------------------------------------------------------------------

void TppTemplate::DoOnReadingStream(TStream* stream) {
    if (OnReadingStream) OnReadingStream(this, stream);
}

void TppTemplate::DoOnStreamReady(TStream* stream) {
    if (OnStreamReady) OnStreamReady(this, stream);
    if (forwardEvents_ && ForwardedOnStreamReady) ForwardedOnStreamReady(this, stream);
}

void TppTemplate::DoOnLayoutLoaded() {
    if (OnLayoutLoaded) OnLayoutLoaded(Owner());
    if (forwardEvents_ && ForwardedOnLayoutLoaded) ForwardedOnLayoutLoaded(Owner());
}

void TppTemplate::DoOnLayoutCleared() {
    if (OnLayoutCleared) OnLayoutCleared(this);
    if (forwardEvents_ && ForwardedOnLayoutCleared) ForwardedOnLayoutCleared(this);
}

// --- reader hooks -------------------------------------------------------------------------------

void TppTemplate::PrepareLoadStream(TStream&) {}

void TppTemplate::PrepareTextStream(TStream&) {}

void TppTemplate::ComponentRead(TComponent*) {}

void TppTemplate::ReaderSetName(TReader& reader, TComponent* component, QString& name) {
    auto* stored = dynamic_cast<TppCommunicator*>(Owner());
    if (!stored || !component || name.isEmpty()) return;
    TComponent* owner = stored->Owner();
    if (!owner || component->Owner() != owner || reader.Root() != owner) return;
    // The old contents have left the owner: only other objects of the owner clash.
    if (!owner->FindComponent(name)) return;
    const QString newName = stored->GetDefaultName(component);
    if (auto* communicator = dynamic_cast<TppCommunicator*>(component))
        communicator->SetRenamedDuringLoad(true);
    changedNames_.emplace_back(name, newName);
    name = newName;
}

void TppTemplate::ReaderReferenceName(TReader&, QString& name) {
    for (const auto& [oldName, newName] : changedNames_) {
        if (name.compare(oldName, Qt::CaseInsensitive) == 0) {
            name = newName;
            return;
        }
    }
}

void TppTemplate::ReaderFindMethod(TReader&, const QString&, TMethod&, bool&) {
    // Only a form designer could supply a missing handler, and there is none on this
    // system: the reader's failure stands.
}

bool TppTemplate::BeforeLoad() {
    KeepSettings();
    return true;
}

void TppTemplate::AfterLoad(bool) {
    RestoreSettings();
}

bool TppTemplate::BeforeSave() {
    return true;
}

void TppTemplate::AfterSave(bool) {}

// --- reading ------------------------------------------------------------------------------------

void TppTemplate::LoadFromStream(TStream& stream) {
    ignoreAll_ = false;
    if (!BeforeLoad()) return;
    try {
        changedNames_.clear();
        DoOnReadingStream(&stream);
        int offset = Offset();
        TppFormatType format;
        try {
            format = ppDetectTemplateFormat(stream, offset);
        } catch (Exception& e) {
            e.SetMessage(e.Message() + FaultPlace(-1));
            throw;
        }
        SetFormat(format);
        SetOffset(offset);
        QScopedValueRollback origin(loadOrigin_, qint64{offset});

        TMemoryStream copy;
        stream.SetPosition(offset);
        copy.CopyFrom(stream, stream.Size() - offset);
        copy.SetPosition(0);
        PrepareLoadStream(copy);
        copy.SetPosition(0);
        if (format == ftASCII) {
            PrepareTextStream(copy);
            copy.SetPosition(0);
            TMemoryStream binary;
            TTextLineMap lines;
            try {
                ObjectTextToBinary(copy, binary, &lines);
            } catch (Exception& e) {
                // The parser's message names the line already.
                e.SetMessage(e.Message() + SourceNote());
                throw;
            }
            QScopedValueRollback<const TTextLineMap*> textLines(loadLines_, &lines);
            if (lines.TrailingLine() > 0)
                throw EInvalidTemplateError(
                    QStringLiteral("Data after the end of the template on line %1%2")
                        .arg(QString::number(lines.TrailingLine()), SourceNote()));
            const char endOfList = 0;
            binary.WriteBuffer(&endOfList, 1);
            binary.SetPosition(0);
            ReadTemplate(binary, &lines, offset);
        } else {
            ReadTemplate(copy, nullptr, offset);
        }
        if (!LoadReadLayout()) FailInvalidFormat();
    } catch (...) {
        changedNames_.clear();
        AfterLoad(false);
        DoOnLayoutLoaded();
        throw;
    }
    changedNames_.clear();
    AfterLoad(true);
    DoOnLayoutLoaded();
}

QString TppTemplate::SourceNote() const {
    return loadSource_.isEmpty() ? QString() : QStringLiteral(" of \"%1\"").arg(loadSource_);
}

QString TppTemplate::FaultPlace(qint64 position) const {
    if (loadLines_) {
        const int line = position < 0 ? 0 : loadLines_->LineAt(position);
        return line > 0 ? QStringLiteral(" on line %1%2").arg(QString::number(line), SourceNote())
                        : SourceNote();
    }
    // A fault of the whole template lies where it should start.
    if (position < 0) {
        if (!loadFromStorage_) return {};
        position = Offset() - loadOrigin_;
    }
    return QStringLiteral(" (at byte %1%2)")
        .arg(QString::number(loadOrigin_ + position), SourceNote());
}

void TppTemplate::FailInvalidFormat() const {
    throw EInvalidTemplateError(ppGetLanguageText(ppTextInvalidTemplateFormat) + FaultPlace(-1));
}

bool TppTemplate::MayAskAboutErrors() const {
    // A dialog only on the thread that owns the windows: for a user at work in the
    // designer, or for any load while no worker thread runs (the application's Open). A
    // worker's load, or one beside a running worker, fails with the error.
    if (!IsMainThread()) return false;
    if (Root() && Root()->IsDesigning()) return true;
    auto* stored = dynamic_cast<TppCommunicator*>(Owner());
    if (stored && stored->InDesignState(pppcDesigning)) return true;
    return RunningThreadCount() == 0;
}

namespace {

// A template is one object and nothing after it: the end of the list must follow the
// object, and be the last byte.
void CheckNothingFollows(TReader& reader, qint64 size) {
    const qint64 end = reader.Position();
    if (reader.NextValue() == vaNull) {
        if (end + 1 >= size) return;
        reader.SetPosition(end + 1);
    }
    throw EInvalidTemplateError(QStringLiteral("Data after the end of the template"));
}

} // namespace

void TppTemplate::ReadTemplate(TStream& binary, const TTextLineMap* lines, qint64 origin) {
    TReader reader(binary, kTemplateBufferSize);
    reader.OnSetName = [this](TReader& r, TComponent* c, QString& name) {
        ReaderSetName(r, c, name);
    };
    reader.OnFindMethod = [this](TReader& r, const QString& name, TMethod& method, bool& error) {
        ReaderFindMethod(r, name, method, error);
    };
    reader.OnReferenceName = [this](TReader& r, QString& name) { ReaderReferenceName(r, name); };
    if (MayAskAboutErrors())
        reader.OnError = [this](TReader& r, const QString& message, bool& handled) {
            ReaderError(r, message, handled);
        };
    QScopedValueRollback<const TTextLineMap*> textLines(loadLines_, lines);
    QScopedValueRollback start(loadOrigin_, origin);
    const qint64 size = binary.Size();
    try {
        TNameSpaceWriteLock nameLock;
        TComponent* root = Root() ? Root() : Owner();
        reader.ReadComponents(root, nullptr, [this, &reader, size](TComponent* c) {
            ComponentRead(c);
            CheckNothingFollows(reader, size);
        });
    } catch (Exception& e) {
        e.SetMessage(e.Message() + FaultPlace(reader.ErrorPosition()));
        throw;
    }
}

// --- writing ------------------------------------------------------------------------------------

void TppTemplate::WriteToStream(TStream& target) {
    TComponent* owner = Owner();
    TMemoryStream binary;
    {
        TWriter writer(binary, kTemplateBufferSize);
        writer.SetRoot(Root() ? Root() : owner);
        writer.WriteSignature();
        writer.WriteComponent(owner);
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    TStream* result = &binary;
    TMemoryStream text;
    if (Format() == ftASCII) {
        binary.SetPosition(0);
        ObjectBinaryToText(binary, text);
        result = &text;
    }
    // The bytes before the stream belong to whoever keeps the file or record.
    if (Offset() > 0) target.Seek(Offset(), soFromCurrent);
    target.CopyFrom(*result, 0);
}

void TppTemplate::SaveToStream(TStream& stream) {
    if (!BeforeSave()) return;
    if (OnLayoutSaving) OnLayoutSaving(Owner());
    try {
        WriteToStream(stream);
        DoOnStreamReady(&stream);
    } catch (...) {
        AfterSave(false);
        throw;
    }
    AfterSave(true);
}

void TppTemplate::New() {
    DoOnLayoutCleared();
}
