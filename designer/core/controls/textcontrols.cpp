/*
 * Draws captions and text components on the design workspace and keeps auto-sized texts at the
 * size they measure themselves to. SyncBounds asks the text for its box, keeps it relative to the
 * component, and sets the control's bounds from it; ComponentClientRect, TextBox and DrawRotated
 * then use the same box, so what is drawn matches the bounds. Formatted and rotated text goes
 * through a TppTextSurface that is laid over the background, with the outline last. A new
 * component, a repaint request or a changed size leads to a new measure.
 */
#include "designer/core/controls/textcontrols.h"

#include "designer/core/controls/textsurface_p.h"
#include "platform/core/classcast.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/text/customtext.h"
#include "report/components/text/rotatedtext.h"
#include "report/foundation/borders.h"
#include "report/foundation/eventids.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"

RL_DEFINE_CLASS(TppPrintableControl) {}
RL_DEFINE_CLASS(TppCustomComponentControl) {}
RL_DEFINE_CLASS(TppCustomTextControl) {}
RL_DEFINE_CLASS(TppLabelControl) {}
RL_DEFINE_CLASS(TppDBTextControl) {}
RL_DEFINE_CLASS(TppVariableControl) {}
RL_DEFINE_CLASS(TppSystemVariableControl) {}
RL_DEFINE_CLASS(TppDBCalcControl) {}
RL_DEFINE_CLASS(TppSubreportControl) {}

namespace {

// Screen pixels of a length, truncated as a component's own are.
int MMToScreenTruncated(int thousandths, int axis) {
    // The cast drops the fraction, so 10.9 pixels become 10. Bounds and client rectangle both come
    // through here and therefore agree to the pixel.
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}

// Values other than 1 and 2, full justification included, fall back to the left.
unsigned AlignmentFlags(int alignment) {
    if (alignment == 1) return DT_RIGHT;
    if (alignment == 2) return DT_CENTER;
    return DT_LEFT;
}

} // namespace

TppPrintableControl::TppPrintableControl(TComponent* owner) : TppDesignControl(owner) {}

TppCustomComponentControl::TppCustomComponentControl(TComponent* owner)
    : TppPrintableControl(owner) {}

TppCustomTextControl::TppCustomTextControl(TComponent* owner) : TppCustomComponentControl(owner) {}

TppLabelControl::TppLabelControl(TComponent* owner) : TppCustomTextControl(owner) {}

TppDBTextControl::TppDBTextControl(TComponent* owner) : TppCustomTextControl(owner) {}

TppVariableControl::TppVariableControl(TComponent* owner) : TppCustomTextControl(owner) {}

TppSystemVariableControl::TppSystemVariableControl(TComponent* owner)
    : TppCustomTextControl(owner) {}

TppDBCalcControl::TppDBCalcControl(TComponent* owner) : TppCustomTextControl(owner) {}

TppSubreportControl::TppSubreportControl(TComponent* owner) : TppCustomComponentControl(owner) {}

// --- printables ----------------------------------------------------------------------------------

void TppPrintableControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    const TRect r = ComponentClientRect();
    if (!IsTransparent()) FillBackground(canvas, r, GetBackgroundColor(), ComponentBorder());
    if (auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font"))))
        canvas->SetFont(font);
    // The border is passed along so that the text rectangle can take account of it.
    const TRect text = GetTextRect(
        VisibleBorder(), r, GetTextAlignment(TAlignment(PropInt(QStringLiteral("Alignment")))));
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(text, text.Left, text.Top, PropString(QStringLiteral("Caption")));
    DrawOutline(canvas);
}

