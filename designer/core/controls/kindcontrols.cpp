#include "designer/core/controls/kindcontrols.h"

#include "designer/core/controls/designcontrolregistry.h"
#include "platform/core/classes.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <algorithm>

RL_DEFINE_CLASS(TppLineControl) {}

namespace {

// The values of the line's Position and Style by name.
constexpr int kLineBottom = 1;
constexpr int kLineLeft = 2;
constexpr int kLineRight = 3;
constexpr int kLineDouble = 1;

} // namespace

TppLineControl::TppLineControl(TComponent* owner) : TppDesignControl(owner) {}

TppLineControl::~TppLineControl() = default;

void TppLineControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    const TRect r = ComponentClientRect();
    if (auto* pen = dynamic_cast<TPen*>(PropObject(QStringLiteral("Pen"))))
        canvas->Pen()->Assign(pen);
    const int width = std::max(1, canvas->Pen()->Width());
    const int position = PropInt(QStringLiteral("Position"));
    const bool twice = PropInt(QStringLiteral("Style")) == kLineDouble;
    const bool vertical = position == kLineLeft || position == kLineRight;
    // The first line on its side (the pen's middle half its width in), the second further in.
    const int half = width / 2;
    int at = r.Top + half;
    int step = 2 * width;
    if (position == kLineBottom) {
        at = r.Bottom - 1 - half;
        step = -step;
    } else if (position == kLineLeft) {
        at = r.Left + half;
    } else if (position == kLineRight) {
        at = r.Right - 1 - half;
        step = -step;
    }
    for (int line = 0; line < (twice ? 2 : 1); ++line, at += step) {
        if (vertical) {
            canvas->MoveTo(at, r.Top);
            canvas->LineTo(at, r.Bottom);
        } else {
            canvas->MoveTo(r.Left, at);
            canvas->LineTo(r.Right, at);
        }
    }
    DrawOutline(canvas);
}

void ppRegisterKindControls() {
    if (TClass line = GetClass(QStringLiteral("TppLine")))
        TppDesignControlFactory::Register(line, TppLineControl::StaticClass());
}
