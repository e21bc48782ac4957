/*
 * Works out the device rectangle of a picture and draws it there, clipped to the command's bounds.
 * The drawing passes the command's layout flags to the calculation, which touches no canvas and
 * can be used alone.
 */
#include "report/components/image/imagepainter.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "report/model/draw/drawimage.h"

#include <QScopeGuard>
#include <cmath>

TRect ppCalcImageRect(const TRect& bounds, int pictureWidth, int pictureHeight, double scaleX,
                      double scaleY, const TppImageLayout& layout) {
    // Without a size there is no ratio to form; this also keeps the divisions below from dividing
    // by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0) return bounds;
    int width = bounds.Width();
    int height = bounds.Height();
    if (!layout.Stretch) {
        // A picture 100 pixels wide at 6.25 device pixels per screen pixel becomes 625 wide,
        // whatever the bounds are.
        width = static_cast<int>(std::lround(pictureWidth * scaleX));
        height = static_cast<int>(std::lround(pictureHeight * scaleY));
    } else if (layout.MaintainAspectRatio) {
        // The side that reaches the bounds first decides the scale.
        const double byWidth = static_cast<double>(bounds.Width()) / pictureWidth;
        const double byHeight = static_cast<double>(bounds.Height()) / pictureHeight;
        // A 200 by 100 picture in 100 by 100 bounds gives 0.5 by width and 1.0 by height, so the
        // width stays 100 and the height becomes 50.
        if (byWidth <= byHeight)
            height = static_cast<int>(std::lround(pictureHeight * byWidth));
        else
            width = static_cast<int>(std::lround(pictureWidth * byHeight));
    }
    int left = bounds.Left;
    int top = bounds.Top;
    if (layout.Center) {
        // The offset is negative for a picture larger than the bounds: 300 wide in 200 starts 50
        // to the left, and the clip cuts both sides evenly.
        left += (bounds.Width() - width) / 2;
        top += (bounds.Height() - height) / 2;
    }
    return Rect(left, top, left + width, top + height);
}

void ppDrawImageCommand(TCanvas* canvas, TppDrawImage* command, const TRect& bounds, double scaleX,
                        double scaleY) {
    TGraphic* graphic = command->Picture()->Graphic();
    if (!canvas || !graphic || graphic->Empty() || bounds.IsEmpty()) return;
    const TRect r =
        ppCalcImageRect(bounds, graphic->Width(), graphic->Height(), scaleX, scaleY,
                        {command->Stretch(), command->MaintainAspectRatio(), command->Center()});
    const TCanvasClip clip = canvas->SaveClip();
    // The guard puts the old clip back on every way out, an exception from the drawing included.
    const auto restore = qScopeGuard([&] { canvas->RestoreClip(clip); });
    canvas->IntersectClipRect(bounds);
    // A transparent bitmap leaves out its transparent colour; the command decides, not the
    // bitmap's own setting.
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (bitmap && command->Transparent() != bitmap->Transparent()) {
        // The setting is changed on a copy, so the bitmap held by the command stays as it was for
        // the next drawing.
        TOwned<TBitmap> copy(NewObject<TBitmap>());
        copy->Assign(bitmap);
        copy->SetTransparent(command->Transparent());
        canvas->StretchDraw(r, copy.get());
    } else {
        canvas->StretchDraw(r, graphic);
    }
}
