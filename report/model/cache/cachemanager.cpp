/*
 * Keeps the page records of a set of cacheables in one stream per record size, and moves them from
 * memory to temporary files when memory will not do. Reset and Initialize clear the old state,
 * register the objects and only then give out streams and slots, because the layout of a stream
 * depends on its final number of slots. SavePage and RestorePage renew an object's cache fields
 * before calling it. A failed write comes back through EventNotify, where SwitchToFileCache
 * prepares the second attempt or RaiseCacheError ends it.
 */
#include "report/model/cache/cachemanager.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachefilestream_p.h"
#include "report/model/cache/cachepackedstream_p.h"
#include "report/model/customengine.h"

#include <QFile>
#include <algorithm>
#include <typeinfo>

namespace {

// The default memory budget of one manager; beyond it the cache moves to files, so a long
// report keeps its memory flat.
constexpr qint64 kDefaultMemoryLimit = qint64(256) * 1024 * 1024;

// A memory stream that refuses to grow beyond its manager's budget: the write fails as it
// would when memory runs out.
class TCacheMemoryStream : public TCachePackedStream {
public:
    explicit TCacheMemoryStream(const TppCacheManager* manager) : manager_(manager) {}

    qint64 Write(const void* buffer, qint64 count) override {
        // Returning 0 makes this a short write, which reaches the cacheable as a failed record and
        // starts the move to files.
        if (!Allows(position_ + count)) return 0;
        return TCachePackedStream::Write(buffer, count);
    }
    void SetSize(qint64 size) override {
        if (!Allows(size))
            throw EWriteError(QStringLiteral("The page cache's memory budget is spent"));
        TCachePackedStream::SetSize(size);
    }

private:
    // The budget is shared by the manager's memory streams, so only growth is weighed. With a
    // limit of 1000 and 990 in use, a 500-byte stream may not grow to 520, but rewriting bytes
    // below 500 passes. A negative limit means none.
    bool Allows(qint64 newEnd) const {
        qint64 limit = manager_->MemoryLimit();
        qint64 growth = newEnd - Size();
        return limit < 0 || growth <= 0 || manager_->MemoryInUse() + growth <= limit;
    }
    const TppCacheManager* manager_;
};

} // namespace

RL_DEFINE_CLASS(TppCacheManager) {}

TppCacheManager::TppCacheManager(TComponent* report)
    : TppCommunicator(report), report_(report), tempFolder_(ppGetTempPath()),
      memoryLimit_(kDefaultMemoryLimit) {
    EventMask().set(ppevCacheWriteFailed);
    EventMask().set(ppevCacheWriteFailedAgain);
    // Registered with the report when it offers the cache interface; a manager on another owner
    // works from Initialize alone.
    if (IppCacheReport* r = CacheReport()) r->AddCacheManager(this);
}

void TppCacheManager::BeforeDestruction() {
    if (IppCacheReport* r = CacheReport()) r->RemoveCacheManager(this);
    // Clear must run while the streams still exist, as it calls the objects and then takes the
    // stream pointers away from them.
    Clear();
    inherited::BeforeDestruction();
}

IppCacheReport* TppCacheManager::CacheReport() const {
    return report_ ? dynamic_cast<IppCacheReport*>(report_) : nullptr;
}

qint64 TppCacheManager::MemoryInUse() const {
    qint64 total = 0;
    // Asked before every record is cached: the exact type is a cheaper test than a cast.
    for (const SizeEntry& s : sizes_)
        if (typeid(*s.Stream) == typeid(TCacheMemoryStream)) total += s.Stream->Size();
    return total;
}

TppCacheable* TppCacheManager::GetCacheable(int index) const {
    if (index < 0 || index >= CacheableCount()) return nullptr;
    return entries_[static_cast<size_t>(index)].Cacheable;
}

int TppCacheManager::IndexOfCacheable(TppCacheable* cacheable) const {
    return static_cast<int>(entries_.IndexOf(cacheable));
}

// An index out of range raises here and in GetStream, unlike GetCacheable, which answers null.
int TppCacheManager::StreamRecordSize(int index) const {
    return sizes_.at(static_cast<size_t>(index)).RecordSize;
}

TStream* TppCacheManager::GetStream(int index) const {
    return sizes_.at(static_cast<size_t>(index)).Stream.get();
}

// --- registration -------------------------------------------------------------------------------

void TppCacheManager::Reset() {
    Clear();
    if (IppCacheReport* r = CacheReport()) {
        std::vector<TppCacheable*> cacheables;
        r->GetCacheables(cacheables);
        for (TppCacheable* c : cacheables)
            AddCacheable(c);
    }
    AssignStreams();
}

