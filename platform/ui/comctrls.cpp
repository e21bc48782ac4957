/*
 * An up-down control in two halves: a widget that paints two buttons and reports left presses, and
 * a control that keeps the range and the position. A press goes to ButtonPressed, which reads the
 * associated edit, asks CanChange, steps, writes the edit and reports the click. Setters that move
 * the position go through SetPosition, which keeps it in range and updates the edit but raises no
 * event. Min and Max may come in either order, so the bounds are sorted before clamping.
 */
#include "platform/ui/comctrls.h"

#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <optional>

RL_DEFINE_CLASS(TCustomUpDown) {}

RL_DEFINE_CLASS(TUpDown) {
    b.Property("Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
    b.Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
    b.Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
    b.Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
    b.Property("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation).Default(udVertical);
    b.Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
    b.Field("OnChanging", &TUpDown::OnChanging);
    b.Field("OnClick", &TUpDown::OnClick);
}

namespace {

// Two raised buttons, each with its arrow; the pressed one is drawn sunken.
class TUpDownWidget : public QWidget {
public:
    TUpDownWidget(TCustomUpDown* control, QWidget* parent) : QWidget(parent), control_(control) {}

protected:
    // The second half takes the odd pixel, so the two cover the widget without a gap: a height of
    // 25 gives 12 above and 13 below. The next button is the upper one, or the right one when
    // horizontal.
    QRect ButtonRect(TUDBtnType button) const {
        const bool vertical = control_->Orientation() == udVertical;
        const int w = width(), h = height();
        if (vertical) {
            const int half = h / 2;
            return button == btNext ? QRect(0, 0, w, half) : QRect(0, half, w, h - half);
        }
        const int half = w / 2;
        return button == btPrev ? QRect(0, 0, half, h) : QRect(half, 0, w - half, h);
    }

    TUDBtnType ButtonAt(const QPoint& p) const {
        return ButtonRect(btNext).contains(p) ? btNext : btPrev;
    }

    void paintEvent(QPaintEvent*) override {
        {
            // The inner block ends this painter before PaintAfter gets the widget, as Qt allows
            // only one active painter on a widget.
            QPainter painter(this);
            const bool vertical = control_->Orientation() == udVertical;
            for (TUDBtnType button : {btNext, btPrev}) {
                QStyleOptionButton panel;
                panel.initFrom(this);
                panel.rect = ButtonRect(button);
                if (pressed_ && *pressed_ == button)
                    panel.state |= QStyle::State_Sunken;
                else
                    panel.state |= QStyle::State_Raised;
                style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);
                // The copy takes the panel's state along, so the arrow of a pressed button is
                // marked sunken too.
                QStyleOption arrow = panel;
                arrow.rect = panel.rect.adjusted(2, 2, -2, -2);
                QStyle::PrimitiveElement element;
                if (vertical)
                    element = button == btNext ? QStyle::PE_IndicatorArrowUp
                                               : QStyle::PE_IndicatorArrowDown;
                else
                    element = button == btNext ? QStyle::PE_IndicatorArrowRight
                                               : QStyle::PE_IndicatorArrowLeft;
                // After the inset of 2 pixels on each side, a button needs at least 7 pixels each
                // way to get an arrow.
                if (arrow.rect.width() > 2 && arrow.rect.height() > 2)
                    style()->drawPrimitive(element, &arrow, &painter, this);
            }
        }
        control_->PaintAfter(this);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        const TUDBtnType button = ButtonAt(event->position().toPoint());
        // Set before the control is told, so the button is already marked as pressed while the
        // event handlers run. The step belongs to the press; the release only raises the button.
        pressed_ = button;
        update();
        RunGuarded(control_, [this, button] { control_->ButtonPressed(button); });
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        pressed_.reset();
        update();
    }

private:
    TCustomUpDown* control_;
    // Empty while no button is held.
    std::optional<TUDBtnType> pressed_;
};

} // namespace

TCustomUpDown::TCustomUpDown(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 17, 25);
}

TCustomUpDown::~TCustomUpDown() = default;

int TCustomUpDown::Clamped(int value) const {
    // std::clamp needs its lower bound first. With Min 10 and Max 0, a value of 15 becomes 10.
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void TCustomUpDown::SetMin(int value) {
    if (min_ == value) return;
    min_ = value;
    // Brings the position into the new range: raising Min to 5 moves a position of 0 to 5, and the
    // edit follows.
    SetPosition(position_);
}

void TCustomUpDown::SetMax(int value) {
    if (max_ == value) return;
    max_ = value;
    SetPosition(position_);
}

void TCustomUpDown::SetPosition(int value) {
    value = Clamped(value);
    if (position_ == value) return;
    position_ = value;
    UpdateAssociate();
}

void TCustomUpDown::SetOrientation(TUDOrientation value) {
    if (orientation_ == value) return;
    orientation_ = value;
    if (QWidget* w = ExistingWidget()) w->update();
}

void TCustomUpDown::SetAssociate(TWinControl* value) {
    if (value == this) value = nullptr;
    if (associate_ == value) return;
    // The notification asked for below lets Notification clear the pointer when the associate goes
    // away; the old associate must stop reporting before it is replaced.
    if (associate_) associate_->RemoveFreeNotification(this);
    associate_ = value;
    if (associate_) {
        associate_->FreeNotification(this);
        UpdateAssociate();
    }
}

void TCustomUpDown::UpdateAssociate() {
    // Only a TCustomEdit shows the position; another kind of control, or none, is passed over.
    if (auto* edit = dynamic_cast<TCustomEdit*>(associate_))
        edit->SetText(QString::number(position_));
}

void TCustomUpDown::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

bool TCustomUpDown::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomUpDown::Click(TUDBtnType button) {
    if (OnClick) OnClick(this, button);
}

void TCustomUpDown::ButtonPressed(TUDBtnType button) {
    // The buttons step from what the associated edit shows, typed or not.
    if (auto* edit = dynamic_cast<TCustomEdit*>(associate_)) {
        // Text that is no number leaves the position alone; a typed 250 with Max 100 counts as
        // 100. This comes before CanChange, so a refused press still keeps the number taken from
        // the edit.
        bool number = false;
        const int shown = edit->Text().trimmed().toInt(&number);
        if (number) position_ = Clamped(shown);
    }
    if (!CanChange()) return;
    // With Min above Max the next button still heads for Max.
    const int direction = (max_ >= min_ ? 1 : -1) * (button == btNext ? 1 : -1);
    // Added in 64 bits, since position plus increment may exceed an int; the clamp brings the
    // result back into range. From 95 with Increment 10 and Max 100 the step ends at 100.
    const long long target =
        static_cast<long long>(position_) + static_cast<long long>(direction) * increment_;
    position_ =
        static_cast<int>(std::clamp<long long>(target, std::min(min_, max_), std::max(min_, max_)));
    UpdateAssociate();
    // Reported even when the position was already at its limit and did not move.
    Click(button);
}

QWidget* TCustomUpDown::CreateWidget(QWidget* parentWidget) {
    return new TUpDownWidget(this, parentWidget);
}

TUpDown::TUpDown(TComponent* owner) : TCustomUpDown(owner) {}

TUpDown::~TUpDown() = default;
