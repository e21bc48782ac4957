// Writing the component stream: values by their tags, object records with the
// properties that differ from their defaults, references by name.

#include "platform/core/classcast.h"
#include "platform/core/collection.h"
#include "platform/core/extended.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/streaming/cp1252.h"
#include "platform/streaming/filer_p.h"
#include "platform/streaming/writeplan_p.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

using namespace rl_filer;

namespace {

// Climbs the chain of owners. A component counts as owned by itself, and a null component or a
// null root gives false.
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
        // The or-ed value keeps the high bits that narrowing drops: U+0141 narrows to 0x41, an
        // "A", but leaves 0x141 here, so the caller knows that the bytes in out are of no use.
        all |= chars[i];
        out[i] = static_cast<char>(chars[i]);
    }
    return all;
}

// The integer's tag and value in the smallest form, into out (room for five bytes); answers
// the bytes it took.
inline qsizetype EncodeInteger(std::int32_t value, char* out) {
    // The value 100 takes two bytes; 200 is beyond the 8-bit range, so it takes three: the vaInt16
    // tag, then C8 00.
    if (value >= -128 && value <= 127) {
        out[0] = static_cast<char>(vaInt8);
        out[1] = static_cast<char>(value);
        return 2;
    }
    if (value >= -32768 && value <= 32767) {
        out[0] = static_cast<char>(vaInt16);
        qToLittleEndian(static_cast<std::int16_t>(value), out + 1);
        return 3;
    }
    out[0] = static_cast<char>(vaInt32);
    qToLittleEndian(value, out + 1);
    return 5;
}

} // namespace

TWriter::TWriter(TStream& stream, int bufSize) : TFiler(stream, bufSize) {
    writing_ = true;
}

