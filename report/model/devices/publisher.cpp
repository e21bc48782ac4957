/*
 * Collects the devices' page requests, answers them from stored copies of final pages where
 * possible, and passes pages on to the devices. RequestPages gathers the requests by broadcast
 * into mergedRequest_, tries ServeFromCache and otherwise calls GenerateRequestHandler; pages from
 * either source go out through ReceivePage. Broadcasts walk a copy of the device list under lock_,
 * because a called device may detach others or free the publisher. The cache is sorted by page
 * number, and a cached page is handed out through Settle, which first applies the counts of pages
 * cached after it. producingPages_, collectingRequests_ and nextRequestReplaces_ together decide
 * whether a request is merged or starts afresh.
 */
#include "report/model/devices/publisher.h"

#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include "platform/core/lists.h"

#include <QScopeGuard>
#include <algorithm>

RL_DEFINE_CLASS(TppPublisher) {}

TppPublisher::TppPublisher(TComponent* producer)
    : TppCommunicator(producer), mergedRequest_(new TppPageRequest) {}

void TppPublisher::BeforeDestruction() {
    ClearPageCache();
    // With the stacks gone first, a RemoveDevice that arrives while the links drop promotes no
    // covered device into devices_.
    stacks_.clear();
    inherited::BeforeDestruction(); // devices drop their link to this publisher
    devices_.clear();
    FreeAndNil(mergedRequest_);
}

TppDevice* TppPublisher::GetDevice(int index) const {
    if (index < 0 || index >= GetDeviceCount()) return nullptr;
    return devices_[static_cast<size_t>(index)];
}

bool TppPublisher::Attached(TppDevice* device) const {
    return std::find(devices_.begin(), devices_.end(), device) != devices_.end();
}

bool TppPublisher::InStack(TppDevice* device) const {
    for (const Stack& s : stacks_)
        if (std::find(s.Devices.begin(), s.Devices.end(), device) != s.Devices.end()) return true;
    return false;
}

// The answer points into stacks_, so it holds only until a stack is added or erased.
TppPublisher::Stack* TppPublisher::FindStack(const QString& name) {
    for (Stack& s : stacks_)
        if (ppTextEqual(s.Name, name)) return &s;
    return nullptr;
}

// --- devices ----------------------------------------------------------------------------------

void TppPublisher::AddDevice(TppDevice* device) {
    // A covered device of a stack is missing from devices_, so both lists are asked. Adding a
    // device again neither links it twice nor moves it to the top.
    if (!device || Attached(device) || InStack(device)) return;
    if (device->Stackable()) {
        Stack* stack = FindStack(device->StackName());
        if (!stack) {
            stacks_.push_back({device->StackName(), {}});
            stack = &stacks_.back();
        }
        // With P1 alone in the stack, adding P2 takes P1 out of devices_, makes the stack P2, P1
        // and puts P2 at the end of devices_. P1 keeps its notify link while covered.
        if (!stack->Devices.empty()) {
            TppDevice* top = stack->Devices.front();
            devices_.erase(std::remove(devices_.begin(), devices_.end(), top), devices_.end());
        }
        stack->Devices.insert(stack->Devices.begin(), device);
    }
    devices_.push_back(device);
    AddNotifyLink(device);
}

void TppPublisher::RemoveDevice(TppDevice* device) {
    // Only a device that was added gives back the claim its adding made.
    if (!device || (!Attached(device) && !InStack(device))) return;
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
    if (device->Stackable()) {
        for (auto it = stacks_.begin(); it != stacks_.end(); ++it) {
            auto& list = it->Devices;
            auto pos = std::find(list.begin(), list.end(), device);
            if (pos == list.end()) continue;
            // Read before the erase, which invalidates pos.
            bool wasTop = pos == list.begin();
            list.erase(pos);
            // From the stack P2, P1, removing P2 puts P1 at the end of devices_; removing P1
            // instead leaves P2 attached and promotes nobody.
            if (wasTop && !list.empty() && !Attached(list.front()))
                devices_.push_back(list.front());
            // This invalidates the iterator, which is why the loop must end right after it. One
            // match is enough, as AddDevice lets a device into one stack only.
            if (list.empty()) stacks_.erase(it);
            break;
        }
    }
    RemoveNotifyLink(device);
}

