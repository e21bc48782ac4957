#include "page_device.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/plaintext.h"
#include "report/components/shapes/linepainter.h"
#include "report/components/text/rotatedtext.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TPageImageDevice) {}

namespace {
int ScreenPixels(int thousandths, int axis = 0) {
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}
} // namespace

void TPageImageDevice::DrawPage(TppPage* page) {
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        DrawCommand(page->GetDrawCommand(i));
}

bool TPageImageDevice::DrawCommand(TppDrawCommand* command) {
    CalcDrawPosition(command);
    if (auto* text = dynamic_cast<TppDrawText*>(command)) {
        if (text->Angle() != 0)
            DrawRotatedText(text);
        else
            DrawText(text);
    } else if (auto* shape = dynamic_cast<TppDrawShape*>(command)) {
        DrawShape(shape);
    } else if (auto* line = dynamic_cast<TppDrawLine*>(command)) {
        DrawLine(line);
    } else {
        return false;
    }
    return true;
}

void TPageImageDevice::DrawShape(TppDrawShape* shape) {
    TCanvas* canvas = GetCanvas();
    canvas->SetPen(shape->Pen());
    canvas->SetBrush(shape->Brush());
    const TRect r = shape->GetDrawRect();
    switch (shape->ShapeType()) {
    case stRoundRect:
        canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, ScreenPixels(shape->XCornerRound()),
                          ScreenPixels(shape->YCornerRound(), 1));
        break;
    case stEllipse:
        canvas->Ellipse(r);
        break;
    default:
        canvas->Rectangle(r);
        break;
    }
}

void TPageImageDevice::DrawLine(TppDrawLine* line) {
    TCanvas* canvas = GetCanvas();
    canvas->SetPen(line->Pen());
    ppDrawLineInRect(canvas, line->GetDrawRect(), line->LinePosition(), line->LineStyle(),
                     ppLineWeightPixels(line->Weight(), ScreenPixelsPerInch()));
}

void TPageImageDevice::DrawRotatedText(TppDrawText* text) {
    TCanvas* canvas = GetCanvas();
    const TRect r = text->GetDrawRect();
    if (!text->Transparent()) {
        canvas->Brush()->SetColor(text->Color());
        canvas->FillRect(r);
    }
    TppRotatedText::TextOutRotated(
        canvas, text->Font(), r.Left + ScreenPixels(text->RotatedOriginLeft()),
        r.Top + ScreenPixels(text->RotatedOriginTop(), 1), text->Angle(), text->Text());
}

void TPageImageDevice::DrawText(TppDrawText* text) {
    TCanvas* canvas = GetCanvas();
    TRect r = text->GetDrawRect();
    canvas->SetFont(text->Font());
    const TTextMetric tm = canvas->GetTextMetrics();
    const int lineHeight =
        tm.Height + (text->IsMemo() ? ScreenPixels(text->Leading(), 1) : tm.ExternalLeading);
    std::vector<int> tabs;
    int tabCount = 0;
    if (text->IsMemo())
        TppPlainText::ConvertTabStops(utScreenPixels, text->TabStopPositions(), nullptr, tabCount,
                                      tabs);
    QStringList lines;
    if (text->WordWrap())
        for (int i = 0; i < text->WrappedText()->Count(); ++i)
            lines << text->WrappedText()->Strings(i);
    else
        lines << text->Text();
    if (text->AutoSize() && !text->WordWrap() && !text->Text().isEmpty())
        r.Bottom = std::max(r.Bottom, r.Top + lineHeight);
    if (!text->Transparent()) {
        canvas->Brush()->SetColor(text->Color());
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    const TCanvasClip clip = canvas->SaveClip();
    const auto restore = qScopeGuard([&] {
        canvas->RestoreClip(clip);
        canvas->SetTextJustification(0, 0);
    });
    if (!(text->AutoSize() && !text->IsMemo())) canvas->IntersectClipRect(r);
    const QString marker = TppTextMarkups::ParagraphEndMarker();
    for (int i = 0; i < lines.size(); ++i) {
        const bool paragraphEnd = lines[i].endsWith(marker);
        QString line = TppPlainText::RemoveAll(lines[i], marker);
        const int y = r.Top + i * lineHeight;
        const int width = TppPlainText::GetTabbedTextWidth(canvas, line, tabs, tabCount);
        int x = r.Left;
        switch (text->TextAlignment()) {
        case taRightJustified:
            x = r.Right - width;
            break;
        case taCentered:
            x = static_cast<int>(std::nearbyint((r.Width() - width) / 2.0 - 0.5)) + r.Left;
            break;
        case taFullJustified:
            if (!paragraphEnd && (i + 1 < lines.size() || text->ForceJustifyLastLine()))
                TppPlainText::JustifyLine(canvas, r, tabs, tabCount, line);
            else
                canvas->SetTextJustification(0, 0);
            break;
        default:
            break;
        }
        if (text->IsMemo())
            canvas->TabbedTextOut(x, y, line, tabs, x);
        else
            canvas->TextOut(x, y, line);
    }
}
