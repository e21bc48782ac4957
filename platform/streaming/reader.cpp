// Reading the component stream's values: the buffer over the stream, tags, every kind of
// value and skipping what is not wanted.

#include "platform/core/extended.h"
#include "platform/core/streams.h"
#include "platform/streaming/cp1252.h"
#include "platform/streaming/filer_p.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace rl_filer;

// Counting starts at the stream's current position, not at zero, so a reader can begin in the
// middle of a stream.
TReader::TReader(TStream& stream, int bufSize) : TFiler(stream, bufSize) {
    bufStart_ = stream.Position();
}

TReader::~TReader() {
    // Stop drops the callback first, so that a notification arriving while the watcher goes away
    // cannot reach a reader being destroyed.
    if (watcher_) watcher_->Stop();
    watcher_.reset();
    FlushBuffer();
}

// The stream stands ahead of the reader by whatever is buffered but unread. With bufStart_ 100,
// bufPos_ 20 and bufEnd_ 4096 it is moved back to 120, where the next user of the stream must
// continue. Position() has to be taken before the indexes are cleared.
void TReader::FlushBuffer() {
    stream_.Seek(Position(), soFromBeginning);
    bufStart_ = Position();
    bufPos_ = bufEnd_ = 0;
}

void TReader::SetPosition(qint64 position) {
    // The end of the buffered range counts as inside: bufPos_ then equals bufEnd_ and the next
    // Read refills from where the stream already stands. A position outside discards the buffer.
    if (position >= bufStart_ && position <= bufStart_ + bufEnd_) {
        bufPos_ = position - bufStart_;
        return;
    }
    stream_.Seek(position, soFromBeginning);
    bufStart_ = position;
    bufPos_ = bufEnd_ = 0;
}

// Call only when the buffer is used up, since bufStart_ advances by all of bufEnd_ and unread
// bytes would be lost. At the end of the stream the buffer stays empty and the position is
// unchanged.
bool TReader::Refill() {
    bufStart_ += bufEnd_;
    bufPos_ = bufEnd_ = 0;
    qint64 n = stream_.Read(buffer_, bufSize_);
    if (n <= 0) return false;
    bufEnd_ = n;
    return true;
}

qint64 TReader::Remaining() const {
    return std::max<qint64>(0, stream_.Size() - Position());
}

// Copies piece by piece across refills, so count may exceed the buffer size. If the stream ends
// early, the bytes copied so far stay consumed when the error is raised.
void TReader::Read(void* data, qint64 count) {
    char* p = static_cast<char*>(data);
    while (count > 0) {
        if (bufPos_ == bufEnd_ && !Refill()) ReadPastEnd();
        qint64 n = std::min(bufEnd_ - bufPos_, count);
        std::memcpy(p, buffer_ + bufPos_, static_cast<size_t>(n));
        bufPos_ += n;
        p += n;
        count -= n;
    }
}

void TReader::SkipBytes(qint64 count) {
    // Checked here because SetPosition does not compare its target with the end of the stream.
    if (count > Remaining()) ReadPastEnd();
    SetPosition(Position() + count);
}

std::int32_t TReader::ReadLength(int unitSize) {
    std::int32_t n;
    Read(&n, 4);
    n = qFromLittleEndian(n);
    // Bounding the length by the bytes left keeps a corrupt count from causing a huge allocation
    // in the callers. The product is taken in 64 bits: 2,000,000,000 units of 2 bytes would
    // overflow 32.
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
    // The byte just read is still in the buffer, even after a refill, so stepping back one is
    // valid. For the same reason callers may consume a peeked tag with a plain ++bufPos_.
    --bufPos_;
    return t;
}

bool TReader::EndOfList() {
    return NextValue() == vaNull;
}

// Expects the tag, and nothing after it, to have been consumed. It steps back and skips the whole
// value before raising, so a caller that catches the error can go on with the next item. If the
// skip itself fails, that error is raised instead.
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
    // The prefix is optional. A byte such as 0x07 is left unread as the length of the string that
    // follows, while 0xF2 is consumed and gives flags 2.
    if ((b & 0xF0) != 0xF0) return;
    ++bufPos_;
    flags = b & 0x0F;
    if (flags & ffChildPos) {
        // Tested before ReadInteger, so that a wrong tag here is a format error and not a skipped
        // value.
        if (!IsIntTag(NextValue())) BadFormat();
        childPos = ReadInteger();
    }
}