void TppPublisher::Notify(TppCommunicator* communicator, int operation) {
    auto* device = dynamic_cast<TppDevice*>(communicator);
    if (operation == ppopRemove && device && (Attached(device) || InStack(device))) {
        // Out of the stacks first, so that the device below takes over.
        RemoveDevice(device);
        // A device that already points to another publisher keeps that pointer.
        if (device->publisher_ == this) device->publisher_ = nullptr;
    }
    inherited::Notify(communicator, operation);
}

// --- broadcasts --------------------------------------------------------------------------------

void TppPublisher::DoBroadcast(Broadcast kind, TppPage* page) {
    // A device may free the producer with this publisher.
    TComponentHold self(this);
    TCriticalSectionLock guard(lock_);
    // A copy: a device may leave (or be freed) while it is called; such a device is skipped.
    const std::vector<TppDevice*> devices = devices_;
    for (TppDevice* device : devices) {
        // Asked before Attached, which reads devices_ of this publisher.
        if (self.Freed()) break;
        // Both are asked right before each call, since a device called earlier in the loop may
        // have detached or deactivated this one.
        if (!Attached(device) || !device->Active()) continue;
        switch (kind) {
        case bcCancel:
            if (device->AwaitingPages()) device->CancelJob();
            break;
        case bcEndJob:
            device->EndJob();
            break;
        case bcPageRequest:
            if (device->AwaitingPages()) {
                // Runs before the request is read, so what the handler changes in it still counts.
                // The handler may also detach the device, hence the second Attached.
                if (device->PageRequestingHandler) device->PageRequestingHandler(device);
                if (Attached(device)) AddPageRequest(device->PageRequest());
            }
            break;
        case bcReceivePage:
            if (device->AwaitingPages()) device->ReceivePage(page);
            break;
        case bcStartJob:
            device->StartJob();
            break;
        case bcReset:
            device->Reset();
            break;
        }
    }
}

void TppPublisher::StartJob() {
    DoBroadcast(bcStartJob);
}

void TppPublisher::EndJob() {
    producingPages_ = false;
    DoBroadcast(bcEndJob);
    mergedRequest_->Clear();
    // The first request after the job is copied over the cleared one instead of being merged into
    // it.
    nextRequestReplaces_ = true;
}

void TppPublisher::CancelJob() {
    DoBroadcast(bcCancel);
}

void TppPublisher::ResetDevices() {
    DoBroadcast(bcReset);
}

// --- requests ----------------------------------------------------------------------------------

void TppPublisher::AddPageRequest(TppPageRequest* request) {
    if (!request) return;
    // Outside a request cycle and outside production, a request stands alone and replaces what was
    // asked before.
    if (!collectingRequests_ && !producingPages_) nextRequestReplaces_ = true;
    requestSatisfied_ = false;
    // The first request of a cycle is copied and later ones are merged into it. Once the merged
    // request asks for all pages, there is nothing left to widen.
    if (nextRequestReplaces_) {
        nextRequestReplaces_ = false;
        mergedRequest_->Assign(request);
    } else if (mergedRequest_->PageSetting() != psAll) {
        mergedRequest_->Merge(request);
    }
}

void TppPublisher::RequestPages() {
    // While this flag is set, AddPageRequest replaces only for the first request. Without it, and
    // with no production running, each device's request would overwrite the one before.
    collectingRequests_ = true;
    nextRequestReplaces_ = true;
    {
        auto collected = qScopeGuard([this] { collectingRequests_ = false; });
        DoBroadcast(bcPageRequest);
    }
    // Stays set until EndJob, so a request that comes in meanwhile is merged.
    producingPages_ = true;
    // AddPageRequest clears requestSatisfied_. If no waiting device added a request, a value left
    // true by the last cycle ends this one here.
    if (collectingRequests_ || requestSatisfied_) return;
    TComponentHold self(this);
    if (ServeFromCache()) {
        // Each served page passed through ReceivePage, which overwrites the flag with that page's
        // own answer; a request served in full counts as satisfied whatever the last page
        // answered.
        if (!self.Freed()) requestSatisfied_ = true;
        return;
    }
    if (GenerateRequestHandler) GenerateRequestHandler(this, mergedRequest_);
    if (self.Freed()) return;
    SendEventToSubscribers(this, ppevPagesRequested, nullptr);
}

// --- page cache ----------------------------------------------------------------------------------

void TppPublisher::SetCachePages(bool value) {
    cachePages_ = value;
}

