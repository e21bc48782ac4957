/*
 * Searches a report's pages for a text and keeps the highlight commands for what it finds, leaving
 * the text matching itself to SearchPage. The viewer's publisher is lent to an off-screen device
 * while pages are generated, and SetViewerActive moves it there and back. A search is prepared
 * first, then goes through cached pages and requests the others one by one, letting messages
 * through between steps. Those messages may cancel the search or free the engine, so the loops
 * check for both. Notifications clear pointers to objects that go away, and a registry at the end
 * lists the engine classes.
 */
#include "report/preview/search/textsearchcustomengine.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "report/engine/devices/screendevice.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/customengine.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"
#include "report/preview/viewer.h"

#include <QScopeGuard>
#include <algorithm>

RL_DEFINE_CLASS(TppTextSearchCustomEngine) {}

namespace {

// Pending messages are let through no more often than this while a search runs.
constexpr qint64 kPumpIntervalMs = 15;

[[noreturn]] void EngineError(const QString& text) {
    throw ESearchEngineError(text);
}

} // namespace

TppTextSearchCustomEngine::TppTextSearchCustomEngine(TComponent* owner) : TppCommunicator(owner) {
    MakeOffScreenDevice();
    for (int id : {ppevBeforeScreenPageDraw, ppevAfterScreenPageDraw, ppevDeviceReceivePage,
                   ppevPagePublished})
        EventMask().set(id);
}

TppTextSearchCustomEngine::~TppTextSearchCustomEngine() = default;

void TppTextSearchCustomEngine::BeforeDestruction() {
    // A search still on the stack (a message handler freed the engine) ends at its next
    // step; the job generating its pages stops first.
    cancelled_ = true;
    // Cancelling is limited to a device that holds a publisher and is busy, so an idle one is left
    // alone.
    if (offScreenDevice_ && offScreenDevice_->Publisher() && offScreenDevice_->Busy())
        offScreenDevice_->CancelReport();
    ClearHighlights();
    // The viewer's device gets its publisher back even when the search did not return.
    if (viewerActive_ < 1) {
        // Nested deactivations can have taken the counter below zero. From -1, for example, a
        // single activation would reach only 0 and leave the publisher off screen; starting from 0
        // it reaches 1 and hands it back.
        viewerActive_ = 0;
        SetViewerActive(true);
    }
    // Unbinding comes after the publisher has been handed back, because SetViewerActive needs both
    // viewer_ and publisher_ to do that.
    SetViewer(nullptr);
    SetTextSearchSettings(nullptr);
    if (offScreenDevice_) {
        // The flag and the cleared pointer keep Notify from taking this planned freeing for a loss
        // and making a new device.
        freeingDevice_ = true;
        TppScreenDevice* device = offScreenDevice_;
        offScreenDevice_ = nullptr;
        device->Free();
    }
    inherited::BeforeDestruction();
}

void TppTextSearchCustomEngine::MakeOffScreenDevice() {
    // The device has no owner, so the engine frees it in BeforeDestruction.
    offScreenDevice_ = NewObject<TppScreenDevice>(nullptr);
    // The search's pages are drawn off screen only for their measures: no status, no
    // messages from the device itself.
    offScreenDevice_->SetStatusEnabled(false);
    // The link reports the device's end to Notify, while the subscription brings its page events
    // to EventNotify.
    AddNotifyLink(offScreenDevice_);
    offScreenDevice_->AddEventSubscriber(this);
}

// --- binding -----------------------------------------------------------------------------------

void TppTextSearchCustomEngine::ForgetViewer() {
    // Each pointer is tested by itself, because Notify clears the one whose object is going before
    // it calls this method.
    if (publisher_) {
        publisher_->RemoveEventSubscriber(this);
        RemoveNotifyLink(publisher_);
    }
    if (viewerLink_) RemoveNotifyLink(viewerLink_);
    viewer_ = nullptr;
    viewerLink_ = nullptr;
    publisher_ = nullptr;
}

