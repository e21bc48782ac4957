#include "platform/streaming/filer.h"

#include "platform/core/classes.h"
#include "platform/core/collection.h"
#include "platform/core/extended.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "platform/streaming/cp1252.h"

#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

const QString kInvalidPropertyValue = QStringLiteral("Invalid property value");

[[noreturn]] void InvalidValue() {
    throw EReadError(kInvalidPropertyValue);
}
[[noreturn]] void BadFormat() {
    throw EStreamFormatError(QStringLiteral("Invalid stream format"));
}
[[noreturn]] void ReadPastEnd() {
    throw EStreamFormatError(QStringLiteral("Stream read error"));
}
[[noreturn]] void WriteFailed() {
    throw EWriteError(QStringLiteral("Stream write error"));
}

bool IsIntTag(TValueType t) {
    return t == vaInt8 || t == vaInt16 || t == vaInt32;
}

bool IsOwnedBy(TComponent* component, TComponent* root) {
    for (TComponent* c = component; c; c = c->Owner())
        if (c == root) return true;
    return false;
}

// Tells a callback when a watched component is freed, so that no list keeps it.
class TFreeWatcher : public TComponent {
public:
    explicit TFreeWatcher(std::function<void(TComponent*)> onFree)
        : TComponent(nullptr), onFree_(std::move(onFree)) {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && onFree_) onFree_(component);
    }
    void Stop() { onFree_ = nullptr; }

private:
    std::function<void(TComponent*)> onFree_;
};

// --- global components and pending references --------------------------------------

struct PendingReference {
    TPersistent* instance;
    const TPropInfo* prop;
    QString name;
    TComponent* component;
};

struct GlobalState {
    std::recursive_mutex lock;
    std::vector<TComponent*> globals;
    std::vector<PendingReference> pending;
    TFreeWatcher* watcher = nullptr;

    TFreeWatcher& Watcher() {
        if (!watcher)
            watcher = NewObject<TFreeWatcher>([this](TComponent* gone) {
                std::lock_guard guard(lock);
                globals.erase(std::remove(globals.begin(), globals.end(), gone), globals.end());
                pending.erase(std::remove_if(pending.begin(), pending.end(),
                                             [gone](const PendingReference& p) {
                                                 return p.component == gone || p.instance == gone;
                                             }),
                              pending.end());
            });
        return *watcher;
    }
};

GlobalState& Globals() {
    static GlobalState* state = new GlobalState;
    return *state;
}

// The first segment of a dotted name and the rest after its separator.
void SplitFirst(const QString& path, QString& first, QString& rest) {
    qsizetype dot = path.indexOf(QLatin1Char('.'));
    qsizetype arrow = path.indexOf(QLatin1String("->"));
    if (dot < 0 && arrow < 0) {
        first = path;
        rest.clear();
    } else if (arrow < 0 || (dot >= 0 && dot < arrow)) {
        first = path.left(dot);
        rest = path.mid(dot + 1);
    } else {
        first = path.left(arrow);
        rest = path.mid(arrow + 2);
    }
}

bool IsDottedName(const QString& name) {
    return name.contains(QLatin1Char('.')) || name.contains(QLatin1String("->"));
}

// Under the pending lock: resolves one entry when its global component exists.
bool TryResolvePending(const PendingReference& p) {
    QString first, rest;
    SplitFirst(p.name, first, rest);
    TComponent* global = FindGlobalComponent(first);
    if (!global) return false;
    TComponent* target = rest.isEmpty() ? global : FindNestedComponent(global, rest);
    if (!target) return false;
    SetObjectProp(p.instance, p.prop, target);
    return true;
}

void AddPendingReference(const PendingReference& ref) {
    TNameSpaceWriteLock nameLock;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    if (TryResolvePending(ref)) return;
    g.Watcher().FreeNotification(ref.component);
    g.pending.push_back(ref);
}

struct NestGuard {
    NestGuard(int& depth, bool writing) : depth_(depth) {
        if (++depth_ > kMaxStreamNesting) {
            --depth_;
            if (writing) WriteFailed();
            BadFormat();
        }
    }
    ~NestGuard() { --depth_; }
    NestGuard(const NestGuard&) = delete;
    NestGuard& operator=(const NestGuard&) = delete;
    int& depth_;
};

} // namespace

void RegisterGlobalComponent(TComponent* component) {
    if (!component) return;
    {
        GlobalState& g = Globals();
        std::lock_guard guard(g.lock);
        if (std::find(g.globals.begin(), g.globals.end(), component) != g.globals.end()) return;
        g.globals.push_back(component);
        g.Watcher().FreeNotification(component);
    }
    GlobalFixupReferences();
}

void UnregisterGlobalComponent(TComponent* component) {
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    g.globals.erase(std::remove(g.globals.begin(), g.globals.end(), component), g.globals.end());
}

TComponent* FindGlobalComponent(const QString& name) {
    if (name.isEmpty()) return nullptr;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    for (TComponent* c : g.globals)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void GlobalFixupReferences() {
    TNameSpaceWriteLock nameLock;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    // One at a time: a setter may free objects and so shrink the list under us.
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 0; i < g.pending.size(); ++i) {
            QString first, rest;
            SplitFirst(g.pending[i].name, first, rest);
            TComponent* global = FindGlobalComponent(first);
            if (!global) continue;
            TComponent* target = rest.isEmpty() ? global : FindNestedComponent(global, rest);
            if (!target) continue;
            PendingReference p = g.pending[i];
            g.pending.erase(g.pending.begin() + static_cast<std::ptrdiff_t>(i));
            SetObjectProp(p.instance, p.prop, target);
            progress = true;
            break;
        }
    }
}

int PendingGlobalReferenceCount() {
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    return static_cast<int>(g.pending.size());
}

