/*
 * Runs a text search over a report's pages and marks the hits on the viewer's page. BeforePreview
 * makes or reuses an engine; search actions go through RunSearchAction, which locks out a second
 * action, shows the busy cursor and handles failures. The engine finds occurrences, while the pane
 * keeps its own zero-based number of the current one, turns the viewer's page and has the hit
 * highlighted. Page drawing comes back through EventNotify and marks pages again. Searching
 * handles messages, so a cancel or even the freeing of the pane can happen in the middle: code
 * that calls out tests Gone, engine_ and cancelled_ afterwards.
 */
#include "report/preview/customsearchpreview.h"

#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/statusbar.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/preview/search/textsearchcustomengine.h"
#include "report/preview/viewer.h"

#include <QScopeGuard>
#include <QWidget>
#include <optional>

RL_DEFINE_CLASS(TppCustomSearchPreview) {}

namespace {

constexpr int kCalculatingPage = 4;
constexpr const char* kFullSearch = "Full Search";

// Holds a control's window updates for a scope (and gives them back also on failure).
class TUpdatesLock {
public:
    explicit TUpdatesLock(TWinControl* control) {
        // A control without a handle has no painting to hold back; widget_ stays null and the
        // destructor does nothing.
        if (!control || !control->HandleAllocated()) return;
        widget_ = control->Widget();
        // The former state is kept so that locks can nest: the inner one gives back false, the
        // outer one true.
        wasEnabled_ = widget_->updatesEnabled();
        widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesLock() {
        if (widget_) widget_->setUpdatesEnabled(wasEnabled_);
    }
    TUpdatesLock(const TUpdatesLock&) = delete;
    TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
    QPointer<QWidget> widget_;
    bool wasEnabled_ = true;
};

// Panels are added up to the count but never removed, so a bar with more panels keeps them.
void EnsurePanels(TStatusBar* bar, int count) {
    TStatusPanels& panels = bar->Panels();
    while (panels.Count() < count)
        panels.Add();
}

} // namespace

// An action, or a call that may run the engine's loop, under way: keeps the pane's memory
// while a message handled inside frees it, and frees the engine once the last such call
// has returned.
class TppCustomSearchPreview::TActionScope {
public:
    explicit TActionScope(TppCustomSearchPreview* pane) : pane_(pane), hold_(pane) {
        ++pane_->depth_;
    }
    ~TActionScope() {
        // This body runs before hold_ is destroyed, so the pane's fields can still be read even if
        // it was freed meanwhile. With a drawing at depth 1 and a search inside it at 2, an
        // orphaned engine is freed when the count reaches 0, after both have returned.
        if (--pane_->depth_ > 0 || !pane_->orphanEngine_) return;
        TppTextSearchCustomEngine* engine = pane_->orphanEngine_;
        pane_->orphanEngine_ = nullptr;
        engine->Free();
    }
    TActionScope(const TActionScope&) = delete;
    TActionScope& operator=(const TActionScope&) = delete;

private:
    TppCustomSearchPreview* pane_;
    TComponentHold hold_;
};

// The settings object is the pane's own, filled by AssignSettings and deleted in
// BeforeDestruction.
TppCustomSearchPreview::TppCustomSearchPreview(TComponent* owner)
    : TppCommunicator(owner), settings_(new TppTextSearchSettings()) {
    for (int id : {ppevBeforeScreenPageDraw, ppevAfterScreenPageDraw, ppevViewerReset,
                   ppevDeviceReceivePage, ppevSearchPageFound})
        EventMask().set(static_cast<size_t>(id));
}

TppCustomSearchPreview::~TppCustomSearchPreview() = default;

void TppCustomSearchPreview::BeforeDestruction() {
    // Freed under a running search: the engine stops now and goes once its loop returned.
    if (engine_ && depth_ > 0) {
        TppTextSearchCustomEngine* engine = engine_;
        // The cancel works through engine_, so it must come before the pointer is cleared. The
        // engine itself cannot be freed here, because its loop is still on the call stack;
        // TActionScope does that later.
        CancelSearchQuietly();
        engine->RemoveEventSubscriber(this);
        if (offScreenDevice_) offScreenDevice_->RemoveEventSubscriber(this);
        offScreenDevice_ = nullptr;
        engine_ = nullptr;
        orphanEngine_ = engine;
    } else {
        DropEngine();
    }
    UnsubscribeFromScreenDevice();
    if (viewer_) {
        if (viewer_->Listener()) viewer_->Listener()->RemoveEventSubscriber(this);
        viewer_->RemoveFreeNotification(this);
        viewer_ = nullptr;
    }
    if (statusBar_) statusBar_->RemoveFreeNotification(this);
    statusBar_ = nullptr;
    if (hostControl_) hostControl_->RemoveFreeNotification(this);
    hostControl_ = nullptr;
    // The guard in RunSearchAction does nothing for a pane that is going, so the cursor has to be
    // given back here.
    if (busy_) Screen()->SetCursor(savedCursor_);
    busy_ = false;
    delete settings_;
    settings_ = nullptr;
    inherited::BeforeDestruction();
}

// True once the pane is being destroyed. Callers ask after each call that may handle messages;
// TActionScope keeps the memory, so that the question can still be asked.
bool TppCustomSearchPreview::Gone() const {
    return IsDestroying();
}

// --- links ---------------------------------------------------------------------------------

void TppCustomSearchPreview::SetViewer(TppViewer* viewer) {
    if (viewer == viewer_) {
        // The same viewer may have a new screen device since the last call, so the subscription is
        // checked all the same.
        SubscribeToScreenDevice();
        return;
    }
    UnsubscribeFromScreenDevice();
    if (viewer_) {
        if (viewer_->Listener()) viewer_->Listener()->RemoveEventSubscriber(this);
        viewer_->RemoveFreeNotification(this);
    }
    viewer_ = viewer;
    if (!viewer_) return;
    viewer_->FreeNotification(this);
    viewer_->Listener()->AddEventSubscriber(this);
    SubscribeToScreenDevice();
}

void TppCustomSearchPreview::SubscribeToScreenDevice() {
    TppCommunicator* device = viewer_ ? viewer_->ScreenDevice() : nullptr;
    // Staying with the same device avoids subscribing twice, which makes this cheap to call at
    // every preview.
    if (device == screenDevice_) return;
    UnsubscribeFromScreenDevice();
    screenDevice_ = device;
    if (screenDevice_) screenDevice_->AddEventSubscriber(this);
}

void TppCustomSearchPreview::UnsubscribeFromScreenDevice() {
    if (screenDevice_) screenDevice_->RemoveEventSubscriber(this);
    screenDevice_ = nullptr;
}

void TppCustomSearchPreview::SetStatusBar(TStatusBar* statusBar) {
    if (statusBar == statusBar_) return;
    if (statusBar_) statusBar_->RemoveFreeNotification(this);
    statusBar_ = statusBar;
    if (statusBar_) statusBar_->FreeNotification(this);
}

void TppCustomSearchPreview::AssignSettings(TppTextSearchSettings* settings) {
    if (settings) settings_->Assign(settings);
}

void TppCustomSearchPreview::SetEditKeyDownHandler(const TKeyEvent& handler) {
    editKeyDown_ = handler;
}

void TppCustomSearchPreview::CreateControls(TWinControl* hostControl) {
    // The old host's notification is given back first; with the new one the pane learns when the
    // host is freed and forgets it.
    if (hostControl_) hostControl_->RemoveFreeNotification(this);
    hostControl_ = hostControl;
    if (hostControl_) hostControl_->FreeNotification(this);
}

void TppCustomSearchPreview::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == viewer_) {
        // The screen device goes with the viewer.
        screenDevice_ = nullptr;
        viewer_ = nullptr;
    }
    if (component == statusBar_) statusBar_ = nullptr;
    if (component == hostControl_) hostControl_ = nullptr;
}

