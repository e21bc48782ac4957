#pragma once
// Small report objects for the model tests: a cacheable with one number of state, a
// report that offers its cacheables to cache managers, an engine with the abstract
// operations filled in, and a device that records what it is told.

#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/customengine.h"
#include "report/model/devices/device.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

// Its state is one number, written at the start of its record (a byte when the record
// is smaller than four bytes).
class TStateCacheable : public TppCacheable {
    RL_CLASS(TStateCacheable, TppCacheable)
public:
    explicit TStateCacheable(TComponent* owner, int recordSize = 4);

    void CacheReset(int aCachePageNo) override { resets.push_back(aCachePageNo); }
    void SaveToCache(int aCachePageNo) override;
    void RestoreFromCache(int aCachePageNo) override;

    int state = 0;
    std::vector<int> resets;
};

class TTestEngine : public TppCustomEngine {
    RL_CLASS(TTestEngine, TppCustomEngine)
public:
    explicit TTestEngine(TComponent* report) : TppCustomEngine(report) {}

    bool IsNextPage() override { return false; }
    bool GetColumnFinished(int) override { return false; }
    bool GetColumnStarted(int) override { return false; }
    TppCustomBand* GetCurrentBand() override { return nullptr; }
    int GetBandListIndex() override { return 0; }
    int GetPageBottom() override { return 0; }
    void SetColumnFinished(int, bool) override {}
    void SetColumnStarted(int, bool) override {}
    bool PageNotCached() override { return false; }
    void CloseDataPipelines() override {}
    void InitReport() override {}
    void Generate(TppPageRequest*) override {}
    void Reset() override { ++resets; }
    void ResetPageCount(int) override {}
    void RestorePipelineStates() override {}
    void SyncRecord() override {}
    void RecordPrinted() override {}

    int resets = 0;
};

// A report as the cache managers see it.
class TCacheReport : public TppCommunicator, public IppCacheReport {
    RL_CLASS(TCacheReport, TppCommunicator)
public:
    explicit TCacheReport(TComponent* owner) : TppCommunicator(owner) {}

    void AddCacheManager(TppCacheManager* manager) override;
    void RemoveCacheManager(TppCacheManager* manager) override;
    void GetCacheables(std::vector<TppCacheable*>& list) override { list = cacheables; }
    TppCustomEngine* GetCacheEngine() const override { return engine; }

    std::vector<TppCacheable*> cacheables;
    std::vector<TppCacheManager*> managers;
    TppCustomEngine* engine = nullptr;
};

// Hears the numbered events given and records their ids.
class TEventRecorder : public TppCommunicator {
    RL_CLASS(TEventRecorder, TppCommunicator)
public:
    explicit TEventRecorder(std::initializer_list<int> ids = {});
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    std::vector<int> heard;
};

// Records the job calls and the pages it receives, as "start", "end", "cancel",
// "page 3", "draw TppDrawText".
class TRecordingDevice : public TppDevice {
    RL_CLASS(TRecordingDevice, TppDevice)
public:
    explicit TRecordingDevice(TComponent* owner) : TppDevice(owner) {}
    static QString ClassDeviceName() { return QStringLiteral("Recording"); }

    void StartJob() override;
    void EndJob() override;
    void CancelJob() override;
    void ReceivePage(TppPage* page) override;
    bool DrawCommand(TppDrawCommand* command) override;
    bool RedrawDrawCommand(TppDrawCommand* command) override;

    QStringList calls;
    std::vector<int> pages;
};

// Draft output: takes pages that are not final.
class TScreenLikeDevice : public TRecordingDevice {
    RL_CLASS(TScreenLikeDevice, TRecordingDevice)
public:
    explicit TScreenLikeDevice(TComponent* owner) : TRecordingDevice(owner) {}
    bool RequiresFinalPages() const override { return false; }
};