TComponent* FindNestedComponent(TComponent* root, const QString& namePath) {
    if (!root || namePath.isEmpty()) return nullptr;
    TComponent* current = root;
    QString rest = namePath;
    while (!rest.isEmpty()) {
        QString segment, after;
        SplitFirst(rest, segment, after);
        if (segment.isEmpty()) return nullptr;
        if (segment.compare(QLatin1String("Owner"), Qt::CaseInsensitive) != 0)
            current = current->FindComponent(segment);
        if (!current) return nullptr;
        if (after.isEmpty() && rest.size() > segment.size()) return nullptr; // trailing dot
        rest = after;
    }
    return current;
}

// --- TFiler ------------------------------------------------------------------------

TFiler::TFiler(TStream& stream, int bufSize)
    : stream_(stream), buffer_(static_cast<size_t>(std::max(bufSize, 16))) {}

TFiler::~TFiler() = default;

void TFiler::SetRoot(TComponent* root) {
    root_ = root;
    lookupRoot_ = root;
}

// --- TWriter -----------------------------------------------------------------------

TWriter::TWriter(TStream& stream, int bufSize) : TFiler(stream, bufSize) {}

TWriter::~TWriter() {
    try {
        FlushBuffer();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

void TWriter::FlushBuffer() {
    if (bufPos_ > 0) {
        qint64 n = bufPos_;
        bufPos_ = 0;
        stream_.WriteBuffer(buffer_.data(), n);
    }
}

qint64 TWriter::Position() const {
    return stream_.Position() + bufPos_;
}

void TWriter::Write(const void* data, qint64 count) {
    const char* p = static_cast<const char*>(data);
    const auto size = static_cast<qint64>(buffer_.size());
    while (count > 0) {
        if (bufPos_ == size) FlushBuffer();
        if (bufPos_ == 0 && count >= size) {
            stream_.WriteBuffer(p, count);
            return;
        }
        qint64 n = std::min(size - bufPos_, count);
        std::memcpy(buffer_.data() + bufPos_, p, static_cast<size_t>(n));
        bufPos_ += n;
        p += n;
        count -= n;
    }
}

void TWriter::WriteValue(TValueType value) {
    auto b = static_cast<std::uint8_t>(value);
    Write(&b, 1);
}

void TWriter::WriteSignature() {
    Write("TPF0", 4);
}

void TWriter::WritePrefix(int flags, int childPos) {
    if (flags == 0) return;
    auto b = static_cast<std::uint8_t>(0xF0 | (flags & 0x0F));
    Write(&b, 1);
    if (flags & ffChildPos) WriteInteger(static_cast<std::int32_t>(childPos));
}

void TWriter::WriteRawStr(const QByteArray& bytes) {
    auto len = static_cast<std::uint8_t>(std::min<qsizetype>(bytes.size(), 255));
    Write(&len, 1);
    Write(bytes.constData(), len);
}

void TWriter::WriteStr(const QString& value) {
    WriteRawStr(StringToCp1252(value));
}

void TWriter::WriteInteger(std::int32_t value) {
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        auto b = static_cast<std::int8_t>(value);
        Write(&b, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        auto le = qToLittleEndian(static_cast<std::int16_t>(value));
        Write(&le, 2);
    } else {
        WriteValue(vaInt32);
        auto le = qToLittleEndian(value);
        Write(&le, 4);
    }
}

void TWriter::WriteInteger(std::int64_t value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        WriteInteger(static_cast<std::int32_t>(value));
        return;
    }
    WriteValue(vaInt64);
    auto le = qToLittleEndian(value);
    Write(&le, 8);
}

void TWriter::WriteBoolean(bool value) {
    WriteValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteFloat(double value) {
    WriteValue(vaExtended);
    unsigned char ext[10];
    DoubleToExtended(value, ext);
    Write(ext, 10);
}

void TWriter::WriteSingle(float value) {
    WriteValue(vaSingle);
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bits = qToLittleEndian(bits);
    Write(&bits, 4);
}

void TWriter::WriteCurrency(Currency value) {
    WriteValue(vaCurrency);
    auto le = qToLittleEndian(value.Value);
    Write(&le, 8);
}

void TWriter::WriteDate(TDateTime value) {
    WriteValue(vaDate);
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    bits = qToLittleEndian(bits);
    Write(&bits, 8);
}

void TWriter::WriteAnsiString(const QByteArray& bytes) {
    if (bytes.size() < 256) {
        WriteValue(vaString);
        auto len = static_cast<std::uint8_t>(bytes.size());
        Write(&len, 1);
    } else {
        if (bytes.size() > std::numeric_limits<std::int32_t>::max()) WriteFailed();
        WriteValue(vaLString);
        auto le = qToLittleEndian(static_cast<std::int32_t>(bytes.size()));
        Write(&le, 4);
    }
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteWideString(const QString& value) {
    if (value.size() > std::numeric_limits<std::int32_t>::max() / 2) WriteFailed();
    WriteValue(vaWString);
    auto le = qToLittleEndian(static_cast<std::int32_t>(value.size()));
    Write(&le, 4);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        Write(value.utf16(), value.size() * 2);
    } else {
        for (QChar c : value) {
            auto u = qToLittleEndian(c.unicode());
            Write(&u, 2);
        }
    }
}

void TWriter::WriteUTF8String(const QString& value) {
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() > std::numeric_limits<std::int32_t>::max()) WriteFailed();
    WriteValue(vaUTF8String);
    auto le = qToLittleEndian(static_cast<std::int32_t>(utf8.size()));
    Write(&le, 4);
    Write(utf8.constData(), utf8.size());
}

void TWriter::WriteString(const QString& value) {
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() < 2 * value.size()) {
        // The single-byte form equals the UTF-8 form only for plain ASCII.
        bool ascii = utf8.size() == value.size();
        if (ascii)
            WriteAnsiString(utf8);
        else
            WriteUTF8String(value);
    } else {
        WriteWideString(value);
    }
}

