/*
 * Draws a small page sketch whose border lines can be clicked on and off, and ties it to a toolbar
 * button. A click on a line or on one of the two speed buttons ends in the palette's
 * SetBorderPositions, which stores the set and pushes it to the lines and buttons; the click event
 * fires after that. The toolbar button keeps its own copy of the set, hands it to a palette it
 * creates and reads it back on a palette click, so the value does not depend on a palette
 * existing.
 */
#include "designer/tools/palettes/borderpalette.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/timers.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppBorderGraphic) {}
RL_DEFINE_CLASS(TppCornerGraphic) {}
RL_DEFINE_CLASS(TppBorderPalette) {}
// The property goes through the setter, so a value assigned by name also reaches a palette that
// already exists.
RL_DEFINE_CLASS(TppBorderButton) {
    b.Property("BorderPositions", &TppBorderButton::BorderPositions,
               &TppBorderButton::SetBorderPositions);
}

// --- border line -------------------------------------------------------------------------------

TppBorderGraphic::TppBorderGraphic(TComponent* owner)
    : TGraphicControl(owner), timer_(NewObject<TTimer>(this)) {
    // Enabled from the start and never stopped: every tick cools the line.
    timer_->SetInterval(3000);
    // A tick drops only the hot look, so a line that gets no MouseLeave returns to its normal pen
    // within 3 seconds; the next mouse move heats it again.
    timer_->SetOnTimer(TNotifyEvent(this, &TppBorderGraphic::Cool));
}

TppBorderGraphic::~TppBorderGraphic() = default;

void TppBorderGraphic::SetPosition(TppBorderPositionType value) {
    position_ = value;
    Invalidate();
}

void TppBorderGraphic::SetSelected(bool value) {
    // The palette pushes its whole set to the four lines on each change; this test keeps the
    // unchanged ones from repainting.
    if (selected_ == value) return;
    selected_ = value;
    Invalidate();
}

void TppBorderGraphic::SetHot(bool value) {
    if (hot_ == value) return;
    hot_ = value;
    Invalidate();
}

void TppBorderGraphic::Cool(TObject*) {
    SetHot(false);
}

// Cools the line so that the click's result shows in its plain pen, and notes the press point for
// MouseMove. A press with another button clears pressed_, so its release cannot count as a click.
void TppBorderGraphic::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    SetHot(false);
    downAt_ = {x, y};
    pressed_ = button == mbLeft;
}

void TppBorderGraphic::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    // A move reported at the press point is no real movement. Without this test it would heat the
    // line right after a click and hide the new state behind the hot pen.
    if (x == downAt_.X && y == downAt_.Y) return;
    SetHot(true);
    timer_->SetEnabled(true);
}

// A click needs a left press that began on this line and a left release within its bounds;
// dragging off cancels it. The handler runs before pressed_ is cleared, so it must not destroy the
// line.
void TppBorderGraphic::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
    if (pressed_ && button == mbLeft && inside && OnClick) OnClick(this);
    pressed_ = false;
}

void TppBorderGraphic::Paint() {
    TCanvas* canvas = Canvas();
    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    // The hot pens preview the click: a selected line turns from solid black to dotted gray, an
    // unselected one from dotted silver to solid gray.
    if (selected_ && !hot_) {
        pen->SetStyle(psSolid);
        pen->SetColor(clBlack);
    } else if (selected_) {
        pen->SetStyle(psDot);
        pen->SetColor(clGray);
    } else if (!hot_) {
        pen->SetStyle(psDot);
        pen->SetColor(clSilver);
    } else {
        pen->SetStyle(psSolid);
        pen->SetColor(clGray);
    }
    const bool nearSide = position_ == bpLeft || position_ == bpTop;
    // The offsets make the lines meet the corner marks. The left line starts at x 5, so 12 and 13
    // fall on 17 and 18, just where the top left mark has its strokes; the right line starts at
    // 120, so 6 and 7 give 126 and 127.
    const int first = nearSide ? 12 : 6;
    for (int offset : {first, first + 1}) {
        if (position_ == bpLeft || position_ == bpRight) {
            canvas->MoveTo(offset, 0);
            canvas->LineTo(offset, 35);
        } else {
            canvas->MoveTo(0, offset);
            canvas->LineTo(105, offset);
        }
    }
}

