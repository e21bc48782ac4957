#pragma once
// The design control classes for the concrete component kinds.

#include "designer/core/controls/designcontrol.h"

// A line: drawn along the side of its bounds that its Position names, once or twice (Style),
// with its Pen.
class TppLineControl : public TppDesignControl {
    RL_CLASS(TppLineControl, TppDesignControl)
public:
    explicit TppLineControl(TComponent* owner);
    ~TppLineControl() override;

    void DrawContent(TCanvas* canvas) override;
};

// Registers the kinds' rows, in the registry's order, for the component classes there are.
void ppRegisterKindControls();
