#pragma once
// The base of the text search engines bound to a viewer. Pages the search needs beyond the
// publisher's cache are generated through an off-screen screen device of the engine's own
// while the viewer's device is detached, so they never repaint the viewer. Highlights for
// the page on view are made through the highlighter registry and put on that page. The
// registry finds an engine class by its description.

#include "report/foundation/communicator.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <vector>

class TCanvas;
class TppDrawCommand;
class TppPage;
class TppProducer;
class TppPublisher;
class TppScreenDevice;
class TppTextSearchDrawCommandHighlighter;
class TppTextSearchOccurrence;
class TppTextSearchSettings;
class TppViewer;

class TppTextSearchCustomEngine : public TppCommunicator {
    RL_CLASS(TppTextSearchCustomEngine, TppCommunicator)
public:
    explicit TppTextSearchCustomEngine(TComponent* owner = nullptr);

    // --- binding ---
    TppViewer* Viewer() const { return viewer_; }
    // Takes the publisher of the viewer's screen device (none is an error); nil forgets both.
    void SetViewer(TppViewer* viewer);
    TppTextSearchSettings* TextSearchSettings() const { return settings_; }
    // Not owned; forgotten when the settings go.
    void SetTextSearchSettings(TppTextSearchSettings* settings);
    // The publisher of the viewer's screen device.
    TppPublisher* Publisher() const { return publisher_; }
    TppScreenDevice* OffScreenDevice() const { return offScreenDevice_; }
    // True: the viewer's device gets the publisher back once every inactive step ended.
    void SetViewerActive(bool value);
    int ViewerActiveCount() const { return viewerActive_; }

    // --- state the pane reads and sets ---
    int StartingPageNo() const { return startingPageNo_; }
    void SetStartingPageNo(int value) { startingPageNo_ = value; }
    bool SearchToLastPage() const { return searchToLastPage_; }
    void SetSearchToLastPage(bool value) { searchToLastPage_ = value; }
    bool AllPagesSearched() const { return allPagesSearched_; }
    bool Cancelled() const { return cancelled_; }
    // A search, forward navigation or highlighting is under way (a window that closes
    // meanwhile waits for it to return).
    bool Searching() const { return searching_ > 0; }
    int HighestPageSearched() const { return highestPageSearched_; }
    QString SearchText() const { return searchText_; }
    // The last page the off-screen device received.
    TppPage* CurrentPage() const { return currentPage_; }
    TCanvas* Canvas() const { return canvas_; }
    double HorizontalScale() const { return horizontalScale_; }
    double VerticalScale() const { return verticalScale_; }
    bool ShowAll() const;
    bool CaseSensitive() const;
    bool WholeWord() const;
    int HighlightCount() const { return static_cast<int>(highlights_.size()); }
    TppDrawCommand* GetHighlight(int index) const;

    // --- the Part's virtual operations, in their order ---
    virtual int GetCurrentPageNo() const = 0;
    virtual int GetOccurrenceCount() const = 0;
    virtual int GetCurrentOccurrenceNo() const = 0;
    virtual int GetGotoPageNo() const { return targetPageNo_; }
    // After the highlighter made its highlight: a command changed in place (no highlight)
    // is drawn again on the viewer's device.
    virtual void AfterHighlight(TppTextSearchDrawCommandHighlighter* highlighter,
                                TppDrawCommand* drawCommand, TppDrawCommand* highlight);
    virtual void BeforeHighlight() {}
    virtual void BeforeAttachHighlight(TppDrawCommand*) {}
    // A page the publisher published while it caches pages.
    virtual void PagePublished(TppPage*) {}
    virtual QString GetDescription() const = 0;
    virtual bool FirstOccurrence() = 0;
    virtual bool LastOccurrence() = 0;
    virtual bool NextOccurrence() = 0;
    virtual bool PriorOccurrence() = 0;
    virtual TppTextSearchOccurrence* GotoOccurrencePage(int pageNo) = 0;
    virtual void ClearHighlights();
    virtual void HighlightCurrentDrawCommand(TppPage* page) = 0;
    virtual void Reset();
    // The occurrence's index on its page.
    virtual int SetCurrentOccurrenceNo(int occurrenceNo) = 0;
    // True when a page with a match was found; the viewer then shows it.
    virtual bool Search(const QString& text) = 0;
    // True when the page has matches or was searched before.
    virtual bool SearchPage(TppPage* page, const QString& text) = 0;

