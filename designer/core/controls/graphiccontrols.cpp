/*
 * Draws shapes, lines, regions and page breaks in the designer. The DrawContent methods do nothing
 * without a component, and shapes, lines and regions read their settings by property name, leaving
 * the canvas's pen or brush as it is when the property yields none. The page break also keeps its
 * height locked, setting the lock again after the base class has worked on the locks.
 */
#include "designer/core/controls/graphiccontrols.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/linepainter.h"
#include "report/components/shapes/shape.h"
#include "report/foundation/eventids.h"

RL_DEFINE_CLASS(TppShapeControl) {}
RL_DEFINE_CLASS(TppLineControl) {}
RL_DEFINE_CLASS(TppCustomRegionControl) {}
RL_DEFINE_CLASS(TppRegionControl) {}
RL_DEFINE_CLASS(TppPageBreakControl) {}

namespace {

// A sunken edge just inside r: grey up the left and along the top, silver down the right and
// back along the bottom.
void DrawSunkenEdge(TCanvas* canvas, const TRect& r) {
    // The path is one unbroken run, with the colour changed at the top right corner. For r = (0,
    // 0, 10, 6) grey goes from (0, 5) to (0, 0) and (9, 0), then silver to (9, 5) and back to (0,
    // 5), as Right and Bottom lie just outside the rectangle.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clGray);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(clSilver);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Bottom - 1);
}

void Shrink(TRect& r) {
    ++r.Left;
    ++r.Top;
    --r.Right;
    --r.Bottom;
}

} // namespace

TppShapeControl::TppShapeControl(TComponent* owner) : TppDesignControl(owner) {}

TppLineControl::TppLineControl(TComponent* owner) : TppDesignControl(owner) {}

TppCustomRegionControl::TppCustomRegionControl(TComponent* owner) : TppDesignControl(owner) {}

TppRegionControl::TppRegionControl(TComponent* owner) : TppCustomRegionControl(owner) {}

TppPageBreakControl::TppPageBreakControl(TComponent* owner) : TppDesignControl(owner) {}

// --- shapes --------------------------------------------------------------------------------------

void TppShapeControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    if (auto* pen = dynamic_cast<TPen*>(PropObject(QStringLiteral("Pen")))) canvas->SetPen(pen);
    if (auto* brush = dynamic_cast<TBrush*>(PropObject(QStringLiteral("Brush"))))
        canvas->SetBrush(brush);
    TppShapeRect at;
    if (auto* shape = dynamic_cast<TppShape*>(GetComponent())) {
        at = shape->CalcShapeRect();
    } else {
        // A component that is no TppShape fills its client rectangle, with a corner size of 0.
        const TRect r = ComponentClientRect();
        at = TppShapeRect{r.Left, r.Top, r.Right, r.Bottom, 0};
    }
    // Squares and circles share the calls of their oblong forms, so any squaring must already be
    // in the rectangle. The default draws plain rectangles and takes unknown values too.
    switch (TShapeType(PropInt(QStringLiteral("Shape")))) {
    case stRoundRect:
    case stRoundSquare:
        canvas->RoundRect(at.X1, at.Y1, at.X2, at.Y2, at.Corner, at.Corner);
        break;
    case stEllipse:
    case stCircle:
        canvas->Ellipse(at.X1, at.Y1, at.X2, at.Y2);
        break;
    default:
        canvas->Rectangle(at.X1, at.Y1, at.X2, at.Y2);
        break;
    }
}

// --- lines ---------------------------------------------------------------------------------------

void TppLineControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    if (auto* pen = dynamic_cast<TPen*>(PropObject(QStringLiteral("Pen")))) canvas->SetPen(pen);
    ppDrawLineInRect(
        canvas, Rect(0, 0, Width(), Height()),
        TppLinePositionType(PropInt(QStringLiteral("Position"))),
        TppLineStyleType(PropInt(QStringLiteral("Style"))),
        ppLineWeightPixels(PropSingle(QStringLiteral("Weight")), ScreenPixelsPerInch()));
}

bool TppLineControl::UseBitmapCache() {
    auto* pen = dynamic_cast<TPen*>(PropObject(QStringLiteral("Pen")));
    // Without a pen the cache stays in use; only a pen that is exactly clWhite turns it off.
    return !(pen && pen->Color() == clWhite);
}

// --- regions -------------------------------------------------------------------------------------

void TppCustomRegionControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    if (auto* pen = dynamic_cast<TPen*>(PropObject(QStringLiteral("Pen")))) canvas->SetPen(pen);
    if (auto* brush = dynamic_cast<TBrush*>(PropObject(QStringLiteral("Brush"))))
        canvas->SetBrush(brush);
    TRect r = ComponentClientRect();
    canvas->Rectangle(r);
    // Two edges one pixel apart, then one more pixel of room for the caption. A client rectangle
    // of (0, 0, 100, 40) gets edges at (1, 1, 99, 39) and (2, 2, 98, 38), and the text goes into
    // (3, 3, 97, 37).
    for (int edge = 0; edge < 2; ++edge) {
        Shrink(r);
        DrawSunkenEdge(canvas, r);
    }
    Shrink(r);
    if (auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font"))))
        canvas->SetFont(font);
    // A clear brush keeps the text from painting a background over the region's fill.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(r, r.Left, r.Top, PropString(QStringLiteral("Caption")));
}

// --- page breaks ---------------------------------------------------------------------------------

void TppPageBreakControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    const TRect r = ComponentClientRect();
    // White goes down first because a hatch brush paints only its lines in its own colour and does
    // not supply the white between them.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(r);
    canvas->Brush()->SetStyle(bsBDiagonal);
    canvas->Brush()->SetColor(clGray);
    canvas->FillRect(r);
    // FrameRect draws with the brush, not the pen, so it must be solid again or the frame would
    // come out hatched.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(r);
}

void TppPageBreakControl::SetComponent(TppComponent* component) {
    inherited::SetComponent(component);
    // Comes after the inherited call, since LockHeight names the component in its message.
    if (component) LockHeight();
}

void TppPageBreakControl::UpdateLocks() {
    inherited::UpdateLocks();
    if (GetComponent()) LockHeight();
}

void TppPageBreakControl::LockHeight() {
    // Returning early limits the message to a real change, however often SetComponent and
    // UpdateLocks run. The other locks are kept, as the height bit is only added.
    if (BoundsLocks() & ppblHeight) return;
    SetBoundsLocks(BoundsLocks() | ppblHeight);
    NotifyDesigner(ppdmDesignControl1144, ppDesignerMessageCode, GetComponent());
}
