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

namespace {
constexpr int kInvalidTemplateFormat = 49;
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
        const TppFormatType format = ppDetectTemplateFormat(stream, offset);
        SetFormat(format);
        SetOffset(offset);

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
            ObjectTextToBinary(copy, binary);
            const char endOfList = 0;
            binary.WriteBuffer(&endOfList, 1);
            binary.SetPosition(0);
            ReadTemplate(binary, false, offset);
        } else {
            ReadTemplate(copy, true, offset);
        }
        if (!LoadReadLayout())
            throw EInvalidTemplateError(ppGetLanguageText(kInvalidTemplateFormat));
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

void TppTemplate::ReadTemplate(TStream& binary, bool binaryForm, qint64 origin) {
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
    try {
        TNameSpaceWriteLock nameLock;
        TComponent* root = Root() ? Root() : Owner();
        reader.ReadComponents(root, nullptr, [this](TComponent* c) { ComponentRead(c); });
    } catch (Exception& e) {
        // Where in the stored bytes the damage lies; a text template's errors name their
        // line or their object and property instead.
        if (binaryForm)
            e.SetMessage(
                QStringLiteral("%1 (at byte %2)").arg(e.Message()).arg(origin + reader.Position()));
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
