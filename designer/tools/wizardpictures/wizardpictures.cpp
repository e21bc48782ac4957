/*
 * Paints the sample pictures for the choices of a wizard: fields, groups, report layouts, styles
 * and page orientation. Constructors set size, colours and fonts, and Draw paints at fixed pixel
 * positions made for that size. A derived layout or style calls the Draw of its base first and
 * paints on top of it, so the order of calls decides what stays visible. The layouts take their
 * texts from shared headings and sample rows, and the functions at the end turn a choice's number
 * into the picture class for it.
 */
#include "designer/tools/wizardpictures/wizardpictures.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

namespace {

// The clear brush keeps the text from painting a background box over what lies beneath. It stays
// clear afterwards, so code that needs a solid brush has to set it again.
void Text(TCanvas* canvas, int x, int y, const QString& text) {
    canvas->Brush()->SetStyle(bsClear);
    ppMetaTextOut(canvas, x, y, text);
}

// Right-aligned so that the text ends at x.
void TextRight(TCanvas* canvas, int x, int y, const QString& text) {
    canvas->Brush()->SetStyle(bsClear);
    ppMetaAlignedText(canvas, x, y, text, 1);
}

// The clear brush leaves the inside as it was. Pen and brush styles go back to solid for later
// drawing, but the pen keeps the frame's colour.
void DottedFrame(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetStyle(psDot);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
}

// In the same order as the fields of TSampleRow, so that index c means the same column in headings
// and values.
const QString kHeadings[4] = {QStringLiteral("COMPANY"), QStringLiteral("REGION"),
                              QStringLiteral("CITY"), QStringLiteral("STATE")};

// Plain character pointers allow the table to be constexpr; the texts become QLatin1String when
// drawn and must stay within Latin-1.
struct TSampleRow {
    const char* company;
    const char* region;
    const char* city;
    const char* state;
};
// The block and tabular layouts count on eight rows here, so a shorter table would make them read
// past its end.
constexpr TSampleRow kSampleRows[] = {{"Action Club", "Southeast", "Sarasota", "FL"},
                                      {"Action Club", "Southeast", "Tampa", "FL"},
                                      {"Action Diver", "Northeast", "Boston", "MA"},
                                      {"Blue Sports", "Southwest", "San Jose", "CA"},
                                      {"Cayman Divers", "Caribbean", "Grand Cayman", "BWI"},
                                      {"Divers Club", "Northwest", "Seattle", "WA"},
                                      {"Fantastique", "Pacific", "Papeete", "TA"},
                                      {"Gold Coast", "Southeast", "Miami", "FL"}};

} // namespace

// --- fields and groups page -------------------------------------------------------------------

TppWizardFieldsBitmap::TppWizardFieldsBitmap() {
    // The coordinates in Draw are fixed for this size and do not scale with it.
    SetSize(170, 60);
    SetBackgroundColor(clBtnFace);
}

void TppWizardFieldsBitmap::Draw(TCanvas* canvas) {
    // The database: a yellow cylinder shaded teal and grey on its left.
    const TColor yellow = RGB(255, 255, 0);
    ppMetaFillRect(canvas, 12, 14, 52, 46, yellow);
    // Both ellipses are 12 high and centred on the ends of the body: 40 to 52 around its bottom at
    // 46, and 8 to 20 around its top at 14. That gives the cylinder its rounded ends.
    ppMetaEllipse(canvas, 12, 40, 52, 52, yellow);
    ppMetaEllipse(canvas, 12, 8, 52, 20, yellow);
    ppMetaFillRect(canvas, 14, 16, 19, 46, clTeal);
    ppMetaFillRect(canvas, 20, 16, 23, 46, clGray);
    // Only the outline is wanted now; a solid brush would paint over the yellow lid.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBlack);
    canvas->Ellipse(12, 8, 53, 21);
    ppMetaLine(canvas, 12, 14, 12, 46, clBlack);
    ppMetaLine(canvas, 52, 14, 52, 46, clBlack);
    // Solid again for the shapes that follow.
    canvas->Brush()->SetStyle(bsSolid);
    // Connecting strokes from the database to the sheets.
    for (int y : {20, 30, 40})
        ppMetaLine(canvas, 56, y, 100, y, clGray);
    // Three stacked sheets with grey text lines.
    for (int i = 2; i >= 0; --i) {
        // Drawn from back to front: the sheet at (120, 12) first, then (114, 8), and the one at
        // (108, 4) last, so that it covers the others.
        const int x = 108 + 6 * i;
        const int y = 4 + 4 * i;
        ppMetaFillRect(canvas, x, y, x + 38, y + 46, clWhite);
        ppMetaFrameRect(canvas, x, y, x + 38, y + 46, clBlack);
    }
    // The lines lie on the front sheet: x from 112 to 142 within 108 to 146, y from 10 to 45
    // within 4 to 50.
    for (int line = 0; line < 8; ++line)
        ppMetaLine(canvas, 112, 10 + 5 * line, 142, 10 + 5 * line, clGray);
}

