/*
 * Draws a row of text panels, or one simple text across the whole bar. The widget keeps no copy of
 * the content: it reads the mode, text and panels from the bar at each paint. Changes made through
 * the setters end in Invalidate, which asks an existing widget for a repaint; those of the panels
 * are held back while the update count is above zero.
 */
#include "platform/ui/statusbar.h"

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"

#include <QPainter>
#include <QWidget>

RL_DEFINE_CLASS(TStatusBar) {
    b.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    b.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    b.Field("OnResize", &TStatusBar::OnResize);
}

namespace {

// Panels side by side, each sunken, with its text; the last one takes what is left.
class TStatusBarWidget : public QWidget {
public:
    TStatusBarWidget(TStatusBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {}

protected:
    void paintEvent(QPaintEvent*) override {
        {
            // The inner block ends this painter before PaintAfter gets the widget, since Qt allows
            // one active painter per device.
            QPainter p(this);
            p.setPen(palette().color(QPalette::Mid));
            const QColor text = palette().color(QPalette::WindowText);
            auto cell = [&](const QRect& r, const QString& s) {
                p.setPen(palette().color(QPalette::Mid));
                // With a one-pixel pen drawRect covers one pixel more than the rectangle's size,
                // hence the -1.
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setPen(text);
                p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, s);
            };
            if (bar_->SimplePanel()) {
                cell(rect(), bar_->SimpleText());
            } else {
                int x = 0;
                const TStatusPanels& panels = bar_->Panels();
                for (int i = 0; i < panels.Count(); ++i) {
                    const bool last = i == panels.Count() - 1;
                    // The last panel's own Width is ignored. In a bar 200 wide with panels of 50
                    // and 60 before it, the cells start at 0, 52 and 114, so the last gets 86.
                    const int w = last ? width() - x : panels.Items(i).Width;
                    cell(QRect(x, 0, w, height()), panels.Items(i).Text);
                    x += w + 2;
                }
            }
        }
        bar_->PaintAfter(this);
    }

private:
    TStatusBar* bar_;
};

} // namespace

// --- panels ----------------------------------------------------------------------------------

TStatusPanel& TStatusPanels::Items(int index) {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return panels_[static_cast<size_t>(index)];
}

const TStatusPanel& TStatusPanels::Items(int index) const {
    return const_cast<TStatusPanels*>(this)->Items(index);
}

TStatusPanel& TStatusPanels::Add() {
    panels_.emplace_back();
    // The repaint is only scheduled, so what the caller sets at once through the returned
    // reference still shows; such direct writes do not call Changed themselves.
    Changed();
    return panels_.back();
}

void TStatusPanels::Clear() {
    panels_.clear();
    Changed();
}

void TStatusPanels::SetText(int index, const QString& text) {
    if (Items(index).Text == text) return;
    Items(index).Text = text;
    Changed();
}

void TStatusPanels::SetWidth(int index, int width) {
    if (Items(index).Width == width) return;
    Items(index).Width = width;
    Changed();
}

void TStatusPanels::EndUpdate() {
    // A surplus call is ignored; with nested updates the repaint waits until the count is back at
    // zero.
    if (updates_ > 0 && --updates_ == 0) Changed();
}

void TStatusPanels::Changed() {
    if (updates_ == 0) bar_->Invalidate();
}

// --- bar -------------------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(this) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

QWidget* TStatusBar::CreateWidget(QWidget* parentWidget) {
    return new TStatusBarWidget(this, parentWidget);
}

void TStatusBar::Invalidate() {
    if (QWidget* w = ExistingWidget()) w->update();
}

void TStatusBar::SetSimplePanel(bool value) {
    if (simplePanel_ == value) return;
    simplePanel_ = value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const QString& value) {
    simpleText_ = value;
    Invalidate();
}

void TStatusBar::BoundsChanged() {
    inherited::BoundsChanged();
    if (Width() == lastWidth_ && Height() == lastHeight_) return;
    // Stored before the handler runs, so a handler that sets the same size again does not trigger
    // itself.
    lastWidth_ = Width();
    lastHeight_ = Height();
    if (OnResize) OnResize(this);
    Invalidate();
}
