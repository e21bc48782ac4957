/*
 * Draws a ruler control and answers the mouse over it. The widget asks Frame for the exposed part;
 * Frame keeps a picture of the ticks for that part and draws the guides onto a copy. A setter that
 * alters the look calls Invalidate, which drops that picture and the guides, while a moved guide
 * calls just UpdateWidget, so the ticks are reused. Where ticks stand comes from scale_, which
 * SetUnitScale replaces and PaintTicks reads together with scrollOffset_.
 */
#include "designer/core/ruler.h"

#include "platform/core/classes.h"
#include "platform/core/rounding.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/menus.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

RL_DEFINE_CLASS(TppRuler) {
    b.Property("BorderStyle", &TppRuler::BorderStyle, &TppRuler::SetBorderStyle).Default(bsSingle);
    b.Property("Color", &TppRuler::Color, &TppRuler::SetColor, TypeInfoTColor()).Default(clBtnFace);
    b.Property("Ctl3D", &TppRuler::Ctl3D, &TppRuler::SetCtl3D).Default(true);
    b.Property("DualGuides", &TppRuler::DualGuides, &TppRuler::SetDualGuides).Default(false);
    b.Property("Font", &TppRuler::Font, &TppRuler::SetFont);
    b.Property("Language", &TppRuler::Language, &TppRuler::SetLanguage).Default(lgDefault);
    b.Property("Orientation", &TppRuler::Orientation, &TppRuler::SetOrientation)
        .Default(roHorizontal);
    b.Property("Units", &TppRuler::Units, &TppRuler::SetUnits).Default(utInches);
    b.Field("OnGetPrinter", &TppRuler::OnGetPrinter);
    b.Field("OnHide", &TppRuler::OnHide);
    b.Field("OnPaint", &TppRuler::OnPaint);
    b.Field("OnSetUnits", &TppRuler::OnSetUnits);
}

namespace {

// The popup menu's unit items in menu order, with their library texts.
struct UnitItem {
    int Text;
    TppUnitType Unit;
};
// A position here is also the index into unitItems_, which has room for five: another entry needs
// a larger array there, as the constructor fills one slot for each entry.
constexpr UnitItem kUnitItems[] = {
    {387, utScreenPixels}, {388, utPrinterPixels}, {152, utInches},
    {153, utMillimeters},  {389, utMMThousandths},
};
constexpr int kHideText = 225;

// Shows the ruler's frame and passes the mouse on.
class TRulerWidget : public QWidget {
public:
    TRulerWidget(TppRuler* ruler, QWidget* parent) : QWidget(parent), ruler_(ruler) {
        // Without tracking, Qt sends move events only while a button is held, and the guide would
        // not follow a free mouse.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect part = event->rect();
        QImage frame = ruler_->Frame(part);
        // Frame gives a null picture for a hidden, disabled or empty ruler. The painter ends with
        // this block, before PaintAfter gets the widget, as Qt allows one active painter on a
        // widget at a time.
        if (!frame.isNull()) {
            QPainter painter(this);
            painter.drawImage(part.topLeft(), frame);
        }
        ruler_->PaintAfter(this);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QPoint p = event->position().toPoint();
        ruler_->MouseMoved(p.x(), p.y());
        QWidget::mouseMoveEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        ruler_->ContextPopup(event->globalPos().x(), event->globalPos().y());
        event->accept();
    }

private:
    TppRuler* ruler_;
};

} // namespace

TppRuler::TppRuler(TComponent* owner)
    : TWinControl(owner), font_(NewObject<TFont>()),
      scale_(TppRulerScale::Initial(ScreenPixelsPerInch())),
      popup_(NewObject<TPopupMenu>(nullptr)) {
    font_->SetColor(clBtnText);
    SetBounds(0, 0, 200, 23);
    for (size_t i = 0; i < std::size(kUnitItems); ++i) {
        auto* item = NewObject<TMenuItem>(nullptr);
        // The text number is kept in the tag, where CaptionMenu finds it again when the language
        // changes; the separator gets none and keeps its caption.
        item->SetTag(kUnitItems[i].Text);
        item->OnClick = TNotifyEvent(this, &TppRuler::UnitItemClick);
        popup_->Items()->Add(item);
        unitItems_[i] = item;
    }
    auto* line = NewObject<TMenuItem>(nullptr);
    line->SetCaption(QStringLiteral("-"));
    popup_->Items()->Add(line);
    auto* hide = NewObject<TMenuItem>(nullptr);
    hide->SetTag(kHideText);
    hide->OnClick = TNotifyEvent(this, &TppRuler::HideItemClick);
    popup_->Items()->Add(hide);
    popup_->OnPopup = TNotifyEvent(this, &TppRuler::MenuPopup);
    popup_->SetPopupComponent(this);
    CaptionMenu();
}