TppGroupsPageBitmap::TppGroupsPageBitmap() {
    SetSize(239, 265);
    SetBackgroundColor(clBtnShadow);
}

void TppGroupsPageBitmap::Draw(TCanvas* canvas) {
    // Sunken frame.
    ppMetaLine(canvas, 0, 0, 238, 0, clBlack);
    ppMetaLine(canvas, 0, 0, 0, 264, clBlack);
    ppMetaLine(canvas, 1, 264, 238, 264, clSilver);
    ppMetaLine(canvas, 238, 1, 238, 264, clSilver);
    // Shadow, page, folded corner.
    ppMetaFillRect(canvas, 11, 8, 234, 261, clBlack);
    // The page covers most of the black shadow, which shows only as a strip of 3 pixels on the
    // right and at the bottom.
    ppMetaFillRect(canvas, 7, 4, 231, 258, clWhite);
    ppMetaFrameRect(canvas, 7, 4, 231, 258, clBlack);
    // Puts the ends of the fold at x 217 on the top edge and y 18 on the right edge.
    const int fold = 14;
    for (int i = 0; i <= fold; ++i) {
        // Above the fold's diagonal the background shows; below it the turned-down flap.
        ppMetaLine(canvas, 231 - fold + i, 4, 231, 4, clBtnShadow);
        // Each line is one pixel longer than the one above, which fills the triangle below the
        // diagonal: at i = 7 it runs from 217 to 224 at y 11.
        ppMetaLine(canvas, 231 - fold, 4 + i, 231 - fold + i, 4 + i, clSilver);
    }
    // Removes the shadow beside the folded corner. It ends at 8 + 14 = 22, not at 18, because the
    // shadow starts 4 pixels lower than the page.
    ppMetaFillRect(canvas, 232, 8, 234, 8 + fold, clBtnShadow);
    ppMetaLine(canvas, 231 - fold, 4, 231 - fold, 4 + fold, clGray);
    ppMetaLine(canvas, 231 - fold, 4 + fold, 231, 4 + fold, clGray);
    // Drawn after the flap, so that the silver lines do not cover the diagonal.
    ppMetaLine(canvas, 231 - fold, 4, 231, 4 + fold, clBlack);
    ppMetaLine(canvas, 231, 4 + fold, 231, 258, clBlack);
}

// --- page corner and layouts -----------------------------------------------------------------

TppPageCornerBitmap::TppPageCornerBitmap() {
    SetSize(225, 201);
    SetBackgroundColor(clBtnShadow);
}

// Only the top and left edges get a line. The white runs on to the right and bottom borders of the
// picture, so it looks like the corner of a larger page.
void TppPageCornerBitmap::Draw(TCanvas* canvas) {
    ppMetaLine(canvas, 39, 14, 224, 14, clBlack);
    ppMetaLine(canvas, 39, 14, 39, 200, clBlack);
    // Starts one pixel inside the two lines, so that it does not paint over them.
    ppMetaFillRect(canvas, 40, 15, 224, 200, clWhite);
}

// Changes the canvas's own font, which then holds for all texts up to the next call. Each property
// is set every time, so bold or colour does not carry over from the text before.
void TppPageCornerBitmap::SmallFont(TCanvas* canvas, int size, bool bold, TColor color) {
    TFont* font = canvas->Font();
    font->SetName(QStringLiteral("SMALL FONTS"));
    font->SetSize(size);
    font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    font->SetColor(color);
}

