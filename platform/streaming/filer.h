#pragma once
// The component stream: the filer base, the writer and the reader of the binary form,
// with the fix-ups of references after a read and the pending references to global
// components (other windows) that are resolved once such a component appears.

#include "platform/core/callref.h"
#include "platform/core/component.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TStream;
class TCollection;
class TReader;
class TWriter;
namespace rl_filer {
struct TShortBytes;
struct TWritePlan;
struct TWriteStep;
} // namespace rl_filer

// The tag byte in front of every value.
enum TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
};
constexpr int kMaxValueType = vaUTF8String;

// Flags of an object record's prefix byte (0xF0 + flags).
enum TFilerFlag : std::uint8_t {
    ffInherited = 1,
    ffChildPos = 2,
    ffInline = 4,
};

// Lists, collections and objects nest at most this deep in a stream we read.
constexpr int kMaxStreamNesting = 128;

// Called, if at all, before the filer's call returns (see TCallRef).
using TReaderProc = TCallRef<void(TReader&)>;
using TWriterProc = TCallRef<void(TWriter&)>;
using TStreamProc = TCallRef<void(TStream&)>;

class TFiler {
public:
    TFiler(TStream& stream, int bufSize);
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler();

    // The object against which references and event handlers are named.
    TComponent* Root() const { return root_; }
    virtual void SetRoot(TComponent* root);
    TComponent* LookupRoot() const { return lookupRoot_; }
    // Kept for callers that name one; this system's writer never compares with it.
    TPersistent* Ancestor() const { return ancestor_; }
    void SetAncestor(TPersistent* ancestor) { ancestor_ = ancestor; }
    bool IgnoreChildren = false;
    // A writer that writes every stored value, also one at its default (a nil reference, an
    // empty text, list or collection) and every defined value, so that reading it gives an
    // object back whatever it held before; a reader that reads such a stream, where an empty
    // collection empties the collection it is read into.
    bool Everything = false;

    // An extra stored value of the object whose properties are being read or written.
    // The writer writes it when hasData; the reader calls readData when the stream holds
    // an entry of that name (compared without regard to case).
    virtual void DefineProperty(const QString& name, const TReaderProc& readData,
                                const TWriterProc& writeData, bool hasData) = 0;
    // The same for a value stored as binary data (tag 10).
    virtual void DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                                      const TStreamProc& writeData, bool hasData) = 0;
    virtual void FlushBuffer() = 0;

    TStream& Stream() { return stream_; }
    // A writer writes a defined value only when it has data: values that are only read
    // need not be prepared for it.
    bool Writing() const { return writing_; }

protected:
    TStream& stream_;
    // A filer is made for every page an archive writes: a buffer of the usual size lives
    // inside it, since a heap block that large per page makes the allocator sort and merge
    // every small block freed since the last one.
    static constexpr int kInlineBuffer = 4096;
    std::array<char, kInlineBuffer> inlineBuffer_;
    std::unique_ptr<char[]> heapBuffer_;
    char* buffer_;
    qint64 bufSize_;
    qint64 bufPos_ = 0;
    qint64 bufEnd_ = 0;
    TComponent* root_ = nullptr;
    TComponent* lookupRoot_ = nullptr;
    TPersistent* ancestor_ = nullptr;
    bool writing_ = false;
};

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream, int bufSize = 4096);
    ~TWriter() override; // flushes; call FlushBuffer first to see write errors

    void FlushBuffer() override;
    qint64 Position() const;

    void DefineProperty(const QString& name, const TReaderProc& readData,
                        const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                              const TStreamProc& writeData, bool hasData) override;

    // "TPF0".
    void WriteSignature();
    // Signature and one object record, with root as root and lookup root.
    void WriteRootComponent(TComponent* root);
    // One object record (no signature) with its properties and children.
    void WriteComponent(TComponent* component);
    void WriteDescendent(TComponent* component, TComponent* ancestor);
    // The published properties that differ from their defaults, then the defined ones.
    void WriteProperties(TPersistent* instance);
    void WritePrefix(int flags, int childPos);

    // Values.
    void WriteValue(TValueType value) {
        const auto tag = static_cast<std::uint8_t>(value);
        Write(&tag, 1);
    }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteInteger(std::int32_t value); // smallest of tags 2, 3, 4
    void WriteInteger(std::int64_t value); // tag 19 outside 32 bits
    void WriteInt64(std::int64_t value) { WriteInteger(value); }
    void WriteBoolean(bool value);
    void WriteFloat(double value); // tag 5, as extended
    void WriteSingle(float value);
    void WriteCurrency(Currency value);
    void WriteDate(TDateTime value);
    // By the string rule: short single-byte, UTF-8 or UTF-16, whichever it calls for.
    void WriteString(const QString& value);
    void WriteWideString(const QString& value); // always tag 18
    void WriteUTF8String(const QString& value); // always tag 20
    // Raw single-byte string: tag 6 below 256 bytes, else tag 12.
    void WriteAnsiString(const QByteArray& bytes);
    void WriteChar(QChar value) { WriteString(QString(value)); }
    // "False"/"True"/"Null"/"nil" (any case) as their tags, anything else tag 7.
    void WriteIdent(const QString& ident);
    void WriteCollection(TCollection* collection);
    void WriteVariant(const Variant& value);
    void WriteBinary(const TStreamProc& writeData);
    void WriteBinary(const QByteArray& bytes);
    void WriteSet(const QStringList& names);
    // A short string: length byte and at most 255 single-byte characters.
    void WriteStr(const QString& value);
    void WriteRawStr(const QByteArray& bytes);
    void Write(const void* data, qint64 count) {
        // Most writes are a few bytes that fit the buffer.
        if (count <= bufSize_ - bufPos_) {
            if (count > 0) std::memcpy(buffer_ + bufPos_, data, static_cast<size_t>(count));
            bufPos_ += std::max<qint64>(count, 0);
            return;
        }
        WriteThrough(data, count);
    }

