// Writing the component stream: values by their tags, object records with the
// properties that differ from their defaults, references by name.

#include "platform/core/classcast.h"
#include "platform/core/collection.h"
#include "platform/core/extended.h"
#include "platform/core/streams.h"
#include "platform/streaming/cp1252.h"
#include "platform/streaming/filer_p.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

using namespace rl_filer;

namespace {

bool IsOwnedBy(TComponent* component, TComponent* root) {
    for (TComponent* c = component; c; c = c->Owner())
        if (c == root) return true;
    return false;
}

// Copies the low bytes of the characters to out; answers every character or-ed together,
// below 0x80 when the text is ASCII. No early exit, so that the loop stays simple.
char16_t NarrowInto(const QString& text, char* out) {
    // constData: utf16() would copy a string made from static data to end it with a zero.
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        all |= chars[i];
        out[i] = static_cast<char>(chars[i]);
    }
    return all;
}

} // namespace

TWriter::TWriter(TStream& stream, int bufSize) : TFiler(stream, bufSize) {
    writing_ = true;
}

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
        stream_.WriteBuffer(buffer_, n);
    }
}

qint64 TWriter::Position() const {
    return stream_.Position() + bufPos_;
}

void TWriter::WriteThrough(const void* data, qint64 count) {
    const char* p = static_cast<const char*>(data);
    const qint64 size = bufSize_;
    while (count > 0) {
        if (bufPos_ == size) FlushBuffer();
        if (bufPos_ == 0 && count >= size) {
            stream_.WriteBuffer(p, count);
            return;
        }
        qint64 n = std::min(size - bufPos_, count);
        std::memcpy(buffer_ + bufPos_, p, static_cast<size_t>(n));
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
    WriteStr(QString(), value);
}

void TWriter::WriteStr(const QString& first, const QString& second) {
    // Names are ASCII, where the code page's bytes are the characters: written without a
    // converted copy, as every property of every page goes through here.
    const qsizetype size = first.size() + second.size();
    if (size <= 255) {
        std::array<char, 256> bytes;
        bytes[0] = static_cast<char>(size);
        char16_t all = NarrowInto(first, bytes.data() + 1);
        all |= NarrowInto(second, bytes.data() + 1 + first.size());
        if (all < 0x80) {
            Write(bytes.data(), size + 1);
            return;
        }
    }
    WriteRawStr(StringToCp1252(first + second));
}

void TWriter::WriteInteger(std::int32_t value) {
    // Tag and value in one write.
    std::array<uchar, 5> bytes;
    qsizetype size;
    if (value >= -128 && value <= 127) {
        bytes[0] = vaInt8;
        bytes[1] = static_cast<uchar>(static_cast<std::int8_t>(value));
        size = 2;
    } else if (value >= -32768 && value <= 32767) {
        bytes[0] = vaInt16;
        qToLittleEndian(static_cast<std::int16_t>(value), bytes.data() + 1);
        size = 3;
    } else {
        bytes[0] = vaInt32;
        qToLittleEndian(value, bytes.data() + 1);
        size = 5;
    }
    Write(bytes.data(), size);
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
    if (value.size() > 0 && value.size() < 256) {
        // Plain ASCII is the single-byte form as it is: no converted copy. (The empty
        // string takes the wide form below.)
        std::array<char, 257> bytes;
        if (NarrowInto(value, bytes.data() + 2) < 0x80) {
            bytes[0] = static_cast<char>(vaString);
            bytes[1] = static_cast<char>(value.size());
            Write(bytes.data(), value.size() + 2);
            return;
        }
    }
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
    // Most identifiers are none of the four words.
    if (ident.size() < 3 || ident.size() > 5) {
        WriteValue(vaIdent);
        WriteStr(ident);
    } else if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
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
        // Item properties are named from the item, not from the collection's holder.
        QScopedValueRollback path(propPath_, QString());
        for (int i = 0; i < collection->Count(); ++i) {
            WriteListBegin();
            WriteProperties(collection->Items(i));
            WriteListEnd();
        }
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
    WriteStr(propPath_, name);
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
    auto restore = qScopeGuard([component, wasWriting] {
        if (!wasWriting) component->ExcludeState(csWriting);
    });
    WriteDescendent(component, nullptr);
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
        auto* sub = ClassCast<TComponent>(object);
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
        auto* component = ClassCast<TComponent>(object);
        if (component && !component->ComponentStyle().Contains(csSubComponent)) {
            // An unnamed target cannot be found again: leave the entry out.
            QString ref = ComponentReferenceName(component);
            if (ref.isEmpty()) return;
            WritePropName(prop->Name);
            WriteIdent(ref);
        } else if (auto* persistent = ClassCast<TPersistent>(object)) {
            {
                // Grown and cut back in place: no new string per nested property.
                const qsizetype length = propPath_.size();
                auto restore = qScopeGuard([&] { propPath_.truncate(length); });
                propPath_ += prop->Name;
                propPath_ += QLatin1Char('.');
                WriteProperties(persistent);
            }
            if (auto* collection = ClassCast<TCollection>(object)) {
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