void TppLayoutBitmap::Draw(TCanvas* canvas) {
    TppPageCornerBitmap::Draw(canvas);
    SmallFont(canvas, 7, true, clSilver);
    Text(canvas, 49, 27, QStringLiteral("Customers"));
}

// The headings sit at the shared kColumns and kHeadingTop, which derived layouts use to line up
// their rules and values.
void TppStandardLayoutBitmap::Draw(TCanvas* canvas) {
    TppLayoutBitmap::Draw(canvas);
    SmallFont(canvas, 6, true, clBlack);
    for (int c = 0; c < 4; ++c)
        Text(canvas, kColumns[c], kHeadingTop, kHeadings[c]);
}

void TppSteppedLayoutBitmap::Draw(TCanvas* canvas) {
    TppStandardLayoutBitmap::Draw(canvas);
    // The two rules enclose the headings, 3 pixels above their top and 9 below it.
    ppMetaLine(canvas, 45, kHeadingTop - 3, 224, kHeadingTop - 3, clBlack);
    ppMetaLine(canvas, 45, kHeadingTop + 9, 224, kHeadingTop + 9, clBlack);
    SmallFont(canvas, 5, false, clBlack);
    int y = kHeadingTop + 14;
    // Each company's region and cities step down and to the right.
    const TSampleRow* rows = kSampleRows;
    // The limit is tested before a row starts, so a row begun just above 190 is still drawn in
    // full.
    for (int r = 0; r < 5 && y < 190; ++r) {
        if (r == 0 || rows[r].company != rows[r - 1].company) {
            Text(canvas, kColumns[0], y, QLatin1String(rows[r].company));
            // Company and region take a line of 9 pixels each before the city. Counted from the
            // first y, row 0 has its company at 0, region at 9, city and state at 18, and the next
            // row starts at 29.
            y += 9;
            Text(canvas, kColumns[1], y, QLatin1String(rows[r].region));
            y += 9;
        }
        Text(canvas, kColumns[2], y, QLatin1String(rows[r].city));
        Text(canvas, kColumns[3], y, QLatin1String(rows[r].state));
        y += 11;
    }
}

void TppBlockLayoutBitmap::Draw(TCanvas* canvas) {
    TppStandardLayoutBitmap::Draw(canvas);
    SmallFont(canvas, 5, false, clBlack);
    // A box starts 3 pixels left of its column, and here each box ends where the next one starts,
    // so neighbours share an edge. The last one ends just inside the picture.
    const int rights[4] = {kColumns[1] - 3, kColumns[2] - 3, kColumns[3] - 3, 222};
    for (int r = 0; r < 8; ++r) {
        // Rows are 15 apart and boxes 12 high, from y - 3 to y + 9, which leaves a gap of 3
        // between them.
        const int y = kHeadingTop + 14 + 15 * r;
        const char* values[4] = {kSampleRows[r].company, kSampleRows[r].region, kSampleRows[r].city,
                                 kSampleRows[r].state};
        for (int c = 0; c < 4; ++c) {
            ppMetaFrameRect(canvas, kColumns[c] - 3, y - 3, rights[c], y + 9, clBlack);
            Text(canvas, kColumns[c], y, QLatin1String(values[c]));
        }
    }
}

