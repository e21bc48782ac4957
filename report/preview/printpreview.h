#pragma once
// TppPrintPreview: the window a report shows its pages in when it prints to the screen
// outside the designer (the form registered for TppCustomPreviewer): a status bar and the
// preview controller made through the preview plug-in. Closing frees the window; a close
// while the report generates (Escape, Close, the window's close box) cancels the report,
// hides the window and frees it once the generation has returned. Escape and the page keys
// with Ctrl work from every control of the window, the outline and the search pane included.

#include "report/foundation/dialogforms.h"
#include "report/ui/ppform.h"

#include <memory>

class TPanel;
class TStatusBar;
class TppCustomPreview;

class TppPrintPreview : public TppForm, public virtual TppCustomPreviewer {
    RL_CLASS(TppPrintPreview, TppForm)
public:
    explicit TppPrintPreview(TComponent* owner);

    TppCustomPreview* Preview() const { return preview_; }
    TStatusBar* StatusBar() const { return statusBar_; }
    // A close waits for the generation to return.
    bool ClosePending() const { return closePending_; }

    TComponent* GetViewer() const override;
    void InitPreview() override;
    void LanguageChanged() override;

    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    ~TppPrintPreview() override;

protected:
    void DoActivate() override;
    void DoClose(TCloseAction& action) override;
    // The keys go to the pages from the start.
    void DoShow() override;

private:
    void PreviewClosed(TObject* sender);
    void RetryClose();
    // Escape and the page keys with Ctrl, whichever control has the focus.
    void InstallWindowKeys();
    void WindowKeyDown(int key, TShiftState shift);

    TStatusBar* statusBar_ = nullptr;
    TPanel* host_ = nullptr;
    TppCustomPreview* preview_ = nullptr;
    bool closePending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