void TppTextSearchCustomEngine::SetViewer(TppViewer* viewer) {
    // The old viewer is let go before the new one is checked, so after the error below the engine
    // is bound to no viewer.
    ForgetViewer();
    if (!viewer) return;
    TppPublisher* publisher =
        viewer->ScreenDevice() ? viewer->ScreenDevice()->Publisher() : nullptr;
    if (!publisher)
        EngineError(QStringLiteral("TppTextSearchCustomEngine.SetViewer: Publisher cannot be nil"));
    viewer_ = viewer;
    viewerLink_ = viewer->Listener();
    AddNotifyLink(viewerLink_);
    publisher_ = publisher;
    AddNotifyLink(publisher_);
    publisher_->AddEventSubscriber(this);
    if (offScreenDevice_) {
        // A newly bound engine starts with its own device detached; it gets the publisher only
        // through SetViewerActive(false). The lower bound of 1 keeps the bitmap from being empty
        // when the viewer has no size yet.
        offScreenDevice_->SetPublisher(nullptr);
        offScreenDevice_->PageBitmap()->SetSize(std::max(1, viewer->Width()),
                                                std::max(1, viewer->Height()));
    }
}

void TppTextSearchCustomEngine::SetTextSearchSettings(TppTextSearchSettings* settings) {
    // The old settings' link must be removed before the pointer changes, since it can be reached
    // only through them.
    if (settings_ && settings_->WalkieTalkie()) RemoveNotifyLink(settings_->WalkieTalkie());
    settings_ = settings;
    if (settings_ && settings_->WalkieTalkie()) AddNotifyLink(settings_->WalkieTalkie());
}

bool TppTextSearchCustomEngine::ShowAll() const {
    return settings_ && settings_->ShowAll();
}

bool TppTextSearchCustomEngine::CaseSensitive() const {
    return settings_ && settings_->CaseSensitive();
}

bool TppTextSearchCustomEngine::WholeWord() const {
    return settings_ && settings_->WholeWord();
}

void TppTextSearchCustomEngine::SetViewerActive(bool value) {
    // The calls nest by counting. From 1, a false gives 0 and moves the publisher off screen, a
    // second false gives -1, the first true gives 0 and changes nothing for the viewer, and the
    // next true gives 1 and returns it. The count changes even when the method leaves early below,
    // so pairs of calls stay balanced.
    viewerActive_ += value ? 1 : -1;
    TppScreenDevice* viewerDevice = viewer_ ? viewer_->ScreenDevice() : nullptr;
    if (!viewerDevice || !publisher_ || !offScreenDevice_) return;
    // All screen devices are detached before one is attached, so that pages do not go to both. The
    // loop runs backwards because detaching a device can shorten the list.
    for (int i = publisher_->GetDeviceCount() - 1; i >= 0; --i)
        if (auto* device = dynamic_cast<TppScreenDevice*>(publisher_->GetDevice(i)))
            device->SetPublisher(nullptr);
    if (viewerActive_ > 0) {
        offScreenDevice_->SetPublisher(nullptr);
        viewerDevice->SetPublisher(publisher_);
    } else {
        viewerDevice->SetPublisher(nullptr);
        offScreenDevice_->SetPublisher(publisher_);
        AssignCanvasScale();
    }
}

TppScreenDevice* TppTextSearchCustomEngine::DrawingDevice() const {
    // The viewer's device comes first, so highlights are measured with the zoom of the pages on
    // view; the off-screen device serves only when there is none.
    if (viewer_ && viewer_->ScreenDevice()) return viewer_->ScreenDevice();
    return offScreenDevice_;
}

void TppTextSearchCustomEngine::AssignCanvasScale() {
    TppScreenDevice* device = DrawingDevice();
    TCanvas* canvas = device && device->PageBitmap() ? device->PageBitmap()->Canvas() : nullptr;
    if (!canvas)
        EngineError(QStringLiteral(
            "TppTextSearchCustomEngine.AssignCanvasScale: Must have a non nil canvas."));
    // CreateHighlightDrawCommand passes the canvas and both scales to the highlighters, so they
    // have to be taken from the same device.
    canvas_ = canvas;
    horizontalScale_ = device->HorizontalZoom();
    verticalScale_ = device->VerticalZoom();
}