// Uses column positions of its own, so it builds on the plain layout and draws the headings
// itself.
void TppTabularLayoutBitmap::Draw(TCanvas* canvas) {
    TppLayoutBitmap::Draw(canvas);
    constexpr int columns[4] = {49, 98, 142, 182};
    constexpr int top = 43;
    constexpr int row = 12;
    SmallFont(canvas, 6, true, clBlack);
    for (int c = 0; c < 4; ++c)
        Text(canvas, columns[c], top + 3, kHeadings[c]);
    SmallFont(canvas, 5, false, clBlack);
    const int rows = 9;
    for (int r = 0; r < rows; ++r) {
        // There is one more row than samples, so the index wraps and the ninth row shows the first
        // sample again.
        const TSampleRow& s = kSampleRows[r % 8];
        const char* values[4] = {s.company, s.region, s.city, s.state};
        for (int c = 0; c < 4; ++c)
            Text(canvas, columns[c], top + row * (r + 1) + 3, QLatin1String(values[c]));
    }
    // The grid over the headings and every row.
    for (int r = 0; r <= rows + 1; ++r)
        ppMetaLine(canvas, 45, top + row * r, 224, top + row * r, clBlack);
    // Columns are divided 4 pixels left of their texts, at 45, 94, 138 and 178. The lines run from
    // 43 to 43 + 12 * 10 = 163, the ten rows being the headings and nine samples. The right side
    // stays open.
    for (int c = 0; c < 4; ++c)
        ppMetaLine(canvas, columns[c] - 4, top, columns[c] - 4, top + row * (rows + 1), clBlack);
}

// Shows three records one below the other, each field on a line of its own with the heading on the
// left.
void TppVerticalLayoutBitmap::Draw(TCanvas* canvas) {
    TppLayoutBitmap::Draw(canvas);
    int y = 45;
    for (int r = 0; r < 3; ++r) {
        ppMetaLine(canvas, 45, y - 4, 224, y - 4, clBlack);
        const char* values[4] = {kSampleRows[r].company, kSampleRows[r].region, kSampleRows[r].city,
                                 kSampleRows[r].state};
        for (int c = 0; c < 4; ++c) {
            // Heading and value use different fonts on the same line, so the font is switched
            // twice per field.
            SmallFont(canvas, 6, true, clBlack);
            Text(canvas, 49, y, kHeadings[c]);
            SmallFont(canvas, 5, false, clBlack);
            Text(canvas, 105, y, QLatin1String(values[c]));
            y += 11;
        }
        // A record takes 4 * 11 + 8 = 52 pixels, so records start at 45, 97 and 149.
        y += 8;
    }
    // Closes the last record at 201 - 4 = 197, still within the picture's height of 201.
    ppMetaLine(canvas, 45, y - 4, 224, y - 4, clBlack);
}

// Common to both left-aligned layouts, which add nothing but their rules on top.
void TppAlignLeftLayoutBitmap::Draw(TCanvas* canvas) {
    TppLayoutBitmap::Draw(canvas);
    SmallFont(canvas, 6, true, clGray);
    Text(canvas, 49, kGroupTops[0], QStringLiteral("Action Club"));
    Text(canvas, 49, kGroupTops[1], QStringLiteral("Southeast"));
    // Grey marks the outer groups and black the innermost one, to which the rows below belong.
    SmallFont(canvas, 6, true, clBlack);
    Text(canvas, 49, kGroupTops[2], QStringLiteral("Sarasota"));
    Text(canvas, 49, kHeadingTop, QStringLiteral("LOCATION"));
    // The number columns are given by their right edge, so headings and figures end at the same x,
    // 160 and 210.
    TextRight(canvas, 160, kHeadingTop, QStringLiteral("SQ. FT"));
    TextRight(canvas, 210, kHeadingTop, QStringLiteral("SALES"));
    SmallFont(canvas, 5, false, clBlack);
    // The three lists run in parallel and need kRows texts each: more do not compile, and fewer
    // leave null pointers at the end.
    const char* locations[kRows] = {"Main St.",  "Bay Front", "Airport", "Mall East",
                                    "Mall West", "Downtown",  "Harbour"};
    const char* areas[kRows] = {"1,200", "950", "2,400", "780", "1,050", "3,100", "640"};
    const char* sales[kRows] = {"12,450.00", "8,310.50",  "31,200.75", "5,980.00",
                                "10,120.25", "44,870.00", "6,015.40"};
    for (int r = 0; r < kRows; ++r) {
        const int y = kFirstRow + kRowHeight * r;
        Text(canvas, 49, y, QLatin1String(locations[r]));
        TextRight(canvas, 160, y, QLatin1String(areas[r]));
        TextRight(canvas, 210, y, QLatin1String(sales[r]));
    }
}

