#include "designer/tools/rtfeditor/rtfruler.h"

#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "platform/graphics/canvas.h"

#include <QPainter>

RL_DEFINE_CLASS(TppRulerMarker) {}
RL_DEFINE_CLASS(TppRulerPanel) {}

TppRulerMarker::TppRulerMarker(TComponent* owner, TppRulerMarkerKind kind)
    : TGraphicControl(owner), kind_(kind) {
    SetBounds(0, kind == TppRulerMarkerKind::FirstIndent ? 1 : 11, kRulerMarkerWidth, 9);
}

TppRulerMarker::~TppRulerMarker() = default;

void TppRulerMarker::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetColor(clBtnFace);
    const int w = Width() - 1;
    const int h = Height() - 1;
    // The first indent hangs from the top; the others stand on the line below.
    if (kind_ == TppRulerMarkerKind::FirstIndent)
        canvas->Polygon({{0, 0}, {w, 0}, {w / 2, h}});
    else
        canvas->Polygon({{w / 2, 0}, {w, h}, {0, h}});
}

void TppRulerMarker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    dragging_ = true;
    offset_ = Width() / 2;
    DragTo(x);
}

void TppRulerMarker::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (dragging_) DragTo(x);
}

// Follows the mouse, but not off the ruler: a marker dragged beyond its end could not be
// grabbed again.
void TppRulerMarker::DragTo(int x) {
    const int rulerWidth = Parent() ? Parent()->ClientRect().Right : Left() + Width();
    SetLeft(ppMarkerLeftOnRuler(x + Left() - offset_, rulerWidth));
}

void TppRulerMarker::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!dragging_ || button != mbLeft) return;
    dragging_ = false;
    if (OnReleased) OnReleased(this);
}

TppRulerPanel::TppRulerPanel(TComponent* owner) : TPanel(owner) {
    SetBevelOuter(bvNone);
}

TppRulerPanel::~TppRulerPanel() = default;

void TppRulerPanel::BoundsChanged() {
    TPanel::BoundsChanged();
    if (Width() == width_) return;
    width_ = Width();
    if (OnWidthChanged) OnWidthChanged();
}

void TppRulerPanel::PaintAfter(QPaintDevice* device) {
    {
        QPainter painter(device);
        painter.setPen(Qt::darkGray);
        // The line the markers stand on, and a tick every half inch of text from the
        // editor's left margin (6 pixels).
        painter.drawLine(4, 21, Width() - 4, 21);
        painter.setPen(Qt::white);
        painter.drawLine(4, 22, Width() - 4, 22);
        painter.setPen(Qt::darkGray);
        for (int i = 1; 6 + i * 48 < Width() - 4; ++i) {
            const int x = 6 + i * 48;
            painter.drawLine(x, i % 2 ? 15 : 12, x, 20);
        }
    }
    TPanel::PaintAfter(device);
}
