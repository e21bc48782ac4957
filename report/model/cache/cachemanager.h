#pragma once
// TppCacheManager keeps the page-state records of one report (or, as a snapshot, of one
// keep-together group or region). Records are grouped by record size, one stream per
// size: the record of the cacheable in slot P (of C slots of size S) for page index N lies
// at S x (N x C + P). Memory streams are used first; when a write fails (the memory
// budget is spent) the manager moves every stream into a temporary file and stays on
// files, deleting them when it is cleared or freed.

#include "platform/core/holedlist.h"
#include "report/foundation/communicator.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class TStream;
class TppCacheable;
class TppCacheManager;
class TppCustomEngine;

// What a report offers its cache managers. TppCustomReport implements it.
class IppCacheReport {
public:
    virtual ~IppCacheReport() = default;
    virtual void AddCacheManager(TppCacheManager* manager) = 0;
    virtual void RemoveCacheManager(TppCacheManager* manager) = 0;
    // Every cacheable of the report in walk order: the engine; each group; each band
    // followed by its components; then the same walk over each sub-report's child report.
    virtual void GetCacheables(std::vector<TppCacheable*>& list) = 0;
    // The engine that a full disk stops; none when the report has none.
    virtual TppCustomEngine* GetCacheEngine() const = 0;
};

enum TppCacheKind {
    ckMemory,
    ckFile
};

class TppCacheManager : public TppCommunicator {
    RL_CLASS(TppCacheManager, TppCommunicator)
public:
    // The report it serves; registers with it when the report offers IppCacheReport.
    explicit TppCacheManager(TComponent* report);

    TComponent* Report() const { return report_; }
    TppCacheKind CacheKind() const { return cacheKind_; }
    int CachePageCount() const { return cachePageCount_; }
    bool NotifyCacheReset() const { return notifyCacheReset_; }
    void SetNotifyCacheReset(bool value) { notifyCacheReset_ = value; }
    // The folder of the temporary files, taken at creation.
    QString TempFolder() const { return tempFolder_; }
    void SetTempFolder(const QString& folder) { tempFolder_ = folder; }
    // The bytes the memory streams may hold together (as records, before they are
    // packed); a write beyond them fails and the cache moves to files. Negative: no limit.
    qint64 MemoryLimit() const { return memoryLimit_; }
    void SetMemoryLimit(qint64 bytes) { memoryLimit_ = bytes; }
    qint64 MemoryInUse() const;

    int CacheableCount() const { return static_cast<int>(entries_.size()); }
    TppCacheable* GetCacheable(int index) const;
    int IndexOfCacheable(TppCacheable* cacheable) const;
    int StreamCount() const { return static_cast<int>(sizes_.size()); }
    // The record size and stream of entry i of the size table.
    int StreamRecordSize(int index) const;
    TStream* GetStream(int index) const;
    const QStringList& TempFileNames() const { return tempFileNames_; }

    // Clear, then register the report's cacheables in walk order and give them streams.
    void Reset();
    // Clear, then register the given objects in order (nil and repeated entries skipped).
    void Initialize(const std::vector<TppCacheable*>& objects);
    void AddCacheable(TppCacheable* cacheable);
    // The object's slot stays empty, so every other object keeps its own records.
    void RemoveCacheable(TppCacheable* cacheable);
    void SavePage(int aPageNo);
    void RestorePage(int aPageNo);
    // Cuts the cache back to aPageCount pages (indices 0 to aPageCount - 1).
    void TruncatePages(int aPageCount);
    void Clear();

    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void BeforeDestruction() override;

private:
    struct Entry {
        TppCacheable* Cacheable;
        int SizeIndex; // -1 until streams are assigned
        int Slot;
    };
    struct SizeEntry {
        int RecordSize;
        int Counter; // cacheables of the size minus one
        std::unique_ptr<TStream> Stream;
    };

    void AssignStreams();
    void UpdateFields(const Entry& entry);
    std::unique_ptr<TStream> NewStream();
    bool OwnsStream(const TStream* stream) const;
    void SwitchToFileCache();
    [[noreturn]] void RaiseCacheError();
    void DeleteTempFiles();
    IppCacheReport* CacheReport() const;

    TComponent* report_;
    struct EntryKey {
        TppCacheable* operator()(const Entry& e) const { return e.Cacheable; }
    };
    // A keep-together group registers every object of the report.
    THoledList<Entry, EntryKey, 0> entries_;
    std::vector<SizeEntry> sizes_;
    QStringList tempFileNames_;
    TppCacheKind cacheKind_ = ckMemory;
    int cachePageCount_ = -1;
    QString tempFolder_;
    bool notifyCacheReset_ = true;
    qint64 memoryLimit_;
};
