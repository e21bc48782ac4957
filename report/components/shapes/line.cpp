/*
 * Keeps a line's weight in points and its pen's width in whole screen pixels in step, and hands
 * both to a draw command. SetWeight derives the pen from the weight; GraphicChanged goes the other
 * way when the pen's width was changed directly. settingWeight_ and lastPenWidth_ keep the two
 * directions from feeding each other, so a weight that does not come to whole pixels survives its
 * own rounding.
 */
#include "report/components/shapes/line.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawshape.h"

#include <cmath>

RL_DEFINE_CLASS(TppLine) {
    using T = TppLine;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("Pen", &T::Pen, &T::SetPen);
    b.Property("ParentHeight", &T::ParentHeight, &T::SetParentHeight).Default(false);
    b.Property("ParentWidth", &T::ParentWidth, &T::SetParentWidth).Default(false);
    b.Property("Position", &T::Position, &T::SetPosition).Default(lpTop);
    b.Property("ReprintOnOverFlow", &T::ReprintOnOverFlow, &T::SetReprintOnOverFlow).Default(false);
    b.Property("StretchWithParent", &T::StretchWithParent, &T::SetStretchWithParent).Default(false);
    b.Property("Style", &T::Style, &T::SetStyle).Default(lsSingle);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    b.Property("Weight", &T::Weight, &T::SetWeight).Range(&T::WeightRange);
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

TppLine::TppLine(TComponent* owner) : TppCustomGraphic(owner) {
    // At 96 pixels per inch this makes a pen of 0.75 * 96 / 72 = 1 pixel.
    SetWeight(0.75f);
    Brush()->SetStyle(bsClear);
    SetDrawCommandClass(TppDrawLine::StaticClass());
    StoreBounds(mmLeft(), mmTop(), ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, 50),
                ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 15));
    SetTransparent(true);
    SetDefaultPropName(QStringLiteral("Position"));
    SetDefaultPropEditType(peEnumerated);
}

void TppLine::SetPosition(TppLinePositionType value) {
    if (value == position_) return;
    PropertyChanging(QStringLiteral("Position"));
    position_ = value;
    GraphicChanged();
}

void TppLine::SetStyle(TppLineStyleType value) {
    PropertyChanging(QStringLiteral("Style"));
    style_ = value;
    GraphicChanged();
    ObjectModified();
}

void TppLine::SetWeight(float value) {
    if (value == weight_) return;
    PropertyChanging(QStringLiteral("Weight"));
    // Setting the pen can call GraphicChanged, which would read the weight back from the rounded
    // width: at 96 pixels per inch a weight of 1 gives 1.33, so a pen of 1 pixel, and that would
    // come back as 0.75.
    settingWeight_ = true;
    weight_ = value;
    Pen()->SetWidth(static_cast<int>(std::nearbyint(value * ScreenPixelsPerInch() / 72.0)));
    // The width the pen really took, so that a later change of its colour or style leaves the
    // weight alone.
    lastPenWidth_ = Pen()->Width();
    settingWeight_ = false;
}

TValueRange TppLine::WeightRange() const {
    // The conversion of SetWeight turned round, for the widest pen.
    return {0, static_cast<double>(TPen::MaxWidth) * 72 / ScreenPixelsPerInch()};
}

float TppLine::WeightOfPen() const {
    // Divided as float, so fractions survive: 2 pixels at 96 per inch are 1.5 points.
    return static_cast<float>(Pen()->Width()) / ScreenPixelsPerInch() * 72;
}

void TppLine::GraphicChanged() {
    inherited::GraphicChanged();
    if (settingWeight_ || Pen()->Width() == lastPenWidth_) return;
    lastPenWidth_ = Pen()->Width();
    weight_ = WeightOfPen();
}

void TppLine::ConvertVersion(int version) {
    inherited::ConvertVersion(version);
    // For these layouts the pen's width decides, whatever weight the object holds.
    if (version < 3000) weight_ = WeightOfPen();
}

void TppLine::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* line = dynamic_cast<TppDrawLine*>(command);
    // A command of another class keeps just what the inherited method filled in.
    if (!line) return;
    const TRect& r = PrintRect();
    line->SetLineStyle(style_);
    line->SetLinePosition(position_);
    // The command gets the whole rectangle; the position tells which side of it carries the line.
    line->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    line->SetPen(Pen());
    line->SetWeight(weight_);
}

QString TppLine::GetDefaultPropHint() {
    return ppGetLanguageText(117);
}

void TppLine::GetDefaultPropEnumNames(TStrings* names) {
    if (!names) return;
    for (int text : {182, 325, 181, 327})
        names->Add(ppGetLanguageText(text));
}