void TWriter::WriteIdent(const QString& ident) {
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(vaFalse);
    else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(vaTrue);
    else if (ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNull);
    else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteSet(const QStringList& names) {
    WriteValue(vaSet);
    for (const QString& n : names)
        WriteStr(n);
    WriteStr(QString());
}

void TWriter::WriteBinary(const QByteArray& bytes) {
    if (bytes.size() > std::numeric_limits<std::int32_t>::max()) WriteFailed();
    WriteValue(vaBinary);
    auto le = qToLittleEndian(static_cast<std::int32_t>(bytes.size()));
    Write(&le, 4);
    Write(bytes.constData(), bytes.size());
}

void TWriter::WriteBinary(const TStreamProc& writeData) {
    TMemoryStream data;
    writeData(data);
    WriteBinary(data.Bytes());
}

void TWriter::WriteCollection(TCollection* collection) {
    WriteValue(vaCollection);
    if (collection) {
        QString saved = propPath_;
        propPath_.clear();
        try {
            for (int i = 0; i < collection->Count(); ++i) {
                WriteListBegin();
                WriteProperties(collection->Items(i));
                WriteListEnd();
            }
        } catch (...) {
            propPath_ = saved;
            throw;
        }
        propPath_ = saved;
    }
    WriteListEnd();
}

void TWriter::WriteVariant(const Variant& value) {
    switch (value.VarType()) {
    case varEmpty:
        WriteValue(vaNil);
        break;
    case varNull:
        WriteValue(vaNull);
        break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
        WriteInteger(static_cast<std::int32_t>(value.AsInteger()));
        break;
    case varLongWord:
    case varInt64:
    case varUInt64:
        WriteInteger(value.AsInt64());
        break;
    case varSingle:
        WriteSingle(static_cast<float>(value.AsDouble()));
        break;
    case varDouble:
        WriteFloat(value.AsDouble());
        break;
    case varCurrency:
        WriteCurrency(value.AsCurrency());
        break;
    case varDate:
        WriteDate(value.AsDate());
        break;
    case varOleStr:
        WriteWideString(value.AsString());
        break;
    case varBoolean:
        WriteBoolean(value.AsBoolean());
        break;
    case varString:
    case varUString:
        WriteString(value.AsString());
        break;
    default:
        WriteFailed();
    }
}

void TWriter::WritePropName(const QString& name) {
    WriteStr(propPath_ + name);
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
    if (!hasData || !writeData) return;
    WritePropName(name);
    WriteBinary(writeData);
}

void TWriter::WriteRootComponent(TComponent* root) {
    SetRoot(root);
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component) {
    bool wasWriting = component->ComponentState().Contains(csWriting);
    component->IncludeState(csWriting);
    try {
        WriteDescendent(component, nullptr);
    } catch (...) {
        if (!wasWriting) component->ExcludeState(csWriting);
        throw;
    }
    if (!wasWriting) component->ExcludeState(csWriting);
}

void TWriter::WriteDescendent(TComponent* component, TComponent*) {
    NestGuard guard(depth_, true);
    WriteStr(component->ClassName());
    WriteStr(component->Name());
    WriteProperties(component);
    WriteListEnd();
    if (!IgnoreChildren)
        component->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
    WriteListEnd();
}

namespace {
// Every component stores its design position before the values its classes define.
void DefineAllProperties(TFiler* filer, TPersistent* instance) {
    if (auto* component = dynamic_cast<TComponent*>(instance)) {
        auto half = [component](bool top) {
            auto info = static_cast<std::uint32_t>(component->DesignInfo());
            return top ? (info >> 16) : (info & 0xFFFFu);
        };
        auto setHalf = [component](bool top, std::int32_t value) {
            auto info = static_cast<std::uint32_t>(component->DesignInfo());
            auto v = static_cast<std::uint32_t>(value) & 0xFFFFu;
            info = top ? ((info & 0xFFFFu) | (v << 16)) : ((info & 0xFFFF0000u) | v);
            component->SetDesignInfo(static_cast<std::int32_t>(info));
        };
        for (bool top : {false, true}) {
            filer->DefineProperty(
                top ? QStringLiteral("Top") : QStringLiteral("Left"),
                [setHalf, top](TReader& r) { setHalf(top, r.ReadInteger()); },
                [half, top](TWriter& w) { w.WriteInteger(static_cast<std::int32_t>(half(top))); },
                half(top) != 0);
        }
    }
    // A list keeps its lines as "Strings", so a list property (a pick list, wrapped text)
    // comes back with its contents.
    if (auto* strings = dynamic_cast<TStrings*>(instance)) {
        filer->DefineProperty(
            QStringLiteral("Strings"),
            [strings](TReader& r) {
                strings->BeginUpdate();
                auto ended = qScopeGuard([strings] { strings->EndUpdate(); });
                strings->Clear();
                r.ReadListBegin();
                while (!r.EndOfList())
                    strings->Add(r.ReadString());
                r.ReadListEnd();
            },
            [strings](TWriter& w) {
                w.WriteListBegin();
                for (int i = 0; i < strings->Count(); ++i)
                    w.WriteString(strings->Get(i));
                w.WriteListEnd();
            },
            strings->Count() > 0);
    }
    instance->DefineProperties(filer);
}
} // namespace

void TWriter::WriteProperties(TPersistent* instance) {
    NestGuard guard(depth_, true);
    for (const TPropInfo* prop : instance->ClassType()->Properties())
        WriteProperty(instance, prop);
    DefineAllProperties(this, instance);
}

QString TWriter::ComponentReferenceName(TComponent* component) const {
    TComponent* owner = component->Owner();
    if (owner == lookupRoot_) return component->Name();
    if (component == lookupRoot_) return QStringLiteral("Owner");
    if (owner && !owner->Name().isEmpty() && !component->Name().isEmpty()) {
        if (IsOwnedBy(owner, lookupRoot_)) {
            QString ownerPath = ComponentReferenceName(owner);
            return ownerPath.isEmpty() ? QString()
                                       : ownerPath + QLatin1Char('.') + component->Name();
        }
        return owner->Name() + QLatin1Char('.') + component->Name();
    }
    if (!component->Name().isEmpty()) return component->Name() + QLatin1String(".Owner");
    return {};
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo* prop) {
    const TTypeInfo* type = prop->PropType;
    TObject* object = nullptr;
    if (prop->Kind() == tkClass) object = GetObjectProp(instance, prop);
    if (prop->IsReadOnly()) {
        auto* sub = dynamic_cast<TComponent*>(object);
        if (!sub || !sub->ComponentStyle().Contains(csSubComponent)) return;
    }
    if (!prop->IsStored(instance)) return;

    switch (prop->Kind()) {
    case tkInteger: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default) return;
        WritePropName(prop->Name);
        QString ident;
        if (type->IntToIdent && type->IntToIdent(v, ident))
            WriteIdent(ident);
        else
            WriteInteger(static_cast<std::int32_t>(v));
        return;
    }
    case tkChar:
    case tkWChar: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default) return;
        WritePropName(prop->Name);
        char byte = static_cast<char>(v);
        WriteString(type->OrdType == otUByte ? Cp1252ToString(&byte, 1)
                                             : QString(QChar(static_cast<char16_t>(v))));
        return;
    }
    case tkEnumeration: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default) return;
        WritePropName(prop->Name);
        WriteIdent(type->EnumName(v));
        return;
    }
    case tkSet: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default) return;
        WritePropName(prop->Name);
        QStringList names;
        for (int i = 0; i < 32; ++i)
            if (v & (std::int64_t{1} << i)) {
                QString n = type->CompType ? type->CompType->EnumName(i) : QString();
                if (!n.isEmpty()) names << n;
            }
        WriteSet(names);
        return;
    }
    case tkFloat: {
        double v = GetFloatProp(instance, prop);
        if (v == 0.0) return;
        WritePropName(prop->Name);
        WriteFloat(v);
        return;
    }
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: {
        QString v = GetStrProp(instance, prop);
        if (v.isEmpty()) return;
        WritePropName(prop->Name);
        WriteString(v);
        return;
    }
    case tkInt64: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (v == 0) return;
        WritePropName(prop->Name);
        WriteInteger(v);
        return;
    }
    case tkClass: {
        if (!object) return;
        auto* component = dynamic_cast<TComponent*>(object);
        if (component && !component->ComponentStyle().Contains(csSubComponent)) {
            // An unnamed target cannot be found again: leave the entry out.
            QString ref = ComponentReferenceName(component);
            if (ref.isEmpty()) return;
            WritePropName(prop->Name);
            WriteIdent(ref);
        } else if (auto* persistent = dynamic_cast<TPersistent*>(object)) {
            QString saved = propPath_;
            propPath_ += prop->Name + QLatin1Char('.');
            try {
                WriteProperties(persistent);
            } catch (...) {
                propPath_ = saved;
                throw;
            }
            propPath_ = saved;
            if (auto* collection = dynamic_cast<TCollection*>(object)) {
                WritePropName(prop->Name);
                WriteCollection(collection);
            }
        }
        return;
    }
    case tkMethod: {
        TMethod m = GetMethodProp(instance, prop);
        if (!m.Assigned() || !m.Data || !lookupRoot_) return;
        if (!m.Data->InheritsFrom(lookupRoot_->ClassType())) return;
        QString name = lookupRoot_->ClassType()->MethodName(m);
        if (name.isEmpty()) return;
        WritePropName(prop->Name);
        WriteIdent(name);
        return;
    }
    case tkVariant: {
        Variant v = GetVariantProp(instance, prop);
        if (v.IsEmpty()) return;
        WritePropName(prop->Name);
        WriteVariant(v);
        return;
    }
    default:
        return;
    }
}

