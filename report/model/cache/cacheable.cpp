/*
 * Moves an object's page state to and from a shared stream as fixed-size records. SaveToCache lets
 * the class fill a TppCacheRecord through WriteCacheFields and writes it at an offset computed
 * from page, slot and record size; RestoreFromCache goes the other way and ends in
 * ReadCacheFields. SetCacheFields must have supplied the stream and the slot first, since without
 * a stream reads and writes do nothing. A failed write is announced to the event subscribers,
 * which may replace the stream, and is then tried once more. The RTTI class gives by-name access
 * to the same cache fields.
 */
#include "report/model/cache/cacheable.h"

#include "platform/core/exceptions.h"
#include "platform/core/extended.h"
#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/data/pipelinestate.h"

#include <QtEndian>
#include <new>

RL_DEFINE_CLASS(TppCacheable) {}

TppCacheable::TppCacheable(TComponent* owner) : TppRelative(owner) {}

// The base keeps no state per page, so there is nothing to forget; a class that does overrides
// this.
void TppCacheable::CacheReset(int) {}

void TppCacheable::RestoreFromCache(int aCachePageNo) {
    if (cacheRecordSize_ <= 0) return;
    // Filled with the current state first, so a record never written changes nothing.
    TppCacheRecord record(cacheRecordSize_);
    WriteCacheFields(record);
    record.Restore(this, aCachePageNo);
    ReadCacheFields(record);
}

void TppCacheable::SaveToCache(int aCachePageNo) {
    // A record size of 0 marks a class without page state; it never touches the stream.
    if (cacheRecordSize_ <= 0) return;
    // The record starts as zeros, so bytes that WriteCacheFields leaves out are stored as 0.
    TppCacheRecord record(cacheRecordSize_);
    WriteCacheFields(record);
    record.Save(this, aCachePageNo);
}

// The stream is only borrowed: whoever frees or replaces it must call this again first, or
// cacheStream_ dangles.
void TppCacheable::SetCacheFields(TStream* stream, int pageCount, int count, int position) {
    cacheStream_ = stream;
    cachePageCount_ = pageCount;
    cacheCount_ = count;
    cachePosition_ = position;
}

// Each page holds cacheCount_ records side by side, and this object's is number cachePosition_
// among them. With 24-byte records, 3 objects and position 1, page 2 starts at 24 * (2 * 3 + 1) =
// 168. The factors are widened before multiplying, so a long report does not overflow an int.
qint64 TppCacheable::RecordOffset(int aPageNo) const {
    return qint64(cacheRecordSize_) *
           (qint64(aPageNo) * qint64(cacheCount_) + qint64(cachePosition_));
}

void TppCacheable::ReadCacheRecord(int aPageNo, void* buffer) {
    if (!cacheStream_ || cacheRecordSize_ <= 0) return;
    qint64 offset = RecordOffset(aPageNo);
    // A stream that ends exactly at the offset passes this test, but the read then finds no bytes
    // and the buffer keeps its contents.
    if (offset < 0 || cacheStream_->Size() < offset) return;
    cacheStream_->Seek(offset, soFromBeginning);
    cacheStream_->Read(buffer, cacheRecordSize_);
}

// Turns a failed resize or write into false, so that WriteCacheRecord can ask for another stream
// and repeat the call with the same offset and buffer.
bool TppCacheable::TryWrite(qint64 offset, const void* buffer) {
    try {
        // Records are written in page order, but a page saved out of order must still land
        // at its own offset: pad the gap with zeros.
        if (cacheStream_->Size() < offset) cacheStream_->SetSize(offset);
        cacheStream_->Seek(offset, soFromBeginning);
        cacheStream_->WriteBuffer(buffer, cacheRecordSize_);
        return true;
    } catch (const Exception&) {
        // Covers a stream that refuses to grow as well as one that cannot take all the bytes.
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory is not an Exception of the class model, yet it must lead to the
        // same fall-back.
        return false;
    }
}

