/*
 * Carries out a device's side of a print job and keeps the process-wide registry of device
 * classes. RequestPage has the publisher start the job and send the pages, ReceivePage sorts each
 * page and clears awaitingPages_ at the last one requested, and RequestPage then ends the job. The
 * registry functions share one list, and each takes the same mutex before touching it.
 */
#include "report/model/devices/device.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/utils.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include <mutex>
#include <vector>

RL_DEFINE_CLASS(TppDevice) {}
RL_DEFINE_CLASS(TppRasterDevice) {}

// The request is made here and lives until BeforeDestruction, so the methods use pageRequest_
// without a null test.
TppDevice::TppDevice(TComponent* owner)
    : TppCommunicator(owner), pageRequest_(new TppPageRequest) {}

void TppDevice::BeforeDestruction() {
    // Leaving the publisher comes first, so that PublisherChangedHandler still meets a device with
    // its page request; the request is freed last.
    SetPublisher(nullptr);
    inherited::BeforeDestruction();
    FreeAndNil(pageRequest_);
}

QString TppDevice::DeviceName() const {
    return ppDeviceClassName(ClassType());
}

void TppDevice::SetPublisher(TppPublisher* publisher) {
    if (publisher_ == publisher) return;
    // The old publisher is left while publisher_ still points to it, and the new one is joined
    // once publisher_ names it.
    if (publisher_) publisher_->RemoveDevice(this);
    publisher_ = publisher;
    if (publisher_) publisher_->AddDevice(this);
    if (PublisherChangedHandler) PublisherChangedHandler(this);
}

void TppDevice::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // The publisher is going away, so the pointer is dropped without calling RemoveDevice on it.
    if (operation == ppopRemove && communicator && communicator == publisher_) {
        publisher_ = nullptr;
        if (PublisherChangedHandler) PublisherChangedHandler(this);
    }
}

void TppDevice::SetPageRequest(TppPageRequest* request) {
    if (request) pageRequest_->Assign(request);
}

void TppDevice::SetPageSetting(TppPageSettingType setting) {
    pageRequest_->SetPageSetting(setting);
}

void TppDevice::SetActive(bool value) {
    if (!jobRunning_) active_ = value;
}

void TppDevice::SetStackable(bool value) {
    if (!publisher_ && !jobRunning_) stackable_ = value;
}

void TppDevice::SetStackName(const QString& value) {
    if (!publisher_ && !jobRunning_) stackName_ = value;
}

void TppDevice::SetStatus(const QString& value) {
    status_ = value;
}

void TppDevice::StartJob() {
    if (jobRunning_) return;
    jobRunning_ = true;
    jobCancelled_ = false;
    if (JobStartedHandler) JobStartedHandler(this);
}

void TppDevice::EndJob() {
    if (!jobRunning_) return;
    jobRunning_ = false;
    // Ready for the next job: a device waits for pages until ReceivePage sees the last one.
    awaitingPages_ = true;
    if (JobEndedHandler) JobEndedHandler(this);
}

void TppDevice::CancelJob() {
    // Unlike EndJob, this also acts and fires when no job runs. jobCancelled_ stays set until
    // StartJob or Reset clears it.
    jobRunning_ = false;
    jobCancelled_ = true;
    if (JobCancelledHandler) JobCancelledHandler(this);
}

void TppDevice::Reset() {
    pageRequest_->Clear();
    jobCancelled_ = false;
    awaitingPages_ = true;
}

bool TppDevice::DrawCommand(TppDrawCommand*) {
    return false;
}

bool TppDevice::RedrawDrawCommand(TppDrawCommand*) {
    return false;
}

void TppDevice::ReceivePage(TppPage* page) {
    if (!page) return;
    messagePage_ = false;
    pageWasRequested_ = pageRequest_->IsRequestedPage(page);
    // A calculation page is never output; a page that is not final is held back only by devices
    // that require final pages. The flags are set before the handler and the subscribers run, so
    // both can read them.
    if (page->Calculation() || (!page->Final() && RequiresFinalPages())) messagePage_ = true;
    if (PageReceivedHandler) PageReceivedHandler(this, page);
    TraParamList params;
    params.AppendParam(QStringLiteral("Page"), daObjectInPlace, false, false, {},
                       TppPage::StaticClass());
    params.SetParamValueAddress(0, TraObjectInPlace{page});
    SendEventToSubscribers(this, ppevDeviceReceivePage, &params);
    // Only a final page that is not a calculation page can end the waiting, and only if it is the
    // last one requested.
    if (awaitingPages_ && page->Final() && !page->Calculation())
        awaitingPages_ = !pageRequest_->IsLastRequestedPage(page);
}