TWriter::~TWriter() {
    // A failure of this last flush is lost. Code that has to know whether everything was written
    // calls FlushBuffer itself before the writer goes away.
    try {
        FlushBuffer();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

void TWriter::FlushBuffer() {
    if (bufPos_ > 0) {
        qint64 n = bufPos_;
        // Emptied before the write, so that if the stream throws, the flush in the destructor does
        // not send the same bytes a second time.
        bufPos_ = 0;
        stream_.WriteBuffer(buffer_, n);
    }
}

qint64 TWriter::Position() const {
    // Bytes still in the buffer count as written: with the stream at 4096 and 10 bytes waiting,
    // the answer is 4106.
    return stream_.Position() + bufPos_;
}

// Fills the buffer, flushes it when full, and hands a run at least as long as the buffer straight
// to the stream once nothing is waiting. With a buffer of 256 holding 200 bytes, a run of 400
// first gives 56 to fill it; after the flush the other 344 go out directly. Order is kept because
// the direct write happens only with an empty buffer.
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

inline void TWriter::WriteShort(const TShortBytes& bytes) {
    if (!bytes.IsShort()) {
        Write(bytes.Long.constData(), bytes.Long.size());
    } else if (bufSize_ - bufPos_ >= TShortBytes::kRoom) {
        // The whole room in one move; only Size bytes count.
        std::memcpy(buffer_ + bufPos_, bytes.Data, TShortBytes::kRoom);
        // What was copied beyond Size lies past bufPos_, where the next write covers it. The room
        // asked for above is therefore the full 64 bytes, even for a name of five.
        bufPos_ += bytes.Size;
    } else {
        Write(bytes.Data, bytes.Size);
    }
}

// Writes the property's name with the path of the objects that hold it in front, as one short
// string. Without a path the prepared bytes already are that string, length included.
inline void TWriter::WriteStepName(const TWriteStep& step) {
    if (pathLength_ == 0) {
        WriteShort(step.NameStr);
        return;
    }
    // A short path and name: moves of fixed size from the path's and the name's room, each
    // later one writing over what the one before copied beyond its part.
    constexpr qsizetype kPathRoom = 64;
    constexpr qsizetype kNameRoom = TShortBytes::kRoom - 1;
    const qsizetype nameSize = step.NameStr.Size - 1;
    // Both moves have a fixed size, so the buffer needs 1 + 64 + 63 bytes free whatever the real
    // lengths are. With the path "Font." and the name "Size" the length byte is 9, the path's room
    // goes to out + 1, the name's room to out + 6, and 10 bytes count. The length is at most 127
    // here, so nothing has to be cut; longer paths or names go to WritePropName, which does cut.
    if (step.NameStr.IsShort() && pathLength_ <= kPathRoom &&
        bufSize_ - bufPos_ >= 1 + kPathRoom + kNameRoom) {
        const qsizetype length = pathLength_ + nameSize;
        char* out = buffer_ + bufPos_;
        out[0] = static_cast<char>(length);
        std::memcpy(out + 1, path_.data(), kPathRoom);
        std::memcpy(out + 1 + pathLength_, step.NameStr.Data + 1, kNameRoom);
        bufPos_ += 1 + length;
        return;
    }
    const QByteArrayView name = step.Name();
    WritePropName(name.data(), name.size());
}

void TWriter::WriteSignature() {
    Write("TPF0", 4);
}

// The flags sit in the lower four bits under an upper half of ones, so flags of 1 give the byte
// F1. Without flags no byte is written at all, and childPos follows only when its flag is set.
void TWriter::WritePrefix(int flags, int childPos) {
    if (flags == 0) return;
    auto b = static_cast<std::uint8_t>(0xF0 | (flags & 0x0F));
    Write(&b, 1);
    if (flags & ffChildPos) WriteInteger(static_cast<std::int32_t>(childPos));
}

void TWriter::WriteRawStr(const QByteArray& bytes) {
    // The length byte and the copy below use the same cut length: of 300 bytes the first 255 are
    // written under a length of 255.
    auto len = static_cast<std::uint8_t>(std::min<qsizetype>(bytes.size(), 255));
    Write(&len, 1);
    Write(bytes.constData(), len);
}

// Writes prefix and text if the text is ASCII. On false nothing counts as written, since any stray
// bytes lie past bufPos_ or in the local copy, and the caller must write the value another way.
// The local copy holds a prefix of two and 255 characters, so callers check the length of value
// first.
inline bool TWriter::WriteNarrowed(const QString& value, const char* prefix, qsizetype prefixSize) {
    const qsizetype size = prefixSize + value.size();
    // Narrowed straight into the buffer when it has room (the buffer counts the bytes only
    // when they do), else through a copy.
    std::array<char, 2 + 255> bytes;
    const bool inPlace = bufSize_ - bufPos_ >= size;
    char* out = inPlace ? buffer_ + bufPos_ : bytes.data();
    if (NarrowInto(value, out + prefixSize) >= 0x80) return false;
    std::memcpy(out, prefix, static_cast<size_t>(prefixSize));
    if (inPlace)
        bufPos_ += size;
    else
        Write(bytes.data(), size);
    return true;
}

void TWriter::WriteStr(const QString& value) {
    // The name of every component a report makes, and the end of every set.
    if (value.isEmpty()) {
        const char none = 0;
        Write(&none, 1);
        return;
    }
    // Names are ASCII, where the code page's bytes are the characters: written without a
    // converted copy.
    if (value.size() <= 255) {
        const char length = static_cast<char>(value.size());
        if (WriteNarrowed(value, &length, 1)) return;
    }
    // Text beyond ASCII or longer than 255 characters gets here, and WriteRawStr keeps no more
    // than its first 255 bytes.
    WriteRawStr(StringToCp1252(value));
}

void TWriter::WriteInteger(std::int32_t value) {
    // Five bytes is the largest form, so with that much room the value is encoded in place without
    // knowing its size beforehand.
    if (bufSize_ - bufPos_ >= 5) {
        bufPos_ += EncodeInteger(value, buffer_ + bufPos_);
        return;
    }
    std::array<char, 5> bytes{};
    Write(bytes.data(), EncodeInteger(value, bytes.data()));
}

void TWriter::WriteInteger(std::int64_t value) {
    // A value that fits 32 bits takes the shorter forms, so 7 costs two bytes even when it comes
    // from a 64-bit property. 3000000000 does not fit and takes the tag and eight bytes.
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
    // The bits are put in order as an integer; swapping them inside a float could change the value
    // on its way through a register.
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bits = qToLittleEndian(bits);
    Write(&bits, 4);
}

void TWriter::WriteCurrency(Currency value) {
    WriteValue(vaCurrency);
    // The scaled integer is written as it is, so an amount is not rounded through floating point.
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

// One length byte reaches 255, so a run of 256 bytes is the first to take the vaLString tag with a
// four-byte length.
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
    // The length written is in UTF-16 units, not bytes: three characters give a count of 3 and six
    // bytes. Half the 32-bit range is the limit, so that the byte count stays within it too.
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
        const char tagAndLength[] = {static_cast<char>(vaString), static_cast<char>(value.size())};
        if (WriteNarrowed(value, tagAndLength, 2)) return;
    }
    QByteArray utf8 = value.toUtf8();
    // UTF-8 is taken only when it is shorter than two bytes a character. "Grüße" is 7 bytes
    // against 10, so it goes as UTF-8; six Cyrillic letters are 12 against 12 and go wide. The
    // empty string compares 0 with 0 and goes wide as well.
    if (utf8.size() < 2 * value.size()) {
        // The single-byte form equals the UTF-8 form only for plain ASCII.
        bool ascii = utf8.size() == value.size();
        // Short ASCII has already gone out above; ASCII of 256 characters or more comes here and
        // gets the four-byte length.
        if (ascii)
            WriteAnsiString(utf8);
        else
            WriteUTF8String(value);
    } else {
        WriteWideString(value);
    }
}

// The words False, True, Null and nil, in any case, become a bare tag without text. They are three
// to five characters long, so the length test spares other identifiers the four comparisons.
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

// An empty string ends the set, so names must not hold one: a reader would stop there and take
// what follows for something else.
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
    // The length goes before the data, so the data is gathered in memory first.
    TMemoryStream data;
    writeData(data);
    WriteBinary(data.Bytes());
}