void TppAlignLeft1LayoutBitmap::Draw(TCanvas* canvas) {
    TppAlignLeftLayoutBitmap::Draw(canvas);
    // Two pairs of rules, one above and one below the report title at y 27.
    for (int y : {22, 24, 37, 39})
        ppMetaLine(canvas, 45, y, 224, y, clSilver);
    ppMetaLine(canvas, 45, kGroupTops[2] + 10, 224, kGroupTops[2] + 10, clGray);
    ppMetaLine(canvas, 45, kHeadingTop - 3, 224, kHeadingTop - 3, clBlack);
    ppMetaLine(canvas, 45, kHeadingTop + 9, 224, kHeadingTop + 9, clBlack);
}

void TppAlignLeft2LayoutBitmap::Draw(TCanvas* canvas) {
    TppAlignLeftLayoutBitmap::Draw(canvas);
    // Single rules here, in place of the double ones of the other left-aligned layout.
    for (int y : {23, 38})
        ppMetaLine(canvas, 45, y, 224, y, clSilver);
    // An open box around the first group heading: top, left and right, no bottom line.
    const int top = kGroupTops[0] - 3;
    const int bottom = kGroupTops[0] + 8;
    ppMetaLine(canvas, 45, top, 224, top, clGray);
    ppMetaLine(canvas, 45, top, 45, bottom, clGray);
    ppMetaLine(canvas, 224, top, 224, bottom, clGray);
    ppMetaLine(canvas, 45, kGroupTops[1] + 10, 224, kGroupTops[1] + 10, clGray);
    // Starts at 1, so the rules lie between rows, 2 pixels above a row's text, with none above the
    // first row.
    for (int r = 1; r < kRows; ++r) {
        const int y = kFirstRow + kRowHeight * r - 2;
        ppMetaLine(canvas, 45, y, 224, y, clSilver);
    }
}

void TppOutlineLayoutBitmap::Draw(TCanvas* canvas) {
    TppLayoutBitmap::Draw(canvas);
    // Group headings indented by level, then the rows under the deepest level.
    SmallFont(canvas, 6, true, clGray);
    // Each level is indented by 10 pixels more: 49, 59, 69, and 79 for the headings and rows.
    Text(canvas, 49, 45, QStringLiteral("Action Club"));
    Text(canvas, 59, 56, QStringLiteral("Southeast"));
    SmallFont(canvas, 6, true, clBlack);
    Text(canvas, 69, 67, QStringLiteral("Sarasota"));
    Text(canvas, 79, 79, QStringLiteral("LOCATION"));
    TextRight(canvas, 160, 79, QStringLiteral("SQ. FT"));
    TextRight(canvas, 210, 79, QStringLiteral("SALES"));
    SmallFont(canvas, 5, false, clBlack);
    // As in the left-aligned layouts, each list needs kRows texts, here the kRows of this class.
    const char* locations[kRows] = {"Main St.",  "Bay Front", "Airport",
                                    "Mall East", "Mall West", "Downtown"};
    const char* areas[kRows] = {"1,200", "950", "2,400", "780", "1,050", "3,100"};
    const char* sales[kRows] = {"12,450.00", "8,310.50",  "31,200.75",
                                "5,980.00",  "10,120.25", "44,870.00"};
    for (int r = 0; r < kRows; ++r) {
        const int y = kFirstRow + kRowHeight * r;
        Text(canvas, 79, y, QLatin1String(locations[r]));
        TextRight(canvas, 160, y, QLatin1String(areas[r]));
        TextRight(canvas, 210, y, QLatin1String(sales[r]));
    }
    // Totals of each level, outermost last.
    SmallFont(canvas, 5, true, clGray);
    // Starts 3 pixels below the space taken by the rows, so the totals move along if the number or
    // height of rows changes.
    const int totals = kFirstRow + kRowHeight * kRows + 3;
    const char* totalTexts[3] = {"112,947.50", "238,410.00", "510,662.25"};
    for (int level = 0; level < 3; ++level) {
        const int y = totals + 11 * level;
        // The rule ends at 210, the right edge of the sales figures, so each total stands under
        // its own line.
        ppMetaLine(canvas, 170, y - 2, 210, y - 2, clGray);
        TextRight(canvas, 210, y, QLatin1String(totalTexts[level]));
    }
}