void TppCustomComponentControl::DrawContent(TCanvas* canvas) {
    TppComponent* component = GetComponent();
    // The outline is skipped here as well, not just the caption.
    if (!component || !component->InDesignState(pppcDesigning) || component->GetPrinting()) return;
    // A component without a Transparent property counts as opaque and gets its background filled.
    const bool transparent =
        HasProperty(QStringLiteral("Transparent")) && PropBool(QStringLiteral("Transparent"));
    const TRect r = ComponentClientRect();
    if (!transparent) FillBackground(canvas, r, GetBackgroundColor(), ComponentBorder());
    canvas->Brush()->SetStyle(bsClear);
    const int alignment = GetTextAlignment(TAlignment(PropInt(QStringLiteral("Alignment"))));
    const QString caption = PropString(QStringLiteral("Caption"));
    if (!caption.isEmpty()) {
        // Laid out in the box the component measured itself in, so the lines break and end
        // where its measure says.
        const TSize box = TextBox();
        // TextBox is virtual: for an auto-sized text it gives the measured box instead of the
        // component's stored size.
        TppTextSurface surface(component->GetPrinter(), r, box.cx, box.cy);
        TCanvas* text = surface.Canvas();
        if (auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font"))))
            text->SetFont(font);
        text->Brush()->SetStyle(bsClear);
        TRect area = surface.FromScreen(GetTextRect(VisibleBorder(), r, alignment));
        // DT_NOPREFIX keeps ampersands as text; without it "R&D" would lose its ampersand and show
        // an underlined D. DT_EXTERNALLEADING counts the font's external leading in the line
        // height.
        unsigned flags =
            AlignmentFlags(alignment) | DT_EXPANDTABS | DT_NOPREFIX | DT_EXTERNALLEADING | DT_TOP;
        // Without this flag lines end only at the breaks in the caption itself.
        if (PropBool(QStringLiteral("WordWrap"))) flags |= DT_WORDBREAK;
        text->DrawText(caption, area, flags);
        surface.DrawOn(canvas);
    }
    DrawOutline(canvas);
}

TSize TppCustomComponentControl::TextBox() const {
    return TSize{PropInt(QStringLiteral("mmWidth")), PropInt(QStringLiteral("mmHeight"))};
}

// --- text components -----------------------------------------------------------------------------

void TppCustomTextControl::DrawContent(TCanvas* canvas) {
    if (!GetComponent()) return;
    if (PropInt(QStringLiteral("Angle")) != 0)
        DrawRotated(canvas);
    else
        inherited::DrawContent(canvas);
}

// Works in three steps: find the origin in thousandths, convert it to measuring pixels, then move
// it in by the border. The background is filled on the target directly, since the surface holds
// nothing but the text.
void TppCustomTextControl::DrawRotated(TCanvas* canvas) {
    TppComponent* component = GetComponent();
    const TRect r = ComponentClientRect();
    const bool transparent = PropBool(QStringLiteral("Transparent"));
    if (!transparent) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(GetBackgroundColor());
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font")));
    const QString text = PropString(QStringLiteral("Text"));
    const int angle = PropInt(QStringLiteral("Angle"));
    TppBorder* border = VisibleBorder();
    const TSize box = TextBox();
    TppTextSurface surface(component->GetPrinter(), r, box.cx, box.cy);
    // The component's stored origin serves as long as no measured box is shown.
    TPoint origin{PropInt(QStringLiteral("RotatedOriginLeft")),
                  PropInt(QStringLiteral("RotatedOriginTop"))};
    if (measured_ && font) {
        // The origin of the box shown, measured as the component measures its own.
        origin = TppRotatedText::CalcRotatedOrigin(
            surface.Canvas(), text, font, box.cx, box.cy, angle, true,
            TAlignment(PropInt(QStringLiteral("Alignment"))), border);
    }
    // Horizontal and vertical resolution can differ, so each coordinate converts along its own
    // axis.
    TPoint at{surface.FromMM(origin.X, 0), surface.FromMM(origin.Y, 1)};
    if (border) {
        // Null stands for screen pixels here, so the inset comes out in the unit that the point is
        // already in.
        TObject* printer = surface.Unit() == utPrinterPixels ? surface.Printer() : nullptr;
        ppBorderInsetPoint(*border, angle, at, printer, at.Y, at.X);
    }
    if (font && !text.isEmpty()) {
        TppRotatedText::TextOutRotated(surface.Canvas(), font, at.X, at.Y, angle, text);
        surface.DrawOn(canvas);
    }
    DrawOutline(canvas);
}

// Both conditions must hold to turn the cache off; a missing font or an opaque background keeps it
// on.
bool TppCustomTextControl::UseBitmapCache() {
    auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font")));
    return !(PropBool(QStringLiteral("Transparent")) && font && font->Color() == clWhite);
}

void TppCustomTextControl::SetComponent(TppComponent* component) {
    // The old measure belongs to the previous component. If the new one had the same size, the
    // size test in SyncBounds would not notice the change.
    measureValid_ = false;
    inherited::SetComponent(component);
}

void TppCustomTextControl::SyncBounds() {
    // Start from the component's own box; every path that doesn't reach the measured case below
    // then falls back to it.
    measured_ = false;
    auto* text = ClassCast<TppCustomText>(GetComponent());
    // Moving a text changes nothing it measures: the box keeps its place relative to it.
    const TSize size = text ? TSize{text->mmWidth(), text->mmHeight()} : TSize{};
    if (text && (!measureValid_ || measuredFor_ != size)) {
        TRect box;
        // A failed measure leaves measureValid_ false, so the next call tries again even at the
        // same size.
        measureValid_ = text->CalcAutoSizeBounds(box);
        measuredFor_ = size;
        // Right and Bottom carry width and height, not edges. For a text at left 5000 whose box
        // starts at 4000 and is 12000 wide, this stores -1000 and 12000; after a move to 8000 the
        // box starts at 7000 without a new measure.
        offset_ = TRect{box.Left - text->mmLeft(), box.Top - text->mmTop(), box.Right, box.Bottom};
    }
    // A text cut by its region keeps the region's cut.
    if (measureValid_ && text->GetClientRect() == text->GetSpClientRect()) {
        measured_ = true;
        box_ = TRect{text->mmLeft() + offset_.Left, text->mmTop() + offset_.Top, offset_.Right,
                     offset_.Bottom};
    }
    // The base class places the control first, and the measured bounds then replace that
    // placement. In the other order they would be lost.
    inherited::SyncBounds();
    if (!measured_ || !Visible()) return;
    TppBand* band = text->Band();
    // The box's top is relative to its band, so the band's screen top is added: a box 10 pixels
    // down in a band at 120 lands at 130.
    SetBounds(MMToScreenTruncated(box_.Left, 0),
              MMToScreenTruncated(box_.Top, 1) + (band ? band->spTop() : 0),
              MMToScreenTruncated(box_.Right, 0), MMToScreenTruncated(box_.Bottom, 1));
}

// box_ holds width and height in Right and Bottom, which is why they serve directly as the far
// corner of a rectangle at (0, 0).
TRect TppCustomTextControl::ComponentClientRect() const {
    if (!measured_) return inherited::ComponentClientRect();
    return Rect(0, 0, MMToScreenTruncated(box_.Right, 0), MMToScreenTruncated(box_.Bottom, 1));
}

TSize TppCustomTextControl::TextBox() const {
    return measured_ ? TSize{box_.Right, box_.Bottom} : inherited::TextBox();
}

void TppCustomTextControl::HandleComponentEvent(TppCommunicator* sender, int eventID) {
    // What the text measures may have changed without its bounds.
    if (eventID == ppevDesignRepaint && sender == GetComponent() && !Painting()) {
        // The size may be unchanged, so the measure has to be invalidated explicitly or SyncBounds
        // would reuse it. Requests that arrive during painting are left out, so a paint doesn't
        // resize the control it is drawing.
        measureValid_ = false;
        SyncBounds();
    }
    inherited::HandleComponentEvent(sender, eventID);
}
