#pragma once
// The design controls of bar codes: the symbol painted by the bar code's own painter, sized
// as the report's printer measures it; data the type refuses is marked with a dashed frame.
// The control paints its own draw commands, so nothing it does reaches a printed page.

#include "designer/core/controls/designcontrol.h"

class TppCustomBarCodeControl : public TppDesignControl {
    RL_CLASS(TppCustomBarCodeControl, TppDesignControl)
public:
    explicit TppCustomBarCodeControl(TComponent* owner);
    ~TppCustomBarCodeControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

class TppBarCodeControl : public TppCustomBarCodeControl {
    RL_CLASS(TppBarCodeControl, TppCustomBarCodeControl)
public:
    explicit TppBarCodeControl(TComponent* owner);
    ~TppBarCodeControl() override = default;

    // White bars on no background are drawn straight onto the workspace.
    bool UseBitmapCache() override;
};

class TppDBBarCodeControl : public TppCustomBarCodeControl {
    RL_CLASS(TppDBBarCodeControl, TppCustomBarCodeControl)
public:
    explicit TppDBBarCodeControl(TComponent* owner);
    ~TppDBBarCodeControl() override = default;
};
