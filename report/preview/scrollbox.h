#pragma once
// TppScrollBox: the scroll box of the viewer. Every step of either scroll bar is reported
// with its code (line, page, thumb position and tracking, top or bottom, end of scrolling)
// and a position: while the thumb is dragged, the thumb's own position, before the box has
// scrolled there; for every other step the bar's position after it moved.

#include "platform/ui/extctrls.h"
#include "report/foundation/types.h"

using TppVerticalScrollEvent =
    TEvent<void(TObject* Sender, std::int16_t aPosition, TppVerticalScrollEventType aEventType)>;
using TppHorizontalScrollEvent =
    TEvent<void(TObject* Sender, std::int16_t aPosition, TppHorizontalScrollEventType aEventType)>;

class TppScrollBox : public TScrollBox {
    RL_CLASS(TppScrollBox, TScrollBox)
public:
    explicit TppScrollBox(TComponent* owner);

    TppVerticalScrollEvent OnVerticalScroll;
    TppHorizontalScrollEvent OnHorizontalScroll;

    virtual void VerticalScroll(std::int16_t position, TppVerticalScrollEventType eventType);
    virtual void HorizontalScroll(std::int16_t position, TppHorizontalScrollEventType eventType);

    // Whether each bar may show (it shows when the area is larger than the box).
    void SetScrollBarsAllowed(bool horizontal, bool vertical);

    // The step codes by number, both bars alike: 0 line up or left, 1 line down or right,
    // 2 page up or left, 3 page down or right, 4 thumb position, 5 thumb track, 6 top or
    // left end, 7 bottom or right end, 8 end of scrolling.
    void Scrolled(bool vertical, int code, int position);

    // Public, so the class registry can make the box from its registered class.
    ~TppScrollBox() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    bool horizontalAllowed_ = true;
    bool verticalAllowed_ = true;
};