TppRuler::~TppRuler() = default;

void TppRuler::BeforeDestruction() {
    inherited::BeforeDestruction(); // the widget goes first, it paints with the font
    popup_->Free();
    popup_ = nullptr;
    font_->Free();
    font_ = nullptr;
}

QWidget* TppRuler::CreateWidget(QWidget* parentWidget) {
    return new TRulerWidget(this, parentWidget);
}

// --- settings -------------------------------------------------------------------------------

void TppRuler::SetBorderStyle(TFormBorderStyle value) {
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    Invalidate();
}

void TppRuler::SetCtl3D(bool value) {
    if (ctl3D_ == value) return;
    ctl3D_ = value;
    Invalidate();
}

void TppRuler::SetDualGuides(bool value) {
    if (dualGuides_ == value) return;
    dualGuides_ = value;
    Invalidate();
}

void TppRuler::SetOrientation(TppRulerOrientationType value) {
    if (orientation_ == value) return;
    orientation_ = value;
    Invalidate();
}

void TppRuler::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Invalidate();
}

void TppRuler::SetFont(TFont* value) {
    font_->Assign(value);
    Invalidate();
}

void TppRuler::SetUnits(TppUnitType value) {
    if (units_ == value) return;
    // The scale is in place before the event, so a handler that reads Scale() sees the new one.
    SetUnitScale(value);
    if (OnSetUnits) OnSetUnits(this);
}

// Has no test for an equal unit, so a call with the present one reads the printer's resolution
// anew. The resolution stays 0 when there is no handler or the object it gives is no
// TppCustomPrinter; ForUnit then takes the screen's.
void TppRuler::SetUnitScale(TppUnitType value) {
    units_ = value;
    int printerPpi = 0;
    if (value == utPrinterPixels && OnGetPrinter) {
        TObject* printer = nullptr;
        OnGetPrinter(this, printer);
        if (auto* p = dynamic_cast<TppCustomPrinter*>(printer)) {
            int x = 0, y = 0;
            p->GetPixelsPerInch(x, y);
            printerPpi = orientation_ == roHorizontal ? x : y;
        }
    }
    scale_ = TppRulerScale::ForUnit(value, ScreenPixelsPerInch(), printerPpi);
    Invalidate();
}

void TppRuler::SetLanguage(TppLanguageType value) {
    language_ = value;
    CaptionMenu();
}

void TppRuler::CaptionMenu() {
    TMenuItem* items = popup_->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Tag() > 0)
            items->Items(i)->SetCaption(
                ppGetLanguageText(static_cast<int>(items->Items(i)->Tag())));
}

// --- scrolling and guides -------------------------------------------------------------------

void TppRuler::ResetScroll() {
    scrollOffset_ = 0;
    Invalidate();
}

void TppRuler::Scroll(int pixels) {
    // The offset stops at 0: from 30, Scroll(-50) gives 0, and a second Scroll(-50) returns below
    // with guides and ticks left as they are.
    int offset = std::max(0, scrollOffset_ + pixels);
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    Invalidate();
}

// A horizontal guide left of the band is put on its left edge, 0, so a mouse at -3 does not read
// as a hidden guide. A vertical one is held at the lower edge; a negative position there is kept
// and not drawn.
void TppRuler::SetGuide(int index, int position) {
    TRect band = TickBand();
    if (orientation_ == roHorizontal && position < band.Left) position = band.Left;
    if (orientation_ == roVertical && position > band.Bottom) position = band.Bottom;
    if (guides_[static_cast<size_t>(index)] == position) return;
    guides_[static_cast<size_t>(index)] = position;
    // Not Invalidate, which would set the guides back to -1 and have the ticks drawn again.
    UpdateWidget();
}

void TppRuler::MoveGuides(int position1, int position2) {
    if (!Visible() || !Enabled()) return;
    SetGuide(0, position1);
    if (dualGuides_) SetGuide(1, position2);
}