// --- TReader -----------------------------------------------------------------------

class TReader::Watcher : public TFreeWatcher {
public:
    using TFreeWatcher::TFreeWatcher;
};

TReader::TReader(TStream& stream, int bufSize) : TFiler(stream, bufSize) {
    bufStart_ = stream.Position();
}

TReader::~TReader() {
    if (watcher_) watcher_->Stop();
    watcher_.reset();
    FlushBuffer();
}

void TReader::FlushBuffer() {
    stream_.Seek(Position(), soFromBeginning);
    bufStart_ = Position();
    bufPos_ = bufEnd_ = 0;
}

void TReader::SetPosition(qint64 position) {
    if (position >= bufStart_ && position <= bufStart_ + bufEnd_) {
        bufPos_ = position - bufStart_;
        return;
    }
    stream_.Seek(position, soFromBeginning);
    bufStart_ = position;
    bufPos_ = bufEnd_ = 0;
}

bool TReader::Refill() {
    bufStart_ += bufEnd_;
    bufPos_ = bufEnd_ = 0;
    qint64 n = stream_.Read(buffer_.data(), static_cast<qint64>(buffer_.size()));
    if (n <= 0) return false;
    bufEnd_ = n;
    return true;
}

qint64 TReader::Remaining() const {
    return std::max<qint64>(0, stream_.Size() - Position());
}

void TReader::Read(void* data, qint64 count) {
    char* p = static_cast<char*>(data);
    while (count > 0) {
        if (bufPos_ == bufEnd_ && !Refill()) ReadPastEnd();
        qint64 n = std::min(bufEnd_ - bufPos_, count);
        std::memcpy(p, buffer_.data() + bufPos_, static_cast<size_t>(n));
        bufPos_ += n;
        p += n;
        count -= n;
    }
}

void TReader::SkipBytes(qint64 count) {
    if (count > Remaining()) ReadPastEnd();
    SetPosition(Position() + count);
}

std::int32_t TReader::ReadLength(int unitSize) {
    std::int32_t n;
    Read(&n, 4);
    n = qFromLittleEndian(n);
    if (n < 0 || static_cast<qint64>(n) * unitSize > Remaining()) ReadPastEnd();
    return n;
}