void TReader::SkipSetBody() {
    for (;;) {
        std::uint8_t len;
        Read(&len, 1);
        // A zero length, the empty name, ends the set.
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
        // Nested lists recurse through SkipValue, and the guard keeps a crafted depth from
        // exhausting the stack.
        NestGuard guard(depth_, false);
        while (!EndOfList())
            SkipValue();
        // EndOfList only peeks, so the terminator has to be consumed here.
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
        // The length counts two-byte units, hence the doubling, done in 64 bits.
        return SkipBytes(2 * static_cast<qint64>(ReadLength(2)));
    case vaSet:
        return SkipSetBody();
    case vaCollection: {
        NestGuard guard(depth_, false);
        while (!EndOfList()) {
            // An item may carry an integer before its property list. Each item's list has its own
            // terminator, and one more ends the collection.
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
        // The size of an unknown tag's data is unknown, so there is no next value to resume at.
        BadFormat();
    }
}

void TReader::SkipProperty() {
    ReadRawStr();
    SkipValue();
}

// Pass false when the prefix and the two header strings are already read. The body is a property
// list and then a list of child components, each with its own terminator; children are skipped
// with their headers.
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
    // Going back may cost a seek if reading the name refilled the buffer. At the end of the list
    // the result is empty.
    SetPosition(saved);
    return name;
}

std::int32_t TReader::ReadInteger() {
    switch (ReadValue()) {
    case vaInt8: {
        std::int8_t v;
        Read(&v, 1);
        // The signed type extends the sign: byte 0xFF yields -1.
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
    // The tag was only peeked, so ReadInteger still finds it and handles the narrower widths.
    return ReadInteger();
}

std::int32_t TReader::ReadIntegerOrFloat() {
    if (NextValue() == vaExtended) {
        double v = std::trunc(ReadFloat());
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too. The fraction is already cut: 2147483647.9 passes as 2147483647, while 3e9 raises.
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
        // Unlike the other readers, a value of another kind raises no error: it is skipped whole
        // and counts as False.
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
    // ValueMismatch steps back over one consumed tag, so the peeked tag must be consumed first.
    ++bufPos_;
    ValueMismatch();
}

float TReader::ReadSingle() {
    TValueType t = NextValue();
    if (t == vaSingle) {
        ++bufPos_;
        std::uint32_t bits;
        Read(&bits, 4);
        // The byte order is fixed on the integer, before the bits are treated as a float.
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
        // The raw value holds ten-thousandths, so 5 becomes 50000. Integers beyond 922337203685477
        // either way would overflow the multiplication and are rejected.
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

// Returns the bytes undecoded; ReadString turns them into text.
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
    // ReadAnsiString reads the tag itself, so it must still be unread here; the branches below
    // need it consumed.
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
    // Counts UTF-16 units, so a character stored as a surrogate pair is rejected. An empty string
    // gives the null character.
    if (s.size() > 1) InvalidValue();
    return s.isEmpty() ? QChar() : s.at(0);
}

// Some identifiers are stored as a bare tag without text, and their names are supplied here.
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

int TReader::ReadIdentOf(std::initializer_list<const char*> names) {
    const QString ident = ReadIdent();
    int index = 0;
    for (const char* name : names) {
        if (ident.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return index;
        ++index;
    }
    // The identifier is already consumed, so the reader stands after it when this raises.
    InvalidValue();
}

QStringList TReader::ReadSet() {
    if (ReadValue() != vaSet) ValueMismatch();
    QStringList names;
    for (;;) {
        QString n = ReadStr();
        // The empty name ends the set, so an empty set gives an empty list.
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
    // The tag is only peeked because the typed readers below consume it themselves; cases that
    // call none step over it. The integer cases pass on the stored width as the variant's type.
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
        // Lists, sets, identifiers, binary data and collections have no variant form; they are
        // skipped and raise.
        ++bufPos_;
        ValueMismatch();
    }
}
