#pragma once
// The design controls that show a component's text: its caption (printables, sub-reports)
// and the text components, plain or turned by their angle. Text is laid out as the component
// measures it (TppTextSurface), and an auto-sized text shows at the size it sizes itself to
// on this machine, so its text is never cut where the page prints it whole.

#include "designer/core/controls/designcontrol.h"

// The caption at the top left of the text rectangle, clipped to it.
class TppPrintableControl : public TppDesignControl {
    RL_CLASS(TppPrintableControl, TppDesignControl)
public:
    explicit TppPrintableControl(TComponent* owner);
    ~TppPrintableControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

// The caption as formatted text: aligned, word-wrapped when the component wraps, tabs
// expanded; nothing while the component prints or is not being designed.
class TppCustomComponentControl : public TppPrintableControl {
    RL_CLASS(TppCustomComponentControl, TppPrintableControl)
public:
    explicit TppCustomComponentControl(TComponent* owner);
    ~TppCustomComponentControl() override = default;

    void DrawContent(TCanvas* canvas) override;

protected:
    // The box the text is laid out in (thousandths): the component's.
    virtual TSize TextBox() const;
};

// Text components: at an angle the text turned from its rotated origin, otherwise the
// formatted caption.
class TppCustomTextControl : public TppCustomComponentControl {
    RL_CLASS(TppCustomTextControl, TppCustomComponentControl)
public:
    explicit TppCustomTextControl(TComponent* owner);
    ~TppCustomTextControl() override = default;

    void DrawContent(TCanvas* canvas) override;
    // White text on no background is drawn straight onto the workspace.
    bool UseBitmapCache() override;
    // An auto-sized text takes the bounds it measures itself to, anchored as it prints.
    void SyncBounds() override;
    void SetComponent(TppComponent* component) override;
    TRect ComponentClientRect() const override;
    void HandleComponentEvent(TppCommunicator* sender, int eventID) override;

protected:
    TSize TextBox() const override;

private:
    void DrawRotated(TCanvas* canvas);

    // The measured box (thousandths: left, top, width, height) while one is shown.
    bool measured_ = false;
    TRect box_;
    // The last measure, for the component's size then: the box's left and top relative to
    // the component's, its width and height. Measured again when the component asks for a
    // repaint (its text, font or settings changed) or its size changed.
    bool measureValid_ = false;
    TSize measuredFor_;
    TRect offset_;
};

class TppLabelControl : public TppCustomTextControl {
    RL_CLASS(TppLabelControl, TppCustomTextControl)
public:
    explicit TppLabelControl(TComponent* owner);
    ~TppLabelControl() override = default;
};

class TppDBTextControl : public TppCustomTextControl {
    RL_CLASS(TppDBTextControl, TppCustomTextControl)
public:
    explicit TppDBTextControl(TComponent* owner);
    ~TppDBTextControl() override = default;
};

class TppVariableControl : public TppCustomTextControl {
    RL_CLASS(TppVariableControl, TppCustomTextControl)
public:
    explicit TppVariableControl(TComponent* owner);
    ~TppVariableControl() override = default;
};

class TppSystemVariableControl : public TppCustomTextControl {
    RL_CLASS(TppSystemVariableControl, TppCustomTextControl)
public:
    explicit TppSystemVariableControl(TComponent* owner);
    ~TppSystemVariableControl() override = default;
};

class TppDBCalcControl : public TppCustomTextControl {
    RL_CLASS(TppDBCalcControl, TppCustomTextControl)
public:
    explicit TppDBCalcControl(TComponent* owner);
    ~TppDBCalcControl() override = default;
};

// A sub-report shows its caption.
class TppSubreportControl : public TppCustomComponentControl {
    RL_CLASS(TppSubreportControl, TppCustomComponentControl)
public:
    explicit TppSubreportControl(TComponent* owner);
    ~TppSubreportControl() override = default;
};