TppDrawCommand* TppTextSearchCustomEngine::GetHighlight(int index) const {
    if (index < 0 || index >= HighlightCount()) return nullptr;
    return highlights_[static_cast<size_t>(index)];
}

// Searches hold a scope on the stack and ask its Freed() after each point where messages may have
// run, to leave their loops when the engine has gone.
TppTextSearchCustomEngine::TSearchScope::TSearchScope(TppTextSearchCustomEngine* engine)
    : engine_(engine), hold_(engine) {
    ++engine_->searching_;
}

TppTextSearchCustomEngine::TSearchScope::~TSearchScope() {
    --engine_->searching_;
}

int TppTextSearchCustomEngine::ViewerPageNo() const {
    // Zero stands for no viewer; SearchRequestedPages gives up on it.
    return viewer_ ? viewer_->AbsolutePageNo() : 0;
}

void TppTextSearchCustomEngine::NoteSearched(int absolutePageNo) {
    highestPageSearched_ = std::max(highestPageSearched_, absolutePageNo);
}

bool TppTextSearchCustomEngine::Step() {
    // The clock is read every few steps only: a step is often a single short text.
    if (++stepsSincePump_ < kStepsPerClockRead) return cancelled_;
    stepsSincePump_ = 0;
    if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpIntervalMs) {
        // The timer restarts before the messages are handled, so the time they take counts towards
        // the next 15 ms. Off the main thread no messages are handled, but the cancel flag is
        // still returned.
        sincePump_.start();
        if (ppIsMainThreadContext()) Application()->ProcessMessages();
    }
    return cancelled_;
}

// --- searching ---------------------------------------------------------------------------------

void TppTextSearchCustomEngine::PrepareSearch() {
    // A cancel stays in force until here, so every new search has to be prepared before its pages
    // are searched.
    cancelled_ = false;
    if (!viewer_)
        EngineError(QStringLiteral("TppTextSearchCustomEngine.Search: Must assign a non-nil viewer "
                                   "from the device in order to search."));
    // The viewer may have been resized since SetViewer, so the bitmap takes its size again for
    // each search.
    offScreenDevice_->PageBitmap()->SetSize(std::max(1, viewer_->Width()),
                                            std::max(1, viewer_->Height()));
    AssignCanvasScale();
}

bool TppTextSearchCustomEngine::FindFirstPage() {
    // The off-screen device has a publisher only after SetViewerActive(false), so that call has to
    // come before this method.
    TppPublisher* publisher = offScreenDevice_ ? offScreenDevice_->Publisher() : nullptr;
    if (!publisher)
        EngineError(QStringLiteral("TppTextSearchEngine.Search: The publisher is nil because the "
                                   "off screen device has been deactivated."));
    int target = -1;
    const int cached = publisher->GetCachedPageCount();
    // The cache helps only when it reaches the starting page; with 3 pages cached and a start at
    // 5, the pages are requested at once.
    if (publisher->CachePages() && cached >= startingPageNo_) {
        TppPage* last = publisher->GetCachedPage(cached - 1);
        if (searchToLastPage_ && last && !last->LastPage()) {
            // Reset drops the canvas and the scales along with the highlights; GenerateAllPages
            // sets them again through SetViewerActive before any page is searched.
            Reset();
            GenerateAllPages();
        }
        target = SearchCachedPages();
        if (!allPagesSearched_ && target == -1 && !cancelled_) {
            // The requested pages continue where the cache ended. With 5 pages cached and a start
            // at 2, pages 2 to 5 come from the cache and the requests begin at 6.
            startingPageNo_ = publisher->GetCachedPageCount() + 1;
            target = SearchRequestedPages();
        }
    } else {
        target = SearchRequestedPages();
    }
    if (cancelled_) {
        // After a cancel the target is the page already on view, and the false result says that
        // nothing was found.
        targetPageNo_ = ViewerPageNo();
        return false;
    }
    targetPageNo_ = target;
    return target != -1;
}

