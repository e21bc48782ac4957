// The pictures of the trees and lists: bands, groups, data, code, check boxes.

#include "resources/bitmaps/generator/icons.h"

namespace {

void Bolt(Art& a, double dx, double dy, double s) {
    std::vector<QPointF> points = {{9, 0}, {3, 9}, {7, 9}, {5, 16}, {13, 6}, {9, 6}, {11, 0}};
    // Scales first and shifts afterwards, so dx and dy are in picture units whatever s is. With 7,
    // 5 and 0.6 the point (13, 6) lands on (14.8, 8.6) and (5, 16) on (10, 14.6), still inside a
    // 16 by 16 picture.
    for (QPointF& p : points)
        p = QPointF(dx + p.x() * s, dy + p.y() * s);
    a.Polygon(points, Ink::Yellow);
    QPainterPath edge;
    edge.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        edge.lineTo(points[i]);
    // Draws the last side, from (11, 0) back to (9, 0), which the loop does not reach.
    edge.closeSubpath();
    a.Outline(edge, Ink::DarkYellow);
}

void CheckBox(Art& a, bool checked, bool enabled) {
    a.Box(1, 1, 13, 13, enabled ? Ink::Paper : Ink::Shade, enabled ? Ink::Line : Ink::Grey);
    // An unchecked box ends here. The tick's two strokes share the point (6, 9), so move that
    // point in both.
    if (!checked) return;
    const QColor mark = enabled ? Ink::Line : Ink::Grey;
    a.Line(4, 7, 6, 9, mark, 2);
    a.Line(6, 9, 10, 4, mark, 2);
}

} // namespace

void AddTreeIcons(Icons& icons) {
    Add(icons, "PPBAND", [](Art& a) {
        a.Box(0, 4, 16, 8, Ink::LightBlue, Ink::DarkBlue);
        a.Fill(1, 5, 3, 6, Ink::Blue);
        a.HLine(6, 13, 8, Ink::DarkBlue);
    });
    Add(icons, "PPGROUP", [](Art& a) {
        a.Box(3, 1, 12, 4, Ink::LightGreen, Ink::Green);
        a.Box(3, 11, 12, 4, Ink::LightGreen, Ink::Green);
        // The bracket joins the two boxes: its arms in rows 3 and 13 end in column 2, next to the
        // boxes' left edge in column 3.
        a.VLine(1, 3, 13, Ink::Green);
        a.HLine(1, 2, 3, Ink::Green);
        a.HLine(1, 2, 13, Ink::Green);
    });
    Add(icons, "PPGLOBAL", [](Art& a) {
        a.Ellipse(QRectF(1, 1, 14, 14), Ink::LightBlue, Ink::DarkBlue);
        a.Ellipse(QRectF(5, 1, 6, 14), QColor(), Ink::DarkBlue);
        a.HLine(2, 13, 7, Ink::DarkBlue);
    });
    Add(icons, "PPDECLARATIONS", [](Art& a) {
        a.Page(2, 1, 12, 14, 3);
        a.HLine(4, 9, 5, Ink::Purple);
        a.HLine(4, 11, 8, Ink::Purple);
        a.HLine(4, 8, 11, Ink::Purple);
    });
    Add(icons, "PPEVENTS", [](Art& a) { Bolt(a, 0, 0, 1); });
    Add(icons, "PPEVENTHANDLERS", [](Art& a) {
        a.Page(1, 1, 11, 14, 3);
        a.HLine(3, 7, 5, Ink::Grey);
        a.HLine(3, 7, 8, Ink::Grey);
        Bolt(a, 7, 5, 0.6);
    });
    Add(icons, "PPPROGRAMS", [](Art& a) {
        // Eight teeth of 2 by 2, placed before the disc so that it covers the inner corners of the
        // slanting ones: (4, 4) lies about 5.7 from the centre (8, 8), inside the radius of 6.
        for (auto [x, y] : {std::pair{7, 0}, std::pair{7, 14}, std::pair{0, 7}, std::pair{14, 7},
                            std::pair{2, 2}, std::pair{12, 2}, std::pair{2, 12}, std::pair{12, 12}})
            a.Fill(x, y, 2, 2, Ink::DarkGrey);
        a.Ellipse(QRectF(2, 2, 12, 12), Ink::Grey, Ink::DarkGrey);
        a.Ellipse(QRectF(6, 6, 4, 4), Ink::Shade, Ink::DarkGrey);
    });
    Add(icons, "PPCONTINUE", [](Art& a) {
        a.Page(1, 1, 10, 11, 2);
        a.VLine(5, 12, 14, Ink::Blue);
        a.ArrowRight(14, 14, 8, Ink::Blue);
    });
    Add(icons, "PPDATAPIPELINE", [](Art& a) {
        a.Ellipse(QRectF(2, 10, 12, 5), Ink::Yellow, Ink::DarkYellow);
        // The fill hides the upper part of the bottom ellipse and leaves its lower rim showing.
        // The top ellipse is painted last, over the upper end of the body and its sides.
        a.Fill(2, 3, 12, 9, Ink::Yellow);
        a.VLine(2, 3, 12, Ink::DarkYellow);
        a.VLine(13, 3, 12, Ink::DarkYellow);
        a.Ellipse(QRectF(2, 1, 12, 5), Ink::Yellow, Ink::DarkYellow);
    });
    Add(icons, "PPDATAVIEW", [](Art& a) {
        a.Box(1, 2, 14, 12, Ink::Paper, Ink::DarkBlue);
        a.Fill(2, 3, 12, 2, Ink::LightBlue);
        a.HLine(2, 13, 8, Ink::Shade);
        a.HLine(2, 13, 11, Ink::Shade);
        // The column lines start in row 5, below the heading, which fills rows 3 and 4.
        a.VLine(6, 5, 12, Ink::Shade);
        a.VLine(10, 5, 12, Ink::Shade);
    });
    Add(icons, "PPFIELD", [](Art& a) {
        a.Box(4, 1, 8, 14, Ink::Paper, Ink::DarkBlue);
        a.Fill(5, 2, 6, 2, Ink::LightBlue);
        for (int y = 6; y <= 12; y += 3)
            a.HLine(5, 10, y, Ink::Shade);
    });
    Add(icons, "PPSELECTED", [](Art& a) {
        a.Line(3, 8, 6, 11, Ink::Green, 2);
        a.Line(6, 11, 12, 3, Ink::Green, 2);
    });

    // The check boxes of the outline settings' tree.
    Add(icons, "UNCHECKED", [](Art& a) { CheckBox(a, false, true); });
    Add(icons, "CHECKED", [](Art& a) { CheckBox(a, true, true); });
    // The names with a D are the same two boxes with enabled false, drawn in Shade and Grey.
    Add(icons, "DUNCHECKED", [](Art& a) { CheckBox(a, false, false); });
    Add(icons, "DCHECKED", [](Art& a) { CheckBox(a, true, false); });
    // The mark of a search panel with an error, 5 by 5.
    Add(
        icons, "PPERRORBULLET", [](Art& a) { a.Ellipse(QRectF(0, 0, 5, 5), Ink::Red); }, 5, 5);
}