void TppCustomSearchPreview::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove) return;
    // Communicators that go away are only forgotten. When the engine goes, its off-screen device
    // is dropped with it, so no pointer to the device stays behind.
    if (communicator == screenDevice_) screenDevice_ = nullptr;
    if (communicator == offScreenDevice_) offScreenDevice_ = nullptr;
    if (communicator == engine_) {
        engine_ = nullptr;
        offScreenDevice_ = nullptr;
    }
}

// --- the engine ----------------------------------------------------------------------------

QString TppCustomSearchPreview::GetEngineDescription() const {
    return QLatin1String(kFullSearch);
}

void TppCustomSearchPreview::CreateSearchEngine() {
    const QString description = GetEngineDescription();
    const TppTextSearchEngineRegistry::Entry* entry =
        TppTextSearchEngineRegistry::FindEngineClass(description);
    // An engine description that is not registered falls back to the full search; the error is
    // raised only if that is missing too.
    if (!entry) entry = TppTextSearchEngineRegistry::FindEngineClass(QLatin1String(kFullSearch));
    if (!entry)
        throw ESearchError(QStringLiteral("TppCustomSearchPreview.CreateSearchEngine: Text search "
                                          "engine not found in registry: ") +
                           description);
    // An engine of the right class is kept from one preview to the next; otherwise the old one is
    // dropped before the new one is made.
    if (engine_ && engine_->ClassType() == entry->engineClass) return;
    DropEngine();
    engine_ = entry->create();
    engine_->AddEventSubscriber(this);
    offScreenDevice_ = engine_->OffScreenDevice();
    if (offScreenDevice_) offScreenDevice_->AddEventSubscriber(this);
}

