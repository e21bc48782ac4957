#pragma once
// What the preview needs of a text search pane: the pane is made through the preview
// plug-in for the class registered there, lives in the preview's search panel, and tells
// the preview through its events 102 (shown or hidden) and 103 (a search action done).

#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"

class TStatusBar;
class TWinControl;
class TppTextSearchSettings;
class TppViewer;

class TppCustomSearchPreview : public TppCommunicator {
    RL_CLASS(TppCustomSearchPreview, TppCommunicator)
public:
    explicit TppCustomSearchPreview(TComponent* owner) : TppCommunicator(owner) {}

    // The pane builds its controls into the preview's search panel, once.
    virtual void CreateControls(TWinControl* panel) = 0;
    virtual void ArrangeVertical() = 0;
    virtual int PreferredWidth() const = 0;
    virtual bool PaneVisible() const = 0;
    virtual void ToggleSearchPane() = 0;

    virtual void SetViewer(TppViewer* viewer) = 0;
    virtual void SetStatusBar(TStatusBar* statusBar) = 0;
    // The pane keeps a copy.
    virtual void SetTextSearchSettings(TppTextSearchSettings* settings) = 0;

    virtual void BeforePreview() = 0;
    virtual void AfterPreview() = 0;
    virtual void StatusChange() = 0;
    virtual void BeforePreviewAction(int action) = 0;
    virtual void AfterPreviewAction(int action) = 0;
    virtual void PageRequested(int absolutePageNo) = 0;
    // Whether the engine is searching now.
    virtual bool SearchRunning() const = 0;
    // A running search ends without event 103; otherwise the pane resets and enables.
    virtual void ReHighlight() = 0;
    virtual void LanguageChanged() = 0;

protected:
    ~TppCustomSearchPreview() override = default;
};