TValueType TReader::ReadValue() {
    std::uint8_t b;
    Read(&b, 1);
    return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
    TValueType t = ReadValue();
    --bufPos_;
    return t;
}

bool TReader::EndOfList() {
    return NextValue() == vaNull;
}

void TReader::ValueMismatch() {
    --bufPos_;
    SkipValue();
    InvalidValue();
}

void TReader::CheckValue(TValueType value) {
    if (ReadValue() != value) ValueMismatch();
}

void TReader::ExpectList() {
    if (ReadValue() != vaList) BadFormat();
}

QByteArray TReader::ReadRawStr() {
    std::uint8_t len;
    Read(&len, 1);
    QByteArray bytes(len, Qt::Uninitialized);
    Read(bytes.data(), len);
    return bytes;
}

QString TReader::ReadStr() {
    return Cp1252ToString(ReadRawStr());
}

void TReader::ReadSignature() {
    char sig[4];
    Read(sig, 4);
    if (std::memcmp(sig, "TPF0", 4) != 0) BadFormat();
}

void TReader::ReadPrefix(int& flags, int& childPos) {
    flags = 0;
    childPos = 0;
    auto b = static_cast<std::uint8_t>(NextValue());
    if ((b & 0xF0) != 0xF0) return;
    ++bufPos_;
    flags = b & 0x0F;
    if (flags & ffChildPos) {
        if (!IsIntTag(NextValue())) BadFormat();
        childPos = ReadInteger();
    }
}

void TReader::SkipSetBody() {
    for (;;) {
        std::uint8_t len;
        Read(&len, 1);
        if (len == 0) return;
        SkipBytes(len);
    }
}

void TReader::SkipValue() {
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList: {
        NestGuard guard(depth_, false);
        while (!EndOfList())
            SkipValue();
        ++bufPos_;
        return;
    }
    case vaInt8:
        return SkipBytes(1);
    case vaInt16:
        return SkipBytes(2);
    case vaInt32:
    case vaSingle:
        return SkipBytes(4);
    case vaExtended:
        return SkipBytes(10);
    case vaString:
    case vaIdent: {
        std::uint8_t len;
        Read(&len, 1);
        return SkipBytes(len);
    }
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        return SkipBytes(ReadLength(1));
    case vaWString:
        return SkipBytes(2 * static_cast<qint64>(ReadLength(2)));
    case vaSet:
        return SkipSetBody();
    case vaCollection: {
        NestGuard guard(depth_, false);
        while (!EndOfList()) {
            if (IsIntTag(NextValue())) SkipValue();
            ExpectList();
            while (!EndOfList())
                SkipProperty();
            ++bufPos_;
        }
        ++bufPos_;
        return;
    }
    case vaCurrency:
    case vaDate:
    case vaInt64:
        return SkipBytes(8);
    default:
        BadFormat();
    }
}

void TReader::SkipProperty() {
    ReadRawStr();
    SkipValue();
}

void TReader::SkipComponent(bool skipHeader) {
    NestGuard guard(depth_, false);
    if (skipHeader) {
        int flags, pos;
        ReadPrefix(flags, pos);
        ReadRawStr();
        ReadRawStr();
    }
    while (!EndOfList())
        SkipProperty();
    ++bufPos_;
    while (!EndOfList())
        SkipComponent(true);
    ++bufPos_;
}

QString TReader::NextPropName() {
    qint64 saved = Position();
    QString name;
    if (!EndOfList()) name = ReadStr();
    SetPosition(saved);
    return name;
}

std::int32_t TReader::ReadInteger() {
    switch (ReadValue()) {
    case vaInt8: {
        std::int8_t v;
        Read(&v, 1);
        return v;
    }
    case vaInt16: {
        std::int16_t v;
        Read(&v, 2);
        return qFromLittleEndian(v);
    }
    case vaInt32: {
        std::int32_t v;
        Read(&v, 4);
        return qFromLittleEndian(v);
    }
    default:
        ValueMismatch();
    }
}

std::int64_t TReader::ReadInt64() {
    if (NextValue() == vaInt64) {
        ++bufPos_;
        std::int64_t v;
        Read(&v, 8);
        return qFromLittleEndian(v);
    }
    return ReadInteger();
}

std::int32_t TReader::ReadIntegerOrFloat() {
    if (NextValue() == vaExtended) {
        double v = std::trunc(ReadFloat());
        if (!(v >= std::numeric_limits<std::int32_t>::min() &&
              v <= std::numeric_limits<std::int32_t>::max()))
            InvalidValue();
        return static_cast<std::int32_t>(v);
    }
    return ReadInteger();
}

bool TReader::ReadBoolean() {
    TValueType t = ReadValue();
    if (t == vaTrue) return true;
    if (t != vaFalse) {
        --bufPos_;
        SkipValue();
    }
    return false;
}

double TReader::ReadFloat() {
    TValueType t = NextValue();
    if (t == vaExtended) {
        ++bufPos_;
        unsigned char ext[10];
        Read(ext, 10);
        return ExtendedToDouble(ext);
    }
    if (IsIntTag(t) || t == vaInt64) return static_cast<double>(ReadInt64());
    ++bufPos_;
    ValueMismatch();
}

