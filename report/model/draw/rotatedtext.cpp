#include "report/model/draw/rotatedtext.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/units.h"

#include <QScopeGuard>
#include <cmath>

float ppMMThousandthsToInches(int value) {
    return ppMMThousandthsToUnits(value, utInches, 0, nullptr);
}

TOwned<TFont> ppCreateRotatedFont(const TFont* font, int angle, int pixelsPerInch) {
    TOwned<TFont> rotated(NewObject<TFont>());
    rotated->SetPixelsPerInch(pixelsPerInch);
    rotated->SetName(font->Name());
    rotated->SetCharset(DEFAULT_CHARSET);
    rotated->SetHeight(
        -static_cast<int>(std::nearbyint(double(font->Size()) * rotated->PixelsPerInch() / 72.0)));
    rotated->SetEscapement(angle * 10);
    rotated->SetColor(font->Color());
    // Weight is bold or the default; italic, underline and strike-out as the font has them.
    rotated->SetStyle(font->Style());
    return rotated;
}

void ppTextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                      const QString& text) {
    if (!canvas || !font) return;
    TOwned<TFont> saved(NewObject<TFont>());
    saved->SetPixelsPerInch(canvas->Font()->PixelsPerInch()); // the height comes back exactly
    saved->Assign(canvas->Font());
    const TBrushStyle brushStyle = canvas->Brush()->Style();
    auto restore = qScopeGuard([&] {
        canvas->SetFont(saved.get());
        canvas->Brush()->SetStyle(brushStyle);
    });

    // Made at the resolution of the canvas's fonts, the canvas takes the height as it is.
    const TOwned<TFont> rotated = ppCreateRotatedFont(font, angle, canvas->Font()->PixelsPerInch());
    canvas->SetFont(rotated.get());
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x, y, text);
}
