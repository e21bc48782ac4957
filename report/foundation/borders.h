#pragma once
// The border of a printable component: which sides have a line, and how it looks.

#include "platform/core/persistent.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/types.h"
#include "report/foundation/types.h"

class TComponent;

class TppBorder : public TPersistent {
    RL_CLASS(TppBorder, TPersistent)
public:
    // owner: the printable component that holds the border (may be none).
    explicit TppBorder(TComponent* owner);

    // From another border through the setters, so every value is announced.
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    TppBorderPositions BorderPositions() const { return borderPositions_; }
    // Also sets Visible to whether any side is given.
    void SetBorderPositions(TppBorderPositions value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // Points (1/72 inch).
    float Weight() const { return weight_; }
    void SetWeight(float value);
    // The heaviest weight the published Weight takes: an inch.
    static constexpr double MaxWeight = 72;

    // Same positions, colour, style, visibility and weight (the previous positions aside).
    bool HasValuesOf(const TppBorder& other) const;

    TppBorderPositions PreviousBorderPositions() const { return previousPositions_; }
    // The current positions become the previous ones: the change has been taken into account.
    void AcknowledgePositions() { previousPositions_ = borderPositions_; }

    // Thousandths of a millimetre.
    int GetMMWeight() const;
    // Screen pixels, at least 1.
    int GetScreenPixelWeight() const;

    TNotifyEvent OnChange;

private:
    void Announce(const char* propName);
    void Changed();

    TComponent* owner_;
    TppBorderPositions borderPositions_;
    TppBorderPositions previousPositions_;
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    bool visible_ = false;
    float weight_ = 1.0f;
};

// Moves the start point (x, y) of text rotated by angle degrees inside the border's lines;
// line widths in the printer's pixels when printer is given, else in screen pixels.
void ppBorderInsetPoint(const TppBorder& border, int angle, TPoint& point, TObject* printer, int y,
                        int x);
