/*
 * Gives a component one pen and one brush and makes a change to either count as a change of the
 * component. A tool's change event leads through ToolChanged to the virtual GraphicChanged, which
 * invalidates the design control and announces the property and layout changes. The colour
 * accessors map the general background colour onto the brush and the font colour onto the pen,
 * with a clear style standing for transparent. Both tools belong to the component, from the
 * constructor to BeforeDestruction.
 */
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
    // Unhooked before the tools are freed, so that no late change event calls ToolChanged on a
    // component being destroyed.
    brush_->OnChange = {};
    pen_->OnChange = {};
    FreeAndNil(brush_);
    FreeAndNil(pen_);
}

void TppCustomGraphic::SetBrush(TBrush* value) {
    // Null leaves the brush as it is, yet GraphicChanged still runs.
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
    // Values read from a layout are not edits, so they announce nothing.
    if (IsReadingOrLoading()) return;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

namespace {
// Sets a tool's colour and its style (clear, else solid), each announced under its dotted name
// and reported when it changes.
template <class Tool, class Style>
void SetToolColor(TppCommunicator* owner, Tool* tool, const char* name, TColor color,
                  bool transparent, Style clear, Style solid) {
    const QString prefix = QLatin1String(name);
    // A transparent request leaves the tool's colour alone, so it is still there when the style
    // turns solid again. A request that is not transparent also replaces a patterned style with
    // the solid one.
    if (!transparent && color != tool->Color()) {
        owner->PropertyChanging(prefix + QStringLiteral(".Color"));
        tool->SetColor(color);
        owner->PropertyChanged();
    }
    const Style style = transparent ? clear : solid;
    if (tool->Style() != style) {
        owner->PropertyChanging(prefix + QStringLiteral(".Style"));
        tool->SetStyle(style);
        owner->PropertyChanged();
    }
}
} // namespace

void TppCustomGraphic::GetBackgroundColor(TColor& color, bool& transparent) {
    color = brush_->Color();
    transparent = brush_->Style() == bsClear;
}

void TppCustomGraphic::SetBackgroundColor(TColor color, bool transparent) {
    SetToolColor(this, brush_, "Brush", color, transparent, bsClear, bsSolid);
    GraphicChanged();
}

void TppCustomGraphic::GetFontColor(TColor& color, bool& transparent) {
    color = pen_->Color();
    transparent = pen_->Style() == psClear;
}

void TppCustomGraphic::SetFontColor(TColor color, bool transparent) {
    SetToolColor(this, pen_, "Pen", color, transparent, psClear, psSolid);
    GraphicChanged();
}

void TppCustomGraphic::SetPenWidth(int width) {
    pen_->SetWidth(width);
    GraphicChanged();
}