void TppOutline2LayoutBitmap::Draw(TCanvas* canvas) {
    TppOutlineLayoutBitmap::Draw(canvas);
    for (int r = 1; r < kRows; ++r) {
        const int y = kFirstRow + kRowHeight * r - 2;
        // Starts at 75, 4 pixels left of the rows' indent of 79, so the group headings' margin
        // stays free.
        ppMetaLine(canvas, 75, y, 224, y, clSilver);
    }
}

// --- styles ----------------------------------------------------------------------------------

TppStyleBitmap::TppStyleBitmap()
    : titleFont_(NewObject<TFont>()), captionFont_(NewObject<TFont>()),
      detailFont_(NewObject<TFont>()) {}

// The fonts belong to this object and are held by plain pointers, so they are freed here, before
// the base does its part. Nothing may be drawn afterwards.
void TppStyleBitmap::BeforeDestruction() {
    FreeAndNil(titleFont_);
    FreeAndNil(captionFont_);
    FreeAndNil(detailFont_);
    TppPageCornerBitmap::BeforeDestruction();
}

// The style is built from an empty set, so bold or italic from an earlier call is dropped.
void TppStyleBitmap::SetFont(TFont* font, const QString& name, int size, bool bold, bool italic,
                             TColor color) {
    font->SetName(name);
    font->SetSize(size);
    TFontStyles style;
    if (bold) style.Include(fsBold);
    if (italic) style.Include(fsItalic);
    font->SetStyle(style);
    font->SetColor(color);
}

// Paints the same small report for all styles and then the enlarged box, where the fonts, bar and
// fill set by the derived constructor appear.
void TppStyleBitmap::Draw(TCanvas* canvas) {
    TppPageCornerBitmap::Draw(canvas);
    // A grey sample of the whole report behind the magnifier.
    SmallFont(canvas, 7, true, clGray);
    Text(canvas, 49, 22, QStringLiteral("Customers"));
    SmallFont(canvas, 5, true, clGray);
    constexpr int columns[4] = {49, 98, 142, 182};
    for (int c = 0; c < 4; ++c)
        Text(canvas, columns[c], 38, kHeadings[c]);
    SmallFont(canvas, 5, false, clGray);
    for (int r = 0; r < 3; ++r) {
        const TSampleRow& s = kSampleRows[r];
        const char* values[4] = {s.company, s.region, s.city, s.state};
        for (int c = 0; c < 4; ++c)
            Text(canvas, columns[c], 50 + 9 * r, QLatin1String(values[c]));
    }
    // Frames the grey sample, whose last row is at 50 + 9 * 2 = 68. It also leaves pen and brush
    // solid for the box.
    DottedFrame(canvas, 44, 18, 220, 78, clSilver);

    // The magnifier box that shows the style.
    ppMetaFillRect(canvas, 9, 85, 189, 156, clWhite);
    ppMetaFrameRect(canvas, 9, 85, 189, 156, clBlack);
    // A height of 3 gives a bar from y 89 to 91; a height of 0 means a single line at y 92, not
    // that there is no bar. ShowHighlightBar alone turns it off.
    if (ShowHighlightBar) {
        if (HighlightBarHeight > 0)
            ppMetaFillRect(canvas, 12, 89, 153, 89 + HighlightBarHeight - 1, HighlightBarColor);
        else
            ppMetaLine(canvas, 12, 92, 153, 92, HighlightBarColor);
    }
    // Compared as RGB values, so a system colour that turns out to be white counts as white. The
    // fill starts at y 92 and is drawn after the bar, so it would cover a bar of height 0.
    if (ColorToRGB(FillColor) != ColorToRGB(clWhite))
        ppMetaFillRect(canvas, 12, 92, 152, 133, FillColor);
    canvas->Font()->Assign(titleFont_);
    // The title is not drawn through Text, which clears the brush: its background is painted in
    // the fill colour and so blends with the area around it.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FillColor);
    ppMetaTextOut(canvas, 15, 100, QStringLiteral("Customers"));
    canvas->Font()->Assign(captionFont_);
    Text(canvas, 18, 148, QStringLiteral("Company"));
    canvas->Font()->Assign(detailFont_);
    Text(canvas, 19, 170, QStringLiteral("Action Club"));
}