int TppTextSearchCustomEngine::SearchCachedPages() {
    TppPublisher* publisher = offScreenDevice_->Publisher();
    if (!publisher) return -1;
    const int cached = publisher->GetCachedPageCount();
    TppPage* lastCached = cached > 0 ? publisher->GetCachedPage(cached - 1) : nullptr;
    // The cache is complete when its last page is the report's last. Then the loop goes on past
    // the first match to cover every page from the start: with matches on 3 and 7 it still returns
    // 3. An incomplete cache is left at the first match.
    const bool complete = lastCached && lastCached->LastPage();
    TSearchScope self(this);
    int firstMatch = -1;
    bool previousWasLast = false;
    // The page count is read again in each round, because messages handled in Step may let further
    // pages into the cache.
    for (int pageNo = std::max(startingPageNo_, 1);
         !previousWasLast && pageNo <= publisher->GetCachedPageCount() && !cancelled_ &&
         (complete || firstMatch == -1);
         ++pageNo) {
        TppPage* page = publisher->GetCachedPage(pageNo - 1);
        if (SearchPage(page, searchText_) && firstMatch == -1) firstMatch = page->AbsolutePageNo();
        previousWasLast = page->LastPage();
        Step();
        if (self.Freed()) return -1;
    }
    // FindFirstPage reads this flag to skip requesting pages that the complete cache has already
    // covered.
    if (complete && !cancelled_) allPagesSearched_ = true;
    return firstMatch;
}

TppPage* TppTextSearchCustomEngine::RequestOffScreenPage(int pageNo) {
    // EventNotify fills currentPage_ while the request runs. Clearing it first keeps a page from
    // an earlier request from being returned as this one.
    currentPage_ = nullptr;
    TppScreenDevice* device = offScreenDevice_;
    if (!device || !device->Publisher()) return nullptr;
    // Generating a page can run code that frees the device, so the hold is asked before the device
    // is used again.
    TComponentHold hold(device);
    device->RequestPages(psSinglePage, pageNo);
    if (hold.Freed() || cancelled_) return nullptr;
    // The device's own copy: drawn, so its text commands carry their screen measures, and
    // it stays while the report goes on to other pages.
    if (device->GetPage()->AbsolutePageNo() == pageNo && device->GetPage()->GetDrawCommandCount())
        return device->GetPage();
    // The page from the receive event serves when the device's own copy has another number or no
    // draw commands; it is null if none arrived.
    return currentPage_;
}

int TppTextSearchCustomEngine::SearchRequestedPages() {
    if (!viewer_) return -1;
    // A search to the last page generates the whole report, so the report's engine is taken out of
    // its printing state first.
    if (searchToLastPage_) StopInternalReportPrinting(viewer_->Report());
    if (ViewerPageNo() <= 0) return -1;
    TSearchScope self(this);
    int firstMatch = -1;
    bool previousWasLast = false;
    // Without searchToLastPage_ the loop ends at the first match; with it, later pages are
    // searched too, but the first match is still the one returned.
    for (int pageNo = std::max(startingPageNo_, 1);
         !previousWasLast && (firstMatch == -1 || searchToLastPage_) && !cancelled_; ++pageNo) {
        TppPage* page = nullptr;
        // The page on view is searched as it stands, which saves a request. In designer mode it is
        // requested like the others.
        if (viewer_ && pageNo == ViewerPageNo() && !viewer_->DesignerMode())
            page = viewer_->CurrentPage();
        else
            page = RequestOffScreenPage(pageNo);
        // A null page is normal after a cancel or when the engine was freed, so both are ruled out
        // before null is treated as an error.
        if (self.Freed() || cancelled_) break;
        if (!page)
            EngineError(QStringLiteral(
                "TppTextSearchCustomEngine.SearchRequestedPages: Requested page is nil."));
        if (SearchPage(page, searchText_) && firstMatch == -1) firstMatch = page->AbsolutePageNo();
        previousWasLast = page->LastPage();
        Step();
        if (self.Freed()) break;
    }
    return firstMatch;
}

