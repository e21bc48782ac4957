/*
 * Works out where text turned by a whole number of degrees starts and how large a box it needs.
 * MeasureText gives the text's extent along and across its baseline, CalcGeometry turns that into
 * the reach of the baseline and of the text height on both axes, and CalcOriginInBox or
 * CalcAutoSizeRect places the result by quarter of the circle and alignment. Extents and boxes are
 * in thousandths of a millimetre. CalcAlignedRect and CalcLineOrigin apply the same quarters when
 * a finished box changes size.
 */
#include "report/components/text/rotatedtext.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"
#include "report/model/draw/rotatedtext.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Halves to even; lengths stay within the integer range.
int Nearest(double v) {
    // NaN would pass through the clamp, and casting it to int is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// Three places turn the cosine of 90 degrees, about 6e-17 in doubles, into a true 0, which the ==
// 0 tests in CalcGeometry rely on.
double Round3(double v) {
    return std::nearbyint(v * 1000) / 1000;
}

// The quarter of the circle that decides the corner the text starts from or grows from:
// 0 for up to 90 degrees, 1 up to 180, 2 up to 270, 3 for the rest. zeroFirst: whether
// 0 degrees counts with the first quarter or the last.
int Quarter(int angle, bool zeroFirst) {
    angle %= 360;
    // The remainder keeps its sign in C++: -90 becomes 270 and falls in quarter 2, while 450 has
    // already become 90.
    if (angle < 0) angle += 360;
    if (angle == 0) return zeroFirst ? 0 : 3;
    if (angle <= 90) return 0;
    if (angle <= 180) return 1;
    if (angle <= 270) return 2;
    return 3;
}

// The new top-left corner of a box that grew by dW and dH, keeping the corner the text
// grows from.
TPoint Anchored(int angle, TAlignment alignment, int dW, int dH, const TPoint& p) {
    // Growing by equal halves keeps the middle in place; integer division drops an odd unit.
    if (alignment == taCenter) return TPoint{p.X - dW / 2, p.Y - dH / 2};
    const bool right = alignment == taRightJustify;
    switch (Quarter(angle, false)) {
    case 0:
        // At 90 degrees, left-aligned text runs up from the bottom, so growth of 1000 in height
        // moves the top up by 1000 and the bottom edge stays. Right-aligned text keeps its top
        // edge instead. Negative growth works the same way backwards.
        return right ? TPoint{p.X - dW, p.Y} : TPoint{p.X, p.Y - dH};
    case 1:
        return right ? p : TPoint{p.X - dW, p.Y - dH};
    case 2:
        return right ? TPoint{p.X, p.Y - dH} : TPoint{p.X - dW, p.Y};
    default:
        return right ? TPoint{p.X - dW, p.Y - dH} : p;
    }
}

} // namespace

TOwned<TFont> TppRotatedText::CreateRotatedFont(const TFont* font, int angle, int pixelsPerInch) {
    return ppCreateRotatedFont(font, angle, pixelsPerInch);
}