// Like Reset, but with the caller's objects in place of the report's.
void TppCacheManager::Initialize(const std::vector<TppCacheable*>& objects) {
    Clear();
    for (TppCacheable* c : objects)
        AddCacheable(c);
    AssignStreams();
}

void TppCacheManager::AddCacheable(TppCacheable* cacheable) {
    // A second entry for the same object would take a slot of its own and save the state twice.
    if (!cacheable || entries_.Contains(cacheable)) return;
    // The -1 says that no stream is assigned yet; UpdateFields gives such an object a null stream.
    entries_.push_back({cacheable, -1, 0});
    // The subscription is how a failed write of this object reaches EventNotify.
    cacheable->AddEventSubscriber(this);
}

void TppCacheManager::RemoveCacheable(TppCacheable* cacheable) {
    if (!entries_.Contains(cacheable)) return;
    // The stream pointer goes before the entry does, since the object may outlive the stream.
    cacheable->SetCacheFields(nullptr, cacheable->CachePageCount(), cacheable->CacheCount(),
                              cacheable->CachePosition());
    entries_.Erase(cacheable);
    cacheable->RemoveEventSubscriber(this);
}

std::unique_ptr<TStream> TppCacheManager::NewStream() {
    if (cacheKind_ == ckMemory) return std::make_unique<TCacheMemoryStream>(this);
    QString name = ppGetTempFileName(tempFolder_, QStringLiteral("cch"));
    // Noted before the file is opened, so that DeleteTempFiles also finds a file whose stream
    // could not be made.
    tempFileNames_ << name;
    return std::make_unique<TCacheFileStream>(name);
}

// Expects sizes_ to be empty, as Clear leaves it, because a second run would count the slots
// again. Counter is the highest slot in use, not the number of slots: record sizes 20, 24, 20 give
// one stream with slots 0 and 1 (Counter 1) and one with slot 0 (Counter 0).
void TppCacheManager::AssignStreams() {
    for (Entry& e : entries_) {
        int size = e.Cacheable->CacheRecordSize();
        auto it = std::find_if(sizes_.begin(), sizes_.end(),
                               [size](const SizeEntry& s) { return s.RecordSize == size; });
        if (it == sizes_.end()) {
            sizes_.push_back({size, 0, NewStream()});
            e.SizeIndex = static_cast<int>(sizes_.size()) - 1;
            e.Slot = 0;
        } else {
            ++it->Counter;
            e.SizeIndex = static_cast<int>(it - sizes_.begin());
            e.Slot = it->Counter;
        }
    }
    // A second loop, because an object's fields include the final count of its stream, known only
    // when the last entry has its slot.
    for (const Entry& e : entries_)
        UpdateFields(e);
}

void TppCacheManager::UpdateFields(const Entry& e) {
    if (e.SizeIndex < 0) {
        // Added after the streams were given out: it has no slot of its own.
        e.Cacheable->SetCacheFields(nullptr, cachePageCount_, 0, 0);
        return;
    }
    const SizeEntry& s = sizes_[static_cast<size_t>(e.SizeIndex)];
    // Counter + 1 is the number of records per page, which RecordOffset multiplies by the page
    // index.
    e.Cacheable->SetCacheFields(s.Stream.get(), cachePageCount_, s.Counter + 1, e.Slot);
}

// --- pages ---------------------------------------------------------------------------------------

void TppCacheManager::SavePage(int aPageNo) {
    // A copy: a cacheable freed while it saves leaves the list.
    std::vector<Entry> entries = entries_.Items();
    for (const Entry& e : entries) {
        if (!entries_.Contains(e.Cacheable)) continue;
        // The copied entry holds an index into sizes_ and not a pointer, so it still finds the
        // right stream when an earlier object's save has moved the cache to files.
        UpdateFields(e);
        e.Cacheable->SaveToCache(aPageNo);
    }
    // Holds the highest page index saved, -1 for none; saving an earlier page again does not lower
    // it.
    if (aPageNo > cachePageCount_) cachePageCount_ = aPageNo;
}

void TppCacheManager::RestorePage(int aPageNo) {
    std::vector<Entry> entries = entries_.Items();
    for (const Entry& e : entries) {
        if (!entries_.Contains(e.Cacheable)) continue;
        // An object may belong to several managers, so its fields may still describe another one's
        // stream.
        UpdateFields(e);
        e.Cacheable->RestoreFromCache(aPageNo);
    }
}