void TppTextSearchCustomEngine::GenerateAllPages() {
    SetViewerActive(false);
    // The guard switches back even when generation throws, which keeps the counter balanced.
    const auto active = qScopeGuard([this] { SetViewerActive(true); });
    if (searchToLastPage_ && viewer_) StopInternalReportPrinting(viewer_->Report());
    if (offScreenDevice_ && offScreenDevice_->Publisher()) {
        TComponentHold hold(offScreenDevice_);
        offScreenDevice_->RequestPages(psAll, 0);
    }
}

void TppTextSearchCustomEngine::StopInternalReportPrinting(TppProducer* report) {
    if (!report)
        EngineError(QStringLiteral("TppTextSearchCustomEngine.StopInternalReportPrinting: Report "
                                   "cannot be nil on the viewer."));
    // Only a TppCustomReport has the engine this changes; other producers pass through untouched.
    if (auto* custom = dynamic_cast<TppCustomReport*>(report))
        if (custom->Engine()) custom->Engine()->SetPrinting(false);
}

// Searches from the page after the one on view and returns the number of a matching page, or 0 for
// none. With page 3 on view and matches on 5 and 8, the result is 5 when stopAtFirst is set and 8
// otherwise.
int TppTextSearchCustomEngine::NavigateForward(const QString& text, bool stopAtFirst) {
    if (!viewer_)
        EngineError(QStringLiteral("TppTextSearchCustomEngine.NavigateForward: Cannot request "
                                   "pages when the viewer is nil."));
    searchText_ = text;
    TSearchScope self(this);
    int pageNo = ViewerPageNo();
    TppPage* page = viewer_->CurrentPage();
    int lastMatch = 0;
    bool stopped = false;
    while (page && !page->LastPage() && !stopped && !cancelled_) {
        // The publisher is lent for one page at a time, so the viewer's device has it back when
        // Step lets messages through.
        SetViewerActive(false);
        {
            const auto active = qScopeGuard([&] {
                // The guard also runs on the early return for a freed engine, where
                // SetViewerActive must not be called.
                if (!self.Freed()) SetViewerActive(true);
            });
            page = RequestOffScreenPage(++pageNo);
            if (self.Freed()) return 0;
            if (!page || cancelled_) break;
            if (SearchPage(page, text)) {
                lastMatch = page->AbsolutePageNo();
                if (stopAtFirst) stopped = true;
            }
        }
        Step();
        if (self.Freed()) return 0;
    }
    // A cancelled search answers with the page on view, so the caller has no other page to go to.
    if (cancelled_) return ViewerPageNo();
    if (!stopped && page && page->LastPage()) {
        // The report's state goes back to the page on view.
        SetViewerActive(false);
        const auto active = qScopeGuard([&] {
            if (!self.Freed()) SetViewerActive(true);
        });
        RequestOffScreenPage(ViewerPageNo());
    }
    return lastMatch;
}

void TppTextSearchCustomEngine::CancelSearch() {
    // The flag is set before the publisher is checked, so a running loop ends even when the error
    // below is thrown.
    cancelled_ = true;
    if (!publisher_)
        EngineError(QStringLiteral("TppTextSearchCustomEngine.CancelSearch: Publisher is nil and "
                                   "cannot cancel the search cleanly."));
    // The viewer's device is detached while the job is cancelled and gets the publisher back
    // afterwards, also when CancelJob throws.
    SetViewerActive(false);
    {
        const auto active = qScopeGuard([this] { SetViewerActive(true); });
        publisher_->CancelJob();
    }
    if (offScreenDevice_) offScreenDevice_->CancelReport();
    Reset();
}