void TWriter::WriteCollection(TCollection* collection) {
    WriteValue(vaCollection);
    if (collection) {
        // Item properties are named from the item, not from the collection's holder.
        const qsizetype pathLength = pathLength_;
        // The whole array is saved, not just the length: with the length at 0, an item's nested
        // object writes its own path, such as "Font.", over the start of the holder's. The guard
        // puts both back even when an item throws.
        const std::array<char, 255> path = path_;
        auto restore = qScopeGuard([&] {
            pathLength_ = pathLength;
            path_ = path;
        });
        pathLength_ = 0;
        for (int i = 0; i < collection->Count(); ++i) {
            WriteListBegin();
            WriteProperties(collection->Items(i));
            WriteListEnd();
        }
    }
    // Closes the collection itself, after the end of each item. It is written for a null
    // collection too, which then reads as an empty one.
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
    // An unsigned 32-bit value such as 4000000000 does not fit the signed 32-bit form, so these
    // types go through the 64-bit overload, which still picks the short forms for small values.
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
    // This type keeps the wide form even for plain ASCII, whereas the string types below take
    // whichever form WriteString chooses.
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
    if (name.size() <= 255) {
        std::array<char, 256> bytes;
        if (NarrowInto(name, bytes.data()) < 0x80) {
            WritePropName(bytes.data(), name.size());
            return;
        }
    }
    WritePropName(StringToCp1252(name));
}

