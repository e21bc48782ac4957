/*
 * Holds how a component's border looks and works out how thick its lines are in each unit. Every
 * setter takes the same steps: it tells the owner's designer while the old value still stands,
 * stores the new one, then fires OnChange. The weight is kept in points and converted on demand,
 * to thousandths of a millimetre or to pixels. ppBorderInsetPoint uses the pixel widths to move
 * the start of rotated text off the lines.
 */
#include "report/foundation/borders.h"

#include "platform/core/classcast.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "report/foundation/communicator.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/units.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppBorder) {
    b.Property("BorderPositions", &TppBorder::BorderPositions, &TppBorder::SetBorderPositions);
    b.Property("Color", &TppBorder::Color, &TppBorder::SetColor, TypeInfoTColor());
    b.Property("Style", &TppBorder::Style, &TppBorder::SetStyle);
    b.Property("Visible", &TppBorder::Visible, &TppBorder::SetVisible);
    // The range belongs to the published property; SetWeight itself stores whatever it is given.
    b.Property("Weight", &TppBorder::Weight, &TppBorder::SetWeight).Range(0, TppBorder::MaxWeight);
}

TppBorder::TppBorder(TComponent* owner) : owner_(owner) {}

TPersistent* TppBorder::GetOwner() const {
    return owner_;
}

void TppBorder::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppBorder*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    SetBorderPositions(other->borderPositions_);
    SetColor(other->color_);
    SetStyle(other->style_);
    // Must follow SetBorderPositions, which overwrites the visibility: a hidden border that has
    // sides would otherwise be copied as a visible one.
    SetVisible(other->visible_);
    SetWeight(other->weight_);
}

bool TppBorder::HasValuesOf(const TppBorder& other) const {
    return borderPositions_ == other.borderPositions_ && color_ == other.color_ &&
           style_ == other.style_ && visible_ == other.visible_ && weight_ == other.weight_;
}

void TppBorder::Announce(const char* propName) {
    auto* comm = ClassCast<TppCommunicator>(owner_);
    // An owner that is no communicator has no designer to tell, so the change goes ahead
    // unannounced.
    if (!comm) return;
    if (IppDesigner* designer = comm->GetDesigner())
        designer->PropertyChanging(QLatin1String(propName), comm);
}

void TppBorder::Changed() {
    if (OnChange) OnChange(this);
}

// No check for an unchanged value: the owner repaints and the designer records each set.
void TppBorder::SetBorderPositions(TppBorderPositions value) {
    Announce("Border.Positions");
    // Only one step back is kept: a second set before AcknowledgePositions replaces the older
    // positions with the intermediate ones.
    previousPositions_ = borderPositions_;
    borderPositions_ = value;
    visible_ = !value.Empty();
    Changed();
}

void TppBorder::SetColor(TColor value) {
    Announce("Border.Color");
    color_ = value;
    Changed();
}

void TppBorder::SetStyle(TPenStyle value) {
    Announce("Border.Style");
    style_ = value;
    Changed();
}

void TppBorder::SetVisible(bool value) {
    Announce("Border.Visible");
    visible_ = value;
    Changed();
}

void TppBorder::SetWeight(float value) {
    Announce("Border.Weight");
    weight_ = value;
    Changed();
}

int TppBorder::GetMMWeight() const {
    return ppUnitsToMMThousandths(utInches, 0, nullptr, weight_ / 72);
}

namespace {
// Weight 1 at 96 pixels per inch is 1.33, so 1 pixel; at 600 it is 8.33, so 8. Thin lines can
// round to 0.
int PixelWeight(long double pixelsPerInch, float weight) {
    return static_cast<int>(std::nearbyintl(pixelsPerInch * weight / 72));
}

int PrinterPixelsPerInch(TObject* printer, int axis) {
    // One inch in the printer's pixels.
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(25400, utPrinterPixels, axis, printer)));
}
} // namespace

int TppBorder::GetScreenPixelWeight() const {
    // A quarter point at 96 pixels per inch rounds to 0, and the minimum keeps it at one pixel.
    return std::max(1, PixelWeight(ScreenPixelsPerInch(), weight_));
}

void ppBorderInsetPoint(const TppBorder& border, int angle, TPoint& point, TObject* printer, int y,
                        int x) {
    // d is the thickness along Y and e along X; they are measured apart because a printer's
    // resolution can differ between its axes.
    int d;
    int e;
    if (printer) {
        d = PixelWeight(PrinterPixelsPerInch(printer, 1), border.Weight());
        e = PixelWeight(PrinterPixelsPerInch(printer, 0), border.Weight());
    } else {
        d = e = border.GetScreenPixelWeight();
    }
    const TppBorderPositions sides = border.BorderPositions();
    point = Point(x, y);
    // The quarter turn picks the two sides to clear: 90 still takes left and bottom, 91 takes
    // right and bottom. Zero, negative angles and those above 270 reach the last branch, left and
    // top. A side without a line leaves its coordinate as given.
    if (angle > 0 && angle <= 90) {
        if (sides.Contains(bpLeft)) point.X = x + e;
        if (sides.Contains(bpBottom)) point.Y = y - d;
    } else if (angle > 90 && angle <= 180) {
        if (sides.Contains(bpRight)) point.X = x - e;
        if (sides.Contains(bpBottom)) point.Y = y - d;
    } else if (angle > 180 && angle <= 270) {
        if (sides.Contains(bpRight)) point.X = x - e;
        if (sides.Contains(bpTop)) point.Y = y + d;
    } else {
        if (sides.Contains(bpLeft)) point.X = x + e;
        if (sides.Contains(bpTop)) point.Y = y + d;
    }
}
