#pragma once
// TppCustomPreview: the preview controller's logic that needs no controls of its own. It
// owns the viewer on its parent control, binds it to the report while a preview runs, runs
// the numbered preview actions and the keys, keeps the status bar and drives the text search
// pane. TppPreview adds the tool bar, the outline and the panels.
//
// A close asked for while a report generates or the pane searches (the keys and buttons work
// then, through the messages the running loop lets through) cancels first; hosts free
// the preview only once Running() is false.

#include "platform/core/events.h"
#include "platform/ui/inputtypes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/types.h"

class TStatusBar;
class TWinControl;
class TppCustomSearchPreview;
class TppProducer;
class TppViewer;

using TppPreviewPrintEvent = TEvent<void(TObject* Sender, int aArgument)>;

class TppCustomPreview : public TppCommunicator {
    RL_CLASS(TppCustomPreview, TppCommunicator)
public:
    // owner is the parent control (a TWinControl); the viewer and the controls go on it.
    explicit TppCustomPreview(TComponent* owner);

    TWinControl* ParentControl() const { return parentControl_; }
    TppViewer* Viewer() const { return viewer_; }
    TppProducer* Report() const { return report_; }
    TppCustomSearchPreview* SearchPreview() const { return searchPreview_; }
    TStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(TStatusBar* value);
    // Set by Cancel while the report generated; cleared by the next BeforePreview. Each
    // preview has its own.
    bool PreviewCancelled() const { return previewCancelled_; }
    // A report generating, the pane searching, or an action or key of this preview under
    // way: freeing the preview now would pull it from under a running loop.
    bool Running() const;
    // Whether the bound report is generating a page.
    bool Generating() const;
    // Generating, or the pane is searching.
    bool Busy() const;

    TppPreviewPrintEvent BeforePrintEvent;
    TNotifyEvent AfterPrintEvent;
    TNotifyEvent CloseEvent;
    TNotifyEvent PageChangeEvent;

    virtual void CreateSearchPreview();
    virtual void SearchPaneVisibilityChanged() = 0;
    virtual bool GetOutlineVisible() const { return false; }
    virtual void PageChanged();
    virtual void PrintStateChanged() {}
    virtual void SetOutlineVisible(bool) {}
    virtual void AfterPaneToggle() {}
    virtual void StatusChangeEvent();
    virtual void ViewerReset() {}
    virtual void ViewerMouseDown() {}
    virtual void ToggleSearchPane();
    virtual void AfterPreview();
    virtual void BeforePreview();
    virtual void ReHighlightSearch();
    virtual void Cancel();
    virtual void LanguageChanged();
    // 0 print, 1 auto search, 2 text search pane, 3 to 5 zoom, 6 to 9 first, prior, next
    // and last page, 10 cancel, 11 close.
    virtual void RunPreviewAction(int action);
    virtual void Print(int argument);
    virtual void SetZoomSetting(TppZoomSettingType value);
    virtual void KeyDown(int key, TShiftState shift);

    void SetZoomPercentage(int percentage);
    void GotoPage(int absolutePageNo);

    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppCustomPreview() override;
    // Counts a call into the viewer or the pane that may run a loop.
    class TRunning {
    public:
        explicit TRunning(TppCustomPreview* preview) : preview_(preview) { ++preview_->running_; }
        ~TRunning() { --preview_->running_; }
        TRunning(const TRunning&) = delete;
        TRunning& operator=(const TRunning&) = delete;

    private:
        TppCustomPreview* preview_;
    };
    void SetPreviewCancelled(bool value) { previewCancelled_ = value; }

private:
    TWinControl* parentControl_ = nullptr;
    TppViewer* viewer_ = nullptr;
    TppProducer* report_ = nullptr;
    TppCustomSearchPreview* searchPreview_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    bool previewCancelled_ = false;
    int running_ = 0;
};