void TppRuler::HideGuides() {
    if (guides_[0] == -1 && guides_[1] == -1) return;
    guides_ = {-1, -1};
    UpdateWidget();
}

// With dual guides the mouse over the ruler moves neither; they are placed through MoveGuides. The
// 0 has no effect, as MoveGuides uses its second position only with dual guides.
void TppRuler::MouseMoved(int x, int y) {
    if (!dualGuides_) MoveGuides(orientation_ == roHorizontal ? x : y, 0);
}

// --- popup menu -----------------------------------------------------------------------------

void TppRuler::ContextPopup(int screenX, int screenY) {
    if (popup_->AutoPopup()) popup_->Popup(screenX, screenY);
}

void TppRuler::MenuPopup(TObject*) {
    // Checked as the menu opens, so a unit taken through SetUnitScale shows as well.
    for (size_t i = 0; i < std::size(kUnitItems); ++i)
        unitItems_[i]->SetChecked(kUnitItems[i].Unit == units_);
}

void TppRuler::UnitItemClick(TObject* sender) {
    for (size_t i = 0; i < std::size(kUnitItems); ++i)
        if (unitItems_[i] == sender) SetUnits(kUnitItems[i].Unit);
}

void TppRuler::HideItemClick(TObject* sender) {
    if (OnHide) OnHide(sender);
}

// --- painting -------------------------------------------------------------------------------

int TppRuler::Length() const {
    return orientation_ == roHorizontal ? Width() : Height();
}

TRect TppRuler::TickBand() const {
    // At 96 pixels per inch the thickness is 13 (12.998 rounded). A ruler 23 high leaves 10, so
    // the band runs from 5 to 18; at 24 high the odd pixel goes to the band, which then runs from
    // 5 to 19.
    const int thickness = RoundHalfEven(ScreenPixelsPerInch() * 0.1354);
    if (orientation_ == roHorizontal) {
        const int offset = (Height() - thickness) / 2;
        return {0, offset, Width(), Height() - offset};
    }
    const int offset = (Width() - thickness) / 2;
    return {offset, 0, Width() - offset, Height()};
}

int TppRuler::GuideLength() const {
    return orientation_ == roHorizontal ? RoundHalfEven(ScreenPixelsPerInch() * 0.1354)
                                        : RoundHalfEven(ScreenPixelsPerInch() * 0.1458);
}

void TppRuler::PaintTicks(TCanvas& canvas, const QRect& part) {
    // QRect's right and bottom are the last pixels inside, while the edges here lie one past them:
    // a part 200 wide from 0 has right() 199 and Right 200.
    const TRect area{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color_);
    canvas.FillRect(area);
    const TRect band = TickBand();
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(TRect{std::max(band.Left, area.Left), std::max(band.Top, area.Top),
                          std::min(band.Right, area.Right), std::min(band.Bottom, area.Bottom)});

    canvas.Font()->SetName(QStringLiteral("Small Fonts"));
    canvas.Font()->SetSize(6);
    canvas.Font()->SetStyle({});
    canvas.Font()->SetColor(font_->Color());
    const int h = canvas.TextHeight(QStringLiteral("0"));
    const int w = canvas.TextWidth(QStringLiteral("0"));
    canvas.Pen()->SetColor(font_->Color());
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetMode(pmCopy);

    const bool horizontal = orientation_ == roHorizontal;
    const int thickness = horizontal ? band.Height() : band.Width();
    // A number reaches past its tick by up to ten characters.
    const int reach = 10 * std::max(w, h) + h + 2;
    const int from = horizontal ? area.Left : area.Top;
    const int to = horizontal ? area.Right : area.Bottom;
    // A number runs on from its tick, not back, so ticks past the part's end can be left out,
    // while those up to reach before its start are needed. With w 4 and h 9 reach is 101, and a
    // part that begins at 300 asks for ticks from 199.
    for (const TppRulerTick& tick :
         scale_.Ticks(scrollOffset_, std::min(Length(), to), thickness, from - reach)) {
        const int s = tick.Position;
        if (!tick.Label.isEmpty()) {
            if (horizontal) {
                canvas.TextOut(s + 2, band.Bottom - h, tick.Label);
            } else {
                // The characters stand one below the other, each in its own cell, in steps two
                // pixels shorter than the text height: with h 9 they start at s + 2, s + 9 and s +
                // 16.
                int y = s + 2;
                const int left = band.Right - w - 2;
                for (QChar c : tick.Label) {
                    canvas.TextRect({left, y, left + w, y + h}, left, y, QString(c));
                    y += h - 2;
                }
            }
        }
        // Tested after the number is drawn: tick 0 has a number but no line, and a tick scrolled
        // off the near edge may still have its number reach into view.
        if (!tick.Drawn) continue;
        if (horizontal) {
            canvas.MoveTo(s, band.Top);
            canvas.LineTo(s, band.Top + tick.Length);
        } else {
            canvas.MoveTo(band.Left, s);
            canvas.LineTo(band.Left + tick.Length, s);
        }
    }
}

