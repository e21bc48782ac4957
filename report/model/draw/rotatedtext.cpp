#include "report/model/draw/rotatedtext.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/units.h"

#include <QScopeGuard>
#include <cmath>

float ppMMThousandthsToInches(int value) {
    return ppMMThousandthsToUnits(value, utInches, 0, nullptr);
}

void ppTextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                      const QString& text) {
    if (!canvas || !font) return;
    TOwned<TFont> saved(new TFont);
    saved->Assign(canvas->Font());
    const TBrushStyle brushStyle = canvas->Brush()->Style();
    auto restore = qScopeGuard([&] {
        canvas->SetFont(saved.get());
        canvas->Brush()->SetStyle(brushStyle);
    });

    TOwned<TFont> rotated(new TFont);
    const int ppi = canvas->PixelsPerInchY();
    rotated->SetPixelsPerInch(ppi);
    rotated->SetName(font->Name());
    rotated->SetHeight(-static_cast<int>(std::nearbyint(double(font->Size()) * ppi / 72.0)));
    rotated->SetEscapement(angle * 10);
    rotated->SetColor(font->Color());
    // Weight is bold or the default; italic, underline and strike-out as the font has them.
    rotated->SetStyle(font->Style());
    canvas->SetFont(rotated.get());
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x, y, text);
}
