#pragma once
// TppCacheable: the base of every report object whose generation state changes from page to
// page (engine, groups, bands, components). At the end of each page it writes one
// fixed-size record of its state; before a page is generated again it reads back the
// record of the page before. The cache manager sets the cache fields before every call.

#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"

#include <QByteArray>
#include <cstdint>

class TStream;
class TppCacheManager;
class TppCacheRecord;
struct TppPipelineState;

// Bytes in one page-state record of each class that has one; a class without its own
// entry uses its nearest ancestor's.
namespace ppCacheRecordSize {
constexpr int Cacheable = 0;
constexpr int Engine = 68;
constexpr int Group = 24;
constexpr int CustomBand = 20;
constexpr int ReportBand = 20;
constexpr int DetailBand = 24;
constexpr int GroupBand = 20;
constexpr int GroupHeaderBand = 24;
constexpr int Stretchable = 12;
constexpr int SubReport = 48;
constexpr int CustomRegion = 20;
constexpr int CustomMemo = 16;
constexpr int DBMemo = 20;
constexpr int CustomRichText = 20;
constexpr int CustomComponent = 1;
constexpr int DBText = 12;
constexpr int DBCalc = 32;
constexpr int Variable = 56;
constexpr int Calc = 32;
} // namespace ppCacheRecordSize

class TppCacheable : public TppRelative {
    RL_CLASS(TppCacheable, TppRelative)
public:
    explicit TppCacheable(TComponent* owner);

    int CacheRecordSize() const { return cacheRecordSize_; }
    int CacheCount() const { return cacheCount_; }
    int CachePosition() const { return cachePosition_; }
    int CachePageCount() const { return cachePageCount_; }
    TStream* CacheStream() const { return cacheStream_; }

    // The cache has been cut back to that many pages: forget state beyond them.
    virtual void CacheReset(int aCachePageNo);
    // Read the record of that page index and restore the state from it (ReadCacheFields);
    // a page never saved reads nothing and the state stays as it is.
    virtual void RestoreFromCache(int aCachePageNo);
    // Write the state as the record of that page index (WriteCacheFields).
    virtual void SaveToCache(int aCachePageNo);

    // Reads CacheRecordSize bytes of the page's record into buffer; a record beyond the
    // stream's end reads nothing and leaves buffer as it was. Nothing without a stream.
    void ReadCacheRecord(int aPageNo, void* buffer);
    // Writes CacheRecordSize bytes at the page's record, padding the stream with zeros up
    // to it. A failed write asks the manager that owns the stream to fall back to files
    // and writes again; a second failure raises the manager's cache error.
    void WriteCacheRecord(int aPageNo, const void* buffer);

    // Set only by the cache manager, before every call it makes into the object.
    void SetCacheFields(TStream* stream, int pageCount, int count, int position);

protected:
    // Each class's constructor sets its size once.
    void SetCacheRecordSize(int size) { cacheRecordSize_ = size; }
    // The fields of the page record, CacheRecordSize bytes: a class with a longer record
    // than its base's adds its fields after calling the inherited step.
    virtual void WriteCacheFields(TppCacheRecord&) const {}
    virtual void ReadCacheFields(const TppCacheRecord&) {}

private:
    qint64 RecordOffset(int aPageNo) const;
    bool TryWrite(qint64 offset, const void* buffer);

    int cacheRecordSize_ = 0;
    int cacheCount_ = 0;
    int cachePosition_ = 0;
    int cachePageCount_ = -1;
    TStream* cacheStream_ = nullptr;
};

// One page-state record laid out by byte offsets, little-endian, as each class's record
// describes it; bytes that carry nothing stay 0. Offsets outside the record raise
// ERangeError.
class TppCacheRecord {
public:
    explicit TppCacheRecord(int size) : bytes_(size, '\0') {}

    int Size() const { return static_cast<int>(bytes_.size()); }
    char* Data() { return bytes_.data(); }
    const char* Data() const { return bytes_.constData(); }

    bool GetBoolean(int offset) const { return GetByte(offset) != 0; }
    void SetBoolean(int offset, bool value) { SetByte(offset, value ? 1 : 0); }
    std::uint8_t GetByte(int offset) const;
    void SetByte(int offset, std::uint8_t value);
    std::uint16_t GetWord(int offset) const;
    void SetWord(int offset, std::uint16_t value);
    std::int32_t GetInteger(int offset) const;
    void SetInteger(int offset, std::int32_t value);
    std::int64_t GetInt64(int offset) const;
    void SetInt64(int offset, std::int64_t value);
    float GetSingle(int offset) const;
    void SetSingle(int offset, float value);
    double GetDouble(int offset) const;
    void SetDouble(int offset, double value);
    // The 80-bit extended form, 10 bytes.
    double GetExtended(int offset) const;
    void SetExtended(int offset, double value);
    // A data pipeline's traversal state, TppPipelineState::RecordSize bytes.
    TppPipelineState GetPipelineState(int offset) const;
    void SetPipelineState(int offset, const TppPipelineState& state);

    // Through the object's own record of that page index.
    void Save(TppCacheable* cacheable, int aPageNo) const;
    void Restore(TppCacheable* cacheable, int aPageNo);

private:
    void Check(int offset, int width) const;
    void CheckSize(const TppCacheable* cacheable) const;
    template <class T> T Load(int offset) const;
    template <class T> void Store(int offset, T value);
    QByteArray bytes_;
};

// By-name access to the cache fields: described and readable, never written, not listed.
class TraTppCacheableRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppCacheableRTTI, TraTppRelativeRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