// The path comes first and the whole is cut at 255 bytes: a path of 250 and a name of 10 leave
// five bytes of the name. pathLength_ can be larger than the array, because WriteObjectStep counts
// what it could not keep; the minimum below stops the read at the array's end.
void TWriter::WritePropName(const char* name, qsizetype size) {
    const qsizetype length = std::min<qsizetype>(pathLength_ + size, 255);
    const auto lengthByte = static_cast<std::uint8_t>(length);
    Write(&lengthByte, 1);
    const qsizetype fromPath = std::min(pathLength_, length);
    Write(path_.data(), fromPath);
    Write(name, length - fromPath);
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
    if (!(hasData || Everything) || !writeData) return;
    // Once the name is out a value has to follow, so the tests for data and for a writing
    // procedure come before it.
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&,
                                   const TStreamProc& writeData, bool hasData) {
    if (!(hasData || Everything) || !writeData) return;
    WritePropName(name);
    WriteBinary(writeData);
}

void TWriter::WriteRootComponent(TComponent* root) {
    // The root is set before anything is written, since references are named relative to it and
    // children are asked for with it.
    SetRoot(root);
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component) {
    // A component already being written when this call begins keeps csWriting afterwards; only the
    // call that set the state clears it, also when writing throws.
    bool wasWriting = component->ComponentState().Contains(csWriting);
    component->IncludeState(csWriting);
    auto restore = qScopeGuard([component, wasWriting] {
        if (!wasWriting) component->ExcludeState(csWriting);
    });
    WriteDescendent(component, nullptr);
}

// The record is the class name, the component's name, its properties and an end mark, then its
// children and a second end mark. Both marks are written even without children or with
// IgnoreChildren set, since a reader counts on them.
void TWriter::WriteDescendent(TComponent* component, TComponent*) {
    NestGuard guard(depth_, true);
    const TWritePlan& plan = PlanOf(component->ClassType());
    WriteShort(plan.ClassName);
    WriteStr(component->Name());
    WriteProperties(component, plan);
    WriteListEnd();
    if (!IgnoreChildren)
        component->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
    WriteListEnd();
}

const TWritePlan& TWriter::PlanOf(TClass cls) {
    // A slot per class by its address; a page holds few classes.
    const auto hash = reinterpret_cast<std::uintptr_t>(cls) * std::uint64_t{0x9E3779B97F4A7C15};
    // The top six bits of the product choose the slot. Two classes may share one and push each
    // other out, which costs just another WritePlanOf. The reference returned is to the plan, not
    // to the slot, so a caller can go on using it while nested objects refill the slot.
    auto& slot = plans_[static_cast<size_t>(hash >> 58) % plans_.size()];
    if (slot.first != cls) slot = {cls, &WritePlanOf(cls)};
    return *slot.second;
}

void TWriter::WriteProperties(TPersistent* instance) {
    WriteProperties(instance, PlanOf(instance->ClassType()));
}

// Answers false with nothing written, and the caller then takes WriteOrdinalStep. The room asked
// for is one full move for the name and one for the value, which starts at most 64 bytes in.
inline bool TWriter::WriteOrdinalStepInPlace(const TWriteStep& step, std::int64_t value) {
    // Most of a page's values: an integer or an enumeration under a name without a path,
    // moved straight in.
    if (pathLength_ != 0 || !step.NameStr.IsShort() || bufSize_ - bufPos_ < 2 * TShortBytes::kRoom)
        return false;
    char* out = buffer_ + bufPos_;
    if (step.Kind == TWriteStep::Integer) {
        std::memcpy(out, step.NameStr.Data, TShortBytes::kRoom);
        out += step.NameStr.Size;
        // For a property "Left" with the value 10 the name takes five bytes, length included, and
        // the integer two, so the position moves by seven.
        bufPos_ += step.NameStr.Size + EncodeInteger(static_cast<std::int32_t>(value), out);
        return true;
    }
    if (step.Kind == TWriteStep::Enumeration && value >= 0 &&
        value < static_cast<std::int64_t>(step.Values.size())) {
        const TShortBytes& ident = step.Values[static_cast<size_t>(value)];
        if (!ident.IsShort()) return false;
        std::memcpy(out, step.NameStr.Data, TShortBytes::kRoom);
        // This must come after the name's move, because it starts at the name's real end and
        // covers the surplus bytes copied there.
        std::memcpy(out + step.NameStr.Size, ident.Data, TShortBytes::kRoom);
        bufPos_ += step.NameStr.Size + ident.Size;
        return true;
    }
    return false;
}