void TppCustomSearchPreview::DropEngine() {
    if (!engine_) return;
    TppTextSearchCustomEngine* engine = engine_;
    // The pointers are cleared and the subscriptions ended before Free, so whatever the engine
    // sends while it is destroyed finds a pane without an engine.
    engine_ = nullptr;
    if (offScreenDevice_) offScreenDevice_->RemoveEventSubscriber(this);
    offScreenDevice_ = nullptr;
    engine->RemoveEventSubscriber(this);
    engine->Free();
}

void TppCustomSearchPreview::ProcessMessages() {
    // Any message may be handled here, also a click on cancel or one that frees the pane. Callers
    // must test Gone and engine_ before they go on.
    Application()->ProcessMessages();
}

int TppCustomSearchPreview::ViewerPageNo() const {
    // 0 stands for no page, as with no viewer.
    return viewer_ ? viewer_->AbsolutePageNo() : 0;
}

void TppCustomSearchPreview::SendPaneEvent(int eventID) {
    SendEventToSubscribers(this, eventID, nullptr);
}

// --- actions -------------------------------------------------------------------------------

void TppCustomSearchPreview::RunSearchAction(int action) {
    // The counter is the lock: 0 is free. A running search takes it to -1, so a click on Next
    // handled in its loop returns here at once. A cancel passes in any state and leaves the
    // counter alone, as it must be able to reach a running search.
    if (previewActionCount_ != 0 && action != saCancel) return;
    TActionScope scope(this);
    if (action != saCancel) --previewActionCount_;
    // The error is kept and shown after the block, when the guard has given back the lock and the
    // cursor.
    std::optional<ESearchError> failure;
    if (engine_) {
        // A cancel passes here too: it clears cancelled_ for a moment, and CancelSearchAction sets
        // it again before the outer search gets to read it.
        BeginSearch();
        SetBusy(true);
        {
            const auto after = qScopeGuard([this, action] {
                // On a freed pane there is nothing left to restore. Otherwise the guard gives back
                // the lock, and an action that was cancelled on its way clears its partial
                // results.
                if (Gone()) return;
                if (action != saCancel) ++previewActionCount_;
                if (action != saCancel && cancelled_) ClearSearch();
                UpdateStatus();
                SetBusy(false);
            });
            try {
                switch (action) {
                case saSearch:
                    Search();
                    break;
                case saFirst:
                    FirstAction();
                    break;
                case saNext:
                    NextAction();
                    break;
                case saPrior:
                    PriorAction();
                    break;
                case saLast:
                    LastAction();
                    break;
                case saCancel:
                    CancelSearchAction();
                    break;
                case saClear:
                    ClearSearch();
                    break;
                default:
                    break;
                }
            } catch (const ESearchError& e) {
                if (Gone()) return;
                failure.emplace(e);
            }
        }
        if (Gone()) return;
        // A failed cancel is not cancelled again.
        if (failure && action != saCancel) HandleSearchError(*failure);
        if (Gone()) return;
        if (failure && action == saCancel) Application()->ShowException(*failure);
    } else if (action != saCancel) {
        // Without an engine the guard above was not set up, so the lock is given back here.
        ++previewActionCount_;
    }
    // Subscribers hear of the end also after a failure or without an engine; only a quiet cancel
    // keeps it from them.
    if (!quiet_) SendPaneEvent(ppevSearchDone);
}

// Shows the error, then stops the search through the cancel action. The message box runs a loop of
// its own, so the pane may be gone after it.
void TppCustomSearchPreview::HandleSearchError(const ESearchError& error) {
    Application()->ShowException(error);
    if (Gone()) return;
    RunSearchAction(saCancel);
    if (Gone()) return;
    SetBusy(false);
}

void TppCustomSearchPreview::BeginSearch() {
    // searching_ stays true after a search has finished, until a reset or a cancel: it says that
    // results are in use. running_ is the mark for a loop under way.
    searching_ = true;
    cancelled_ = false;
    if (auto* panel = dynamic_cast<TPanel*>(hostControl_)) panel->SetColor(clBtnFace);
}

void TppCustomSearchPreview::EndSearch() {
    searching_ = false;
}

// Tells whether the occurrences at hand no longer serve. With 5 occurrences, all pages searched,
// unchanged criteria and none of the flags set, it is false, and Search only goes back to the
// first one.
bool TppCustomSearchPreview::NeedsNewSearch() {
    if (criteriaChanged_ || research_ || settings_->SearchWhenPreview()) return true;
    if (!engine_ || engine_->GetOccurrenceCount() == 0) return true;
    return !engine_->AllPagesSearched() && engine_->SearchToLastPage();
}