TSize TppRotatedText::MeasureText(TCanvas* canvas, const QString& text, TAlignment alignment,
                                  int angle, const TFont* font) {
    // Declared before the guard below, so the scratch canvas still exists when the guard puts the
    // font back.
    TOwned<TScreenCanvas> scratch;
    if (!canvas) {
        scratch.reset(NewObject<TScreenCanvas>());
        canvas = scratch.get();
    }
    if (!font) font = canvas->Font();
    const int ppiY = canvas->Font()->PixelsPerInch();
    const TOwned<TFont> rotated = CreateRotatedFont(font, angle, ppiY);

    TOwned<TFont> saved(NewObject<TFont>());
    saved->SetPixelsPerInch(ppiY);
    saved->Assign(canvas->Font());
    // Runs on every way out, so a caller's canvas does not keep the rotated font.
    const auto restore = qScopeGuard([&] { canvas->SetFont(saved.get()); });
    canvas->SetFont(rotated.get());

    // DT_CALCRECT only measures; nothing is drawn.
    unsigned flags = DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_TOP;
    if (alignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (alignment == taCenter)
        flags |= DT_CENTER;
    TRect r;
    canvas->DrawText(text, r, flags);
    // Widths are in the canvas's horizontal pixels, which need not be square.
    const int ppiX = MulDiv(ppiY, canvas->PixelsPerInchX(), canvas->PixelsPerInchY());
    return TSize{ppPixelsToMMThousandths(static_cast<float>(r.Right), ppiX),
                 ppPixelsToMMThousandths(static_cast<float>(r.Bottom), ppiY)};
}

TppRotatedGeometry TppRotatedText::CalcGeometry(const TSize& size, const TSize& extent,
                                                double angleRadians, bool autoSize,
                                                const TppBorder* border) {
    const double cosA = Round3(std::cos(angleRadians));
    const double sinA = Round3(std::sin(angleRadians));
    // The tangent is 0 for level text and is set to 0 for upright text as well, so the branches
    // below look at sinA or cosA to tell the two apart.
    const double tanA = cosA == 0 ? 0 : Round3(std::tan(angleRadians));
    const int w = size.cx;
    const int h = size.cy;
    const double tw = extent.cx;
    const double th = extent.cy;

    TppRotatedGeometry g;
    g.HeightCos = th * cosA;
    g.HeightSin = th * sinA;
    g.BoxWidth = w;
    g.BoxHeight = h;
    // With autosize the text sets the box: the baseline is as long as the text and the given size
    // is not used to limit it.
    if (autoSize) {
        g.LineLength = extent.cx;
        g.LineCos = tw * cosA;
        g.LineSin = tw * sinA;
    } else if (h >= w) {
        // The baseline takes the whole width, then gives back what the height cannot hold.
        if (cosA == 0) {
            g.LineCos = 0;
            g.LineSin = h;
        } else {
            g.LineCos = w - std::abs(g.HeightSin);
            g.LineSin = tanA * g.LineCos;
        }
        // For a 4000 by 5000 box at 60 degrees and text 1000 high, the full width gives LineCos
        // 3134 and LineSin 5428. With HeightCos 500 that needs 5928, so LineSin drops to 4500 and
        // LineCos to about 2598, a baseline of 5196.
        if (h < Nearest(std::abs(g.HeightCos) + std::abs(g.LineSin))) {
            g.LineSin = h - std::abs(g.HeightCos);
            if (tanA != 0)
                g.LineCos = g.LineSin / tanA;
            else if (sinA == 0)
                g.LineSin = 0; // a level text keeps its width however low the box
            else
                g.LineCos = 0;
        }
    } else {
        // The baseline takes the whole height, then gives back what the width cannot hold.
        g.LineSin = h - std::abs(g.HeightCos);
        if (tanA != 0) {
            g.LineCos = g.LineSin / tanA;
        } else if (sinA == 0) {
            g.LineCos = w;
            g.LineSin = 0;
        } else {
            g.LineCos = 0;
        }
        if (w < Nearest(std::abs(g.LineCos) + std::abs(g.HeightSin))) {
            g.LineCos = w - std::abs(g.HeightSin);
            if (tanA != 0 || cosA != 0)
                g.LineSin = tanA * g.LineCos;
            else
                g.LineCos = 0; // an upright text keeps its height however narrow the box
        }
    }
    if (!autoSize) g.LineLength = Nearest(std::sqrt(g.LineCos * g.LineCos + g.LineSin * g.LineSin));
    g.LineHeight = extent.cy;

    g.BoundsWidth = Nearest(std::abs(g.LineCos) + std::abs(g.HeightSin));
    g.BoundsHeight = Nearest(std::abs(g.HeightCos) + std::abs(g.LineSin));
    if (autoSize) {
        // Room for the border line on both sides: upright text of 3000 by 500 with a weight of 100
        // gets a box 700 wide and 3200 high, while the bounds stay 500 by 3000.
        const int allowance = border && border->Visible() ? 2 * border->GetMMWeight() : 0;
        g.BoxWidth = g.BoundsWidth + allowance;
        g.BoxHeight = g.BoundsHeight + allowance;
    }
    // Keeps the divisions below away from zero when the baseline has no length.
    if (g.LineLength == 0) g.LineLength = g.BoxWidth;
    // Nothing to run along (an empty text in an empty box): no slide.
    if (g.LineLength != 0) {
        // The shares of a step along the baseline that go sideways and up or down; CalcOriginInBox
        // uses them to project the text length.
        g.CosRatio = std::abs(g.LineCos) / g.LineLength;
        g.SinRatio = std::abs(g.LineSin) / g.LineLength;
    }
    return g;
}

TPoint TppRotatedText::CalcOriginInBox(int angle, const TSize& extent, const TPoint& boxOrigin,
                                       const TppRotatedGeometry& g, TAlignment alignment) {
    // Zero counts with the first quarter here, so level text starts at the left, its own height
    // above the bottom of the box.
    const int quarter = Quarter(angle, true);
    TPoint p;
    switch (quarter) {
    case 0:
        p = {boxOrigin.X, boxOrigin.Y + g.BoxHeight - Nearest(std::abs(g.HeightCos))};
        break;
    case 1:
        p = {boxOrigin.X + g.BoxWidth - Nearest(std::abs(g.HeightSin)), boxOrigin.Y + g.BoxHeight};
        break;
    case 2:
        p = {boxOrigin.X + g.BoxWidth, boxOrigin.Y + Nearest(std::abs(g.HeightCos))};
        break;
    default:
        p = {boxOrigin.X + Nearest(std::abs(g.HeightSin)), boxOrigin.Y};
        break;
    }
    if (alignment != taRightJustify && alignment != taCenter) return p;

    // Slide along the baseline by the part the text does not fill, fully or by half.
    const double part = alignment == taCenter ? 2 : 1;
    const double tw = extent.cx;
    // Level text 4000 long on a baseline of 10000 slides 6000 when right-aligned and 3000 when
    // centred. Text longer than the baseline gives a negative slide and starts before the corner.
    // With autosize the two terms cancel.
    const int dx = Nearest(std::abs(g.LineCos / part)) - Nearest(tw * g.CosRatio / part);
    const int dy = Nearest(std::abs(g.LineSin / part)) - Nearest(tw * g.SinRatio / part);
    // The slide follows the reading direction: rightwards in quarters 0 and 3, upwards in 0 and 1.
    const int signX = quarter == 0 || quarter == 3 ? 1 : -1;
    const int signY = quarter == 0 || quarter == 1 ? -1 : 1;
    return TPoint{p.X + signX * dx, p.Y + signY * dy};
}

TPoint TppRotatedText::CalcRotatedOrigin(TCanvas* canvas, const QString& text, const TFont* font,
                                         int width, int height, int angle, bool autoSize,
                                         TAlignment alignment, const TppBorder* border) {
    const TSize extent = MeasureText(canvas, text, alignment, angle, font);
    const TppRotatedGeometry g =
        CalcGeometry(TSize{width, height}, extent, angle * kRadiansPerDegree, autoSize, border);
    // The box starts at 0,0, so the result is relative to the component's top-left corner.
    return CalcOriginInBox(angle, extent, TPoint{0, 0}, g, alignment);
}

TRect TppRotatedText::CalcBounds(TCanvas* canvas, const QString& text, const TFont* font, int left,
                                 int top, int width, int height, int angle, bool autoSize,
                                 TAlignment alignment, const TppBorder* border) {
    const TSize extent = MeasureText(canvas, text, alignment, angle, font);
    const TppRotatedGeometry g =
        CalcGeometry(TSize{width, height}, extent, angle * kRadiansPerDegree, autoSize, border);
    if (autoSize) return CalcAutoSizeRect(angle, width, height, TPoint{left, top}, alignment, g);
    // Without autosize the geometry keeps the given width and height, so this is the rectangle
    // passed in.
    return TRect{left, top, left + g.BoxWidth, top + g.BoxHeight};
}

TRect TppRotatedText::CalcAutoSizeRect(int angle, int width, int height, const TPoint& origin,
                                       TAlignment alignment, const TppRotatedGeometry& g) {
    // The box with its border allowance, so the text moved inside the border lines stays
    // inside the component.
    const TPoint p = Anchored(angle, alignment, g.BoxWidth - width, g.BoxHeight - height, origin);
    return TRect{p.X, p.Y, p.X + g.BoxWidth, p.Y + g.BoxHeight};
}

TRect TppRotatedText::CalcAlignedRect(const TppDrawText* drawText, int left, int top, int newWidth,
                                      int newHeight, int oldWidth, int oldHeight) {
    // Without a command the text counts as level and left-aligned, which keeps the top-left
    // corner.
    const int angle = drawText ? drawText->Angle() : 0;
    const TAlignment alignment = drawText ? drawText->Alignment() : taLeftJustify;
    const TPoint p =
        Anchored(angle, alignment, newWidth - oldWidth, newHeight - oldHeight, TPoint{left, top});
    return TRect{p.X, p.Y, p.X + newWidth, p.Y + newHeight};
}

// Moves the start of a line back against its reading direction, so that its end, or its middle
// when centred, stays put as the length changes. Right-aligned text at 90 degrees whose height
// changes by 600 starts 600 lower; centred text starts 300 lower.
TPoint TppRotatedText::CalcLineOrigin(const TPoint& origin, const TppDrawText* drawText,
                                      int widthChange, int heightChange) {
    if (!drawText || drawText->Alignment() == taLeftJustify) return origin;
    const double part = drawText->Alignment() == taCenter ? 2 : 1;
    const int dW = Nearest(widthChange / part);
    const int dH = Nearest(heightChange / part);
    switch (Quarter(drawText->Angle(), false)) {
    case 0:
        return TPoint{origin.X - dW, origin.Y + dH};
    case 1:
        return TPoint{origin.X + dW, origin.Y + dH};
    case 2:
        return TPoint{origin.X + dW, origin.Y - dH};
    default:
        return TPoint{origin.X - dW, origin.Y - dH};
    }
}

void TppRotatedText::TextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                                    const QString& text) {
    ppTextOutRotated(canvas, font, x, y, angle, text);
}
