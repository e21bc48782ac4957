#pragma once
// TppLine: a single or double line along one side of its bounds, with a weight in points
// that stays in step with the pen's width in screen pixels.

#include "report/components/shapes/customgraphic.h"

class TppLine : public TppCustomGraphic {
    RL_CLASS(TppLine, TppCustomGraphic)
public:
    explicit TppLine(TComponent* owner);

    TppLinePositionType Position() const { return position_; }
    void SetPosition(TppLinePositionType value);
    TppLineStyleType Style() const { return style_; }
    // Always announced, also with the same style.
    void SetStyle(TppLineStyleType value);
    // Points (1/72 inch).
    float Weight() const { return weight_; }
    void SetWeight(float value);
    // What Weight takes: the weights of the pen widths the pen takes, the pen being
    // derived from the weight and the weight from the pen.
    TValueRange WeightRange() const;

    bool HasColor() const override { return false; }
    QString GetDefaultPropHint() override;
    void GetDefaultPropEnumNames(TStrings* names) override;
    void ConvertVersion(int version) override;

protected:
    void GraphicChanged() override;
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    float WeightOfPen() const;

    TppLinePositionType position_ = lpTop;
    TppLineStyleType style_ = lsSingle;
    float weight_ = 0;
    int lastPenWidth_ = 0;
    bool settingWeight_ = false;
};