void TppCacheable::WriteCacheRecord(int aPageNo, const void* buffer) {
    if (!cacheStream_ || cacheRecordSize_ <= 0) return;
    // Computed once for both attempts: a move to another stream keeps record size, count and slot,
    // so the offset stays valid.
    qint64 offset = RecordOffset(aPageNo);
    if (offset < 0) return;
    if (TryWrite(offset, buffer)) return;
    // Only the manager that owns the failing stream acts on these (it knows its streams);
    // it updates CacheStream to the file that replaces the memory stream.
    SendEventToSubscribers(this, ppevCacheWriteFailed, nullptr);
    // The member is read again here because the event handler may have put another stream in its
    // place.
    if (cacheStream_ && TryWrite(offset, buffer)) return;
    SendEventToSubscribers(this, ppevCacheWriteFailedAgain, nullptr);
    // No manager raised: the record is lost all the same, so say so.
    throw EPrintError(ppGetLanguageText(284));
}

// --- TppCacheRecord ---------------------------------------------------------------------------

void TppCacheRecord::Check(int offset, int width) const {
    // The last byte counts too: in a record of 12 bytes, 4 bytes at offset 8 fit and 4 bytes at
    // offset 9 raise.
    if (offset < 0 || width < 0 || offset + width > Size())
        throw ERangeError(QStringLiteral("Cache record offset %1 (%2 bytes) outside a record of %3")
                              .arg(offset)
                              .arg(width)
                              .arg(Size()));
}

// The number getters share this. The bytes are converted from little-endian whatever the host's
// order, and the offset need not be aligned for T.
template <class T> T TppCacheRecord::Load(int offset) const {
    Check(offset, sizeof(T));
    return qFromLittleEndian<T>(bytes_.constData() + offset);
}

// The counterpart of Load, and T decides how many bytes change: a word stored at offset 4 touches
// bytes 4 and 5 only. A field must therefore be read with the same width it was written with.
template <class T> void TppCacheRecord::Store(int offset, T value) {
    Check(offset, sizeof(T));
    qToLittleEndian<T>(value, bytes_.data() + offset);
}

std::uint8_t TppCacheRecord::GetByte(int offset) const {
    return Load<std::uint8_t>(offset);
}
void TppCacheRecord::SetByte(int offset, std::uint8_t value) {
    Store(offset, value);
}
std::uint16_t TppCacheRecord::GetWord(int offset) const {
    return Load<std::uint16_t>(offset);
}
void TppCacheRecord::SetWord(int offset, std::uint16_t value) {
    Store(offset, value);
}
std::int32_t TppCacheRecord::GetInteger(int offset) const {
    return Load<std::int32_t>(offset);
}
void TppCacheRecord::SetInteger(int offset, std::int32_t value) {
    Store(offset, value);
}
std::int64_t TppCacheRecord::GetInt64(int offset) const {
    return Load<std::int64_t>(offset);
}
void TppCacheRecord::SetInt64(int offset, std::int64_t value) {
    Store(offset, value);
}
float TppCacheRecord::GetSingle(int offset) const {
    return Load<float>(offset);
}
void TppCacheRecord::SetSingle(int offset, float value) {
    Store(offset, value);
}
double TppCacheRecord::GetDouble(int offset) const {
    return Load<double>(offset);
}
void TppCacheRecord::SetDouble(int offset, double value) {
    Store(offset, value);
}

double TppCacheRecord::GetExtended(int offset) const {
    // The width is given as a number because the stored form takes 10 bytes, while the value in
    // memory is a double.
    Check(offset, 10);
    return ExtendedToDouble(reinterpret_cast<const unsigned char*>(bytes_.constData() + offset));
}

void TppCacheRecord::SetExtended(int offset, double value) {
    // Checked before the conversion, which writes through a bare pointer and knows nothing of the
    // record's end.
    Check(offset, 10);
    DoubleToExtended(value, reinterpret_cast<unsigned char*>(bytes_.data() + offset));
}