// Returns what a new search found. When the occurrences at hand still serve, it goes to the first
// one and returns false.
bool TppCustomSearchPreview::Search() {
    if (!engine_) return false;
    bool result = false;
    if (NeedsNewSearch()) {
        running_ = true;
        ApplySearchOptions();
        // The engine forgets its old results before it gets the settings, the viewer and the
        // starting page of the new search.
        engine_->Reset();
        research_ = false;
        engine_->SetTextSearchSettings(settings_);
        engine_->SetViewer(viewer_);
        currentOccurrenceNo_ = -1;
        // From the current page means page 7 when the viewer shows page 7; a viewer without a page
        // gives 0, which is raised to 1.
        startingPageNo_ = settings_->SearchFromCurrentPage() ? std::max(ViewerPageNo(), 1) : 1;
        engine_->SetStartingPageNo(startingPageNo_);
        // Pages drawn while the engine searches must not be highlighted from half-made results;
        // the guard below allows it again, also after an error.
        HoldHighlight();
        {
            const auto done = qScopeGuard([this] {
                if (Gone()) return;
                AllowHighlight();
                running_ = false;
            });
            UpdateStatus();
            result = engine_->Search(searchText_);
            if (Gone()) return false;
            // Reached only when the engine returned normally. After an error the mark stays as it
            // was, so changed criteria still call for a new search.
            criteriaChanged_ = false;
        }
    } else if (engine_->GetOccurrenceCount() > 0) {
        FirstAction();
        if (Gone()) return false;
    }
    // A cancelled search does not move the viewer, even if it had found something.
    if (cancelled_ || !engine_) return result;
    // PageDrawn switches autoNavigate_ off for its own search, because SearchAndShowFirst then
    // does the navigating. A search without a hit redraws, which removes old marks.
    if (result && autoNavigate_)
        FirstAction();
    else if (!result)
        Redraw();
    return result;
}

// Messages are handled between the steps so that a cancel can take effect; each step after that
// tests again whether there is still something to do.
void TppCustomSearchPreview::FirstAction() {
    if (cancelled_ || !engine_) return;
    engine_->FirstOccurrence();
    ProcessMessages();
    if (Gone() || !engine_) return;
    if (!cancelled_) ShowOccurrencePage(engine_->GetCurrentPageNo());
    if (Gone() || !engine_) return;
    ProcessMessages();
    if (Gone() || !engine_) return;
    if (!cancelled_) HighlightPage();
    currentOccurrenceNo_ = 0;
}

void TppCustomSearchPreview::PriorAction() {
    // There is no wrap-around: on the first occurrence (0) and with none (-1) nothing happens.
    if (cancelled_ || !engine_ || currentOccurrenceNo_ <= 0) return;
    engine_->PriorOccurrence();
    ShowOccurrencePage(engine_->GetCurrentPageNo());
    if (Gone() || !engine_) return;
    HighlightPage();
    --currentOccurrenceNo_;
}

void TppCustomSearchPreview::NextAction() {
    if (!engine_) return;
    auto onLast = [this] {
        const int count = engine_->GetOccurrenceCount();
        // The number counts from 0: with 3 occurrences and number 2, 3 == 2 + 1 holds and the last
        // known one is on view. With no occurrences it is never true.
        return count > 0 && count == currentOccurrenceNo_ + 1;
    };
    // The last known occurrence need not be the report's last while pages are unsearched, so the
    // engine goes on first.
    if (onLast() && !engine_->AllPagesSearched()) {
        engine_->NavigateForward(searchText_, true);
        if (Gone() || !engine_) return;
        ProcessMessages();
        if (Gone() || !engine_) return;
    }
    // onLast is asked anew here: if the count grew from 3 to 5, occurrence 3 is next; if nothing
    // was added, the current one stays.
    if (cancelled_ || onLast() || engine_->GetOccurrenceCount() == 0) return;
    engine_->NextOccurrence();
    ShowOccurrencePage(engine_->GetCurrentPageNo());
    if (Gone() || !engine_) return;
    HighlightPage();
    ++currentOccurrenceNo_;
}

void TppCustomSearchPreview::LastAction() {
    if (!engine_) return;
    // The remaining pages must be searched before the jump, or it would end on the last occurrence
    // found so far.
    if (!engine_->AllPagesSearched()) {
        engine_->NavigateForward(searchText_, false);
        if (Gone() || !engine_) return;
        ProcessMessages();
        if (Gone() || !engine_) return;
    }
    if (cancelled_ || engine_->GetOccurrenceCount() == 0) return;
    engine_->LastOccurrence();
    ShowOccurrencePage(engine_->GetCurrentPageNo());
    if (Gone() || !engine_) return;
    HighlightPage();
    // With 5 occurrences the last has the number 4.
    currentOccurrenceNo_ = engine_->GetOccurrenceCount() - 1;
}

void TppCustomSearchPreview::ShowOccurrencePage(int pageNo) {
    // Turning the page draws it, and PageDrawn would highlight it too early. The guard stands
    // before the early return, so the hold is given back on that way as well.
    HoldHighlight();
    const auto allow = qScopeGuard([this] {
        if (!Gone()) AllowHighlight();
    });
    // -1 means that the engine has no page for the occurrence. A page already on view is not asked
    // for again.
    if (pageNo == -1 || cancelled_ || !viewer_ || !engine_ || ViewerPageNo() == pageNo) return;
    engine_->ClearHighlights();
    viewer_->GotoPage(pageNo);
}