// --- corner mark -------------------------------------------------------------------------------

TppCornerGraphic::TppCornerGraphic(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 15, 15);
}

TppCornerGraphic::~TppCornerGraphic() = default;

void TppCornerGraphic::SetKind(TppCornerKind value) {
    kind_ = value;
    Invalidate();
}

void TppCornerGraphic::Paint() {
    struct Shape {
        TPoint a, b, c;
    };
    // One row per TppCornerKind, in the enum's order, since kind_ is the index. Each row holds two
    // three-point strokes, one pixel apart.
    static const Shape shapes[4][2] = {
        {{{12, 4}, {12, 12}, {4, 12}}, {{13, 3}, {13, 13}, {3, 13}}},
        {{{2, 4}, {2, 12}, {10, 12}}, {{1, 3}, {1, 13}, {11, 13}}},
        {{{4, 2}, {12, 2}, {12, 10}}, {{3, 1}, {13, 1}, {13, 11}}},
        {{{10, 2}, {2, 2}, {2, 10}}, {{11, 1}, {1, 1}, {1, 11}}},
    };
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clGray);
    for (const Shape& s : shapes[kind_]) {
        canvas->MoveTo(s.a.X, s.a.Y);
        canvas->LineTo(s.b.X, s.b.Y);
        canvas->LineTo(s.c.X, s.c.Y);
    }
}

// --- palette -----------------------------------------------------------------------------------

TppBorderPalette::TppBorderPalette(TComponent* owner) : TppCustomPalette(owner) {
    SetBounds(0, 0, 145, 115);
    // The page, white to its edges: the border lines on it are what the user reads.
    page_ = NewObject<TShape>(this);
    page_->SetBounds(5, 45, 135, 65);
    page_->Brush()->SetColor(clWhite);
    page_->Pen()->SetColor(clWhite);
    page_->SetParent(this);
    // The index is cast to TppCornerKind, so the points must stay in the order top left, top
    // right, bottom left, bottom right.
    const TPoint cornerAt[4] = {{5, 45}, {125, 45}, {5, 95}, {125, 95}};
    for (int i = 0; i < 4; ++i) {
        corners_[i] = NewObject<TppCornerGraphic>(this);
        corners_[i]->SetKind(static_cast<TppCornerKind>(i));
        corners_[i]->SetBounds(cornerAt[i].X, cornerAt[i].Y, 15, 15);
        corners_[i]->SetParent(this);
    }
    label_ = NewObject<TLabel>(this);
    label_->SetLeft(60);
    label_->SetTop(71);
    label_->SetAutoSize(true);
    label_->SetTransparent(false);
    label_->SetColor(clWhite);
    label_->SetCaption(ppGetLanguageText(1154));
    label_->SetParent(this);
    // Also in enum order: left, top, right, bottom. The sizes, 20 by 35 and 105 by 20, must agree
    // with the lengths 35 and 105 that the line's Paint uses.
    const TRect lineAt[4] = {Bounds(5, 60, 20, 35), Bounds(20, 45, 105, 20),
                             Bounds(120, 60, 20, 35), Bounds(20, 90, 105, 20)};
    for (int i = 0; i < 4; ++i) {
        auto* line = NewObject<TppBorderGraphic>(this);
        line->SetPosition(static_cast<TppBorderPositionType>(i));
        line->SetBoundsRect({lineAt[i].Left, lineAt[i].Top, lineAt[i].Right, lineAt[i].Bottom});
        line->OnClick = TNotifyEvent(this, &TppBorderPalette::LineClick);
        line->SetParent(this);
        lines_[i] = line;
    }
    all_ = AddSpeedButton(3, 2, 140, 20);
    none_ = AddSpeedButton(3, 22, 140, 20);
    // Both buttons may be up at once, which is the state for a partial set such as left and top.
    for (TSpeedButton* b : {all_, none_}) {
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
    }
    all_->SetGlyph(ChoiceGlyph(true, ppGetLanguageText(1155)));
    none_->SetGlyph(ChoiceGlyph(false, ppGetLanguageText(474)));
    all_->SetHint(ppGetLanguageText(1155));
    none_->SetHint(ppGetLanguageText(474));
    all_->OnClick = TNotifyEvent(this, &TppBorderPalette::AllClick);
    none_->OnClick = TNotifyEvent(this, &TppBorderPalette::NoneClick);
    // Comes last because it uses the lines and both buttons; the empty set starts the palette with
    // "None" pressed.
    SetBorderPositions({});
}

