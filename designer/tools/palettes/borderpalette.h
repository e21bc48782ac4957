#pragma once
// The border palette: a sketch of a page corner whose four border lines the user toggles,
// with "All" and "None"; it stays open while lines are toggled.

#include "designer/tools/palettes/palette.h"
#include "platform/ui/controls.h"
#include "report/foundation/types.h"

#include <QImage>

class TLabel;
class TShape;
class TTimer;

// One border line of the sketch: two parallel lines, drawn by its state.
class TppBorderGraphic : public TGraphicControl {
    RL_CLASS(TppBorderGraphic, TGraphicControl)
public:
    explicit TppBorderGraphic(TComponent* owner);

    TppBorderPositionType Position() const { return position_; }
    void SetPosition(TppBorderPositionType value);
    bool Selected() const { return selected_; }
    void SetSelected(bool value);
    bool Hot() const { return hot_; }
    void SetHot(bool value);
    TTimer* CoolTimer() const { return timer_; }

    TNotifyEvent OnClick;

    void MouseEnter() { SetHot(true); }
    void MouseLeave() { SetHot(false); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    ~TppBorderGraphic() override;
    void Paint() override;

private:
    void Cool(TObject* sender);

    TppBorderPositionType position_ = bpLeft;
    bool selected_ = false;
    bool hot_ = false;
    bool pressed_ = false;
    TPoint downAt_;
    TTimer* timer_;
};

enum TppCornerKind {
    ckTopLeft,
    ckTopRight,
    ckBottomLeft,
    ckBottomRight
};

// A corner mark of the page sketch: two nested L shapes in gray.
class TppCornerGraphic : public TGraphicControl {
    RL_CLASS(TppCornerGraphic, TGraphicControl)
public:
    explicit TppCornerGraphic(TComponent* owner);

    TppCornerKind Kind() const { return kind_; }
    void SetKind(TppCornerKind value);

protected:
    ~TppCornerGraphic() override;
    void Paint() override;

private:
    TppCornerKind kind_ = ckTopLeft;
};

class TppBorderPalette : public TppCustomPalette {
    RL_CLASS(TppBorderPalette, TppCustomPalette)
public:
    explicit TppBorderPalette(TComponent* owner);

    TppBorderPositions BorderPositions() const { return positions_; }
    // Marks the lines and presses "All" or "None" when they fit.
    void SetBorderPositions(TppBorderPositions value);

    TppBorderGraphic* Line(TppBorderPositionType position) const { return lines_[position]; }
    TSpeedButton* AllButton() const { return all_; }
    TSpeedButton* NoneButton() const { return none_; }

    // Fires only: the palette stays open.
    void ButtonClick(TObject* sender) override;
    void ApplyEnabled(bool flag) override;
    // The picture of "All" (black square) or "None" (silver square).
    QImage ChoiceGlyph(bool all, const QString& caption) const;

protected:
    ~TppBorderPalette() override;

private:
    void LineClick(TObject* sender);
    void AllClick(TObject* sender);
    void NoneClick(TObject* sender);

    TppBorderPositions positions_;
    TShape* page_ = nullptr;
    TppCornerGraphic* corners_[4] = {};
    TLabel* label_ = nullptr;
    TppBorderGraphic* lines_[4] = {};
    TSpeedButton* all_ = nullptr;
    TSpeedButton* none_ = nullptr;
};

class TppBorderButton : public TppCustomPaletteButton {
    RL_CLASS(TppBorderButton, TppCustomPaletteButton)
public:
    explicit TppBorderButton(TComponent* owner);

    TppBorderPositions BorderPositions() const { return positions_; }
    void SetBorderPositions(TppBorderPositions value);
    TppCustomPalette* CreatePalette() override;
    void PaletteButtonClick(TObject* sender) override;

protected:
    ~TppBorderButton() override;

private:
    TppBorderPositions positions_;
};