void TppCustomSearchPreview::HighlightPage() {
    if (!engine_ || engine_->GetOccurrenceCount() == 0 || !viewer_) return;
    HoldHighlight();
    const auto allow = qScopeGuard([this] {
        if (!Gone()) AllowHighlight();
    });
    engine_->ClearHighlights();
    try {
        engine_->HighlightCurrentDrawCommand(viewer_->CurrentPage());
    } catch (const ESearchPreviewError&) {
        // An error that is already of the preview kind passes unchanged; other search errors get
        // the method's name put in front.
        throw;
    } catch (const ESearchError& e) {
        throw ESearchPreviewError(
            QStringLiteral("TppCustomSearchPreview.HighlightPage: Cannot highlight page.\r\n") +
            e.Message());
    }
    if (Gone()) return;
    // PageDrawn reads this number to tell whether a page drawn again had a highlight.
    lastHighlightedPageNo_ = ViewerPageNo();
    if (!cancelled_) Redraw();
}

void TppCustomSearchPreview::Redraw() {
    if (!viewer_ || !viewer_->ScreenDevice()) return;
    // Without a page there is nothing to draw. The device draws its page anew first, then the
    // viewer paints it.
    if (viewer_->AbsolutePageNo() <= 0) return;
    viewer_->ScreenDevice()->RedrawPage();
    viewer_->PaintPage();
}

// Takes the search back to its start: no text, no current occurrence (-1), starting page 1 and an
// empty engine. Settings and the pane's visibility stay.
void TppCustomSearchPreview::ResetSearch() {
    running_ = false;
    cancelled_ = false;
    EndSearch();
    currentOccurrenceNo_ = -1;
    searchText_.clear();
    startingPageNo_ = 1;
    research_ = false;
    if (engine_) engine_->Reset();
}

void TppCustomSearchPreview::ClearSearch() {
    UpdateStatus();
    ResetSearch();
    Redraw();
}

void TppCustomSearchPreview::CancelSearchQuietly() {
    // The mark is set before the engine is told, so the pane's own page loop ends by it as well.
    // running_ is left to the search's own guard, since the loop has not returned yet.
    cancelled_ = true;
    EndSearch();
    // Without a publisher the engine has generated nothing there is to stop.
    if (engine_ && engine_->Publisher()) engine_->CancelSearch();
}

void TppCustomSearchPreview::CancelSearchAction() {
    CancelSearchQuietly();
    UpdateStatus();
    Redraw();
}

// Cancels without sending ppevSearchDone. The former value is put back, so that a quiet cancel
// inside another does not end the silence early.
void TppCustomSearchPreview::CancelQuietly() {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    const auto restore = qScopeGuard([this, wasQuiet] {
        if (!Gone()) quiet_ = wasQuiet;
    });
    RunSearchAction(saCancel);
}

void TppCustomSearchPreview::SetBusy(bool value) {
    // The early return keeps savedCursor_ right: a cancel inside a running search would otherwise
    // save the hourglass as the cursor to go back to.
    if (value == busy_) return;
    busy_ = value;
    if (value) {
        savedCursor_ = Screen()->Cursor();
        Screen()->SetCursor(crHourGlass);
    } else {
        Screen()->SetCursor(savedCursor_);
    }
}

// --- the preview's calls -------------------------------------------------------------------

void TppCustomSearchPreview::BeforePreview() {
    // The viewer, its screen device and the status bar must be there first; each one missing
    // raises its own error.
    if (!viewer_)
        throw ESearchError(
            QStringLiteral("TppCustomSearchPreview.BeforePreview: Must assign viewer first."));
    if (!viewer_->ScreenDevice())
        throw ESearchError(
            QStringLiteral("TppCustomSearchPreview.BeforePreview: Screen device is nil."));
    if (!statusBar_)
        throw ESearchError(
            QStringLiteral("TppCustomSearchPreview.BeforePreview: Must assign status bar first."));
    TUpdatesLock lock(viewer_->Parent());
    SubscribeToScreenDevice();
    CreateSearchEngine();
    if (viewer_->DesignerMode() && statusBar_->Panels().Count() > 1)
        statusBar_->Panels().SetText(1, QString());
    cancelled_ = false;
    criteriaChanged_ = false;
    // Taken over as a one-time mark, which PageDrawn uses up at the first page drawn.
    searchWhenPreview_ = settings_->SearchWhenPreview();
    paneVisible_ = settings_->Enabled() && settings_->Visible();
    UpdatePaneVisibility();
    // A visible pane keeps its state. With a hidden one a search in use is cancelled, and
    // otherwise the state is reset.
    if (paneVisible_) return;
    if (searching_) {
        CancelSearchAction();
    } else {
        ResetSearch();
        UpdateStatus();
    }
}