void TppDevice::RequestPage() {
    if (!publisher_) return;
    awaitingPages_ = true;
    // The device may change publisher while the pages arrive, so the one that started the job is
    // kept and is told to end it only if the device still belongs to it.
    TppPublisher* publisher = publisher_;
    try {
        publisher->StartJob();
        publisher->RequestPages();
    } catch (...) {
        // A failure after the last page still ends the job; an earlier one is passed on without
        // EndJob.
        if (!awaitingPages_ && publisher_ == publisher) publisher->EndJob();
        throw;
    }
    if (!awaitingPages_ && publisher_ == publisher) publisher->EndJob();
}

void TppDevice::DrawPage(TppPage* page) {
    if (!page) return;
    TppPageDef* pageDef = page->GetPageDef();
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        TppDrawCommand* command = page->GetDrawCommand(i);
        // Only the top left corner is tested, so a command that starts on the page and runs over
        // its edge is still drawn.
        if (command->Left() <= pageDef->mmWidth() && command->Top() <= pageDef->mmHeight())
            command->Draw(this);
    }
}

// --- device class registry ---------------------------------------------------------------------

namespace {

struct TDeviceClassEntry {
    TClass Class;
    QString Name;
};

std::mutex& RegistryLock() {
    // Built on first use, so classes can be registered from static initialisers in any order.
    static std::mutex lock;
    return lock;
}

// Returns the pointer by reference so that callers can create the list or reset it. Call it with
// RegistryLock held.
std::vector<TDeviceClassEntry>*& Registry() {
    static std::vector<TDeviceClassEntry>* registry = nullptr;
    return registry;
}

std::vector<TDeviceClassEntry>& EnsureRegistry() {
    auto*& r = Registry();
    if (!r) r = new std::vector<TDeviceClassEntry>;
    return *r;
}

} // namespace

void ppRegisterDeviceClass(TClass deviceClass, const QString& deviceName) {
    if (!deviceClass) return;
    std::lock_guard guard(RegistryLock());
    auto& r = EnsureRegistry();
    for (const TDeviceClassEntry& e : r)
        if (e.Class == deviceClass) return;
    RegisterClass(deviceClass);
    r.push_back({deviceClass, deviceName});
}

void ppUnRegisterDeviceClass(TClass deviceClass) {
    if (!deviceClass) return;
    std::lock_guard guard(RegistryLock());
    // The class is unregistered for streaming even when the list does not hold it.
    UnRegisterClass(deviceClass);
    auto* r = Registry();
    if (!r) return;
    for (auto it = r->begin(); it != r->end(); ++it) {
        if (it->Class == deviceClass) {
            // The erase invalidates the iterator, and as a class has at most one entry the search
            // can end here.
            r->erase(it);
            return;
        }
    }
}

void ppGetDeviceNames(TStrings* list) {
    if (!list) return;
    std::lock_guard guard(RegistryLock());
    if (auto* r = Registry())
        for (const TDeviceClassEntry& e : *r)
            list->Add(e.Name);
}

TClass ppFindDeviceClass(const QString& deviceName) {
    std::lock_guard guard(RegistryLock());
    // The latest class registered under a name stands in for the earlier ones until it is
    // unregistered again.
    if (auto* r = Registry())
        for (auto it = r->rbegin(); it != r->rend(); ++it)
            if (ppTextEqual(it->Name, deviceName)) return it->Class;
    return nullptr;
}

QString ppDeviceClassName(TClass deviceClass) {
    if (!deviceClass) return {};
    std::lock_guard guard(RegistryLock());
    if (auto* r = Registry())
        for (const TDeviceClassEntry& e : *r)
            if (e.Class == deviceClass) return e.Name;
    return deviceClass->ClassName();
}

bool ppClassDescendsFrom(TClass cls, const QString& ancestorName) {
    for (; cls; cls = cls->ClassParent())
        if (cls->ClassName().compare(ancestorName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ppFreeDeviceClassRegistry() {
    std::lock_guard guard(RegistryLock());
    auto*& r = Registry();
    delete r;
    // With the pointer back to null, lookups find nothing and a later registration starts a new
    // list.
    r = nullptr;
}

// --- font substitutions -----------------------------------------------------------------------

QString TppDeviceSubstitutions::SubstituteFontName(const QString& fontName) {
    static const struct {
        const char* Name;
        const char* Substitute;
    } table[] = {
        {"Courier", "Courier New"}, {"Fixedsys", "Arial"},       {"Modern", "Arial"},
        {"MS Sans Serif", "Arial"}, {"MS Serif", "Courier New"}, {"Small Fonts", "Arial"},
        {"System", "Arial"},        {"Terminal", "Arial"},
    };
    // The substitute is not looked up again: "Courier" gives "Courier New", and that name itself
    // comes back unchanged.
    for (const auto& e : table)
        if (fontName == QLatin1String(e.Name)) return QString::fromLatin1(e.Substitute);
    return fontName;
}