// The base constructor has already made the three fonts, so a style only fills them in and sets
// the bar. Nothing is painted until Draw reads these values.
TppBoldStyleBitmap::TppBoldStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("TIMES NEW ROMAN"), 19, true, false, clMaroon);
    SetFont(CaptionFont(), QStringLiteral("ARIAL"), 10, true, false, clMaroon);
    SetFont(DetailFont(), QStringLiteral("TIMES NEW ROMAN"), 9, false, false, clBlack);
    HighlightBarColor = clBlack;
    HighlightBarHeight = 3;
}

TppCasualStyleBitmap::TppCasualStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("ARIAL"), 19, true, false, clTeal);
    SetFont(CaptionFont(), QStringLiteral("ARIAL"), 10, true, false, clBlack);
    SetFont(DetailFont(), QStringLiteral("ARIAL"), 10, false, false, clBlack);
    HighlightBarColor = clTeal;
    HighlightBarHeight = 3;
}

TppCompactStyleBitmap::TppCompactStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("HAETTENSCHWEILER"), 28, false, false, clBlack);
    SetFont(CaptionFont(), QStringLiteral("HAETTENSCHWEILER"), 14, false, false, clBlack);
    SetFont(DetailFont(), QStringLiteral("ARIAL"), 8, false, false, clBlack);
    HighlightBarColor = clBlack;
    // Draws the bar as a thin line instead of a block.
    HighlightBarHeight = 0;
}

TppCorporateStyleBitmap::TppCorporateStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("TIMES NEW ROMAN"), 20, true, true, clNavy);
    SetFont(CaptionFont(), QStringLiteral("TIMES NEW ROMAN"), 11, true, true, clNavy);
    SetFont(DetailFont(), QStringLiteral("ARIAL"), 8, false, false, clBlack);
    HighlightBarColor = clSilver;
    HighlightBarHeight = 3;
}

TppFormalStyleBitmap::TppFormalStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("TIMES NEW ROMAN"), 24, false, false, clBlack);
    SetFont(CaptionFont(), QStringLiteral("TIMES NEW ROMAN"), 10, true, false, clBlack);
    SetFont(DetailFont(), QStringLiteral("TIMES NEW ROMAN"), 8, false, false, clBlack);
    HighlightBarColor = clBlack;
    // A thin line here as well.
    HighlightBarHeight = 0;
}

TppSoftGrayStyleBitmap::TppSoftGrayStyleBitmap() {
    SetFont(TitleFont(), QStringLiteral("ARIAL"), 19, true, false, clWhite);
    SetFont(CaptionFont(), QStringLiteral("ARIAL"), 9, true, false, clBlack);
    SetFont(DetailFont(), QStringLiteral("TIMES NEW ROMAN"), 11, false, false, clBlack);
    ShowHighlightBar = false;
    // The white title needs this darker fill; on a white box it would not be seen.
    FillColor = clSilver;
}

// --- orientation -----------------------------------------------------------------------------

TppOrientationBitmap::TppOrientationBitmap() {
    // The size is left to the derived constructors, and DrawSheet works out the sheet from it.
    SetBackgroundColor(clSilver);
}

