/*
 * Puts a captioned, bevelled panel and a scrolling container on Qt widgets, and adds a windowless
 * paint area that has no widget of its own. The panel and the scroll box keep their state in their
 * own fields; setters store the value first and then touch the widget only if one exists, so
 * properties can be set before the widget is created. Painting and mouse input run the other way:
 * the widgets pass their events back to the control, and PaintWindow draws the windowless children
 * over the background. For the scroll box, children live on the inner widget of a QScrollArea, so
 * their coordinates don't change as it scrolls.
 */
#include "platform/ui/extctrls.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

// Each Default repeats the initial value of the matching field in the header, so a change to one
// needs the same change to the other.
RL_DEFINE_CLASS(TPanel) {
    b.Property("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
    b.Property("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
    b.Property("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
    b.Property("Caption", &TPanel::Caption, &TPanel::SetCaption);
    b.Property("Color", &TPanel::Color, &TPanel::SetColor, TypeInfoTColor()).Default(clBtnFace);
    b.Property("ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground)
        .Default(true);
}

RL_DEFINE_CLASS(TScrollBox) {
    b.Property("Color", &TScrollBox::Color, &TScrollBox::SetColor, TypeInfoTColor())
        .Default(clBtnFace);
}

namespace {

// Bevels drawn as the platform draws them: a lowered edge dark on top and left.
void DrawBevel(QPainter& p, QRect& r, TPanelBevel bevel) {
    if (bevel == bvNone) return;
    if (bevel != bvSpace) {
        const QColor light = ColorToQColor(clBtnHighlight);
        const QColor dark = ColorToQColor(clBtnShadow);
        const QColor& topLeft = bevel == bvLowered ? dark : light;
        const QColor& bottomRight = bevel == bvLowered ? light : dark;
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        // Drawn second, so the bottom-left and top-right corner pixels, which both pairs of lines
        // share, take this colour.
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    // Every bevel but bvNone uses up one pixel on each side, including bvSpace, which draws
    // nothing. BevelSize counts the same way, which keeps the painted edge and ClientRect in
    // agreement.
    r.adjust(1, 1, -1, -1);
}

class TPanelWidget : public QWidget {
public:
    TPanelWidget(TPanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
        // Without tracking, Qt sends move events only while a button is held.
        setMouseTracking(true);
        // The panel decides on drops (its DragOver), as any windowed control.
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { ppWidgetDragEvent(panel_, event); }
    void dragMoveEvent(QDragMoveEvent* event) override { ppWidgetDragEvent(panel_, event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { ppWidgetDragEvent(panel_, event); }
    void dropEvent(QDropEvent* event) override { ppWidgetDragEvent(panel_, event); }
    // Double clicks arrive here as well, because QWidget's default double-click handler calls
    // mousePressEvent.
    void mousePressEvent(QMouseEvent* event) override { panel_->WidgetMouseEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { panel_->WidgetMouseEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { panel_->WidgetMouseEvent(event); }
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before PaintWindow paints on the same widget; Qt
            // allows only one active painter on a device.
            QPainter p(this);
            QRect r = rect();
            if (!panel_->ParentBackground()) p.fillRect(r, ColorToQColor(panel_->Color()));
            // Each call shrinks r, so the inner bevel lies inside the outer one and the caption
            // gets what remains. At 185 by 41 with both bevels set, the caption has 181 by 37.
            DrawBevel(p, r, panel_->BevelOuter());
            DrawBevel(p, r, panel_->BevelInner());
            if (!panel_->Caption().isEmpty()) {
                const Qt::Alignment h = panel_->Alignment() == taLeftJustify    ? Qt::AlignLeft
                                        : panel_->Alignment() == taRightJustify ? Qt::AlignRight
                                                                                : Qt::AlignHCenter;
                p.setFont(panel_->Font()->ToQFont(logicalDpiY()));
                p.setPen(ColorToQColor(panel_->Font()->Color()));
                p.drawText(r, h | Qt::AlignVCenter, panel_->Caption());
            }
        }
        panel_->PaintWindow(this, event->rect());
    }

private:
    TPanel* panel_;
};

// The scrolled area: paints the windowless controls the box holds and passes them the mouse.
class TScrolledArea : public QWidget {
public:
    explicit TScrolledArea(TScrollBox* box) : box_(box) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* event) override { box_->PaintWindow(this, event->rect()); }
    void mousePressEvent(QMouseEvent* event) override { box_->WidgetMouseEvent(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { box_->WidgetMouseEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { box_->WidgetMouseEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { box_->WidgetMouseEvent(event); }

private:
    TScrollBox* box_;
};

// The scrolled area tells its box when it moved.
class TScrollBoxWidget : public QScrollArea {
public:
    TScrollBoxWidget(TScrollBox* box, QWidget* parent) : QScrollArea(parent), box_(box) {
        // The scroll area takes ownership of the inner widget and deletes it with itself.
        setWidget(new TScrolledArea(box));
        // Must follow setWidget, which turns this flag on. With it off, the viewport's colour set
        // in ApplyColor shows behind the children.
        widget()->setAutoFillBackground(false);
        // Keeps the inner widget at the size given by the ranges instead of stretching it to the
        // viewport.
        setWidgetResizable(false);
        // Both bars share this handler, so a ScrollTo that changes both positions raises OnScroll
        // twice. It also runs when a smaller range or a larger viewport forces a bar's value down.
        auto scrolled = [this] {
            RunGuarded(box_, [this] {
                if (box_->OnScroll) box_->OnScroll(box_);
            });
        };
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    }

private:
    TScrollBox* box_;
};

} // namespace

// --- panel -----------------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner), font_(NewObject<TFont>()) {
    font_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { Changed(); });
    SetBounds(0, 0, 185, 41);
}

TPanel::~TPanel() = default;

void TPanel::BeforeDestruction() {
    inherited::BeforeDestruction(); // the widget goes first, it paints with the font
    FreeAndNil(font_);
}

// The font object itself stays the same, which keeps the OnChange handler set in the constructor
// attached.
void TPanel::SetFont(TFont* value) {
    font_->Assign(value);
}

QWidget* TPanel::CreateWidget(QWidget* parentWidget) {
    return new TPanelWidget(this, parentWidget);
}

// update() only schedules a repaint, so several changes in a row can be merged into one. Without a
// widget nothing is needed, as the first paint reads the fields.
void TPanel::Changed() {
    if (QWidget* w = ExistingWidget()) w->update();
}

void TPanel::SetCaption(const QString& value) {
    caption_ = value;
    Changed();
}

void TPanel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Changed();
}

void TPanel::SetBevelInner(TPanelBevel value) {
    bevelInner_ = value;
    Changed();
    // The bevel width feeds ClientRect, so aligned children have to be placed again.
    Realign();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    Changed();
    Realign();
}

void TPanel::SetColor(TColor value) {
    color_ = value;
    Changed();
}

void TPanel::SetParentBackground(bool value) {
    parentBackground_ = value;
    Changed();
}

int TPanel::BevelSize() const {
    return (bevelOuter_ != bvNone ? 1 : 0) + (bevelInner_ != bvNone ? 1 : 0);
}

// With the default single outer bevel and 185 by 41 bounds this gives {1, 1, 184, 40}.
TControlRect TPanel::ClientRect() const {
    const int b = BevelSize();
    return {b, b, Width() - b, Height() - b};
}

// --- scroll box ------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() = default;

// Applies the border, ranges and colour that were set before the widget existed. ApplyColor takes
// the widget as a parameter because the caller receives it only when this returns.
QWidget* TScrollBox::CreateWidget(QWidget* parentWidget) {
    auto* w = new TScrollBoxWidget(this, parentWidget);
    w->setFrameShape(bordered_ ? QFrame::StyledPanel : QFrame::NoFrame);
    w->widget()->resize(horzRange_, vertRange_);
    ApplyColor(w);
    return w;
}

// The colour goes on the viewport rather than the inner widget, so it also covers the space left
// when the ranges are smaller than the box.
void TScrollBox::ApplyColor(QWidget* widget) {
    auto* area = static_cast<QScrollArea*>(widget);
    QPalette p = area->viewport()->palette();
    p.setColor(QPalette::Window, ColorToQColor(color_));
    area->viewport()->setPalette(p);
    area->viewport()->setAutoFillBackground(true);
}

// The cast here and in the methods below relies on CreateWidget making a QScrollArea; a different
// widget type would break them all.
QWidget* TScrollBox::ClientWidget() {
    return static_cast<QScrollArea*>(Widget())->widget();
}

void TScrollBox::InvalidateRect(const TControlRect& r) {
    if (auto* w = static_cast<QScrollArea*>(ExistingWidget()))
        if (r.Right > r.Left && r.Bottom > r.Top)
            w->widget()->update(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

int TScrollBox::ClientWidth() const {
    auto* w = static_cast<QScrollArea*>(ExistingWidget());
    return w ? w->viewport()->width() : Width();
}

int TScrollBox::ClientHeight() const {
    auto* w = static_cast<QScrollArea*>(ExistingWidget());
    return w ? w->viewport()->height() : Height();
}

// --- paint box -------------------------------------------------------------------------------

RL_DEFINE_CLASS(TPaintBox) {
    b.Property("Color", &TPaintBox::Color, &TPaintBox::SetColor, TypeInfoTColor())
        .Default(clBtnFace);
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Invalidate();
}

void TPaintBox::Paint() {
    // Only prepares the brush, so OnPaint starts with Color selected; nothing is filled here.
    Canvas()->Brush()->SetColor(color_);
    if (OnPaint) OnPaint(this);
}

void TPaintBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Pressing another button while the left one is held clears the flag, so that left press no
    // longer ends in a click.
    pressed_ = button == mbLeft;
    inherited::MouseDown(button, shift, x, y);
}

void TPaintBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Decided before the inherited call, and the flag is cleared too, so handlers run from there
    // see no pending press. The right and bottom edges are outside: at width 105, x = 104 clicks
    // and x = 105 does not.
    const bool click =
        pressed_ && button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height();
    pressed_ = false;
    inherited::MouseUp(button, shift, x, y);
    if (click) Click();
}

void TPaintBox::Click() {
    if (OnClick) OnClick(this);
}

void TScrollBox::SetColor(TColor value) {
    color_ = value;
    if (QWidget* w = ExistingWidget()) ApplyColor(w);
}

void TScrollBox::SetBordered(bool value) {
    bordered_ = value;
    if (auto* w = static_cast<QScrollArea*>(ExistingWidget()))
        w->setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
}

// Negative extents are stored as 0. The inner widget is resized before Realign, since ClientRect
// comes from the new ranges and aligned children must follow them.
void TScrollBox::SetRanges(int horz, int vert) {
    if (horz == horzRange_ && vert == vertRange_) return;
    horzRange_ = std::max(horz, 0);
    vertRange_ = std::max(vert, 0);
    ApplyRanges();
    Realign();
}

void TScrollBox::ApplyRanges() {
    if (auto* w = static_cast<QScrollArea*>(ExistingWidget()))
        w->widget()->resize(horzRange_, vertRange_);
}

int TScrollBox::HorzPosition() const {
    auto* w = static_cast<QScrollArea*>(ExistingWidget());
    return w ? w->horizontalScrollBar()->value() : 0;
}

int TScrollBox::VertPosition() const {
    auto* w = static_cast<QScrollArea*>(ExistingWidget());
    return w ? w->verticalScrollBar()->value() : 0;
}

// Has no effect before the widget exists, and the position is not remembered. The bars clamp the
// values: with a range 500 high and a viewport 100 high, asking for 450 scrolls to 400.
void TScrollBox::ScrollTo(int horz, int vert) {
    if (auto* w = static_cast<QScrollArea*>(ExistingWidget())) {
        w->horizontalScrollBar()->setValue(horz);
        w->verticalScrollBar()->setValue(vert);
    }
}
