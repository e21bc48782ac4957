#pragma once
// The design controls of shapes, lines, regions and page breaks.

#include "designer/core/controls/designcontrol.h"

// The shape inside the pen's half width, squares and circles centred, as it prints.
class TppShapeControl : public TppDesignControl {
    RL_CLASS(TppShapeControl, TppDesignControl)
public:
    explicit TppShapeControl(TComponent* owner);
    ~TppShapeControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

// A line along the side of its bounds that its Position names, Weight points thick, once or
// twice (Style), in its Pen's colour and style.
class TppLineControl : public TppDesignControl {
    RL_CLASS(TppLineControl, TppDesignControl)
public:
    explicit TppLineControl(TComponent* owner);
    ~TppLineControl() override = default;

    void DrawContent(TCanvas* canvas) override;
    // A white line is drawn straight onto the workspace.
    bool UseBitmapCache() override;
};

// A region: its pen and brush, a double sunken frame inside, its caption at the top left.
class TppCustomRegionControl : public TppDesignControl {
    RL_CLASS(TppCustomRegionControl, TppDesignControl)
public:
    explicit TppCustomRegionControl(TComponent* owner);
    ~TppCustomRegionControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

class TppRegionControl : public TppCustomRegionControl {
    RL_CLASS(TppRegionControl, TppCustomRegionControl)
public:
    explicit TppRegionControl(TComponent* owner);
    ~TppRegionControl() override = default;
};

// A page break: a grey hatch in a black frame; its height cannot be dragged.
class TppPageBreakControl : public TppDesignControl {
    RL_CLASS(TppPageBreakControl, TppDesignControl)
public:
    explicit TppPageBreakControl(TComponent* owner);
    ~TppPageBreakControl() override = default;

    void DrawContent(TCanvas* canvas) override;
    void SetComponent(TppComponent* component) override;
    // The height lock stays whatever the component's parent sizing says.
    void UpdateLocks() override;

private:
    void LockHeight();
};