void TppCustomSearchPreview::AfterPreview() {
    // A search still running stops before the engine forgets it.
    if (engine_ && (running_ || engine_->Searching())) CancelSearchQuietly();
    running_ = false;
    criteriaChanged_ = false;
    currentOccurrenceNo_ = -1;
    searchText_.clear();
    startingPageNo_ = 1;
    research_ = false;
    // The occurrences belong to the pages of the ended preview; the engine stays for the next one.
    if (engine_) engine_->Reset();
    if (!statusBar_ || !viewer_ || !viewer_->DesignerMode()) return;
    TStatusPanels& panels = statusBar_->Panels();
    if (panels.Count() > 1) panels.SetWidth(1, 90);
    if (panels.Count() == 0) return;
    // With one or two panels the first simply gets the whole width of the bar.
    if (panels.Count() < 3) {
        panels.SetWidth(0, statusBar_->Width());
        return;
    }
    int others = 0;
    for (int i = 1; i <= 4 && i < panels.Count(); ++i)
        others += panels.Items(i).Width;
    // On a bar 800 wide with further panels of 90, 100, 100 and 50, the first gets 800 - 340 - 20
    // = 440. Panels after index 4 are not counted.
    panels.SetWidth(0, statusBar_->Width() - others - 20);
}

void TppCustomSearchPreview::UpdatePaneVisibility() {
    if (hostControl_) hostControl_->SetVisible(paneVisible_);
    // The event goes out also without a host control, so the preview can follow the flag alone.
    SendPaneEvent(ppevSearchPaneVisibleChange);
}

void TppCustomSearchPreview::ToggleSearchPane() {
    {
        // Painting is held only while the pane appears or goes. The block ends before the reset
        // and the redraw, so those are seen.
        TUpdatesLock lock(viewer_ ? viewer_->Parent() : nullptr);
        paneVisible_ = !paneVisible_;
        // Kept in the pane's own settings, from which BeforePreview takes the visibility.
        settings_->SetVisible(paneVisible_);
        UpdatePaneVisibility();
    }
    if (paneVisible_) {
        ResetSearch();
    } else {
        if (searching_)
            CancelSearchAction();
        else
            ResetSearch();
        // The marks of the search go with the pane, so the page is drawn again without them.
        Redraw();
    }
    UpdateStatus();
    SendPaneEvent(ppevSearchDone);
}

void TppCustomSearchPreview::ResetPane() {
    ResetSearch();
    paneVisible_ = true;
    // Gives the host back the enabling that BeforePreviewAction takes from it on action 10.
    if (hostControl_) hostControl_->SetEnabled(true);
}

void TppCustomSearchPreview::StatusChange() {
    if (!statusBar_) return;
    if (statusBar_->SimplePanel())
        throw ESearchError(QStringLiteral("TppCustomSearchPreview.StatusChange: Must have a non "
                                          "SimplePanel status bar to support text search."));
    // The second panel must exist before its width and text are set below.
    EnsurePanels(statusBar_, 2);
    TStatusPanels& panels = statusBar_->Panels();
    panels.SetWidth(0, 275);
    if (viewer_ && viewer_->DesignerMode()) {
        TWinControl* parent = viewer_->Parent();
        panels.SetWidth(1, parent ? parent->Width() : viewer_->Width());
    }
    panels.SetText(1, QString());
}

void TppCustomSearchPreview::UpdateStatus() {
    // A simple bar is passed over here, while StatusChange raises an error for it: this method
    // also runs from guards.
    if (!statusBar_ || statusBar_->SimplePanel() || !viewer_) return;
    TppPage* page = viewer_->CurrentPage();
    if (!page || page->AbsolutePageNo() <= 0) return;
    TppScreenDevice* device = viewer_->ScreenDevice();
    TppPublisher* publisher = device ? device->Publisher() : nullptr;
    EnsurePanels(statusBar_, 1);
    // The full description is used once the publisher has completed the report; until then, or
    // without a publisher, the short one.
    statusBar_->Panels().SetText(0, publisher && publisher->ReportCompleted()
                                        ? page->GetDescription()
                                        : page->GetShortDescription());
}

void TppCustomSearchPreview::BeforePreviewAction(int action) {
    // Takes the lock of RunSearchAction for the length of the action; AfterPreviewAction gives it
    // back. The cancel below still passes.
    --previewActionCount_;
    if (searching_) {
        switch (action) {
        case 1:
        case 10:
        case 11:
            RunSearchAction(saCancel);
            if (Gone()) return;
            // Action 10 also disables the host and its direct children, so no new search can be
            // started from them.
            if (action == 10 && hostControl_) {
                hostControl_->SetEnabled(false);
                for (int i = 0; i < hostControl_->ControlCount(); ++i)
                    hostControl_->Controls(i)->SetEnabled(false);
            }
            break;
        case 6:
        case 7:
        case 8:
            // Moving to another page makes the next Search start anew instead of reusing its
            // results.
            research_ = true;
            break;
        case 9: {
            research_ = true;
            // The rest of the report is searched before the viewer goes to the last page. That
            // runs the engine's loop, so it is marked as running and guarded by a scope.
            running_ = true;
            TActionScope scope(this);
            const auto done = qScopeGuard([this] {
                if (!Gone()) running_ = false;
            });
            SearchToLastPage();
            break;
        }
        default:
            break;
        }
    } else if (cancelled_) {
        // A cancel from before has done its work; left standing, its mark would make FirstAction
        // and the others return at once.
        running_ = false;
        cancelled_ = false;
        searching_ = false;
    }
}

