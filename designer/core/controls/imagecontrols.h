#pragma once
// The design controls of pictures: the picture placed as it prints (stretched, fitted,
// centred or at its own size), or, without one, a grey frame with the caption.

#include "designer/core/controls/designcontrol.h"

class TppCustomImageControl : public TppDesignControl {
    RL_CLASS(TppCustomImageControl, TppDesignControl)
public:
    explicit TppCustomImageControl(TComponent* owner);
    ~TppCustomImageControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

// An empty picture is framed dashed.
class TppImageControl : public TppCustomImageControl {
    RL_CLASS(TppImageControl, TppCustomImageControl)
public:
    explicit TppImageControl(TComponent* owner);
    ~TppImageControl() override = default;
};

// Loads the current record's picture first; an empty one is framed dotted.
class TppDBImageControl : public TppCustomImageControl {
    RL_CLASS(TppDBImageControl, TppCustomImageControl)
public:
    explicit TppDBImageControl(TComponent* owner);
    ~TppDBImageControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};
