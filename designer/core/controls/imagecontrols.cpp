/*
 * Draws a picture component, or a framed caption when there is no picture to show. The picture is
 * first composed on a bitmap of the control's size and then copied to the canvas in one step. The
 * database variant has its component load the picture before it runs the same drawing.
 */
#include "designer/core/controls/imagecontrols.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/image/imagepainter.h"
#include "report/model/components/component.h"

RL_DEFINE_CLASS(TppCustomImageControl) {}
RL_DEFINE_CLASS(TppImageControl) {}
RL_DEFINE_CLASS(TppDBImageControl) {}

TppCustomImageControl::TppCustomImageControl(TComponent* owner) : TppDesignControl(owner) {}

TppImageControl::TppImageControl(TComponent* owner) : TppCustomImageControl(owner) {
    // False selects the dashed frame in DrawContent.
    SetPlaceholderStyle(false);
}

TppDBImageControl::TppDBImageControl(TComponent* owner) : TppCustomImageControl(owner) {}

void TppCustomImageControl::DrawContent(TCanvas* canvas) {
    TppComponent* component = GetComponent();
    if (!component) return;
    const TRect r = ComponentClientRect();
    auto* picture = dynamic_cast<TPicture*>(PropObject(QStringLiteral("Picture")));
    TGraphic* graphic = picture ? picture->Graphic() : nullptr;
    // A picture object without a graphic, or with an empty one, counts as no picture.
    if (!graphic || graphic->Empty()) {
        if (!IsTransparent()) FillBackground(canvas, r, GetBackgroundColor(), nullptr);
        canvas->Pen()->SetColor(clGray);
        canvas->Pen()->SetStyle(PlaceholderStyle() ? psDot : psDash);
        canvas->Pen()->SetWidth(1);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(r);
        canvas->SetFont(component->Font());
        const QString text =
            QStringLiteral("(") + PropString(QStringLiteral("Caption")) + QStringLiteral(")");
        // Centres the caption: in a width of 100, a text of 40 starts at 30. A text of 140 starts
        // at -20, so both its ends are cut off.
        canvas->TextRect(r, (r.Right - canvas->TextWidth(text)) / 2,
                         (r.Bottom - canvas->TextHeight(text)) / 2, text);
    } else {
        const bool transparent = PropBool(QStringLiteral("Transparent"));
        // The same placing the devices print with, one picture pixel to a screen pixel.
        const TRect target = ppCalcImageRect(r, graphic->Width(), graphic->Height(), 1.0, 1.0,
                                             {PropBool(QStringLiteral("Stretch")),
                                              PropBool(QStringLiteral("MaintainAspectRatio")),
                                              PropBool(QStringLiteral("Center"))});
        // The bitmap is only as large as the client rectangle, so a picture placed beyond it is
        // cut at the edges.
        TOwned<TBitmap> work(NewObject<TBitmap>());
        work->SetSize(r.Width(), r.Height());
        TCanvas* surface = work->Canvas();
        surface->Brush()->SetStyle(bsSolid);
        surface->Brush()->SetColor(transparent ? clWhite : clWindow);
        surface->FillRect(r);
        surface->StretchDraw(target, graphic);
        surface->ReleaseHandle();
        // White lets the workspace show through a transparent picture.
        const TCopyMode mode = canvas->CopyMode();
        // With cmSrcAnd a white pixel leaves the workspace's colour as it was and a black one
        // stays black; colours between mix with what lies below.
        canvas->SetCopyMode(transparent ? cmSrcAnd : cmSrcCopy);
        canvas->Draw(0, 0, work.get());
        canvas->SetCopyMode(mode);
    }
    // Drawn last, over the picture or the placeholder.
    if (TppBorder* border = VisibleBorder()) DrawBorder(canvas, border);
}

void TppDBImageControl::DrawContent(TCanvas* canvas) {
    // Called by name, so this control needs no knowledge of the component's class. It runs on each
    // drawing and must precede the inherited call, which reads the Picture property.
    if (const TraRTTI* rtti = GetRTTIClass())
        rtti->CallMethod(GetComponent(), QStringLiteral("LoadPicture"), nullptr);
    inherited::DrawContent(canvas);
}