void TppCustomSearchPreview::AfterPreviewAction(int) {
    ++previewActionCount_;
}

void TppCustomSearchPreview::SearchToLastPage() {
    // Nothing to do while the viewer is still inside the searched pages, for example on page 3
    // with 8 searched.
    if (!engine_ || ViewerPageNo() < engine_->HighestPageSearched()) return;
    engine_->ClearHighlights();
    engine_->NavigateForward(searchText_, false);
    if (Gone() || !engine_) return;
    if (cancelled_) {
        // The cancel also holds for the report behind the viewer, which would otherwise go on to
        // its last page.
        if (viewer_ && viewer_->ScreenDevice()) viewer_->ScreenDevice()->CancelReport();
        UpdateStatus();
        return;
    }
    const int count = engine_->GetOccurrenceCount();
    // With nothing found there is no occurrence to put the cursor on.
    if (currentOccurrenceNo_ >= 0 && currentOccurrenceNo_ < count)
        engine_->SetCurrentOccurrenceNo(currentOccurrenceNo_);
}

void TppCustomSearchPreview::PageRequested(int absolutePageNo) {
    if (!searching_ || !engine_) return;
    research_ = true;
    TActionScope scope(this);
    const int highest = engine_->HighestPageSearched();
    // With the viewer on page 3, 3 pages searched and page 8 asked for, pages 4 to 7 are searched
    // here; page 8 is left to PageDrawn.
    if (ViewerPageNo() >= highest && highest < absolutePageNo) {
        engine_->ClearHighlights();
        SearchPageRange(highest + 1, absolutePageNo - 1);
        if (Gone() || !engine_) return;
    }
    const int count = engine_->GetOccurrenceCount();
    // Searching on may have moved the engine's current occurrence; it is set back to the one the
    // pane counts as current.
    if (currentOccurrenceNo_ >= 0 && currentOccurrenceNo_ < count)
        engine_->SetCurrentOccurrenceNo(currentOccurrenceNo_);
}

void TppCustomSearchPreview::SearchPageRange(int fromPageNo, int toPageNo) {
    // The next page leaves an empty range: with 3 pages searched and page 4 asked for it is 4 to
    // 3.
    if (toPageNo < fromPageNo || !engine_) return;
    engine_->GotoOccurrencePage(fromPageNo);
    TppScreenDevice* device = engine_->OffScreenDevice();
    if (!device) return;
    // The pages go to the engine's own device, not to the viewer.
    engine_->SetViewerActive(false);
    TppTextSearchCustomEngine* engine = engine_;
    const auto active = qScopeGuard([this, engine] {
        // The viewer is made active again only if the engine is still the one that was changed; a
        // freed one must not be touched.
        if (!Gone() && engine_ == engine) engine->SetViewerActive(true);
    });
    // Counting starts after the viewer's page. The loop ends at toPageNo, at the report's last
    // page, at a cancel, or when the device does not deliver the page asked for.
    for (int pageNo = ViewerPageNo() + 1; !cancelled_; ++pageNo) {
        device->RequestPages(psSinglePage, pageNo);
        if (Gone() || !engine_) return;
        TppPage* page = engine_->CurrentPage();
        if (!page || page->AbsolutePageNo() != pageNo) break;
        engine_->SearchPage(page, searchText_);
        if (pageNo >= toPageNo || page->LastPage()) break;
        // Lets a cancel through between two pages; the loop's condition then sees it.
        ProcessMessages();
        if (Gone() || !engine_) return;
    }
}

// --- events --------------------------------------------------------------------------------