void TWriter::WriteProperties(TPersistent* instance, const TWritePlan& plan) {
    NestGuard guard(depth_, true);
    for (const TWriteStep& step : plan.Steps) {
        // Most properties of a page's objects are ordinals at their default.
        if (step.ReadOrd) {
            // These steps are known to be always stored, so one typed read and one comparison
            // settle them. A step without HasSkip has no value to leave out and is written each
            // time. The other steps go to WriteStep, which looks at the instance.
            const std::int64_t v = step.ReadOrd(*step.Prop, instance);
            if ((!step.HasSkip || v != step.Skip || Everything) &&
                !WriteOrdinalStepInPlace(step, v))
                WriteOrdinalStep(step, v);
            continue;
        }
        WriteStep(instance, step);
    }
    // Properties that the object defines itself come after the published ones. The path is still
    // in force, so a name they pass to DefineProperty gets it in front too.
    DefineAllProperties(this, instance, plan.IsComponent, plan.IsStrings);
}

// Gives the name by which a reader can find the component from the lookup root, or an empty string
// when there is none. A component the root owns directly goes by its bare name, and the root
// itself is "Owner".
QString TWriter::ComponentReferenceName(TComponent* component) const {
    TComponent* owner = component->Owner();
    if (owner == lookupRoot_) return component->Name();
    if (component == lookupRoot_) return QStringLiteral("Owner");
    if (owner && !owner->Name().isEmpty() && !component->Name().isEmpty()) {
        // An owner inside the root's tree is named by the same rules, so Edit1 in Frame1 on the
        // root becomes "Frame1.Edit1", and deeper nesting adds a part per level. An owner outside
        // the tree gives just its own name, without its owners.
        if (IsOwnedBy(owner, lookupRoot_)) {
            QString ownerPath = ComponentReferenceName(owner);
            return ownerPath.isEmpty() ? QString()
                                       : ownerPath + QLatin1Char('.') + component->Name();
        }
        return owner->Name() + QLatin1Char('.') + component->Name();
    }
    // Reached when the component has no owner or an unnamed one.
    if (!component->Name().isEmpty()) return component->Name() + QLatin1String(".Owner");
    return {};
}

void TWriter::WriteStep(TPersistent* instance, const TWriteStep& step) {
    const TPropInfo* prop = step.Prop;
    if (step.Kind == TWriteStep::Object) {
        WriteObjectStep(instance, step);
        return;
    }
    if (step.Kind == TWriteStep::Other) {
        WriteOtherProperty(instance, prop);
        return;
    }
    // Asked only now because the object and other branches make this test themselves, after checks
    // of their own.
    if (!prop->IsStored(instance)) return;
    switch (step.Kind) {
    case TWriteStep::Integer:
    case TWriteStep::NamedInteger:
    case TWriteStep::Enumeration:
    case TWriteStep::Set: {
        const std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default && !Everything) return;
        WriteOrdinalStep(step, v);
        return;
    }
    case TWriteStep::Float: {
        const double v = GetFloatProp(instance, prop);
        // Zero is left out whatever default the property declares. Negative zero compares equal
        // and is left out as well, while a NaN is written.
        if (v == 0.0 && !Everything) return;
        WriteStepName(step);
        WriteFloat(v);
        return;
    }
    case TWriteStep::String: {
        const QString v = GetStrProp(instance, prop);
        if (v.isEmpty() && !Everything) return;
        WriteStepName(step);
        WriteString(v);
        return;
    }
    case TWriteStep::Int64: {
        const std::int64_t v = GetOrdProp(instance, prop);
        if (v == 0 && !Everything) return;
        WriteOrdinalStep(step, v);
        return;
    }
    default:
        return;
    }
}