void TppTextSearchCustomEngine::RefreshViewerPage() {
    if (!viewer_ || !viewer_->ScreenDevice()) return;
    TppScreenDevice* device = viewer_->ScreenDevice();
    // Asking for the same page number again makes the device receive and draw the current page
    // anew.
    device->RequestPages(psSinglePage, device->GetAbsolutePageNo());
}

void TppTextSearchCustomEngine::Reset() {
    // The null canvas lasts until the next AssignCanvasScale. cancelled_ is left alone, so the
    // Reset in CancelSearch does not set a running search going again.
    canvas_ = nullptr;
    horizontalScale_ = 1.0;
    verticalScale_ = 1.0;
    highestPageSearched_ = 0;
    ClearHighlights();
}

// --- highlights --------------------------------------------------------------------------------

void TppTextSearchCustomEngine::CreateHighlightDrawCommand(TppDrawCommand* drawCommand,
                                                           TppTextSearchOccurrence* occurrence) {
    // A command class without a registered highlighter is an error here, so the caller has to pass
    // only commands of registered classes.
    if (!drawCommand ||
        !TppTextSearchDrawCommandHighlightRegistry::IsRegistered(drawCommand->ClassType()))
        EngineError(QStringLiteral("TppTextSearchCustomEngine.CreateHighlightDrawCommand: "
                                   "Highlighter class not registered for draw ommand class ") +
                    (drawCommand ? drawCommand->ClassName() : QStringLiteral("nil")) +
                    QStringLiteral("."));
    TppTextSearchDrawCommandHighlighter* highlighter =
        TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(drawCommand);
    // The options and scales are passed on for each command, so a settings or zoom change reaches
    // the next highlight.
    highlighter->CaseSensitive = CaseSensitive();
    highlighter->WholeWord = WholeWord();
    highlighter->HorizontalScale = horizontalScale_;
    highlighter->VerticalScale = verticalScale_;
    BeforeHighlight();
    TppDrawCommand* highlight = nullptr;
    // The lambda throws in every case, so the lines after the try block run only when no highlight
    // error occurred. It adds the command's class name to the highlighter's message.
    auto failed = [drawCommand](const Exception& e) {
        EngineError(QStringLiteral("TppTextSearchCustomEngine.CreateHighlightDrawCommand: Could "
                                   "not create highlight draw command for ") +
                    drawCommand->ClassName() + QStringLiteral(".") + QStringLiteral("\r\n") +
                    e.Message());
    };
    // The rich text highlighter's errors are highlight errors too.
    try {
        highlight = highlighter->CreateHighlight(drawCommand, occurrence, canvas_, searchText_);
    } catch (const ESearchHighlightError& e) {
        failed(e);
    } catch (const ERichTextHighlightError& e) {
        failed(e);
    }
    if (highlight) {
        // The link lets Notify drop a highlight that is freed elsewhere, before ClearHighlights
        // could free it a second time.
        AddNotifyLink(highlight);
        highlights_.push_back(highlight);
    }
    AfterHighlight(highlighter, drawCommand, highlight);
}

void TppTextSearchCustomEngine::AfterHighlight(TppTextSearchDrawCommandHighlighter*,
                                               TppDrawCommand* drawCommand,
                                               TppDrawCommand* highlight) {
    // When no separate highlight was made, the searched command itself is redrawn; a highlight
    // that was made is redrawn in AttachHighlights.
    if (highlight || !drawCommand) return;
    if (TppScreenDevice* device = DrawingDevice()) device->RedrawDrawCommand(drawCommand);
}

void TppTextSearchCustomEngine::AttachHighlights(TppPage* page) {
    TppScreenDevice* device = DrawingDevice();
    // The loop runs over a copy, because attaching can lead to notifications that erase entries
    // from highlights_.
    for (TppDrawCommand* highlight : std::vector<TppDrawCommand*>(highlights_)) {
        BeforeAttachHighlight(highlight);
        highlight->SetPage(page);
        if (device) device->RedrawDrawCommand(highlight);
    }
}