// Keeps pages 0 to aPageCount - 1. The objects are told first, while the streams still hold the
// old records, and the streams are cut afterwards.
void TppCacheManager::TruncatePages(int aPageCount) {
    if (cachePageCount_ == -1) return;
    if (aPageCount < 0) aPageCount = 0;
    if (notifyCacheReset_) {
        std::vector<Entry> entries = entries_.Items();
        for (const Entry& e : entries) {
            if (!entries_.Contains(e.Cacheable)) continue;
            UpdateFields(e);
            e.Cacheable->CacheReset(aPageCount);
            e.Cacheable->SetCacheFields(e.Cacheable->CacheStream(), aPageCount - 1,
                                        e.Cacheable->CacheCount(), e.Cacheable->CachePosition());
        }
    }
    for (SizeEntry& s : sizes_)
        s.Stream->SetSize(qint64(s.RecordSize) * (s.Counter + 1) * aPageCount);
    cachePageCount_ = aPageCount - 1;
}

// The order matters: the objects forget their state while the entries still exist, then lose their
// stream pointers, then the streams close, and only then are the files removed, since some
// platforms refuse to delete an open file.
void TppCacheManager::Clear() {
    {
        std::vector<Entry> entries = entries_.Items();
        for (const Entry& e : entries) {
            if (!entries_.Contains(e.Cacheable)) continue;
            UpdateFields(e);
            e.Cacheable->CacheReset(0);
            e.Cacheable->SetCacheFields(e.Cacheable->CacheStream(), -1, e.Cacheable->CacheCount(),
                                        e.Cacheable->CachePosition());
        }
    }
    cachePageCount_ = -1;
    // The last first: nothing moves up.
    while (!entries_.empty())
        RemoveCacheable(entries_.back().Cacheable);
    while (!sizes_.empty())
        sizes_.pop_back(); // last first
    DeleteTempFiles();
}

void TppCacheManager::DeleteTempFiles() {
    // Names whose file was never made or is already gone are passed over.
    for (const QString& name : std::as_const(tempFileNames_))
        if (QFile::exists(name)) QFile::remove(name);
    tempFileNames_.clear();
}

// --- notifications and the fall-back to files -------------------------------------------------

void TppCacheManager::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove) return;
    // A report freed before its manager leaves no dangling link.
    if (communicator && communicator == report_) {
        report_ = nullptr;
        return;
    }
    // The dying object's own lists go with it; only this side is tidied.
    if (auto* cacheable = dynamic_cast<TppCacheable*>(communicator)) entries_.Erase(cacheable);
}

bool TppCacheManager::OwnsStream(const TStream* stream) const {
    return stream && std::any_of(sizes_.begin(), sizes_.end(),
                                 [stream](const SizeEntry& s) { return s.Stream.get() == stream; });
}

void TppCacheManager::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    auto* cacheable = dynamic_cast<TppCacheable*>(sender);
    if (!cacheable || IndexOfCacheable(cacheable) < 0) return;
    // Every manager that holds the object hears the event; only the one whose stream failed
    // acts on it, so a manager already on files does not raise for another's failure.
    if (!OwnsStream(cacheable->CacheStream())) return;
    // The event arrives in the middle of WriteCacheRecord. SwitchToFileCache returns only when the
    // fields point to the new streams, so the write can be repeated at once; otherwise it raises.
    if (eventID == ppevCacheWriteFailed)
        SwitchToFileCache();
    else if (eventID == ppevCacheWriteFailedAgain)
        RaiseCacheError();
}

void TppCacheManager::SwitchToFileCache() {
    // A manager already on files has nowhere else to go, and RaiseCacheError does not return.
    if (cacheKind_ == ckFile) RaiseCacheError();
    // Set before the loop because NewStream chooses the kind of stream by it.
    cacheKind_ = ckFile;
    try {
        for (SizeEntry& s : sizes_) {
            if (!dynamic_cast<TCachePackedStream*>(s.Stream.get())) continue;
            std::unique_ptr<TStream> file = NewStream();
            // The records keep their offsets in the file, so the slots and counts already given
            // out stay valid.
            if (s.Stream->Size() > 0) file->CopyFrom(*s.Stream, 0);
            file->Seek(0, soFromEnd);
            // This frees the memory stream while its cacheables still point to it, which is why
            // both ways out of the loop renew the fields.
            s.Stream = std::move(file);
        }
    } catch (const Exception&) {
        // No temporary file could be made or filled: the disk cannot take the cache.
        for (const Entry& e : entries_)
            UpdateFields(e);
        RaiseCacheError();
    }
    for (const Entry& e : entries_)
        UpdateFields(e);
}

void TppCacheManager::RaiseCacheError() {
    IppCacheReport* r = CacheReport();
    TppCustomEngine* engine = r ? r->GetCacheEngine() : nullptr;
    // The exception alone unwinds the current call; the flag tells an engine that is printing to
    // stop as well. Without a report or an engine only the exception is raised.
    if (engine && engine->Printing()) engine->SetStopPrinting(true);
    throw EPrintError(ppGetLanguageText(284));
}
