/*
 * Shows a line of text in a bordered box. CalcHintRect measures it, ActivateHint places and shows
 * the window, and PaintAfter draws the stored caption.
 */
#include "platform/ui/hintwindow.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QWidget>

RL_DEFINE_CLASS(THintWindow) {}

THintWindow::THintWindow(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
}

THintWindow::~THintWindow() = default;

void THintWindow::SetCaption(const QString& value) {
    caption_ = value;
    InvalidateRect({0, 0, Width(), Height()});
}

void THintWindow::SetColor(TColor value) {
    color_ = value;
    InvalidateRect({0, 0, Width(), Height()});
}

TRect THintWindow::CalcHintRect(const QString& text) const {
    // Font metrics need a running GUI application; without one the result is a default rectangle.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    const QFontMetrics metrics{QFont()};
    return Rect(0, 0, metrics.horizontalAdvance(text) + 4, metrics.height() + 4);
}

void THintWindow::ActivateHint(const TRect& rect, const QString& text) {
    caption_ = text;
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    Show();
    // An already visible window must also come to the front and redraw with the new text.
    if (QWidget* w = Widget()) {
        w->raise();
        w->update();
    }
}

void THintWindow::ReleaseHandle() {
    Hide();
}

void THintWindow::PaintAfter(QPaintDevice* device) {
    TCanvas canvas(device);
    canvas.Brush()->SetColor(color_);
    canvas.Pen()->SetColor(clBlack);
    canvas.Rectangle(0, 0, Width(), Height());
    canvas.Font()->SetColor(clInfoText);
    // Cleared only after the rectangle is filled, so the text gets no background of its own.
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(2, 1, caption_);
}
