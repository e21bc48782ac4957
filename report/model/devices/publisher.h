#pragma once
// TppPublisher: hands generated pages from a report to its attached devices. It merges the
// devices' page requests into one, answers it from its cache of final pages when it can,
// and otherwise asks the producer to generate. Stackable devices of one stack name
// replace each other: only the most recently attached one receives pages.

#include "platform/core/threads.h"
#include "report/foundation/communicator.h"
#include "report/model/devices/pagecounts.h"

#include <QString>
#include <vector>

class TppDevice;
class TppPage;
class TppPageRequest;

using TppGenerateRequestEvent = TEvent<void(TObject* Sender, TppPageRequest* aPageRequest)>;

class TppPublisher : public TppCommunicator {
    RL_CLASS(TppPublisher, TppCommunicator)
public:
    explicit TppPublisher(TComponent* producer);

    int GetDeviceCount() const { return static_cast<int>(devices_.size()); }
    TppDevice* GetDevice(int index) const;
    // Called by TppDevice::SetPublisher.
    void AddDevice(TppDevice* device);
    void RemoveDevice(TppDevice* device);

    // Job control, each a broadcast to the active devices.
    void StartJob();
    void EndJob();
    void CancelJob();
    void ResetDevices();
    // A request cycle: gathers the waiting devices' requests, then serves them from the
    // page cache or asks for generation.
    void RequestPages();
    // Merges a device's request into the current one.
    void AddPageRequest(TppPageRequest* request);
    // Publishes a page: caches a copy of a final page, hands it to the waiting devices.
    void ReceivePage(TppPage* page);
    // Completion state, request and page cache cleared; ppevPublisherReset.
    void Reset();
    // The same without touching the request and without the event.
    void ResetPageCache();

    // Keep copies of final pages (the report's CachePages).
    bool CachePages() const { return cachePages_; }
    void SetCachePages(bool value);
    void ClearPageCache();
    int GetCachedPageCount() const { return static_cast<int>(cachedPages_.size()); }
    // With the counts of the pages cached after it.
    TppPage* GetCachedPage(int index) const;
    // None when the page is not cached.
    TppPage* FindCachedPage(int absolutePageNo) const;

    // The first non-empty status of the devices, in device order.
    QString GetStatus() const;
    void SetStatus(const QString& status);
    // Every attached device is a screen device (also when none is attached).
    bool OnlyScreenDevices() const;

    const TppPageRequest* MergedRequest() const { return mergedRequest_; }
    bool LastPagePublished() const { return lastPagePublished_; }
    // Alias of the last page's publication, as the report reads it.
    bool ReportCompleted() const { return lastPagePublished_; }
    int PublishedPageCount() const { return publishedPageCount_; }
    bool RequestSatisfied() const { return requestSatisfied_; }
    bool ProducingPages() const { return producingPages_; }

    // Asks the producer to generate the request's pages.
    TppGenerateRequestEvent GenerateRequestHandler;

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    enum Broadcast {
        bcCancel,
        bcEndJob,
        bcPageRequest,
        bcReceivePage,
        bcStartJob,
        bcReset
    };
    struct Stack {
        QString Name;
        std::vector<TppDevice*> Devices; // the top device first
    };

    void DoBroadcast(Broadcast kind, TppPage* page = nullptr);
    bool ServeFromCache();
    void CachePage(TppPage* page);
    struct CachedPage {
        TppPage* Page;
        // Its place in the count log: what came after it has not reached it yet.
        std::uint64_t Settled;
    };
    TppPage* Settle(CachedPage& cached) const;
    bool InStack(TppDevice* device) const;
    Stack* FindStack(const QString& name);
    bool Attached(TppDevice* device) const;

    std::vector<TppDevice*> devices_;
    std::vector<Stack> stacks_;
    TppPageRequest* mergedRequest_;
    // Sorted by AbsolutePageNo; the publisher owns them.
    mutable std::vector<CachedPage> cachedPages_;
    TppPageCountLog counts_;
    bool cachePages_ = false;
    bool lastPagePublished_ = false;
    int publishedPageCount_ = 0;
    bool nextRequestReplaces_ = false;
    bool collectingRequests_ = false;
    bool producingPages_ = false;
    bool requestSatisfied_ = false;
    bool servingFromCache_ = false;
    TCriticalSection lock_;
};