void TppPublisher::ClearPageCache() {
    std::vector<CachedPage> pages;
    // The list is emptied before the first page is freed, so code reached from a page's
    // destruction finds an empty cache and no dangling entry.
    pages.swap(cachedPages_);
    counts_.Clear();
    for (const CachedPage& cached : pages)
        cached.Page->Free();
}

// Copies the page's counts out, lets the log raise them and move cached.Settled on, and writes
// them back only if the total changed. If page 1 was cached with a count of 1 and pages 2 and 3
// followed with counts 2 and 3, the next read of page 1 sets its count to 3 in one step. Page
// numbers stay untouched, so the sort order of the cache holds.
TppPage* TppPublisher::Settle(CachedPage& cached) const {
    TppPage* page = cached.Page;
    TppPageCountLog::Counts counts{page->AbsolutePageCount(), page->ControlGroupBreakNo(),
                                   page->PageCount()};
    if (!counts_.Settle(cached.Settled, counts)) return page;
    page->SetAbsolutePageCount(counts.AbsolutePageCount);
    page->SetPageCount(counts.PageCount);
    // Commands that show page counts still hold the old text at this point.
    if (page->HasUpdateables()) page->UpdateDrawCommands(nullptr);
    return page;
}

TppPage* TppPublisher::GetCachedPage(int index) const {
    if (index < 0 || index >= GetCachedPageCount()) return nullptr;
    return Settle(cachedPages_[static_cast<size_t>(index)]);
}

TppPage* TppPublisher::FindCachedPage(int absolutePageNo) const {
    // The binary search relies on CachePage inserting in page number order.
    auto it = std::lower_bound(
        cachedPages_.begin(), cachedPages_.end(), absolutePageNo,
        [](const CachedPage& cached, int no) { return cached.Page->AbsolutePageNo() < no; });
    return it != cachedPages_.end() && it->Page->AbsolutePageNo() == absolutePageNo ? Settle(*it)
                                                                                    : nullptr;
}

void TppPublisher::CachePage(TppPage* page) {
    int no = page->AbsolutePageNo();
    auto it = std::lower_bound(
        cachedPages_.begin(), cachedPages_.end(), no,
        [](const CachedPage& cached, int n) { return cached.Page->AbsolutePageNo() < n; });
    if (it != cachedPages_.end() && it->Page->AbsolutePageNo() == no) {
        TppPage* old = it->Page;
        // The iterator from erase stays the insertion point down to the insert below. With 1, 2
        // and 4 cached and page 2 arriving again, it points to 4, and the new copy goes in before
        // it.
        it = cachedPages_.erase(it);
        old->Free();
    }
    TppPage* copy = NewObject<TppPage>(nullptr);
    try {
        copy->Assign(page);
    } catch (...) {
        // The copy is not in the list yet, so nobody else would free it.
        copy->Free();
        throw;
    }
    copy->SetCalculation(false);
    // Each cached page with a lower count takes the new page's counts; it does when it is
    // next read, unless the counts fell, which the log cannot follow.
    const TppPageCountLog::Counts counts{copy->AbsolutePageCount(), copy->ControlGroupBreakNo(),
                                         copy->PageCount()};
    if (!counts_.Accepts(counts)) {
        // Every page must take what it missed before the log forgets it. Settle changes the
        // entries in place, so the insertion point stays valid.
        for (CachedPage& cached : cachedPages_)
            Settle(cached);
        counts_.Clear();
    }
    // The position from Add marks the new page as up to date, so only pages cached later can raise
    // its counts.
    cachedPages_.insert(it, CachedPage{copy, counts_.Add(counts)});
}

