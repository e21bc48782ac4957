#include "report/components/shapes/customgraphic.h"

#include "platform/graphics/graphics.h"
#include "report/foundation/units.h"

RL_DEFINE_CLASS(TppCustomGraphic) {
    b.Abstract();
}

TppCustomGraphic::TppCustomGraphic(TComponent* owner)
    : TppCustomComponent(owner), brush_(new TBrush), pen_(new TPen) {
    StoreBounds(mmLeft(), mmTop(), ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, 50),
                ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 50));
    brush_->OnChange = TNotifyEvent(this, &TppCustomGraphic::ToolChanged);
    pen_->OnChange = TNotifyEvent(this, &TppCustomGraphic::ToolChanged);
}

void TppCustomGraphic::BeforeDestruction() {
    inherited::BeforeDestruction();
    brush_->OnChange = {};
    pen_->OnChange = {};
    FreeAndNil(brush_);
    FreeAndNil(pen_);
}

void TppCustomGraphic::SetBrush(TBrush* value) {
    if (value) brush_->Assign(value);
    GraphicChanged();
}

void TppCustomGraphic::SetPen(TPen* value) {
    if (value) pen_->Assign(value);
    GraphicChanged();
}

void TppCustomGraphic::ToolChanged(TObject*) {
    GraphicChanged();
}

void TppCustomGraphic::GraphicChanged() {
    if (IsReadingOrLoading()) return;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppCustomGraphic::GetBackgroundColor(TColor& color, bool& transparent) {
    color = brush_->Color();
    transparent = brush_->Style() == bsClear;
}

void TppCustomGraphic::SetBackgroundColor(TColor color, bool transparent) {
    if (!transparent && color != brush_->Color()) {
        PropertyChanging(QStringLiteral("Brush.Color"));
        brush_->SetColor(color);
        PropertyChanged();
    }
    const TBrushStyle style = transparent ? bsClear : bsSolid;
    if (brush_->Style() != style) {
        PropertyChanging(QStringLiteral("Brush.Style"));
        brush_->SetStyle(style);
        PropertyChanged();
    }
    GraphicChanged();
}

void TppCustomGraphic::GetFontColor(TColor& color, bool& transparent) {
    color = pen_->Color();
    transparent = pen_->Style() == psClear;
}

void TppCustomGraphic::SetFontColor(TColor color, bool transparent) {
    if (!transparent && color != pen_->Color()) {
        PropertyChanging(QStringLiteral("Pen.Color"));
        pen_->SetColor(color);
        PropertyChanged();
    }
    const TPenStyle style = transparent ? psClear : psSolid;
    if (pen_->Style() != style) {
        PropertyChanging(QStringLiteral("Pen.Style"));
        pen_->SetStyle(style);
        PropertyChanged();
    }
    GraphicChanged();
}

void TppCustomGraphic::SetPenWidth(int width) {
    pen_->SetWidth(width);
    GraphicChanged();
}
