/*
 * Draws a text inside a bevel, in a font which the control owns and frees, and repaints when the
 * text changes.
 */
#include "designer/tools/trees/bevel.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"

RL_DEFINE_CLASS(TppBevel) {}

TppBevel::TppBevel(TComponent* owner) : TBevel(owner), font_(NewObject<TFont>()) {}

TppBevel::~TppBevel() {
    font_->Free();
}

void TppBevel::SetCaption(const QString& value) {
    caption_ = value;
    Invalidate();
}

void TppBevel::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(font_);
    canvas->Brush()->SetColor(clBtnFace);
    const TRect client{0, 0, Width(), Height()};
    canvas->TextRect(client, 4, 4, caption_);
    // Drawn after the text, whose background would otherwise cover the bevel's lines.
    TBevel::Paint();
}