private:
    void WriteThrough(const void* data, qint64 count);
    const rl_filer::TWritePlan& PlanOf(TClass cls);
    void WriteProperties(TPersistent* instance, const rl_filer::TWritePlan& plan);
    void WriteStep(TPersistent* instance, const rl_filer::TWriteStep& step);
    void WriteObjectStep(TPersistent* instance, const rl_filer::TWriteStep& step);
    // Name and value of an ordinal step that is not left out.
    void WriteOrdinalStep(const rl_filer::TWriteStep& step, std::int64_t value);
    // The same for the commonest case, when it is one; false when it is not.
    bool WriteOrdinalStepInPlace(const rl_filer::TWriteStep& step, std::int64_t value);
    // Characters, event handlers and variants.
    void WriteOtherProperty(TPersistent* instance, const TPropInfo* prop);
    void WriteNamedInteger(const TTypeInfo* type, std::int64_t value);
    void WriteShort(const rl_filer::TShortBytes& bytes);
    // The prefix and the text's characters as single bytes, when the text is ASCII (at most
    // 255 characters); false, with nothing written, when it is not.
    bool WriteNarrowed(const QString& value, const char* prefix, qsizetype prefixSize);
    void WritePropName(const QString& name);
    // The property path and name as one short string (cut at 255 bytes).
    void WritePropName(const char* name, qsizetype size);
    void WriteStepName(const rl_filer::TWriteStep& step);
    QString ComponentReferenceName(TComponent* component) const;

    // The path of the property being written ("Font."), in the stream's code page: its
    // length, and as much of it as a name can hold.
    qsizetype pathLength_ = 0;
    std::array<char, 255> path_{};
    // The plans this writer used.
    std::array<std::pair<TClass, const rl_filer::TWritePlan*>, 64> plans_{};
    int depth_ = 0;
};

class TReader : public TFiler {
public:
    explicit TReader(TStream& stream, int bufSize = 4096);
    // Puts the stream's position where reading stopped.
    ~TReader() override;

    void FlushBuffer() override;
    qint64 Position() const { return bufStart_ + bufPos_; }
    void SetPosition(qint64 position);

    void DefineProperty(const QString& name, const TReaderProc& readData,
                        const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                              const TStreamProc& writeData, bool hasData) override;

    // Owner of the objects read; parent given to them; set by the reading calls below.
    TComponent* Owner() const { return owner_; }
    void SetOwner(TComponent* owner) { owner_ = owner; }
    TComponent* Parent() const { return parent_; }
    void SetParent(TComponent* parent) { parent_ = parent; }
    void SetRoot(TComponent* root) override;

    // Hooks. set-name may change the name an object gets; find-method may supply a
    // handler or clear error to declare a missing one handled; reference-name may change
    // a name before it is resolved; error answers whether a failure is handled.
    std::function<void(TReader&, TComponent*, QString&)> OnSetName;
    std::function<void(TReader&, const QString&, TMethod&, bool& error)> OnFindMethod;
    std::function<void(TReader&, QString&)> OnReferenceName;
    std::function<void(TReader&, const QString&, bool& handled)> OnError;

    // Reads signature and one object into root (created from the stream's class, without
    // owner, when root is none), then resolves references and calls Loaded. A read that
    // fails frees every object it made.
    TComponent* ReadRootComponent(TComponent* root);
    // The many-object convention: while the next byte is not 0, a signature and an
    // object owned by owner (also the root) under parent; proc is called with each.
    // A read that fails frees every object it made, those already given to proc too.
    void ReadComponents(TComponent* owner, TComponent* parent,
                        const std::function<void(TComponent*)>& proc);
    // One object record into component, or a new object when none.
    TComponent* ReadComponent(TComponent* component);
    // Object records up to the end of the list, each read into the object that find gives
    // for the record's name (a record it gives none for is skipped) as a read of a new object
    // reads it, children left out; then references are resolved from root and Loaded runs.
    // After a failure each object is as far as the read came, and no longer loading.
    void ReadIntoComponents(TComponent* root,
                            const std::function<TComponent*(const QString&)>& find);
    void ReadSignature();
    void ReadPrefix(int& flags, int& childPos);
    // Reads property entries of instance until the end of the list.
    void ReadProperties(TPersistent* instance);
    void ReadProperty(TPersistent* instance);
    // Resolves the recorded references from the root; unresolved dotted names become
    // pending global references.
    void FixupReferences();
    // The published method of the root, else asks the find-method hook.
    TMethod FindMethod(TComponent* root, const QString& methodName);