void TppTextSearchCustomEngine::ForgetHighlight(TppDrawCommand* highlight) {
    highlights_.erase(std::remove(highlights_.begin(), highlights_.end(), highlight),
                      highlights_.end());
}

void TppTextSearchCustomEngine::ClearHighlights() {
    while (!highlights_.empty()) {
        TppDrawCommand* highlight = highlights_.back();
        // The entry leaves the list and loses its link before it is freed, so the freeing does not
        // come back through Notify. Taking it off its page first keeps the page from holding a
        // dead command.
        highlights_.pop_back();
        RemoveNotifyLink(highlight);
        highlight->SetPage(nullptr);
        highlight->Free();
    }
}

// --- notifications -----------------------------------------------------------------------------

void TppTextSearchCustomEngine::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    if (communicator == offScreenDevice_ && !freeingDevice_) {
        // Raising here would stop the device's freeing half way: the engine makes itself a
        // new one instead.
        offScreenDevice_ = nullptr;
        MakeOffScreenDevice();
    }
    if (communicator == viewerLink_ || communicator == publisher_) {
        // The viewer or its report went: the search has nothing left to work on.
        cancelled_ = true;
        // The object on its way out is cleared first, so ForgetViewer unlinks only the other one
        // and makes no calls on something half destroyed.
        if (communicator == viewerLink_) viewerLink_ = nullptr;
        if (communicator == publisher_) publisher_ = nullptr;
        ForgetViewer();
    }
    if (settings_ && communicator == settings_->WalkieTalkie()) settings_ = nullptr;
    if (auto* command = dynamic_cast<TppDrawCommand*>(communicator)) ForgetHighlight(command);
}

void TppTextSearchCustomEngine::EventNotify(TppCommunicator* sender, int eventID,
                                            TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    auto pageOf = [params]() -> TppPage* {
        // Both page events carry their page as the first parameter; a missing or different object
        // gives null.
        if (!params || params->Count() == 0) return nullptr;
        return dynamic_cast<TppPage*>(params->ObjectInPlace(0));
    };
    // Testing sender as well keeps a null sender from matching a device pointer that is null at
    // the moment. Pages received by the viewer's own device are ignored.
    if (eventID == ppevDeviceReceivePage && sender && sender == offScreenDevice_)
        currentPage_ = pageOf();
    else if (eventID == ppevPagePublished && sender && sender == publisher_ &&
             publisher_->CachePages())
        PagePublished(pageOf());
}

// --- registry ----------------------------------------------------------------------------------

namespace {

std::vector<TppTextSearchEngineRegistry::Entry>& Engines() {
    static std::vector<TppTextSearchEngineRegistry::Entry> engines;
    return engines;
}

} // namespace

void TppTextSearchEngineRegistry::Register(const QString& description, TClass engineClass,
                                           Factory create) {
    if (!engineClass || !create)
        throw ESearchError(
            QStringLiteral("TppTextSearchEngineRegistry.Register: Cannot register a nil class"));
    auto& engines = Engines();
    for (const Entry& e : engines)
        if (e.engineClass == engineClass) return;
    engines.push_back(Entry{description, engineClass, std::move(create)});
}

void TppTextSearchEngineRegistry::UnRegister(TClass engineClass) {
    if (!engineClass)
        throw ESearchError(QStringLiteral(
            "TppTextSearchEngineRegistry.UnRegister: Cannot unregister a nil class"));
    auto& engines = Engines();
    // A class that was never registered leaves the list unchanged.
    engines.erase(std::remove_if(engines.begin(), engines.end(),
                                 [&](const Entry& e) { return e.engineClass == engineClass; }),
                  engines.end());
}

const TppTextSearchEngineRegistry::Entry*
TppTextSearchEngineRegistry::FindEngineClass(const QString& description) {
    const Entry* found = nullptr;
    // The loop does not stop at a match, so of several engines with one description the last
    // registered is returned. The pointer leads into the vector and holds only until the next
    // Register or UnRegister changes it.
    for (const Entry& e : Engines())
        if (e.description == description) found = &e;
    return found;
}