float TReader::ReadSingle() {
    TValueType t = NextValue();
    if (t == vaSingle) {
        ++bufPos_;
        std::uint32_t bits;
        Read(&bits, 4);
        bits = qFromLittleEndian(bits);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    if (IsIntTag(t) || t == vaInt64) return static_cast<float>(ReadInt64());
    ++bufPos_;
    ValueMismatch();
}

Currency TReader::ReadCurrency() {
    TValueType t = NextValue();
    if (t == vaCurrency) {
        ++bufPos_;
        std::int64_t v;
        Read(&v, 8);
        return Currency::FromRaw(qFromLittleEndian(v));
    }
    if (IsIntTag(t) || t == vaInt64) {
        std::int64_t v = ReadInt64();
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10000;
        if (v > limit || v < -limit) InvalidValue();
        return Currency::FromRaw(v * 10000);
    }
    ++bufPos_;
    ValueMismatch();
}

TDateTime TReader::ReadDate() {
    TValueType t = NextValue();
    if (t == vaDate) {
        ++bufPos_;
        std::uint64_t bits;
        Read(&bits, 8);
        bits = qFromLittleEndian(bits);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    if (IsIntTag(t) || t == vaInt64) return static_cast<double>(ReadInt64());
    ++bufPos_;
    ValueMismatch();
}

QByteArray TReader::ReadAnsiString() {
    TValueType t = ReadValue();
    if (t == vaString) {
        std::uint8_t len;
        Read(&len, 1);
        QByteArray bytes(len, Qt::Uninitialized);
        Read(bytes.data(), len);
        return bytes;
    }
    if (t == vaLString) {
        std::int32_t len = ReadLength(1);
        QByteArray bytes(len, Qt::Uninitialized);
        Read(bytes.data(), len);
        return bytes;
    }
    ValueMismatch();
}

QString TReader::ReadString() {
    TValueType t = NextValue();
    if (t == vaString || t == vaLString) return Cp1252ToString(ReadAnsiString());
    ++bufPos_;
    if (t == vaWString) {
        std::int32_t count = ReadLength(2);
        QString s(count, Qt::Uninitialized);
        Read(s.data(), static_cast<qint64>(count) * 2);
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar& c : s)
                c = QChar(qFromLittleEndian(c.unicode()));
        }
        return s;
    }
    if (t == vaUTF8String) {
        std::int32_t len = ReadLength(1);
        QByteArray bytes(len, Qt::Uninitialized);
        Read(bytes.data(), len);
        return QString::fromUtf8(bytes);
    }
    ValueMismatch();
}

QChar TReader::ReadChar() {
    QString s = ReadString();
    if (s.size() > 1) InvalidValue();
    return s.isEmpty() ? QChar() : s.at(0);
}

QString TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return QStringLiteral("False");
    case vaTrue:
        return QStringLiteral("True");
    case vaNil:
        return QStringLiteral("nil");
    case vaNull:
        return QStringLiteral("Null");
    default:
        ValueMismatch();
    }
}

QStringList TReader::ReadSet() {
    if (ReadValue() != vaSet) ValueMismatch();
    QStringList names;
    for (;;) {
        QString n = ReadStr();
        if (n.isEmpty()) return names;
        names << n;
    }
}

QByteArray TReader::ReadBinary() {
    if (ReadValue() != vaBinary) ValueMismatch();
    std::int32_t len = ReadLength(1);
    QByteArray bytes(len, Qt::Uninitialized);
    Read(bytes.data(), len);
    return bytes;
}

Variant TReader::ReadVariant() {
    TValueType t = NextValue();
    switch (t) {
    case vaNil:
        ++bufPos_;
        return {};
    case vaNull:
        ++bufPos_;
        return Variant::Null();
    case vaInt8:
        return Variant::FromInteger(ReadInteger(), varShortInt);
    case vaInt16:
        return Variant::FromInteger(ReadInteger(), varSmallint);
    case vaInt32:
        return Variant::FromInteger(ReadInteger(), varInteger);
    case vaInt64:
        return Variant(ReadInt64());
    case vaExtended:
        return Variant(ReadFloat());
    case vaSingle:
        return Variant(ReadSingle());
    case vaCurrency:
        return Variant(ReadCurrency());
    case vaDate:
        return Variant::FromDate(ReadDate());
    case vaFalse:
    case vaTrue:
        return Variant(ReadBoolean());
    case vaString:
    case vaLString:
    case vaUTF8String:
        return Variant::FromString(ReadString(), varUString);
    case vaWString:
        return Variant::FromString(ReadString(), varOleStr);
    default:
        ++bufPos_;
        ValueMismatch();
    }
}

void TReader::DropFixupsOf(const TCollection* collection) {
    for (Fixup& f : fixups_) {
        auto* item = dynamic_cast<TCollectionItem*>(f.instance);
        if (item && item->Collection() == collection) f.instance = nullptr;
    }
}