// True only when the whole request was met. A page list may have been published in part when the
// answer is false.
bool TppPublisher::ServeFromCache() {
    if (!cachePages_) return false;
    // Without this flag ReceivePage would pass the cached page to CachePage, which frees the
    // stored copy, the very page being published, before copying from it.
    servingFromCache_ = true;
    auto done = qScopeGuard([this] { servingFromCache_ = false; });
    switch (mergedRequest_->PageSetting()) {
    case psAll: {
        // The cache is complete when it holds as many pages as page 1, brought up to date, says
        // there are. With a count of 5 and four pages cached, the report is generated.
        TppPage* first = FindCachedPage(1);
        if (!lastPagePublished_ || !first || GetCachedPageCount() != first->AbsolutePageCount())
            return false;
        std::vector<TppPage*> pages;
        pages.reserve(cachedPages_.size());
        for (CachedPage& cached : cachedPages_)
            pages.push_back(Settle(cached));
        // Publishing never changes the list while serving.
        for (TppPage* page : pages)
            ReceivePage(page);
        return true;
    }
    case psPageList: {
        // Works on a copy, since served entries are deleted from it. For the list 2, 7, x with
        // only page 2 cached, 2 is published and deleted, while 7 and the non-number x stay; two
        // entries remain, so the answer is false.
        TStringList wanted;
        wanted.Assign(*mergedRequest_->PageList());
        for (int i = 0; i < wanted.Count();) {
            bool ok = false;
            int no = wanted.Get(i).trimmed().toInt(&ok);
            TppPage* page = ok ? FindCachedPage(no) : nullptr;
            if (!page) {
                ++i;
                continue;
            }
            ReceivePage(page);
            wanted.Delete(i);
        }
        return wanted.Count() == 0;
    }
    case psSinglePage:
        if (TppPage* page = FindCachedPage(mergedRequest_->PageRequested())) {
            ReceivePage(page);
            return true;
        }
        return false;
    case psFirstPage:
        if (TppPage* page = FindCachedPage(1)) {
            ReceivePage(page);
            return true;
        }
        return false;
    case psLastPage:
        // Which page is the last is known only once it has been published; publishedPageCount_ is
        // then its number.
        if (!lastPagePublished_) return false;
        if (TppPage* page = FindCachedPage(publishedPageCount_)) {
            ReceivePage(page);
            return true;
        }
        return false;
    // A range is left to generation even if all its pages are cached.
    case psPageRange:
        return false;
    }
    return false;
}

void TppPublisher::ReceivePage(TppPage* page) {
    if (!page) return;
    // The copy is taken before the devices see the page, so nothing they do to it reaches the
    // cache.
    if (cachePages_ && !servingFromCache_ && page->Final() && !page->Calculation()) CachePage(page);
    TComponentHold self(this);
    DoBroadcast(bcReceivePage, page);
    if (self.Freed()) return;
    // Set anew by each page, so the flag reflects the latest one.
    requestSatisfied_ = mergedRequest_->IsLastRequestedPage(page);
    // Only the first last page counts until a reset. After page 5 of 5 the count stays 5, also
    // when pages are served again.
    if (!lastPagePublished_ && page->LastPage()) {
        lastPagePublished_ = true;
        publishedPageCount_ = page->AbsolutePageNo();
    }
    // Subscribers hear of the page after the devices, with the completion fields already set.
    TraParamList params;
    params.AppendParam(QStringLiteral("Page"), daObjectInPlace, false, false, {},
                       TppPage::StaticClass());
    params.SetParamValueAddress(0, TraObjectInPlace{page});
    SendEventToSubscribers(this, ppevPagePublished, &params);
}

void TppPublisher::Reset() {
    lastPagePublished_ = false;
    publishedPageCount_ = 0;
    requestSatisfied_ = false;
    mergedRequest_->Clear();
    nextRequestReplaces_ = true;
    ClearPageCache();
    // Sent last, so that subscribers find the cleared state.
    SendEventToSubscribers(this, ppevPublisherReset, nullptr);
}

// Leaves mergedRequest_ and nextRequestReplaces_ alone, so the current request still stands for
// the pages generated next.
void TppPublisher::ResetPageCache() {
    lastPagePublished_ = false;
    publishedPageCount_ = 0;
    requestSatisfied_ = false;
    ClearPageCache();
}

// --- status
// ---------------------------------------------------------------------------------------

QString TppPublisher::GetStatus() const {
    // Covered devices of a stack are not in devices_, so their status is neither read here nor set
    // by SetStatus.
    for (TppDevice* device : devices_)
        if (!device->Status().isEmpty()) return device->Status();
    return {};
}

void TppPublisher::SetStatus(const QString& status) {
    for (TppDevice* device : devices_)
        device->SetStatus(status);
}

bool TppPublisher::OnlyScreenDevices() const {
    return std::all_of(devices_.begin(), devices_.end(), [](const TppDevice* device) {
        // Compares the class name itself, so a descendant under another name does not count as a
        // screen device.
        return device->ClassName().compare(QLatin1String("TppScreenDevice"), Qt::CaseInsensitive) ==
               0;
    });
}