void TWriter::WriteOrdinalStep(const TWriteStep& step, std::int64_t value) {
    WriteStepName(step);
    switch (step.Kind) {
    case TWriteStep::Integer:
        WriteInteger(static_cast<std::int32_t>(value));
        return;
    case TWriteStep::NamedInteger:
        WriteNamedInteger(step.Prop->PropType, value);
        return;
    // The table holds tag and identifier ready to copy. A value outside it, negative ones
    // included, gets its name from the type instead.
    case TWriteStep::Enumeration:
        if (value >= 0 && value < static_cast<std::int64_t>(step.Values.size()))
            WriteShort(step.Values[static_cast<size_t>(value)]);
        else
            WriteIdent(step.Prop->PropType->EnumName(value));
        return;
    case TWriteStep::Set:
        // The value 5 has bits 0 and 2 set: Values[0] is written, bits &= bits - 1 leaves 4, then
        // Values[2] is written and the loop ends. The empty string after it closes the set. Values
        // has 32 entries, so each bit has one.
        WriteValue(vaSet);
        // Members in order from bit 0; only the 32 bits a set has.
        for (auto bits = static_cast<std::uint32_t>(value); bits != 0; bits &= bits - 1)
            WriteShort(step.Values[static_cast<size_t>(std::countr_zero(bits))]);
        WriteStr(QString());
        return;
    default:
        WriteInteger(value);
        return;
    }
}

void TWriter::WriteNamedInteger(const TTypeInfo* type, std::int64_t value) {
    // A page names the same few colours and character sets again and again; the names are
    // found once per thread.
    struct Named {
        const TTypeInfo* type;
        std::int64_t value;
        TShortBytes bytes;
    };
    thread_local std::vector<Named> named;
    // Both type and value must match, since two types may give the same number different names.
    for (const Named& n : named)
        if (n.type == type && n.value == value) {
            WriteShort(n.bytes);
            return;
        }
    QString ident;
    const bool hasName = type->IntToIdent(value, ident);
    // Written through a separate writer so that the bytes can be kept for the next time. A value
    // without a name is captured as a plain number and remembered the same way.
    const QByteArray bytes = CaptureWrite([&](TWriter& w) {
        if (hasName)
            w.WriteIdent(ident);
        else
            w.WriteInteger(static_cast<std::int32_t>(value));
    });
    Write(bytes.constData(), bytes.size());
    constexpr size_t kMaxNamed = 64;
    // The limit keeps the search above short. Further values are still written correctly, but
    // their names are looked up each time.
    if (named.size() < kMaxNamed) {
        named.push_back({type, value, {}});
        named.back().bytes.Set(bytes);
    }
}