    // Look-ahead and values.
    TValueType NextValue();
    TValueType ReadValue();
    void CheckValue(TValueType value);
    void SkipValue();
    bool EndOfList();
    // The next property name without consuming it; "" at the end of the list.
    QString NextPropName();
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }
    std::int32_t ReadInteger();
    std::int64_t ReadInt64();
    // A length stored as an integer, or by older writers as an extended (truncated).
    std::int32_t ReadIntegerOrFloat();
    bool ReadBoolean();
    QChar ReadChar();
    double ReadFloat();
    float ReadSingle();
    Currency ReadCurrency();
    TDateTime ReadDate();
    QString ReadString();
    QString ReadWideString() { return ReadString(); }
    // Tags 6 and 12 as their bytes.
    QByteArray ReadAnsiString();
    QString ReadIdent();
    // An identifier that must be one of names (compared without regard to case), as an
    // enumeration's value is: its index; any other fails with "Invalid property value".
    int ReadIdentOf(std::initializer_list<const char*> names);
    QStringList ReadSet();
    Variant ReadVariant();
    void ReadCollection(TCollection* collection);
    QByteArray ReadBinary();
    QString ReadStr();
    QByteArray ReadRawStr();
    void Read(void* data, qint64 count);
    // Bytes left between the position and the end of the stream.
    qint64 Remaining() const;

    // The property path being read, for messages.
    const QString& PropPath() const { return propPath_; }
    // Where the failure being offered to the error hook, or the one that ended the last
    // read, was found; -1 when there was none.
    qint64 ErrorPosition() const { return errorPosition_; }

private:
    // Reads components up to the list's end, each by readOne, then resolves and loads them.
    void ReadComponentList(const std::function<void()>& readOne);
    struct Fixup {
        TPersistent* instance;
        const TPropInfo* prop;
        QString name;
        TComponent* component; // the object record the entry belongs to
    };
    class Watcher;

    bool Refill();
    std::int32_t ReadLength(int unitSize);
    void ReadPropValue(TPersistent* instance, const TPropInfo* prop);
    void ReadDataInner(TComponent* instance);
    TClass FindComponentClass(const QString& className) const;
    void SkipProperty();
    void SkipComponent(bool skipHeader);
    void SkipSetBody();
    void SkipBytes(qint64 count);
    bool OfferError(const QString& message);
    void Forget(TComponent* component);
    void BeginRead();
    void EndRead(bool success);
    void CallLoaded();
    [[noreturn]] void ValueMismatch();
    void ExpectList();
    void ReadPropertyInner(TPersistent* instance, const QString& path);
    void DropFixupsOf(const TCollection* collection);
    // The first place noted for a failure stands: the innermost entry notes it first.
    void NoteErrorPosition(qint64 position);
    // A failed read leaves nothing of what it made.
    void FreeCreated();

    TComponent* owner_ = nullptr;
    TComponent* parent_ = nullptr;
    qint64 bufStart_ = 0;
    QString propPath_;
    QString definedName_; // the entry the defined properties are offered
    bool definedDone_ = false;
    int depth_ = 0;
    int readDepth_ = 0;
    std::vector<Fixup> fixups_;
    std::vector<TComponent*> loaded_;  // freed objects are set to none
    std::vector<TComponent*> created_; // made by this read, freed ones set to none
    TOwned<Watcher> watcher_;
    TComponent* current_ = nullptr; // the object record being read
    QString currentName_;           // its name as the stream holds it
    qint64 errorPosition_ = -1;
    bool declined_ = false; // the error hook refused the failure in flight
};

// A structural fault of the stream: the rest cannot be read, so it is never offered to
// the error hook.
RL_DECLARE_EXCEPTION(EStreamFormatError, EReadError);

// Global (top-level) components such as windows, by which pending references resolve.
void RegisterGlobalComponent(TComponent* component);
void UnregisterGlobalComponent(TComponent* component);
TComponent* FindGlobalComponent(const QString& name);
// Resolves every pending global reference whose component now exists.
void GlobalFixupReferences();
int PendingGlobalReferenceCount();

// The component of a dotted name ("a.b", "a->b", "Owner" for the current one) from root.
TComponent* FindNestedComponent(TComponent* root, const QString& namePath);