    // --- searching over pages ---
    // Searches the pages after the viewer's page: the last matching page number (the
    // first with stopAtFirst), 0 when none, the viewer's page when cancelled.
    int NavigateForward(const QString& text, bool stopAtFirst);
    // Cancels the search and the job generating pages for it, then resets.
    void CancelSearch();
    // Has the off-screen device request every page.
    void GenerateAllPages();
    // Asks the viewer's device for its page again (after a failed rich text restore).
    void RefreshViewerPage();

    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void BeforeDestruction() override;

protected:
    ~TppTextSearchCustomEngine() override;

    // Cancelled off; a viewer is required; off-screen bitmap sized; canvas and scale taken.
    void PrepareSearch();
    // The first page with a match from the starting page on, or -1; runs with the viewer
    // inactive.
    bool FindFirstPage();
    int SearchCachedPages();
    int SearchRequestedPages();
    void StopInternalReportPrinting(TppProducer* report);
    // The page the off-screen device received for a single-page request.
    TppPage* RequestOffScreenPage(int pageNo);
    // The canvas and scales of the viewer's screen device (the off-screen one without
    // viewer).
    void AssignCanvasScale();
    void CreateHighlightDrawCommand(TppDrawCommand* drawCommand,
                                    TppTextSearchOccurrence* occurrence);
    void AttachHighlights(TppPage* page);
    // The device highlights are drawn on: the viewer's, or the off-screen one.
    TppScreenDevice* DrawingDevice() const;
    void SetCancelled(bool value) { cancelled_ = value; }
    void SetAllPagesSearched(bool value) { allPagesSearched_ = value; }
    void SetSearchText(const QString& value) { searchText_ = value; }
    void NoteSearched(int absolutePageNo);
    void SetTargetPageNo(int value) { targetPageNo_ = value; }
    int TargetPageNo() const { return targetPageNo_; }
    // Lets the application process pending messages, at most about every 15 ms; answers
    // whether the search was cancelled meanwhile.
    bool Step();
    // The viewer's shown page number, 0 without viewer.
    int ViewerPageNo() const;
    // Marks a search under way for its scope.
    class TSearchScope {
    public:
        explicit TSearchScope(TppTextSearchCustomEngine* engine);
        ~TSearchScope();
        TSearchScope(const TSearchScope&) = delete;
        TSearchScope& operator=(const TSearchScope&) = delete;
        // The engine was freed meanwhile (by a message handler): touch nothing of it.
        bool Freed() const { return hold_.Freed(); }

    private:
        TppTextSearchCustomEngine* engine_;
        TComponentHold hold_;
    };

private:
    static constexpr int kStepsPerClockRead = 16;

    void MakeOffScreenDevice();
    void ForgetViewer();
    void ForgetHighlight(TppDrawCommand* highlight);

    bool cancelled_ = false;
    bool allPagesSearched_ = false;
    TppViewer* viewer_ = nullptr;
    TppCommunicator* viewerLink_ = nullptr;
    TppPublisher* publisher_ = nullptr;
    TppScreenDevice* offScreenDevice_ = nullptr;
    bool freeingDevice_ = false;
    int viewerActive_ = 1;
    std::vector<TppDrawCommand*> highlights_;
    int startingPageNo_ = 1;
    bool searchToLastPage_ = false;
    TppPage* currentPage_ = nullptr;
    int highestPageSearched_ = 0;
    double verticalScale_ = 1.0;
    double horizontalScale_ = 1.0;
    TCanvas* canvas_ = nullptr;
    QString searchText_;
    TppTextSearchSettings* settings_ = nullptr;
    int targetPageNo_ = -1;
    QElapsedTimer sincePump_;
    int stepsSincePump_ = kStepsPerClockRead;
    int searching_ = 0;
};

class TppTextSearchEngineRegistry {
public:
    using Factory = std::function<TppTextSearchCustomEngine*()>;
    struct Entry {
        QString description;
        // The engine class, so that a pane can tell whether it has one of it already.
        TClass engineClass = nullptr;
        Factory create;
    };

    template <class E> static void Register() {
        Register(E::Description(), E::StaticClass(), [] { return NewObject<E>(nullptr); });
    }
    template <class E> static void UnRegister() { UnRegister(E::StaticClass()); }
    // A class already listed is not added again; a nil class is an error.
    static void Register(const QString& description, TClass engineClass, Factory create);
    // A nil class is an error.
    static void UnRegister(TClass engineClass);
    // The last entry whose description equals the text exactly; none when there is none.
    static const Entry* FindEngineClass(const QString& description);
};