TppBorderPalette::~TppBorderPalette() = default;

QImage TppBorderPalette::ChoiceGlyph(bool all, const QString& caption) const {
    // The picture is 2 pixels smaller than the 140 by 20 button in each direction, so a new button
    // size has to be repeated here.
    const int height = 20 - 2;
    return ppCaptionGlyph(140 - 2, height, clBtnFace, clBlack, caption, [=](TCanvas* canvas) {
        canvas->Brush()->SetColor(all ? clBlack : clSilver);
        canvas->FrameRect(Rect(5, 4, height - 4, height - 5));
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(clSilver);
        // The two strokes cross at (9, 8), the middle of the 9 by 9 frame drawn above.
        canvas->MoveTo(6, 8);
        canvas->LineTo(13, 8);
        canvas->MoveTo(9, 5);
        canvas->LineTo(9, 12);
    });
}

// Fires no event, so code can set the value without being told of its own change.
void TppBorderPalette::SetBorderPositions(TppBorderPositions value) {
    positions_ = value;
    for (int i = 0; i < 4; ++i)
        lines_[i]->SetSelected(value.Contains(static_cast<TppBorderPositionType>(i)));
    const TppBorderPositions everything{bpLeft, bpTop, bpRight, bpBottom};
    all_->SetDown(false);
    none_->SetDown(false);
    if (value == everything) all_->SetDown(true);
    if (value == TppBorderPositions{}) none_->SetDown(true);
}

void TppBorderPalette::ButtonClick(TObject* sender) {
    if (OnPaletteClick) OnPaletteClick(sender);
}

void TppBorderPalette::LineClick(TObject* sender) {
    auto* line = dynamic_cast<TppBorderGraphic*>(sender);
    if (!line) return;
    // Works on a copy and goes through SetBorderPositions, so the buttons follow too: with left,
    // top and right set, a click on the bottom line also presses "All".
    TppBorderPositions value = positions_;
    if (value.Contains(line->Position()))
        value.Exclude(line->Position());
    else
        value.Include(line->Position());
    SetBorderPositions(value);
    ButtonClick(sender);
}

void TppBorderPalette::AllClick(TObject* sender) {
    SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    ButtonClick(sender);
}

void TppBorderPalette::NoneClick(TObject* sender) {
    SetBorderPositions({});
    ButtonClick(sender);
}

// The lines are hidden as well as disabled, because their Paint looks only at the selected and hot
// flags and would draw a disabled line like an enabled one.
void TppBorderPalette::ApplyEnabled(bool flag) {
    inherited::ApplyEnabled(flag);
    for (TppBorderGraphic* line : lines_) {
        line->SetEnabled(flag);
        line->SetVisible(flag);
    }
    for (TppCornerGraphic* corner : corners_)
        corner->SetEnabled(flag);
    label_->SetEnabled(flag);
    all_->SetEnabled(flag);
    none_->SetEnabled(flag);
}

// --- button ------------------------------------------------------------------------------------

TppBorderButton::TppBorderButton(TComponent* owner) : TppCustomPaletteButton(owner) {}

TppBorderButton::~TppBorderButton() = default;

// The cast gives null when there is no palette; the value is then kept here until CreatePalette
// passes it on.
void TppBorderButton::SetBorderPositions(TppBorderPositions value) {
    positions_ = value;
    if (auto* palette = dynamic_cast<TppBorderPalette*>(Palette()))
        palette->SetBorderPositions(value);
}

TppCustomPalette* TppBorderButton::CreatePalette() {
    auto* palette = NewObject<TppBorderPalette>(Owner());
    palette->SetBorderPositions(positions_);
    return palette;
}

// The copy is taken before the inherited handling, so code run from there already reads the new
// set from this button.
void TppBorderButton::PaletteButtonClick(TObject* sender) {
    if (auto* palette = dynamic_cast<TppBorderPalette*>(Palette()))
        positions_ = palette->BorderPositions();
    inherited::PaletteButtonClick(sender);
}
