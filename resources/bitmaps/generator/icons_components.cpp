// The component palette's pictures (with their masks) and the New dialog's pictures.

#include "resources/bitmaps/generator/icons.h"

#include <string>

namespace {

void Label(Art& a) {
    // The text box stops at row 14, leaving row 15 for the line.
    a.Text(QRect(0, 0, 16, 15), "A", 14, Ink::Blue, true);
    a.HLine(1, 14, 15, Ink::Line);
}

void Memo(Art& a) {
    a.Page(2, 1, 12, 14, 3);
    for (int y = 5; y <= 12; y += 2)
        a.HLine(4, y == 12 ? 8 : 11, y, Ink::Grey);
}

void RichText(Art& a) {
    a.Page(2, 1, 12, 14, 3);
    // The letter's box ends at column 8, so the short line at row 6 can start beside it at column
    // 9.
    a.Text(QRect(3, 3, 6, 7), "A", 7, Ink::Red, true);
    a.HLine(9, 11, 6, Ink::Blue);
    a.HLine(4, 11, 10, Ink::Green);
    a.HLine(4, 9, 12, Ink::Blue);
}

void Image(Art& a) {
    a.Box(1, 2, 14, 12, Ink::LightBlue, Ink::Line);
    a.Ellipse(QRectF(9, 4, 3, 3), Ink::Yellow);
    // Polygon points are cell edges: 2 to 14 across and 13 at the base fill columns 2 to 13 down
    // to row 12, just inside the box's frame.
    a.Polygon({{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}}, Ink::Green);
}

void BarCode(Art& a) {
    // Neighbouring columns such as 3 and 4 join into one wide bar.
    const int bars[] = {1, 3, 4, 6, 8, 9, 11, 13, 14};
    for (int x : bars)
        a.VLine(x, 2, 13, Ink::Black);
    // The outermost bars reach one row lower than the others.
    a.VLine(1, 14, 14, Ink::Black);
    a.VLine(14, 14, 14, Ink::Black);
}

void Sum(Art& a) {
    a.Text(QRect(0, 0, 14, 15), QString(QChar(0x03A3)), 14, Ink::Line, true);
}

// A data-aware picture: the plain one with the drum at its bottom right.
std::function<void(Art&)> Data(void (*plain)(Art&)) {
    // The function pointer is captured by value, so the drawing can be kept and run after Data has
    // returned. The drum is 7 cells wide, so from (9, 9) it ends in the last column and row of a
    // 16 by 16 picture, and it is drawn last to lie on top.
    return [plain](Art& a) {
        plain(a);
        a.DataBadge(9, 9);
    };
}

// The large page of the New dialog's pictures.
void WizardPage(Art& a) {
    // The sheet takes columns 4 to 23, which leaves the 8 columns on the right for the sparks of
    // Wand.
    a.Page(4, 2, 20, 28, 5);
}

void Wand(Art& a) {
    a.Line(19, 29, 28, 20, Ink::Line, 2);
    // Painted over the end of the dark line to give the wand a light tip, so it has to come
    // second.
    a.Line(27, 21, 28, 20, Ink::Paper, 2);
    // Each spark is a plus sign of 3 by 3 cells around its centre. The comma makes both fills the
    // body of the loop. The spark at (30, 18) reaches column 31, the last one of a 32 cell
    // picture.
    for (auto [x, y] : {std::pair{28, 14}, std::pair{30, 18}, std::pair{25, 16}, std::pair{29, 22}})
        a.Fill(x - 1, y, 3, 1, Ink::Orange), a.Fill(x, y - 1, 1, 3, Ink::Orange);
}

} // namespace

