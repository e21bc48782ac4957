#pragma once
// TppUpDown: an up-down control that sits inside the right edge of an edit box and draws
// its own small arrows, which stay readable at the low height it gets there.

#include "platform/ui/comctrls.h"

class TCanvas;
class TCustomEdit;

class TppUpDown : public TUpDown {
    RL_CLASS(TppUpDown, TUpDown)
public:
    explicit TppUpDown(TComponent* owner);
    // Made with the edit's owner and parent, and attached to it.
    static TppUpDown* CreateForEdit(TCustomEdit* edit);

    TCanvas* Canvas() const { return canvas_; }
    TCustomEdit* Edit() const { return edit_; }
    // Places the control inside the edit's right edge; nullptr detaches.
    void SetEdit(TCustomEdit* edit);

    void PaintAfter(QPaintDevice* device) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppUpDown() override;

private:
    TCanvas* canvas_;
    TCustomEdit* edit_ = nullptr;
};
