/*
 * Draws a bar code's symbol into its design control. DrawContent runs the component's draw command
 * twice: once to measure the symbol at the printer's resolution, and once to paint it on a bitmap
 * at the screen's resolution, which is then stretched to the measured size. The two derived
 * classes share this drawing and differ only in that TppBarCodeControl may bypass the bitmap
 * cache.
 */
#include "designer/core/controls/barcodecontrols.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/custombarcode.h"
#include "report/components/barcode/drawbarcode.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppCustomBarCodeControl) {}
RL_DEFINE_CLASS(TppBarCodeControl) {}
RL_DEFINE_CLASS(TppDBBarCodeControl) {}

namespace {

// Pixels at one resolution in screen pixels.
int DevicePixelsToScreen(int pixels, int pixelsPerInch) {
    // An unknown resolution leaves the count as it is and avoids a division by zero. Otherwise 600
    // pixels at 300 per inch become 192 on a 96 per inch screen.
    if (pixelsPerInch <= 0) return pixels;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(pixels) * ScreenPixelsPerInch() / pixelsPerInch));
}

} // namespace

TppCustomBarCodeControl::TppCustomBarCodeControl(TComponent* owner) : TppDesignControl(owner) {}

TppBarCodeControl::TppBarCodeControl(TComponent* owner) : TppCustomBarCodeControl(owner) {}

TppDBBarCodeControl::TppDBBarCodeControl(TComponent* owner) : TppCustomBarCodeControl(owner) {}

void TppCustomBarCodeControl::DrawContent(TCanvas* canvas) {
    auto* barCode = dynamic_cast<TppCustomBarCode*>(GetComponent());
    // Nothing is drawn while the component is in the middle of an update.
    if (!barCode || barCode->UpdateCount() > 0) return;
    const int spWidth = PropInt(QStringLiteral("spWidth"));
    const int spHeight = PropInt(QStringLiteral("spHeight"));
    const bool vertical = PropInt(QStringLiteral("Orientation")) > 1;

    // Measured as the printer prints it; the painter shows no message from here.
    TOwned<TppDrawBarCode> command(NewObject<TppDrawBarCode>(nullptr));
    command->SetBusy(true);
    barCode->PaintDrawCommand(nullptr, command.get());
    // Kept from the measuring pass, since the same command is painted again below.
    const bool codeOK = command->CodeOK();
    const TppBarCodeMeasures& measured = command->Measures();
    // The measured width is the symbol's length along its bars' row, so a vertical symbol takes it
    // as height, with the vertical resolution.
    TRect target =
        vertical
            ? Rect(0, 0, spWidth, DevicePixelsToScreen(measured.Width, measured.PixelsPerInchY))
            : Rect(0, 0, DevicePixelsToScreen(measured.Width, measured.PixelsPerInchX), spHeight);
    TppBorder* border = VisibleBorder();
    // Alignment 0 moves only the left and top edges: a weight of 1 gives a left of 3 and a top of
    // 1.
    if (border) target = GetTextRect(border, target, 0);

    // Painted at the screen's resolution and stretched over that room.
    TOwned<TScreenCanvas> screen(NewObject<TScreenCanvas>());
    command->PaintOnCanvas(screen.get());
    TOwned<TBitmap> symbol(NewObject<TBitmap>());
    // At least one pixel each way keeps the bitmap from being empty.
    symbol->SetSize(std::max(1, command->CanvasWidth()), std::max(1, command->CanvasHeight()));
    TCanvas* surface = symbol->Canvas();
    const int ppi = ScreenPixelsPerInch();
    surface->SetPixelsPerInch(ppi, ppi);
    surface->Brush()->SetStyle(bsSolid);
    surface->Brush()->SetColor(clWhite);
    surface->FillRect(Rect(0, 0, symbol->Width(), symbol->Height()));
    command->Paint(surface, 0, 0, ppi, ppi, true);
    surface->ReleaseHandle();
    canvas->StretchDraw(target, symbol.get());

    if (!codeOK && barCode->InDesignState(pppcDesigning)) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetStyle(psDash);
        canvas->Pen()->SetWidth(1);
        // The frame goes round the whole component, not just the symbol's room.
        canvas->Rectangle(0, 0, spWidth, spHeight);
    }
    if (border) DrawBorder(canvas, border);
}

bool TppBarCodeControl::UseBitmapCache() {
    auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font")));
    // False makes Paint call DrawContent on the control's own canvas. The cached way combines a
    // transparent component with the workspace by AND, where white leaves no mark.
    return !(PropBool(QStringLiteral("Transparent")) && font && font->Color() == clWhite);
}
