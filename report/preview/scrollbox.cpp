/*
 * Turns the signals and mouse events of the two Qt scroll bars into numbered step codes and passes
 * them to the box's scroll events. Each bar gets a reporter object that translates its steps and
 * calls Scrolled, which narrows the position and picks the vertical or horizontal method. Which
 * bars may show is kept in two flags, so it can be set before the widget exists.
 */
#include "report/preview/scrollbox.h"

#include "platform/ui/application.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

RL_DEFINE_CLASS(TppScrollBox) {
    // The two events are registered under their names, which is how they can be found by name at
    // run time.
    b.Field("OnHorizontalScroll", &TppScrollBox::OnHorizontalScroll);
    b.Field("OnVerticalScroll", &TppScrollBox::OnVerticalScroll);
}

namespace {

// Tells the box of every step of one of its bars, and of the end of scrolling when the
// mouse lets the bar go.
class TScrollReporter : public QObject {
public:
    // The bar is the reporter's Qt parent, so the reporter is deleted with it and needs no other
    // owner.
    TScrollReporter(TppScrollBox* box, QScrollBar* bar, bool vertical)
        : QObject(bar), box_(box), bar_(bar), vertical_(vertical) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) {
            const int code = CodeOf(action);
            // sliderPosition is where the step goes; the value follows after this signal.
            if (code >= 0) Report(code, bar_->sliderPosition());
        });
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The platform ends a drag with the thumb's final position, then every
            // scrolling with its end.
            if (bar_->isSliderDown()) Report(4, bar_->sliderPosition());
            Report(8, bar_->sliderPosition());
        }
        // Returning false lets the bar handle the release itself; otherwise its thumb would stay
        // pressed.
        return false;
    }

private:
    // Code 4 is missing here because it comes from the mouse release and not from a slider action.
    // Actions without a code give -1, which the caller drops.
    static int CodeOf(int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return 0;
        case QAbstractSlider::SliderSingleStepAdd:
            return 1;
        case QAbstractSlider::SliderPageStepSub:
            return 2;
        case QAbstractSlider::SliderPageStepAdd:
            return 3;
        case QAbstractSlider::SliderMove:
            return 5;
        case QAbstractSlider::SliderToMinimum:
            return 6;
        case QAbstractSlider::SliderToMaximum:
            return 7;
        default:
            return -1;
        }
    }

    void Report(int code, int position) {
        RunGuarded(box_, [&] { box_->Scrolled(vertical_, code, position); });
    }

    TppScrollBox* box_;
    QScrollBar* bar_;
    bool vertical_;
};

} // namespace

TppScrollBox::TppScrollBox(TComponent* owner) : TScrollBox(owner) {}

TppScrollBox::~TppScrollBox() = default;

QWidget* TppScrollBox::CreateWidget(QWidget* parentWidget) {
    QWidget* widget = inherited::CreateWidget(parentWidget);
    // The inherited widget has to be a QAbstractScrollArea, since the cast is not checked.
    auto* area = static_cast<QAbstractScrollArea*>(widget);
    new TScrollReporter(this, area->horizontalScrollBar(), false);
    new TScrollReporter(this, area->verticalScrollBar(), true);
    // The policies are applied here as well as in SetScrollBarsAllowed, because the flags may have
    // been set before there was a widget to take them.
    area->setHorizontalScrollBarPolicy(horizontalAllowed_ ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(verticalAllowed_ ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    return widget;
}

void TppScrollBox::SetScrollBarsAllowed(bool horizontal, bool vertical) {
    horizontalAllowed_ = horizontal;
    verticalAllowed_ = vertical;
    // Without a widget only the flags change, and CreateWidget applies them later.
    if (auto* area = static_cast<QAbstractScrollArea*>(ExistingWidget())) {
        area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

void TppScrollBox::Scrolled(bool vertical, int code, int position) {
    // The events carry 16-bit positions. Clamping makes a position of 40000 arrive as 32767, where
    // a bare cast would wrap it to -25536.
    const auto pos = static_cast<std::int16_t>(std::clamp(position, -32768, 32767));
    if (vertical)
        VerticalScroll(pos, static_cast<TppVerticalScrollEventType>(code));
    else
        HorizontalScroll(pos, static_cast<TppHorizontalScrollEventType>(code));
}

// Being virtual, the method lets a derived class act on the step before or instead of the event.
void TppScrollBox::VerticalScroll(std::int16_t position, TppVerticalScrollEventType eventType) {
    if (OnVerticalScroll) OnVerticalScroll(this, position, eventType);
}

void TppScrollBox::HorizontalScroll(std::int16_t position, TppHorizontalScrollEventType eventType) {
    if (OnHorizontalScroll) OnHorizontalScroll(this, position, eventType);
}
