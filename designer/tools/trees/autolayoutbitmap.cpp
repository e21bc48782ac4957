/*
 * Paints a picture in two parts: a small page at the top with a text in each chosen font, and
 * below it an enlarged dotted area filled with sample captions and values. Draw works out the
 * place of the area and the height of the page from the public flags, hands the enlarged part to
 * the tabular or the vertical painter, then joins the area to the page with lines. The enlarged
 * texts use a fixed tiny font, so the two chosen fonts show only on the page.
 */
#include "designer/tools/trees/autolayoutbitmap.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

namespace {

// Sets name, size, style and colour together, as the canvas font is shared and still holds what
// the last text used.
void SampleFont(TCanvas* canvas, bool bold, TColor color) {
    TFont* font = canvas->Font();
    font->SetName(QStringLiteral("SMALL FONTS"));
    font->SetSize(5);
    font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    font->SetColor(color);
}

struct TSample {
    const char* text;
    int x;
    int y;
};

// The first text of a group in black, the rest silver.
void DrawSamples(TCanvas* canvas, bool bold, const TSample* samples, int count) {
    // Clear, so that a text's background cannot paint over the dotted frame or a neighbour; solid
    // is put back at the end for later drawing.
    canvas->Brush()->SetStyle(bsClear);
    for (int i = 0; i < count; ++i) {
        SampleFont(canvas, bold, i == 0 ? clBlack : clSilver);
        ppMetaTextOut(canvas, samples[i].x, samples[i].y, QLatin1String(samples[i].text));
    }
    canvas->Brush()->SetStyle(bsSolid);
}

} // namespace

TppAutoLayoutBitmap::TppAutoLayoutBitmap()
    : labelFont_(NewObject<TFont>()), fieldFont_(NewObject<TFont>()) {
    // The coordinates in the drawing methods are fixed for this size and do not scale with it; the
    // lowest grid line is at y 137.
    SetSize(210, 145);
    SetBackgroundColor(clWhite);
}

void TppAutoLayoutBitmap::BeforeDestruction() {
    FreeAndNil(labelFont_);
    FreeAndNil(fieldFont_);
    TppMetaBitmap::BeforeDestruction();
}

void TppAutoLayoutBitmap::SetLabelFont(TFont* font) {
    // A null font is ignored: the one set last stays.
    if (font) labelFont_->Assign(font);
}

void TppAutoLayoutBitmap::SetFieldFont(TFont* font) {
    if (font) fieldFont_->Assign(font);
}

void TppAutoLayoutBitmap::Draw(TCanvas* canvas) {
    const bool both = ShowLabels && ShowFields;
    // The area's extent in the direction in which labels and fields follow each other: down when
    // tabular, to the right when vertical. Tabular with both gives 25, so y 91 to 116; fields
    // alone give 12, so 103 to 115.
    const int s = both ? (Tabular ? 25 : 100) : (Tabular ? 12 : 50);
    // Sets the page's height: its white part ends at c + 5, so at 75 with two texts and at 40 with
    // one.
    const int c = both ? 70 : 35;
    // Where the area starts, as y when tabular and as x when vertical. Without labels it skips the
    // place they would take: 103 instead of 91, or 84 instead of 34.
    const int b = ShowLabels ? (Tabular ? 91 : 34) : (Tabular ? 103 : 84);

    // The miniature page with its shadow.
    ppMetaFillRect(canvas, 10, 8, 160, c + 9, clBlack);
    ppMetaFrameRect(canvas, 5, 6, 158, c + 6, clBlack);
    ppMetaFillRect(canvas, 6, 7, 157, c + 5, clWhite);

    // The marked area.
    std::vector<TPoint> area;
    if (Tabular)
        area = {{34, b}, {83, b}, {83, b + s}, {34, b + s}};
    else
        area = {{b, 91}, {b + s, 91}, {b + s, 103}, {b, 103}};
    canvas->Pen()->SetColor(clSilver);
    canvas->Pen()->SetStyle(psDot);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Polygon(area);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);

    if (Tabular)
        DrawTabular(canvas);
    else
        DrawVertical(canvas);

    // The area joined to the page.
    if (Tabular) {
        // In both styles the upper corners of the area lead to the shadow's lower edge at c + 9,
        // the lower corners to the page frame at c + 6.
        ppMetaLine(canvas, 34, b, 29, c + 9, clSilver);
        ppMetaLine(canvas, 34, b + s, 5, c + 6, clSilver);
        ppMetaLine(canvas, 83, b, 91, c + 9, clSilver);
        ppMetaLine(canvas, 83, b + s, 158, c + 6, clSilver);
    } else {
        ppMetaLine(canvas, b, 91, 29, c + 9, clSilver);
        ppMetaLine(canvas, b, 103, 5, c + 6, clSilver);
        ppMetaLine(canvas, b + s, 91, 131, c + 9, clSilver);
        ppMetaLine(canvas, b + s, 103, 158, c + 6, clSilver);
    }

    // The chosen fonts on the page.
    if (both) {
        // Assigned only now, because the samples drawn above left their own font on the canvas.
        canvas->Font()->Assign(labelFont_);
        ppMetaTextInBox(canvas, 14, 14, 150, 30, QStringLiteral("Company"));
        canvas->Font()->Assign(fieldFont_);
        ppMetaTextInBox(canvas, 14, 45, 150, 30, QStringLiteral("Action Club"));
    } else if (ShowLabels) {
        canvas->Font()->Assign(labelFont_);
        ppMetaTextInBox(canvas, 14, 14, 150, 30, QStringLiteral("Company"));
    } else {
        canvas->Font()->Assign(fieldFont_);
        ppMetaTextInBox(canvas, 14, 14, 150, 30, QStringLiteral("Action Club"));
    }
}

