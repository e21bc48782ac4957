#pragma once
// TppCustomGraphic: a component drawn with a pen and a brush, of fixed size. Its pen and
// brush report their changes as changes of the component.

#include "report/components/customcomponent.h"

class TBrush;
class TPen;

class TppCustomGraphic : public TppCustomComponent {
    RL_CLASS(TppCustomGraphic, TppCustomComponent)
public:
    explicit TppCustomGraphic(TComponent* owner);

    TBrush* Brush() const { return brush_; }
    // Copies.
    virtual void SetBrush(TBrush* value);
    TPen* Pen() const { return pen_; }
    // Copies.
    virtual void SetPen(TPen* value);

    // --- overrides -------------------------------------------------------------------------------
    bool HasFont() const override { return false; }
    // The brush: transparent when clear.
    void GetBackgroundColor(TColor& color, bool& transparent) override;
    void SetBackgroundColor(TColor color, bool transparent) override;
    // The pen: transparent when clear.
    void GetFontColor(TColor& color, bool& transparent) override;
    void SetFontColor(TColor color, bool transparent) override;
    void SetPenWidth(int width) override;
    void BeforeDestruction() override;

protected:
    // Also the change event of the pen and the brush.
    virtual void GraphicChanged();

private:
    void ToolChanged(TObject* sender);

    TBrush* brush_;
    TPen* pen_;
};
