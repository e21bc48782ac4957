/*
 * Draws a memo on the design workspace with its lines broken as they print. The background goes
 * straight onto the target canvas; the text is then wrapped, aligned and written on an off-screen
 * surface that counts in measuring pixels, and that surface is laid over the background before the
 * outline. Lines that overrun the box are drawn closer together by the amount Squeeze returns. The
 * two concrete memo classes add nothing but their constructors.
 */
#include "designer/core/controls/memocontrols.h"

#include "designer/core/controls/textsurface_p.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/plaintext.h"
#include "report/components/text/memo.h"
#include "report/model/components/component.h"

#include <cmath>
#include <vector>

RL_DEFINE_CLASS(TppCustomMemoControl) {}
RL_DEFINE_CLASS(TppMemoControl) {}
RL_DEFINE_CLASS(TppDBMemoControl) {}

TppCustomMemoControl::TppCustomMemoControl(TComponent* owner) : TppDesignControl(owner) {}

TppMemoControl::TppMemoControl(TComponent* owner) : TppCustomMemoControl(owner) {}

TppDBMemoControl::TppDBMemoControl(TComponent* owner) : TppCustomMemoControl(owner) {}

// The overrun is shared equally among the lines. With height 100, lineHeight 30 and count 4, 100 /
// 30 rounds to 3, fewer than 4, so each line moves up (120 - 100) / 4 = 5 and the lines step by
// 25. The fit is judged on the rounded quotient: height 105 gives 3.5, which rounds to 4, so the
// result is 0 although the lines need 120.
int TppCustomMemoControl::Squeeze(int height, int lineHeight, int count) {
    if (count <= 0 || lineHeight <= 0) return 0;
    if (std::nearbyint(static_cast<double>(height) / lineHeight) >= count) return 0;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(lineHeight * count - height) / count));
}

namespace {

// Blanks at either end don't count, and neither does a tab: "Total " has no gap that justification
// could widen.
bool HasBlankBetweenWords(const QString& line) {
    return line.trimmed().contains(QLatin1Char(' '));
}

} // namespace

void TppCustomMemoControl::DrawContent(TCanvas* canvas) {
    TppComponent* component = GetComponent();
    if (!component) return;
    const TRect r = ComponentClientRect();
    TppBorder* border = VisibleBorder();
    if (!PropBool(QStringLiteral("Transparent")))
        FillBackground(canvas, r, GetBackgroundColor(), ComponentBorder());
    canvas->Brush()->SetStyle(bsClear);
    auto* font = dynamic_cast<TFont*>(PropObject(QStringLiteral("Font")));
    const auto alignment = TppTextAlignment(PropInt(QStringLiteral("TextAlignment")));
    const TRect area = GetTextRect(border, r, alignment);

    const int mmWidth = PropInt(QStringLiteral("mmWidth"));
    const int mmHeight = PropInt(QStringLiteral("mmHeight"));
    // The lines break where the report's printer breaks them.
    TppTextSurface surface(component->GetPrinter(), r, mmWidth, mmHeight);
    TCanvas* text = surface.Canvas();
    // The font has to be on the surface before the line height and the text widths are taken from
    // it below.
    if (font) text->SetFont(font);
    text->Brush()->SetStyle(bsClear);
    // GetTextRect answers in the control's screen pixels, whereas everything drawn on the surface
    // is in measuring pixels.
    const TRect box = surface.FromScreen(area);

    auto* lines = dynamic_cast<TStrings*>(PropObject(QStringLiteral("Lines")));
    const QString content = lines ? lines->Text() : QString();
    if (content.isEmpty()) {
        text->TextRect(box, box.Left, box.Top, PropString(QStringLiteral("Caption")));
    } else {
        // The stored stops are thousandths; by name they come in the report's units.
        auto* memo = dynamic_cast<TppCustomMemo*>(component);
        TStrings* tabStops =
            memo ? memo->StoredTabStopPositions()
                 : dynamic_cast<TStrings*>(PropObject(QStringLiteral("TabStopPositions")));
        const int leading = PropInt(QStringLiteral("mmLeading"));
        TStringList wrapped;
        int start = 0;
        // Wrapping works on the box in thousandths, placed at (0, 0). The printer is passed just
        // when the surface counts in printer pixels, so wrapping and drawing use the same
        // resolution.
        TppPlainText::WordWrap(content, TRect{0, 0, mmWidth, mmHeight}, &wrapped, start,
                               surface.Unit() == utPrinterPixels ? surface.Printer() : nullptr,
                               tabStops, leading, PropBool(QStringLiteral("CharWrap")), font, false,
                               alignment);
        int tabCount = 0;
        std::vector<int> tabs;
        TppPlainText::ConvertTabStops(surface.Unit(), tabStops, surface.Printer(), tabCount, tabs);
        // TabbedTextOut gets no separate count, so the vector's length must equal the number of
        // stops.
        tabs.resize(static_cast<size_t>(tabCount));

        const int lineHeight = surface.FromMM(leading, 1) + text->GetTextMetrics().Height;
        const int count = wrapped.Count();
        const int squeeze = Squeeze(surface.Height(), lineHeight, count);
        const QString marker = TppTextMarkups::ParagraphEndMarker();
        bool justified = false;
        int offset = 0;
        // The squeeze shortens the step between lines, not the font, so squeezed lines may overlap
        // a little.
        for (int i = 0; i < count; ++i, offset += lineHeight - squeeze) {
            QString line = wrapped.Strings(i);
            const int top = box.Top + offset;
            int x = box.Left;
            if (alignment == taFullJustified) {
                // Look for the marker before it is stripped; afterwards nothing tells the last
                // line of a paragraph from the others.
                const bool paragraphEnd = line.contains(marker);
                line = TppPlainText::RemoveAll(line, marker);
                if (paragraphEnd && (!PropBool(QStringLiteral("ForceJustifyLastLine")) ||
                                     !HasBlankBetweenWords(line))) {
                    // Clears the extra space left by the justified line before, which would
                    // otherwise stretch this one too.
                    text->SetTextJustification(0, 0);
                } else {
                    TppPlainText::JustifyLine(text, box, tabs, tabCount, line);
                    justified = true;
                }
            } else {
                // The width includes the expanded tabs, so a line with tabs still lines up on the
                // right or in the centre.
                const int width = TppPlainText::GetTabbedTextWidth(text, line, tabs, tabCount);
                if (alignment == taRightJustified)
                    x = box.Right - width;
                else if (alignment == taCentered)
                    x = box.Left +
                        static_cast<int>(std::nearbyint((surface.Width() - width) / 2.0));
            }
            // Passing x as the tab origin too makes the stops count from where the line starts,
            // not from the left of the surface.
            text->TabbedTextOut(x, top, line, tabs, x);
        }
        if (justified) text->SetTextJustification(0, 0);
    }
    surface.DrawOn(canvas);
    DrawOutline(canvas);
}