// Draws the page to fill the whole picture, whatever its size, with the glyph's top left corner at
// dx, dy.
void TppOrientationBitmap::DrawSheet(TCanvas* canvas, int dx, int dy) {
    const int right = Width() - 1;
    const int bottom = Height() - 1;
    constexpr int fold = 6;
    // Two fills leave out the square of 6 by 6 pixels at the top right, where the background stays
    // visible beyond the fold.
    ppMetaFillRect(canvas, 0, 0, right - fold, bottom, clWhite);
    ppMetaFillRect(canvas, right - fold, fold, right, bottom, clWhite);
    // Fills the flap below the diagonal line by line: at i = 3 from right - 5 to right - 3. The
    // diagonal itself is drawn later.
    for (int i = 1; i < fold; ++i)
        ppMetaLine(canvas, right - fold + 1, i, right - fold + i, i, clSilver);
    // The outline follows the cut corner: the top edge stops 6 pixels early, the right edge starts
    // 6 lower, and the diagonal joins them.
    ppMetaLine(canvas, 0, 0, right - fold, 0, clBlack);
    ppMetaLine(canvas, 0, 0, 0, bottom, clBlack);
    ppMetaLine(canvas, 0, bottom, right, bottom, clBlack);
    ppMetaLine(canvas, right, fold, right, bottom, clBlack);
    ppMetaLine(canvas, right - fold, 0, right, fold, clBlack);
    ppMetaLine(canvas, right - fold, 1, right - fold, fold, clGray);
    ppMetaLine(canvas, right - fold, fold, right - 1, fold, clGray);
    // The letter-like glyph: a capital A, the same at every offset.
    const TColor grey = clGray;
    // Each slanted stroke is drawn twice, one pixel apart, to make it thicker. The glyph takes 10
    // pixels across and 12 down from its offset.
    ppMetaLine(canvas, dx, dy + 12, dx + 4, dy, grey);
    ppMetaLine(canvas, dx + 1, dy + 12, dx + 5, dy, grey);
    ppMetaLine(canvas, dx + 5, dy, dx + 9, dy + 12, grey);
    ppMetaLine(canvas, dx + 6, dy, dx + 10, dy + 12, grey);
    ppMetaLine(canvas, dx + 3, dy + 7, dx + 7, dy + 7, grey);
}

TppPortraitBitmap::TppPortraitBitmap() {
    SetSize(26, 32);
}

void TppPortraitBitmap::Draw(TCanvas* canvas) {
    // Puts the glyph at x 6 to 16 and y 10 to 22 on a sheet of 26 by 32.
    DrawSheet(canvas, 6, 10);
}

TppLandscapeBitmap::TppLandscapeBitmap() {
    // The portrait size with width and height exchanged.
    SetSize(32, 26);
}

void TppLandscapeBitmap::Draw(TCanvas* canvas) {
    // The glyph is not turned with the sheet, only moved: x 9 to 19 and y 7 to 19.
    DrawSheet(canvas, 9, 7);
}

// --- choice --------------------------------------------------------------------------------

TppMetaBitmapClass ppLayoutBitmapClass(int layoutType) {
    // Gives back the class to use and creates no picture itself.
    switch (layoutType) {
    case 0:
        return &ppMetaBitmapClass<TppVerticalLayoutBitmap>;
    case 1:
        return &ppMetaBitmapClass<TppTabularLayoutBitmap>;
    case 2:
        return &ppMetaBitmapClass<TppSteppedLayoutBitmap>;
    case 3:
        return &ppMetaBitmapClass<TppBlockLayoutBitmap>;
    case 4:
        return &ppMetaBitmapClass<TppOutline1LayoutBitmap>;
    case 5:
        return &ppMetaBitmapClass<TppOutline2LayoutBitmap>;
    case 6:
        return &ppMetaBitmapClass<TppAlignLeft1LayoutBitmap>;
    // Takes 7 and also any number outside the list, negative ones included, so there is always a
    // class to return.
    default:
        return &ppMetaBitmapClass<TppAlignLeft2LayoutBitmap>;
    }
}

TppMetaBitmapClass ppStyleBitmapClass(int styleType) {
    switch (styleType) {
    case 0:
        return &ppMetaBitmapClass<TppBoldStyleBitmap>;
    case 1:
        return &ppMetaBitmapClass<TppCasualStyleBitmap>;
    case 2:
        return &ppMetaBitmapClass<TppCompactStyleBitmap>;
    case 3:
        return &ppMetaBitmapClass<TppCorporateStyleBitmap>;
    case 4:
        return &ppMetaBitmapClass<TppFormalStyleBitmap>;
    // Stands for 5 and for any unknown number.
    default:
        return &ppMetaBitmapClass<TppSoftGrayStyleBitmap>;
    }
}

TppMetaBitmapClass ppOrientationBitmapClass(int orientation) {
    // Any value other than 0 means landscape.
    if (orientation == 0) return &ppMetaBitmapClass<TppPortraitBitmap>;
    return &ppMetaBitmapClass<TppLandscapeBitmap>;
}