TppPipelineState TppCacheRecord::GetPipelineState(int offset) const {
    // The state is read as one block, so the whole block must lie inside the record and not just
    // its first field.
    Check(offset, TppPipelineState::RecordSize);
    return TppPipelineState::ReadFrom(reinterpret_cast<const unsigned char*>(bytes_.constData()) +
                                      offset);
}

void TppCacheRecord::SetPipelineState(int offset, const TppPipelineState& state) {
    // Same bounds as in GetPipelineState; a state placed too near the end raises before a byte is
    // changed.
    Check(offset, TppPipelineState::RecordSize);
    state.WriteTo(reinterpret_cast<unsigned char*>(bytes_.data()) + offset);
}

// The stream calls move CacheRecordSize bytes of the object, not Size bytes of this record. Were
// the two to differ, a restore could write past the buffer or a save read past it, so a mismatch
// raises first.
void TppCacheRecord::CheckSize(const TppCacheable* cacheable) const {
    if (cacheable->CacheRecordSize() != Size())
        throw ERangeError(QStringLiteral("A record of %1 bytes for %2, whose records hold %3")
                              .arg(Size())
                              .arg(cacheable->ClassName())
                              .arg(cacheable->CacheRecordSize()));
}

void TppCacheRecord::Save(TppCacheable* cacheable, int aPageNo) const {
    CheckSize(cacheable);
    cacheable->WriteCacheRecord(aPageNo, bytes_.constData());
}

void TppCacheRecord::Restore(TppCacheable* cacheable, int aPageNo) {
    CheckSize(cacheable);
    // Overwrites the bytes in place; when the cacheable reads nothing, the record keeps what it
    // held before, which RestoreFromCache relies on.
    cacheable->ReadCacheRecord(aPageNo, bytes_.data());
}

// --- TraTppCacheableRTTI ------------------------------------------------------------------------

namespace {
// The one list of integer names for describing and for refusing writes; GetPropValue names them
// again, so a new entry needs a branch there as well.
const char* const kIntegerNames[] = {"CacheCount", "CachePageCount", "CachePosition",
                                     "CacheRecordSize"};
} // namespace

RL_DEFINE_CLASS(TraTppCacheableRTTI) {}

TClass TraTppCacheableRTTI::DescribedClass() const {
    return TppCacheable::StaticClass();
}

bool TraTppCacheableRTTI::GetPropDescription(TClass cls, const QString& name,
                                             TraPropDescription& desc) const {
    for (const char* n : kIntegerNames) {
        if (raSameName(name, n)) {
            // The description gets the spelling of the table, not that of the caller.
            InitPropRec(desc, QString::fromLatin1(n), daInteger, true);
            return true;
        }
    }
    if (raSameName(name, "CacheStream")) {
        // Streams are not objects of the class model, so there is no class to name.
        InitPropRec(desc, QStringLiteral("CacheStream"), daClass, true);
        return true;
    }
    // Names not known here go up to the ancestor's RTTI, so its properties stay reachable through
    // this class.
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppCacheableRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* c = dynamic_cast<TppCacheable*>(obj);
    // An object of another class has no cache fields to read, so the request goes straight to the
    // ancestor.
    if (!c) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "CacheCount"))
        value = std::int32_t(c->CacheCount());
    else if (raSameName(name, "CachePageCount"))
        value = std::int32_t(c->CachePageCount());
    else if (raSameName(name, "CachePosition"))
        value = std::int32_t(c->CachePosition());
    else if (raSameName(name, "CacheRecordSize"))
        value = std::int32_t(c->CacheRecordSize());
    else if (raSameName(name, "CacheStream"))
        return false;
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppCacheableRTTI::SetPropValue(TObject* obj, const QString& name,
                                       const TraValue& value) const {
    if (dynamic_cast<TppCacheable*>(obj)) {
        // Cache fields answer false here instead of going on to the ancestor. The cache manager
        // alone sets them, and a changed count or position would send records to wrong offsets.
        for (const char* n : kIntegerNames)
            if (raSameName(name, n)) return false;
        if (raSameName(name, "CacheStream")) return false;
    }
    return inherited::SetPropValue(obj, name, value);
}