// Writes a property that holds an object in one of three ways: a component that is not a
// sub-component as a reference by name, any other persistent object as its own properties under a
// longer path, and a collection with its items after those properties.
void TWriter::WriteObjectStep(TPersistent* instance, const TWriteStep& step) {
    const TPropInfo* prop = step.Prop;
    TObject* object = GetObjectProp(instance, prop);
    if (!object) {
        // A reference to nothing, so that a reference is taken back.
        const TClass cls = prop->PropType->ClassType();
        if (Everything && !prop->IsReadOnly() && prop->IsStored(instance) && cls &&
            cls->InheritsFrom(TComponent::StaticClass())) {
            WriteStepName(step);
            WriteValue(vaNil);
        }
        return;
    }
    const TWritePlan* plan = &PlanOf(object->ClassType());
    // The plan has already established that the class descends from TComponent, so the static cast
    // holds.
    auto* component = plan->IsComponent ? static_cast<TComponent*>(object) : nullptr;
    const bool sub = component && component->ComponentStyle().Contains(csSubComponent);
    // The plan keeps read-only properties of class type, because only the object found here shows
    // whether it is a sub-component.
    if (prop->IsReadOnly() && !sub) return;
    if (!prop->IsStored(instance)) return;
    if (component && !sub) {
        // An unnamed target cannot be found again: leave the entry out.
        QString ref = ComponentReferenceName(component);
        if (ref.isEmpty() && !Everything) return;
        WriteStepName(step);
        if (ref.isEmpty())
            WriteValue(vaNil);
        else
            WriteIdent(ref);
        return;
    }
    if (!plan->IsPersistent) return;
    if (plan->IsPlainStrings && static_cast<TStrings*>(object)->Count() == 0 && !Everything) return;
    {
        // Grown and cut back in place: no new path per nested property.
        const qsizetype length = pathLength_;
        // Resetting the length is enough: nested objects write behind it, and WriteCollection,
        // which starts again at 0, restores the bytes itself.
        auto restore = qScopeGuard([&] { pathLength_ = length; });
        const QByteArrayView name = step.Name();
        const qsizetype nameSize = name.size();
        constexpr qsizetype kNameRoom = TShortBytes::kRoom - 1;
        if (step.NameStr.IsShort() &&
            pathLength_ + kNameRoom + 1 <= static_cast<qsizetype>(path_.size())) {
            // The name's whole room in one move; the dot goes over what lies beyond it.
            std::memcpy(path_.data() + pathLength_, step.NameStr.Data + 1, kNameRoom);
            // With the path "Title." of six characters and the name "Font", the name lands at 6,
            // the dot at 10, and the new length is 11.
            path_[static_cast<size_t>(pathLength_ + nameSize)] = '.';
        } else if (pathLength_ + nameSize + 1 <= static_cast<qsizetype>(path_.size())) {
            std::memcpy(path_.data() + pathLength_, name.data(), static_cast<size_t>(nameSize));
            path_[static_cast<size_t>(pathLength_ + nameSize)] = '.';
        } else {
            // Only what a name can hold is kept.
            for (qsizetype i = 0; i <= nameSize; ++i)
                if (pathLength_ + i < static_cast<qsizetype>(path_.size()))
                    path_[static_cast<size_t>(pathLength_ + i)] = i < nameSize ? name[i] : '.';
        }
        // Counts the full length even when the array could not take it all, so that WritePropName
        // sees that the name is too long and cuts it.
        pathLength_ += nameSize + 1;
        WriteProperties(static_cast<TPersistent*>(object), *plan);
    }
    // The path is back to the holder's by now, so the items stand under the collection property's
    // own name. An empty collection is written too, as a tag and an end mark.
    if (plan->IsCollection) {
        WriteStepName(step);
        WriteCollection(static_cast<TCollection*>(object));
    }
}

void TWriter::WriteOtherProperty(TPersistent* instance, const TPropInfo* prop) {
    if (prop->IsReadOnly() || !prop->IsStored(instance)) return;
    switch (prop->Kind()) {
    case tkChar:
    case tkWChar: {
        std::int64_t v = GetOrdProp(instance, prop);
        if (prop->HasDefault && v == prop->Default && !Everything) return;
        WritePropName(prop->Name);
        char byte = static_cast<char>(v);
        // A single-byte character is a code page byte and is converted first: 0x80 becomes the
        // euro sign, U+20AC. A wide character is already its own code.
        WriteString(prop->PropType->OrdType == otUByte ? Cp1252ToString(&byte, 1)
                                                       : QString(QChar(static_cast<char16_t>(v))));
        return;
    }
    case tkMethod: {
        // A handler is stored by name, which is looked up in the root's class; so the object it
        // belongs to must be of that class or a descendant. Any other handler has no name here and
        // is left out, or written as nil with Everything.
        TMethod m = GetMethodProp(instance, prop);
        QString name;
        if (m.Assigned() && m.Data && lookupRoot_ && m.Data->InheritsFrom(lookupRoot_->ClassType()))
            name = lookupRoot_->ClassType()->MethodName(m);
        if (name.isEmpty() && !Everything) return;
        WritePropName(prop->Name);
        if (name.isEmpty())
            WriteValue(vaNil);
        else
            WriteIdent(name);
        return;
    }
    case tkVariant: {
        Variant v = GetVariantProp(instance, prop);
        if (v.IsEmpty() && !Everything) return;
        WritePropName(prop->Name);
        WriteVariant(v);
        return;
    }
    default:
        return;
    }
}