void TppAutoLayoutBitmap::DrawTabular(TCanvas* canvas) {
    if (ShowLabels) {
        static constexpr TSample labels[] = {
            {"Company", 40, 96}, {"Region", 87, 96}, {"City", 128, 96}, {"State", 163, 96}};
        // The count must match the array, since only a pointer to its first entry is passed on.
        DrawSamples(canvas, true, labels, 4);
        if (LabelGrid) {
            // The label grid has no lower line of its own; the field grid's first line at y 104
            // closes it when both are shown.
            ppMetaLine(canvas, 38, 93, 163, 93, clSilver);
            for (int x : {37, 84, 125, 160})
                ppMetaLine(canvas, x, 93, x, 104, clSilver);
        }
    }
    if (ShowFields) {
        // Listed column by column, so only the top left value is drawn in black.
        static constexpr TSample fields[] = {
            {"Action Club", 40, 108}, {"Action Club", 40, 119}, {"Action Club", 40, 129},
            {"Southeast", 87, 108},   {"Southeast", 87, 119},   {"Southwest", 87, 130},
            {"Sarasota", 128, 109},   {"Tampa", 128, 119},      {"San Jose", 128, 129},
            {"FL", 163, 109},         {"FL", 163, 119},         {"CA", 163, 129}};
        DrawSamples(canvas, false, fields, 12);
        if (FieldGrid) {
            for (int y : {104, 115, 126, 137})
                ppMetaLine(canvas, 38, y, 163, y, clSilver);
            for (int x : {37, 84, 125, 160})
                ppMetaLine(canvas, x, 104, x, 137, clSilver);
        }
    }
}

void TppAutoLayoutBitmap::DrawVertical(TCanvas* canvas) {
    // Four rows of 11 pixels between y 93 and 137, each text starting 3 pixels below its line, as
    // 96 under 93. Labels use x 36 to 86 and fields 86 to 145, so the two grids share the edge at
    // 86.
    const auto grid = [canvas](int left, int right) {
        for (int y : {93, 104, 115, 126, 137})
            ppMetaLine(canvas, left, y, right, y, clSilver);
        for (int x : {left, right})
            ppMetaLine(canvas, x, 93, x, 137, clSilver);
    };
    if (ShowLabels) {
        static constexpr TSample labels[] = {
            {"Company", 40, 96}, {"Region", 40, 107}, {"City", 40, 118}, {"State", 40, 129}};
        DrawSamples(canvas, true, labels, 4);
        if (LabelGrid) grid(36, 86);
    }
    if (ShowFields) {
        static constexpr TSample fields[] = {{"Action Club", 90, 96},
                                             {"Southeast", 90, 107},
                                             {"Sarasota", 90, 118},
                                             {"FL", 90, 129}};
        DrawSamples(canvas, false, fields, 4);
        if (FieldGrid) grid(86, 145);
    }
}