void TppCustomSearchPreview::EventNotify(TppCommunicator* sender, int eventID,
                                         TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    if (Gone()) return;
    // The id alone is not enough, since the pane also listens to the engine's off-screen device;
    // only drawing on the screen device concerns the marks.
    const bool fromScreen = sender && sender == screenDevice_;
    switch (eventID) {
    case ppevBeforeScreenPageDraw:
        // Old marks go before the page is drawn, and PageDrawn sets new ones after it. While
        // highlighting is held, both leave the page alone.
        if (fromScreen && HighlightAllowed() && engine_) engine_->ClearHighlights();
        break;
    case ppevAfterScreenPageDraw:
        if (!fromScreen) break;
        // Not an action: a failed highlight is shown and the search stops, so that the next
        // drawing does not fail again.
        try {
            PageDrawn();
        } catch (const ESearchError& e) {
            if (Gone()) return;
            CancelSearchQuietly();
            Application()->ShowException(e);
        }
        break;
    case ppevViewerReset:
        if (viewer_ && sender == viewer_->Listener()) ResetSearch();
        break;
    case ppevDeviceReceivePage: {
        if (!offScreenDevice_ || sender != offScreenDevice_ || !params || !statusBar_) break;
        const int index = params->IndexOf(QStringLiteral("Page"));
        // A missing "Page" parameter, or one that is not a page, leaves the status text as it is.
        auto* page = index >= 0 ? dynamic_cast<TppPage*>(params->ObjectInPlace(index)) : nullptr;
        if (!page || statusBar_->SimplePanel()) break;
        EnsurePanels(statusBar_, 1);
        statusBar_->Panels().SetText(
            0, ppFormatLanguageText(kCalculatingPage, {QString::number(page->AbsolutePageNo()),
                                                       page->DocumentName()}));
        break;
    }
    case ppevSearchPageFound:
        if (engine_ && sender == engine_) StatusChange();
        break;
    default:
        break;
    }
}

// Runs after each drawing of the screen page: it starts the search asked for at preview, or else
// brings the highlight back on a page that should have one.
void TppCustomSearchPreview::PageDrawn() {
    if (ViewerPageNo() == 0 || !engine_ || !viewer_) return;
    if (searchWhenPreview_) {
        // Cleared before the search, because the search draws pages itself and would come back
        // here to start another.
        searchWhenPreview_ = false;
        autoNavigate_ = false;
        TActionScope scope(this);
        const auto again = qScopeGuard([this] {
            if (!Gone()) autoNavigate_ = true;
        });
        SearchAndShowFirst();
        return;
    }
    if (!HighlightAllowed()) return;
    // Redraw below draws the page again and leads back here; the hold makes that inner call return
    // early.
    HoldHighlight();
    TActionScope scope(this);
    const auto allow = qScopeGuard([this] {
        if (!Gone()) AllowHighlight();
    });
    if (engine_->GetOccurrenceCount() > 0) {
        TppPage* page = viewer_->CurrentPage();
        const int pageNo = ViewerPageNo();
        bool highlight = false;
        if (settings_->ShowAll()) {
            highlight = ShowAllPage();
        } else {
            highlight = pageNo == lastHighlightedPageNo_;
            // Without show-all, only the page highlighted last is marked again. A page not
            // searched yet is still searched now, so its occurrences are known to Next and Last.
            if (engine_->HighestPageSearched() < pageNo) engine_->SearchPage(page, searchText_);
        }
        if (Gone() || !engine_) return;
        if (highlight) {
            engine_->HighlightCurrentDrawCommand(page);
            if (Gone()) return;
            StatusChange();
            Redraw();
            lastHighlightedPageNo_ = pageNo;
        }
    }
    UpdateStatus();
}

// Tells whether the page on view is to be highlighted, searching it first if that has not been
// done.
bool TppCustomSearchPreview::ShowAllPage() {
    const int pageNo = ViewerPageNo();
    if (pageNo == lastHighlightedPageNo_) return true;
    // A search begun on page 5 leaves page 3 unmarked, as it lies before the start.
    if (settings_->SearchFromCurrentPage() && pageNo < startingPageNo_) return false;
    const bool searchedBefore = engine_->HighestPageSearched() >= pageNo;
    bool matched = false;
    if (!searchedBefore) matched = engine_->SearchPage(viewer_->CurrentPage(), searchText_);
    if ((matched || searchedBefore) && engine_->GetOccurrenceCount() > 0) {
        // The engine's position must be on this page before PageDrawn highlights its current draw
        // command.
        engine_->GotoOccurrencePage(pageNo);
        return true;
    }
    return false;
}

void TppCustomSearchPreview::SearchAndShowFirst() {
    // The search must cover the whole report; autoNavigate_ is off here, so the way to the first
    // occurrence is made below.
    engine_->SetSearchToLastPage(true);
    RunSearchAction(saSearch);
    if (Gone() || !engine_ || !viewer_) return;
    if (engine_->GetOccurrenceCount() > 0) {
        HoldHighlight();
        const auto allow = qScopeGuard([this] {
            if (!Gone()) AllowHighlight();
        });
        engine_->ClearHighlights();
        engine_->FirstOccurrence();
        TppScreenDevice* device = viewer_->ScreenDevice();
        // A job still open on the screen device is ended before another page is asked for.
        if (device && device->Publisher()) device->EndJob();
        ShowOccurrencePage(engine_->GetCurrentPageNo());
        if (Gone() || !engine_ || !viewer_) return;
        engine_->HighlightCurrentDrawCommand(viewer_->CurrentPage());
        // Noted so that the next drawing of this page marks it again.
        lastHighlightedPageNo_ = ViewerPageNo();
        currentOccurrenceNo_ = 0;
    }
    UpdateStatus();
}