void TppRuler::DrawGuide(TCanvas& canvas, int position) {
    if (position < 0) return;
    // Inverted, so the guide shows on the window colour and on the ticks alike.
    canvas.Pen()->SetMode(pmNot);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    const TRect band = TickBand();
    if (orientation_ == roHorizontal) {
        canvas.MoveTo(position, band.Top);
        canvas.LineTo(position, band.Top + GuideLength());
    } else {
        canvas.MoveTo(band.Left, position);
        canvas.LineTo(band.Left + GuideLength(), position);
    }
    // Back to plain drawing, or what is drawn next on this canvas would be inverted too.
    canvas.Pen()->SetMode(pmCopy);
}

// Draws straight onto the canvas, past the stored picture, so OnPaint runs on each call that
// draws; in Frame it runs only when the ticks are drawn again.
void TppRuler::PaintTo(TCanvas& canvas) {
    if (!Visible() || !Enabled()) return;
    PaintTicks(canvas, QRect(0, 0, Width(), Height()));
    CallOnPaint(canvas);
    DrawGuide(canvas, guides_[0]);
    if (dualGuides_) DrawGuide(canvas, guides_[1]);
}

void TppRuler::CallOnPaint(TCanvas& canvas) {
    if (!OnPaint) return;
    canvas_ = &canvas;
    // Clears the surface also when the handler throws, so Canvas() does not go on pointing to a
    // canvas that is gone.
    auto restore = qScopeGuard([this] { canvas_ = nullptr; });
    OnPaint(this);
}

QImage TppRuler::Frame(const QRect& part) {
    if (!Visible() || !Enabled() || Width() <= 0 || Height() <= 0) return {};
    const QRect whole(0, 0, Width(), Height());
    const QRect shown = part.isNull() ? whole : part.intersected(whole);
    if (shown.isEmpty()) return {};
    // Drawn in the ruler's own coordinates onto a picture of the part only.
    const auto paint = [this, &shown](QImage& image, const std::function<void(TCanvas&)>& draw) {
        QPainter painter(&image);
        // With a part that begins at x 120, a tick at 150 lands on pixel 30 of the picture.
        painter.translate(-shown.topLeft());
        TCanvas canvas;
        canvas.SetPainter(&painter, ScreenPixelsPerInch(), ScreenPixelsPerInch());
        draw(canvas);
        canvas.SetPainter(nullptr, 0, 0);
    };
    // One picture is kept, for the part last asked for; a different part replaces it. The new
    // image has no defined content until PaintTicks fills the whole part.
    if (ticks_.isNull() || ticksPart_ != shown) {
        ticks_ = QImage(shown.size(), QImage::Format_RGB32);
        ticksPart_ = shown;
        paint(ticks_, [this, &shown](TCanvas& canvas) {
            PaintTicks(canvas, shown);
            CallOnPaint(canvas);
        });
    }
    // On the stored picture itself the inverted guides would stay behind after the mouse moved on.
    QImage frame = ticks_.copy();
    if (guides_[0] >= 0 || guides_[1] >= 0)
        paint(frame, [this](TCanvas& canvas) {
            DrawGuide(canvas, guides_[0]);
            if (dualGuides_) DrawGuide(canvas, guides_[1]);
        });
    return frame;
}

void TppRuler::Invalidate() {
    // A ruler drawn anew drops its guides; they follow the mouse again.
    ticks_ = QImage();
    guides_ = {-1, -1};
    UpdateWidget();
}

void TppRuler::UpdateWidget() {
    // A call of update() only schedules a paint, so several changes in a row can be shown by one.
    if (QWidget* widget = ExistingWidget()) widget->update();
}

void TppRuler::BoundsChanged() {
    inherited::BoundsChanged();
    Invalidate();
}

void TppRuler::StateChanged() {
    inherited::StateChanged();
    Invalidate();
}