void TReader::ReadCollection(TCollection* collection) {
    NestGuard guard(depth_, false);
    collection->BeginUpdate();
    try {
        if (!EndOfList()) {
            // Items about to go must not be fixed up later.
            DropFixupsOf(collection);
            collection->Clear();
        }
        while (!EndOfList()) {
            if (IsIntTag(NextValue())) ReadInteger();
            TCollectionItem* item = collection->Add();
            CheckValue(vaList);
            while (!EndOfList())
                ReadProperty(item);
            ++bufPos_;
        }
        ++bufPos_;
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

TMethod TReader::FindMethod(TComponent* root, const QString& methodName) {
    TMethod method;
    if (root) method = root->ClassType()->MethodAddress(root, methodName);
    bool error = !method.Assigned();
    if (error && OnFindMethod) OnFindMethod(*this, methodName, method, error);
    if (error) InvalidValue();
    return method;
}

void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&,
                             bool) {
    if (definedDone_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedDone_ = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
    if (definedDone_ || !readData || name.compare(definedName_, Qt::CaseInsensitive) != 0) return;
    definedDone_ = true;
    TBytesStream data(ReadBinary());
    readData(data);
}

void TReader::SetRoot(TComponent* root) {
    TFiler::SetRoot(root);
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
    const TTypeInfo* type = prop->PropType;
    if (prop->IsReadOnly()) {
        bool sub = false;
        if (prop->Kind() == tkClass) {
            auto* c = dynamic_cast<TComponent*>(GetObjectProp(instance, prop));
            sub = c && c->ComponentStyle().Contains(csSubComponent);
        }
        if (!sub) throw EReadError(QStringLiteral("Property is read-only"));
    }
    switch (prop->Kind()) {
    case tkInteger: {
        if (NextValue() == vaIdent) {
            QString ident = ReadIdent();
            std::int64_t v = 0;
            if (!type->IdentToInt || !type->IdentToInt(ident, v)) InvalidValue();
            SetOrdProp(instance, prop, v);
        } else {
            SetOrdProp(instance, prop, ReadInteger());
        }
        return;
    }
    case tkChar:
    case tkWChar: {
        QChar c = ReadChar();
        if (type->OrdType == otUByte) {
            QByteArray b = StringToCp1252(QString(c));
            SetOrdProp(instance, prop, static_cast<std::uint8_t>(b.at(0)));
        } else {
            SetOrdProp(instance, prop, c.unicode());
        }
        return;
    }
    case tkEnumeration: {
        std::int64_t v = type->EnumValue(ReadIdent());
        if (v < 0) InvalidValue();
        SetOrdProp(instance, prop, v);
        return;
    }
    case tkSet: {
        std::uint32_t bits = 0;
        for (const QString& name : ReadSet()) {
            std::int64_t v = type->CompType ? type->CompType->EnumValue(name) : -1;
            if (v < 0 || v > 31) InvalidValue();
            bits |= std::uint32_t{1} << v;
        }
        SetOrdProp(instance, prop, bits);
        return;
    }
    case tkFloat:
        SetFloatProp(instance, prop, ReadFloat());
        return;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        SetStrProp(instance, prop, ReadString());
        return;
    case tkInt64:
        SetOrdProp(instance, prop, ReadInt64());
        return;
    case tkClass: {
        TValueType t = NextValue();
        if (t == vaNil) {
            ++bufPos_;
            SetObjectProp(instance, prop, nullptr);
        } else if (t == vaCollection) {
            ++bufPos_;
            auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, prop));
            if (!collection) InvalidValue();
            ReadCollection(collection);
        } else {
            QString name = ReadIdent();
            fixups_.push_back({instance, prop, name, current_});
        }
        return;
    }
    case tkMethod: {
        if (NextValue() == vaNil) {
            ++bufPos_;
            SetMethodProp(instance, prop, TMethod{});
            return;
        }
        TMethod method = FindMethod(root_, ReadIdent());
        if (method.Assigned() && method.Signature != type->Signature) InvalidValue();
        SetMethodProp(instance, prop, method);
        return;
    }
    case tkVariant:
        SetVariantProp(instance, prop, ReadVariant());
        return;
    default:
        InvalidValue();
    }
}

void TReader::ReadPropertyInner(TPersistent* instance, const QString& path) {
    QStringList steps = path.split(QLatin1Char('.'));
    TPersistent* target = instance;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const TPropInfo* p = target->ClassType()->FindProperty(steps[i]);
        if (!p) throw EReadError(QStringLiteral("Property %1 does not exist").arg(steps[i]));
        auto* next =
            p->Kind() == tkClass ? dynamic_cast<TPersistent*>(GetObjectProp(target, p)) : nullptr;
        if (!next) throw EReadError(QStringLiteral("Invalid property path"));
        target = next;
    }
    const QString& last = steps.back();
    if (const TPropInfo* prop = target->ClassType()->FindProperty(last)) {
        ReadPropValue(target, prop);
        return;
    }
    QString savedName = definedName_;
    bool savedDone = definedDone_;
    definedName_ = last;
    definedDone_ = false;
    try {
        DefineAllProperties(this, target);
    } catch (...) {
        definedName_ = savedName;
        definedDone_ = savedDone;
        throw;
    }
    bool done = definedDone_;
    definedName_ = savedName;
    definedDone_ = savedDone;
    if (!done) throw EReadError(QStringLiteral("Property %1 does not exist").arg(last));
}

bool TReader::OfferError(const QString& message) {
    bool handled = false;
    if (OnError) OnError(*this, message, handled);
    return handled;
}

void TReader::ReadProperty(TPersistent* instance) {
    QString path = ReadStr();
    qint64 valueStart = Position();
    propPath_ = path;
    declined_ = false;
    try {
        ReadPropertyInner(instance, path);
    } catch (Exception& e) {
        // A failure that one level below already offered and was refused passes on as is.
        if (declined_) throw;
        auto* component = dynamic_cast<TComponent*>(instance);
        QString objectName =
            component && !component->Name().isEmpty() ? component->Name() : instance->ClassName();
        QString message = QStringLiteral("Error reading %1%2%3: %4")
                              .arg(objectName, QStringLiteral("."), path, e.Message());
        e.SetMessage(message);
        if (dynamic_cast<EStreamFormatError*>(&e) || !OfferError(message)) {
            declined_ = true;
            throw;
        }
        // Handled: drop the entry, whatever part of its value was read.
        SetPosition(valueStart);
        SkipValue();
    }
}

void TReader::ReadProperties(TPersistent* instance) {
    while (!EndOfList())
        ReadProperty(instance);
    ++bufPos_;
}

TClass TReader::FindComponentClass(const QString& className) const {
    TClass componentClass = TComponent::StaticClass();
    if (root_) {
        for (const TPropInfo* p : root_->ClassType()->Properties()) {
            if (p->Kind() != tkClass) continue;
            TClass c = p->PropType->ClassType();
            if (c && c->ClassName().compare(className, Qt::CaseInsensitive) == 0 &&
                c->InheritsFrom(componentClass) && !c->IsAbstract())
                return c;
        }
    }
    TClass c = GetClass(className);
    if (!c || !c->InheritsFrom(componentClass))
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    return c;
}

void TReader::Forget(TComponent* component) {
    std::replace(loaded_.begin(), loaded_.end(), component, static_cast<TComponent*>(nullptr));
    for (Fixup& f : fixups_)
        if (f.component == component || f.instance == component) f.instance = nullptr;
    if (current_ == component) current_ = nullptr;
}

