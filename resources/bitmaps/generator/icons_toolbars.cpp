// The pictures of the designer's toolbars.

#include "resources/bitmaps/generator/icons.h"

#include <string>

namespace {

// Five lines of text; the short ones span shortLeft to shortRight.
void TextLines(Art& a, int shortLeft, int shortRight, bool justified) {
    // The lines lie three rows apart, at rows 2, 5, 8, 11 and 14. Unjustified text has its short
    // lines at i = 1 and 3, rows 5 and 11; justified text has just the last one, row 14.
    for (int i = 0; i < 5; ++i) {
        const bool isShort = justified ? i == 4 : i % 2 == 1;
        if (isShort)
            a.HLine(shortLeft, shortRight, 2 + 3 * i, Ink::Line);
        else
            a.HLine(1, 14, 2 + 3 * i, Ink::Line);
    }
}

// The bar takes rows 12 to 15 across 16 columns. The colour buttons draw it last, so a symbol that
// reached below row 11 would be painted over.
void ColourBar(Art& a) {
    a.Fill(0, 12, 16, 4, Ink::Black);
}

} // namespace

// main() runs a drawing at scale 1 and again at scale 2, so it must keep no state and use icon
// coordinates, not image pixels. A name may be added once across the whole set: main() stops at a
// second one, before it writes bitmaps.qrc.
void AddToolbarIcons(Icons& icons) {
    // Standard.
    Add(icons, "PPNEW", [](Art& a) { a.Page(3, 1, 10, 14, 3); });
    Add(icons, "PPOPEN", [](Art& a) {
        a.Fill(2, 2, 4, 1, Ink::DarkYellow);
        a.Box(1, 3, 12, 11, Ink::Yellow, Ink::DarkYellow);
        a.Polygon({{4, 7}, {16, 7}, {13, 14}, {1, 14}}, Ink::Orange);
        QPainterPath flap;
        flap.moveTo(4, 7);
        flap.lineTo(15, 7);
        flap.lineTo(12, 13);
        flap.lineTo(1, 13);
        flap.closeSubpath();
        // The outline's points differ from the fill's: its right corners lie one unit further left
        // and its lower edge one higher, (15, 7) against (16, 7) and 13 against 14. Move both sets
        // together.
        a.Outline(flap, Ink::DarkYellow);
    });
    Add(icons, "PPSAVE", [](Art& a) {
        a.Box(1, 1, 14, 14, Ink::Blue, Ink::DarkBlue);
        a.Fill(4, 2, 8, 5, Ink::Paper);
        a.HLine(5, 10, 3, Ink::Grey);
        a.HLine(5, 10, 5, Ink::Grey);
        a.Box(4, 9, 8, 6, Ink::LightBlue, Ink::DarkBlue);
        a.Fill(8, 10, 2, 4, Ink::DarkBlue);
    });
    Add(icons, "PPPAGESETUP", [](Art& a) {
        a.Page(2, 1, 12, 14, 3);
        a.DottedHLine(4, 10, 5, Ink::Blue);
        a.DottedHLine(4, 10, 12, Ink::Blue);
        a.DottedVLine(4, 5, 12, Ink::Blue);
        a.DottedVLine(10, 5, 12, Ink::Blue);
    });
    Add(icons, "PPPRINT", [](Art& a) {
        // Drawn from back to front. The upper sheet ends in row 6, where the body starts and
        // covers it; the lower sheet is painted last, over the body's rows 11 and 12.
        a.Box(4, 1, 8, 6, Ink::Paper, Ink::PaperEdge);
        a.Box(1, 6, 14, 7, Ink::Shade, Ink::Line);
        a.HLine(3, 12, 8, Ink::DarkGrey);
        a.Dot(12, 10, Ink::Green);
        a.Box(3, 11, 10, 4, Ink::Paper, Ink::PaperEdge);
    });
    Add(icons, "PPPRINTPREVIEW", [](Art& a) {
        a.Page(1, 1, 10, 13, 3);
        a.HLine(3, 7, 5, Ink::Grey);
        a.HLine(3, 7, 7, Ink::Grey);
        a.Line(12, 12, 14, 14, Ink::Line, 2);
        a.Ellipse(QRectF(6, 6, 7, 7), Ink::LightBlue, Ink::Line);
    });
    Add(icons, "PPCUT", [](Art& a) {
        a.Line(5, 1, 9, 9, Ink::DarkGrey);
        a.Line(10, 1, 6, 9, Ink::DarkGrey);
        a.Ellipse(QRectF(2, 9, 5, 6), QColor(), Ink::Red);
        a.Ellipse(QRectF(9, 9, 5, 6), QColor(), Ink::Red);
    });
    Add(icons, "PPCOPY", [](Art& a) {
        a.Page(1, 1, 9, 11, 2);
        // Painted second, so it covers the first page where they overlap, from column 6 and row 4
        // on.
        a.Page(6, 4, 9, 11, 2);
        a.HLine(8, 12, 9, Ink::Grey);
        a.HLine(8, 12, 11, Ink::Grey);
    });
    Add(icons, "PPPASTE", [](Art& a) {
        a.Box(1, 2, 11, 13, Ink::DarkYellow, Ink::Line);
        a.Box(4, 1, 5, 3, Ink::Grey, Ink::Line);
        a.Page(7, 6, 8, 9, 2);
        a.HLine(9, 12, 10, Ink::Grey);
        a.HLine(9, 12, 12, Ink::Grey);
    });

    // Format.
    Add(icons, "PPBOLD", [](Art& a) { a.Text(QRect(0, 0, 16, 16), "B", 13, Ink::Line, true); });
    Add(icons, "PPITALIC", [](Art& a) {
        a.Text(QRect(0, 0, 16, 16), "I", 13, Ink::Line, true, true, Qt::AlignCenter,
               QStringLiteral("Liberation Serif"));
    });
    Add(icons, "PPUNDERLINE", [](Art& a) {
        a.Text(QRect(0, 0, 16, 13), "U", 12, Ink::Line, true);
        a.HLine(3, 12, 14, Ink::Line);
    });
    Add(icons, "PPALIGNLEFT", [](Art& a) { TextLines(a, 1, 9, false); });
    // Columns 4 to 11 leave three of the long line's columns free at each end, 1 to 3 and 12 to
    // 14, which centres the short lines.
    Add(icons, "PPALIGNCENTER", [](Art& a) { TextLines(a, 4, 11, false); });
    Add(icons, "PPALIGNRIGHT", [](Art& a) { TextLines(a, 6, 14, false); });
    Add(icons, "PPFULLJUSTIFY", [](Art& a) { TextLines(a, 1, 9, true); });
    Add(icons, "PPANCHORS", [](Art& a) {
        a.Ellipse(QRectF(6, 0, 4, 4), QColor(), Ink::Line);
        a.Fill(7, 4, 2, 10, Ink::Line);
        a.HLine(4, 11, 5, Ink::Line);
        QPainterPath arms;
        arms.moveTo(2.5, 9.5);
        // Both curves have their control point at height 14.5, like the point where they meet, so
        // they join at (8, 14.5) without a kink. The arms are symmetric about x = 8: 2.5 mirrors
        // 13.5 and 3 mirrors 13.
        arms.quadTo(3, 14.5, 8, 14.5);
        arms.quadTo(13, 14.5, 13.5, 9.5);
        a.Outline(arms, Ink::Line, 1);
        a.Polygon({{1, 10}, {4, 10}, {2.5, 8}}, Ink::Line);
        a.Polygon({{12, 10}, {15, 10}, {13.5, 8}}, Ink::Line);
    });
    Add(icons, "PPBORDER", [](Art& a) {
        a.DottedHLine(3, 13, 8, Ink::Grey);
        a.DottedVLine(8, 3, 13, Ink::Grey);
        // Two frames, one inside the other, make a border two units thick. They come after the
        // dotted lines and so cover the dots that reach row or column 13, where the inner frame
        // runs.
        a.Frame(1, 1, 14, 14, Ink::Line);
        a.Frame(2, 2, 12, 12, Ink::Line);
    });
    Add(icons, "PPBRINGTOFRONT", [](Art& a) {
        a.Box(1, 1, 9, 9, Ink::Shade, Ink::Grey);
        // Both order pictures use the same two squares, and the lower right one, painted last,
        // lies on top. Here that one is blue; in PPSENDTOBACK blue goes to the square underneath.
        a.Box(6, 6, 9, 9, Ink::Blue, Ink::DarkBlue);
    });
    Add(icons, "PPSENDTOBACK", [](Art& a) {
        a.Box(1, 1, 9, 9, Ink::Blue, Ink::DarkBlue);
        a.Box(6, 6, 9, 9, Ink::Shade, Ink::Grey);
    });

    // Size.
    Add(icons, "PPSHRINKWIDTH", [](Art& a) {
        // In the four size pictures grey is the size before and blue the size after: here 14 wide
        // becomes 7, in PPGROWWIDTH 7 becomes 14.
        a.Box(1, 2, 14, 5, Ink::Shade, Ink::Grey);
        a.Box(1, 9, 7, 5, Ink::Blue, Ink::DarkBlue);
        a.ArrowLeft(8, 4, 5, Ink::Line);
    });
    Add(icons, "PPGROWWIDTH", [](Art& a) {
        a.Box(1, 2, 7, 5, Ink::Shade, Ink::Grey);
        a.Box(1, 9, 14, 5, Ink::Blue, Ink::DarkBlue);
        a.ArrowRight(13, 4, 5, Ink::Line);
    });
    Add(icons, "PPSHRINKHEIGHT", [](Art& a) {
        a.Box(2, 1, 5, 14, Ink::Shade, Ink::Grey);
        a.Box(9, 1, 5, 7, Ink::Blue, Ink::DarkBlue);
        a.ArrowUp(4, 8, 5, Ink::Line);
    });
    Add(icons, "PPGROWHEIGHT", [](Art& a) {
        a.Box(2, 1, 5, 7, Ink::Shade, Ink::Grey);
        a.Box(9, 1, 5, 14, Ink::Blue, Ink::DarkBlue);
        a.ArrowDown(4, 13, 5, Ink::Line);
    });

    // Nudge.
    Add(icons, "PPNUDGEUP", [](Art& a) {
        // The nudge pictures mirror one another about 7.5: a box over 8 to 14 becomes one over 1
        // to 7, and the arrow's 1 becomes 14.
        a.Box(4, 8, 7, 7, Ink::Blue, Ink::DarkBlue);
        a.ArrowUp(7, 1, 4, Ink::Line);
    });
    Add(icons, "PPNUDGEDOWN", [](Art& a) {
        a.Box(4, 1, 7, 7, Ink::Blue, Ink::DarkBlue);
        a.ArrowDown(7, 14, 4, Ink::Line);
    });
    Add(icons, "PPNUDGELEFT", [](Art& a) {
        a.Box(8, 4, 7, 7, Ink::Blue, Ink::DarkBlue);
        a.ArrowLeft(1, 7, 4, Ink::Line);
    });
    Add(icons, "PPNUDGERIGHT", [](Art& a) {
        a.Box(1, 4, 7, 7, Ink::Blue, Ink::DarkBlue);
        a.ArrowRight(14, 7, 4, Ink::Line);
    });

    // Align or space.
    Add(icons, "PPALIGNLEFTEDGES", [](Art& a) {
        a.VLine(1, 0, 15, Ink::Line);
        a.Box(3, 2, 11, 5, Ink::Blue, Ink::DarkBlue);
        a.Box(3, 9, 7, 5, Ink::LightBlue, Ink::DarkBlue);
    });
    Add(icons, "PPALIGNRIGHTEDGES", [](Art& a) {
        a.VLine(14, 0, 15, Ink::Line);
        // Aligning right means counting the widths in: 2 + 11 and 6 + 7 both give 13, so both
        // boxes end in column 12 and column 13 stays free before the line.
        a.Box(2, 2, 11, 5, Ink::Blue, Ink::DarkBlue);
        a.Box(6, 9, 7, 5, Ink::LightBlue, Ink::DarkBlue);
    });
    Add(icons, "PPALIGNTOPEDGES", [](Art& a) {
        a.HLine(0, 15, 1, Ink::Line);
        a.Box(2, 3, 5, 11, Ink::Blue, Ink::DarkBlue);
        a.Box(9, 3, 5, 7, Ink::LightBlue, Ink::DarkBlue);
    });
    Add(icons, "PPALIGNBOTTOMEDGES", [](Art& a) {
        a.HLine(0, 15, 14, Ink::Line);
        a.Box(2, 2, 5, 11, Ink::Blue, Ink::DarkBlue);
        a.Box(9, 6, 5, 7, Ink::LightBlue, Ink::DarkBlue);
    });
    Add(icons, "PPALIGNVERTICALCENTERS", [](Art& a) {
        a.Box(1, 2, 13, 5, Ink::Blue, Ink::DarkBlue);
        a.Box(4, 9, 7, 5, Ink::LightBlue, Ink::DarkBlue);
        // Boxes over columns 1 to 13 and 4 to 10 share the middle column 7; an even width would
        // have no middle column. The line is painted last to show across both.
        a.DottedVLine(7, 0, 15, Ink::Red);
    });
    Add(icons, "PPALIGNHORIZONTALCENTERS", [](Art& a) {
        a.Box(2, 1, 5, 13, Ink::Blue, Ink::DarkBlue);
        a.Box(9, 4, 5, 7, Ink::LightBlue, Ink::DarkBlue);
        a.DottedHLine(0, 15, 7, Ink::Red);
    });
    Add(icons, "PPSPACEHORIZONTALLY", [](Art& a) {
        a.Box(1, 4, 3, 8, Ink::Blue, Ink::DarkBlue);
        a.Box(6, 2, 3, 12, Ink::Blue, Ink::DarkBlue);
        a.Box(11, 5, 3, 6, Ink::Blue, Ink::DarkBlue);
        // The boxes start five columns apart and are three wide, so both gaps are two wide:
        // columns 4 to 5 and 9 to 10, marked in red.
        a.HLine(4, 5, 15, Ink::Red);
        a.HLine(9, 10, 15, Ink::Red);
    });
    Add(icons, "PPSPACEVERTICALLY", [](Art& a) {
        a.Box(4, 1, 8, 3, Ink::Blue, Ink::DarkBlue);
        a.Box(2, 6, 12, 3, Ink::Blue, Ink::DarkBlue);
        a.Box(5, 11, 6, 3, Ink::Blue, Ink::DarkBlue);
        a.VLine(15, 4, 5, Ink::Red);
        a.VLine(15, 9, 10, Ink::Red);
    });
    Add(icons, "PPCENTERHORIZONTALLY", [](Art& a) {
        a.Frame(0, 1, 16, 14, Ink::Grey);
        // Six columns centred in a frame of 16 leave five on each side, so the box starts at 5.
        a.Box(5, 4, 6, 8, Ink::Blue, Ink::DarkBlue);
        a.ArrowRight(4, 8, 2, Ink::Line);
        a.ArrowLeft(11, 8, 2, Ink::Line);
    });
    Add(icons, "PPCENTERVERTICALLY", [](Art& a) {
        a.Frame(1, 0, 14, 16, Ink::Grey);
        a.Box(4, 5, 8, 6, Ink::Blue, Ink::DarkBlue);
        a.ArrowDown(8, 4, 2, Ink::Line);
        a.ArrowUp(8, 11, 2, Ink::Line);
    });

    // The palette's selection tool, the report button, the stand-in for a missing picture.
    Add(icons, "PPSELECTOBJECT", [](Art& a) {
        const std::vector<QPointF> arrow = {{3, 1},     {3, 14}, {6, 11},   {8, 15.5},
                                            {10, 14.5}, {8, 10}, {12.5, 10}};
        a.Polygon(arrow, Ink::Line);
        // A smaller arrow laid over the first one; the dark rim it leaves uncovered is the
        // outline.
        a.Polygon({{4, 3}, {4, 11.5}, {6.2, 9.3}, {8.4, 13.8}, {8.9, 13.6}, {6.9, 9}, {10, 9}},
                  Ink::Paper);
    });
    Add(icons, "PPSELECTREPORT", [](Art& a) {
        a.Page(2, 1, 12, 14, 3);
        a.Fill(4, 4, 6, 2, Ink::Blue);
        a.HLine(4, 10, 8, Ink::Grey);
        a.HLine(4, 10, 10, Ink::Grey);
        a.HLine(4, 8, 12, Ink::Grey);
    });
    Add(icons, "PPNOBITMAP", [](Art& a) {
        a.DottedHLine(1, 14, 1, Ink::Grey);
        // The lower and right lines begin at 2, because the left line already runs to the corner
        // (1, 14) and the top line to (14, 1).
        a.DottedHLine(2, 14, 14, Ink::Grey);
        a.DottedVLine(1, 1, 14, Ink::Grey);
        a.DottedVLine(14, 2, 14, Ink::Grey);
        a.Text(QRect(2, 2, 12, 12), "?", 11, Ink::DarkGrey, true);
    });
    // main() makes the mask black where the picture is drawn and white elsewhere, so the empty
    // space inside the dotted frame comes out white.
    AddMask(icons, "PPNOBITMAPMASK", "PPNOBITMAP");

    // Colour buttons: the symbol above, the colour bar (rows 12 to 15) below.
    Add(icons, "PPFONTCOLOR", [](Art& a) {
        a.Text(QRect(0, 0, 16, 12), "A", 12, Ink::Line, true);
        ColourBar(a);
    });
    Add(icons, "PPLINECOLOR", [](Art& a) {
        a.Polygon({{2, 11}, {3, 8}, {10, 1}, {13, 4}, {6, 11}}, Ink::Yellow);
        QPainterPath pencil;
        pencil.moveTo(2, 11);
        pencil.lineTo(3, 8);
        pencil.lineTo(10, 1);
        pencil.lineTo(13, 4);
        pencil.lineTo(6, 11);
        pencil.closeSubpath();
        a.Outline(pencil, Ink::Line);
        a.Line(3, 8, 5, 10, Ink::Line);
        ColourBar(a);
    });
    Add(icons, "PPFILLCOLOR", [](Art& a) {
        a.Polygon({{2.5, 5.5}, {7.5, 0.5}, {12.5, 5.5}, {7.5, 10.5}}, Ink::LightBlue);
        QPainterPath bucket;
        bucket.moveTo(2.5, 5.5);
        bucket.lineTo(7.5, 0.5);
        bucket.lineTo(12.5, 5.5);
        bucket.lineTo(7.5, 10.5);
        bucket.closeSubpath();
        a.Outline(bucket, Ink::Line);
        a.Fill(13, 6, 2, 5, Ink::Blue);
        ColourBar(a);
    });
    Add(icons, "PPHIGHLIGHTCOLOR", [](Art& a) {
        a.Polygon({{4, 8}, {10, 2}, {13, 5}, {7, 11}}, Ink::Yellow);
        QPainterPath pen;
        pen.moveTo(4, 8);
        pen.lineTo(10, 2);
        pen.lineTo(13, 5);
        pen.lineTo(7, 11);
        pen.closeSubpath();
        a.Outline(pen, Ink::Line);
        // The nib's right side, (3, 8) to (6, 11), runs one unit left of the body's end, (4, 8) to
        // (7, 11).
        a.Polygon({{1, 11}, {3, 8}, {6, 11}}, Ink::DarkGrey);
        ColourBar(a);
    });
    // A new colour button needs its name in this list to get a mask. The temporary string lives
    // until AddMask returns, so the pointer passed is valid just for the call.
    for (const char* kind : {"PPFONTCOLOR", "PPLINECOLOR", "PPFILLCOLOR", "PPHIGHLIGHTCOLOR"})
        AddMask(icons, (std::string(kind) + "MASK").c_str(), kind);
}