// Fills the list in two steps: a table of palette pictures, each added together with its mask,
// then the larger pictures, which get no mask. Add takes its own copy of each drawing, so the
// table may end with this function.
void AddComponentIcons(Icons& icons) {
    struct Picture {
        const char* name;
        std::function<void(Art&)> draw;
    };
    const Picture pictures[] = {
        {"TPPLABEL", Label},
        {"TPPMEMO", Memo},
        {"TPPRICHTEXT", RichText},
        {"TPPSYSTEMVARIABLE",
         [](Art& a) {
             a.Ellipse(QRectF(1, 1, 14, 14), Ink::Paper, Ink::Line);
             a.VLine(7, 3, 7, Ink::Line);
             a.HLine(7, 11, 7, Ink::Line);
             // Comes after both hands, since it recolours the cell where they meet.
             a.Dot(7, 7, Ink::Red);
         }},
        {"TPPVARIABLE",
         [](Art& a) {
             a.Box(1, 3, 14, 10, Ink::Paper, Ink::Line);
             a.Text(QRect(1, 3, 14, 10), "x", 10, Ink::Blue, true, true, Qt::AlignCenter,
                    QStringLiteral("Liberation Serif"));
         }},
        {"TPPIMAGE", Image},
        {"TPPSHAPE",
         [](Art& a) {
             a.Box(1, 6, 8, 8, Ink::LightBlue, Ink::DarkBlue);
             a.Ellipse(QRectF(6, 1, 9, 9), Ink::Yellow, Ink::DarkYellow);
         }},
        {"TPPLINE", [](Art& a) { a.Line(2, 13, 13, 2, Ink::Line, 2); }},
        {"TPPBARCODE", BarCode},
        {"TPPDBTEXT", Data(Label)},
        {"TPPDBMEMO", Data(Memo)},
        {"TPPDBRICHTEXT", Data(RichText)},
        {"TPPDBCALC", Data(Sum)},
        {"TPPDBIMAGE", Data(Image)},
        {"TPPDBBARCODE", Data(BarCode)},
        {"TPPREGION",
         [](Art& a) {
             a.DottedHLine(0, 15, 0, Ink::Blue);
             // Starting the bottom row and the right column at 1 keeps every other cell set around
             // the corners: the top row ends at (14, 0), and the next set cell is (15, 1).
             a.DottedHLine(1, 15, 15, Ink::Blue);
             a.DottedVLine(0, 0, 15, Ink::Blue);
             a.DottedVLine(15, 1, 15, Ink::Blue);
             a.Box(3, 3, 6, 4, Ink::Shade, Ink::Grey);
             a.Box(7, 9, 6, 4, Ink::Shade, Ink::Grey);
         }},
        {"TPPSUBREPORT",
         [](Art& a) {
             a.Page(0, 0, 12, 15, 3);
             // Drawn second so that it covers the lower right part of the first page.
             a.Page(5, 5, 11, 11, 2);
             a.Fill(7, 8, 6, 2, Ink::Blue);
             a.HLine(7, 12, 12, Ink::Grey);
         }},
        {"TPPPAGEBREAK",
         [](Art& a) {
             a.Fill(3, 0, 10, 6, Ink::Paper);
             // The side edges run to the picture's border, and the lower sheet's do too, so both
             // sheets seem to go on beyond it. Their facing edges are rows 5 and 10, with the
             // dotted break between them at row 8.
             a.VLine(2, 0, 5, Ink::PaperEdge);
             a.VLine(13, 0, 5, Ink::PaperEdge);
             a.HLine(2, 13, 5, Ink::PaperEdge);
             a.DottedHLine(0, 15, 8, Ink::Red);
             a.Fill(3, 11, 10, 5, Ink::Paper);
             a.VLine(2, 10, 15, Ink::PaperEdge);
             a.VLine(13, 10, 15, Ink::PaperEdge);
             a.HLine(2, 13, 10, Ink::PaperEdge);
         }},
        {"TPPCALC",
         [](Art& a) {
             a.Box(3, 1, 10, 14, Ink::Shade, Ink::Line);
             a.Fill(4, 2, 8, 3, Ink::LightGreen);
             // Six keys of 2 by 2 cells with one cell between them; the orange bar stands as tall
             // as the three rows together, 6 to 13.
             for (int y : {6, 9, 12})
                 for (int x : {5, 8})
                     a.Fill(x, y, 2, 2, Ink::DarkGrey);
             a.Fill(11, 6, 1, 8, Ink::Orange);
         }},
    };
    for (const Picture& p : pictures) {
        // The picture must go in before its mask: AddMask looks it up by name in the list and adds
        // nothing when it isn't there. TPPLABEL, for example, is followed by TPPLABELMASK.
        Add(icons, p.name, p.draw);
        AddMask(icons, (std::string(p.name) + "MASK").c_str(), p.name);
    }

    // The New dialog's pictures, 32 by 32.
    Add(
        icons, "PPNOWIZARDBITMAP",
        [](Art& a) {
            WizardPage(a);
            a.Text(QRect(4, 6, 20, 22), "?", 18, Ink::Grey, true);
        },
        32, 32);
    Add(
        icons, "PPBLANKREPORTWIZARD", [](Art& a) { WizardPage(a); }, 32, 32);
    Add(
        icons, "PPREPORTWIZARD",
        [](Art& a) {
            WizardPage(a);
            a.Fill(7, 6, 12, 3, Ink::Blue);
            // Lines at 12, 15, 18, 21 and 24; the last stops at column 14 like the end of a
            // paragraph.
            for (int y = 12; y <= 24; y += 3)
                a.HLine(7, y == 24 ? 14 : 20, y, Ink::Grey);
            Wand(a);
        },
        32, 32);
    Add(
        icons, "TPPREPORTWIZARD",
        [](Art& a) {
            WizardPage(a);
            // Boxes 7 wide and 5 high at these steps leave one free cell between neighbours, both
            // across and down.
            for (int y : {6, 12, 18})
                for (int x : {7, 15})
                    a.Box(x, y, 7, 5, Ink::LightBlue, Ink::Blue);
            // Comes after the page because the wand crosses the page's right edge.
            Wand(a);
        },
        32, 32);
}