void TReader::ReadDataInner(TComponent* instance) {
    while (!EndOfList())
        ReadProperty(instance);
    ++bufPos_;
    TComponent* oldParent = parent_;
    TComponent* oldOwner = owner_;
    parent_ = instance->GetChildParent();
    owner_ = instance->GetChildOwner();
    if (!owner_) owner_ = root_;
    try {
        if (IgnoreChildren) {
            while (!EndOfList())
                SkipComponent(true);
        } else {
            while (!EndOfList())
                ReadComponent(nullptr);
        }
        ++bufPos_;
    } catch (...) {
        parent_ = oldParent;
        owner_ = oldOwner;
        throw;
    }
    parent_ = oldParent;
    owner_ = oldOwner;
}

TComponent* TReader::ReadComponent(TComponent* component) {
    NestGuard guard(depth_, false);
    int flags, childPos;
    ReadPrefix(flags, childPos);
    QString className = ReadStr();
    QString name = ReadStr();
    if (!watcher_) watcher_.reset(NewObject<Watcher>([this](TComponent* gone) { Forget(gone); }));

    TComponent* result = component;
    bool created = false;
    try {
        if (!result && (flags & ffInherited)) {
            result = owner_ ? owner_->FindComponent(name) : nullptr;
            if (!result) throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(name));
        } else if (!result) {
            TClass cls = FindComponentClass(className);
            result = dynamic_cast<TComponent*>(cls->Create(owner_));
            if (!result) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
            created = true;
            watcher_->FreeNotification(result);
        }
        result->IncludeState(csLoading);
        result->IncludeState(csReading);
        if (!(flags & ffInherited)) {
            QString newName = name;
            if (OnSetName) OnSetName(*this, result, newName);
            result->SetName(newName);
        }
    } catch (EStreamFormatError&) {
        if (created) result->Free();
        throw;
    } catch (Exception& e) {
        if (created) result->Free();
        SkipComponent(false);
        if (!OfferError(e.Message())) throw;
        return nullptr;
    }

    TComponent* savedCurrent = current_;
    current_ = result;
    try {
        if (parent_) {
            // An inherited record names an existing object, which may be the parent's own
            // ancestor: a cycle in the tree would never end.
            int steps = 0;
            for (TComponent* p = parent_; p && steps < 100000; p = p->GetParentComponent(), ++steps)
                if (p == result) BadFormat();
            result->SetParentComponent(parent_);
        }
        if (flags & ffInline) result->SetInline(true);
        result->ReadState(*this);
        ReadDataInner(result);
        result->ExcludeState(csReading);
        if ((flags & ffChildPos) && parent_) parent_->SetChildOrder(result, childPos);
    } catch (...) {
        current_ = savedCurrent;
        if (created)
            result->Free();
        else
            result->ExcludeState(csReading);
        throw;
    }
    current_ = savedCurrent;
    if (created || std::find(loaded_.begin(), loaded_.end(), result) == loaded_.end())
        loaded_.push_back(result);
    return result;
}

void TReader::FixupReferences() {
    // By index: a setter may free objects, which clears their entries.
    for (size_t i = 0; i < fixups_.size(); ++i) {
        Fixup f = fixups_[i];
        if (!f.instance) continue;
        QString name = f.name;
        if (OnReferenceName) OnReferenceName(*this, name);
        TComponent* target = FindNestedComponent(root_, name);
        if (target) {
            SetObjectProp(f.instance, f.prop, target);
        } else if (IsDottedName(name)) {
            AddPendingReference({f.instance, f.prop, name, f.component ? f.component : root_});
        } else {
            SetObjectProp(f.instance, f.prop, nullptr);
        }
    }
    fixups_.clear();
}

void TReader::CallLoaded() {
    for (size_t i = 0; i < loaded_.size(); ++i)
        if (TComponent* c = loaded_[i]) c->Loaded();
}

void TReader::BeginRead() {
    fixups_.clear();
    loaded_.clear();
    declined_ = false;
}

void TReader::EndRead(bool success) {
    if (!success) {
        for (TComponent* c : loaded_)
            if (c) c->ExcludeState(csReading);
    }
    fixups_.clear();
    loaded_.clear();
    if (watcher_) {
        watcher_->Stop();
        watcher_.reset();
    }
}

void TReader::ReadComponents(TComponent* owner, TComponent* parent,
                             const std::function<void(TComponent*)>& proc) {
    TNameSpaceWriteLock nameLock;
    SetRoot(owner);
    owner_ = owner;
    parent_ = parent;
    BeginRead();
    try {
        while (!EndOfList()) {
            ReadSignature();
            TComponent* c = ReadComponent(nullptr);
            if (c && proc) proc(c);
        }
        ++bufPos_;
        FixupReferences();
        CallLoaded();
        EndRead(true);
    } catch (...) {
        EndRead(false);
        throw;
    }
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    TNameSpaceWriteLock nameLock;
    BeginRead();
    ReadSignature();
    int flags, childPos;
    ReadPrefix(flags, childPos);
    QString className = ReadStr();
    QString name = ReadStr();
    bool created = false;
    if (!root) {
        TClass cls = GetClass(className);
        if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
            throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
        root = dynamic_cast<TComponent*>(cls->Create(nullptr));
        if (!root) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
        created = true;
    }
    try {
        SetRoot(root);
        owner_ = root;
        parent_ = nullptr;
        current_ = root;
        root->IncludeState(csLoading);
        root->IncludeState(csReading);
        QString newName = name;
        if (OnSetName) OnSetName(*this, root, newName);
        // A top-level name must not clash with another window's.
        QString unique = newName;
        for (int i = 1; !unique.isEmpty(); ++i) {
            TComponent* other = FindGlobalComponent(unique);
            if (!other || other == root) break;
            unique = QStringLiteral("%1_%2").arg(newName).arg(i);
        }
        root->SetName(unique);
        root->ReadState(*this);
        ReadDataInner(root);
        root->ExcludeState(csReading);
        loaded_.push_back(root);
        FixupReferences();
        CallLoaded();
        EndRead(true);
    } catch (...) {
        EndRead(false);
        if (created)
            root->Free();
        else
            root->ExcludeState(csReading);
        throw;
    }
    return root;
}
