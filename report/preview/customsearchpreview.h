#pragma once
// TppCustomSearchPreview: the text search pane's controller. It owns the search engine,
// listens to the viewer, its screen device and the engine, keeps the search state and
// runs the numbered search actions; TppTextSearchPreview adds the controls. The preview
// makes it through the preview plug-in and places it in its search panel; the pane tells
// the preview through its events 102 (shown or hidden) and 103 (a search action done).
//
// The engine lets the application process messages while it searches, so a key or a
// button may free the preview under a running action: the pane then cancels the engine
// at once and frees it only when the action that runs it has returned.

#include "platform/ui/inputtypes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"

#include <QString>

class TStatusBar;
class TWinControl;
class TppPage;
class TppTextSearchCustomEngine;
class TppTextSearchSettings;
class TppViewer;

class TppCustomSearchPreview : public TppCommunicator {
    RL_CLASS(TppCustomSearchPreview, TppCommunicator)
public:
    // The search actions.
    enum {
        saSearch = 0,
        saFirst = 1,
        saNext = 2,
        saPrior = 3,
        saLast = 4,
        saCancel = 6,
        saClear = 7
    };

    explicit TppCustomSearchPreview(TComponent* owner);

    TppViewer* Viewer() const { return viewer_; }
    TStatusBar* StatusBar() const { return statusBar_; }
    TWinControl* HostControl() const { return hostControl_; }
    TppTextSearchCustomEngine* Engine() const { return engine_; }
    // The pane's own copy of the report's settings.
    TppTextSearchSettings* Settings() const { return settings_; }

    QString SearchText() const { return searchText_; }
    int CurrentOccurrenceNo() const { return currentOccurrenceNo_; }
    int StartingPageNo() const { return startingPageNo_; }
    int LastHighlightedPageNo() const { return lastHighlightedPageNo_; }
    bool PaneVisible() const { return paneVisible_; }
    bool CriteriaChanged() const { return criteriaChanged_; }
    void SetCriteriaChanged(bool value) { criteriaChanged_ = value; }
    bool Research() const { return research_; }
    bool Quiet() const { return quiet_; }
    bool AutoNavigate() const { return autoNavigate_; }
    bool Busy() const { return busy_; }
    // An engine search is in progress.
    bool SearchRunning() const { return running_; }
    bool Cancelled() const { return cancelled_; }
    bool Searching() const { return searching_; }
    bool HighlightAllowed() const { return highlightAllowed_ > 0; }
    int PreviewActionCount() const { return previewActionCount_; }
    int PreferredWidth() const { return preferredWidth_; }
    const TKeyEvent& EditKeyDownHandler() const { return editKeyDown_; }

    // Used by the preview.
    void SetViewer(TppViewer* viewer);
    void SetStatusBar(TStatusBar* statusBar);
    // The pane keeps a copy.
    void AssignSettings(TppTextSearchSettings* settings);
    void ToggleSearchPane();
    void CancelQuietly();
    void RunSearchAction(int action);

    virtual void BeginSearch();
    virtual void ApplySearchOptions() = 0;
    virtual void EndSearch();
    virtual void ClearSearch();
    virtual void HandleSearchError(const ESearchError& error);
    virtual void ResetPane();
    virtual QString GetEngineDescription() const;
    virtual bool NeedsNewSearch();
    virtual bool Search();
    virtual void SetBusy(bool value);
    // The host's key-down handler for the edit and Find: the designer gives its own, so
    // that its short cuts work there.
    virtual void SetEditKeyDownHandler(const TKeyEvent& handler);
    virtual void UpdatePaneVisibility();
    virtual void UpdateStatus();
    virtual void AfterPreview();
    virtual void ArrangeVertical() = 0;
    virtual void ArrangeHorizontal() = 0;
    virtual void AfterPreviewAction(int action);
    virtual void BeforePreviewAction(int action);
    virtual void BeforePreview();
    virtual void PageRequested(int absolutePageNo);
    // The pane builds its controls on the host control (the preview's search panel), once.
    virtual void CreateControls(TWinControl* hostControl);
    virtual void LanguageChanged() {}
    virtual void StatusChange();

    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppCustomSearchPreview() override;

    void SetPreferredWidth(int value) { preferredWidth_ = value; }
    void SetSearchText(const QString& value) { searchText_ = value; }
    // Holds highlighting off until the matching AllowHighlight.
    void HoldHighlight() { --highlightAllowed_; }
    // Holds other actions off until the matching ReleaseActions.
    void HoldActions() { --previewActionCount_; }
    void ReleaseActions() { ++previewActionCount_; }
    void AllowHighlight() { ++highlightAllowed_; }
    // The viewer's page number, 0 without a page.
    int ViewerPageNo() const;
    // Whether the pane was freed during the call that just returned (an action's loop let a
    // close through); the caller then leaves at once.
    bool Gone() const;

    void ResetSearch();
    void CancelSearchAction();
    // The cancel of action 6 without status or redraw.
    void CancelSearchQuietly();
    void ShowOccurrencePage(int pageNo);
    void HighlightPage();
    void Redraw();

private:
    class TActionScope;

    void CreateSearchEngine();
    void DropEngine();
    void FirstAction();
    void NextAction();
    void PriorAction();
    void LastAction();
    void PageDrawn();
    bool ShowAllPage();
    void SearchAndShowFirst();
    void SearchToLastPage();
    void SearchPageRange(int fromPageNo, int toPageNo);
    void ProcessMessages();
    void SendPaneEvent(int eventID);
    void SubscribeToScreenDevice();
    void UnsubscribeFromScreenDevice();

    TppViewer* viewer_ = nullptr;
    TppCommunicator* screenDevice_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    TWinControl* hostControl_ = nullptr;
    TppTextSearchCustomEngine* engine_ = nullptr;
    TppCommunicator* offScreenDevice_ = nullptr;
    // Owned.
    TppTextSearchSettings* settings_ = nullptr;
    QString searchText_;
    int currentOccurrenceNo_ = -1;
    int startingPageNo_ = 1;
    int lastHighlightedPageNo_ = 0;
    bool paneVisible_ = false;
    bool searchWhenPreview_ = false;
    bool criteriaChanged_ = false;
    bool research_ = false;
    bool quiet_ = false;
    bool autoNavigate_ = true;
    bool busy_ = false;
    bool running_ = false;
    bool cancelled_ = false;
    bool searching_ = false;
    int highlightAllowed_ = 1;
    int previewActionCount_ = 0;
    int preferredWidth_ = 0;
    TKeyEvent editKeyDown_;
    // Actions (and engine calls) under way; the engine is freed by the last to return when
    // the pane went meanwhile.
    int depth_ = 0;
    TppTextSearchCustomEngine* orphanEngine_ = nullptr;
    TCursor savedCursor_ = crDefault;
};
