// The pictures of the palettes: anchors, line styles and thicknesses, the colour box, the
// font glyphs and the font buttons.

#include "resources/bitmaps/generator/icons.h"

#include <string>

namespace {

// The parent's frame with the component inside and a pin to each anchored edge.
void Anchors(Art& a, bool left, bool top, bool right, bool bottom) {
    a.Frame(0, 0, 16, 16, Ink::Grey);
    a.Box(5, 5, 6, 6, Ink::Blue, Ink::DarkBlue);
    if (left) a.Fill(1, 7, 4, 2, Ink::Line);
    if (top) a.Fill(7, 1, 2, 4, Ink::Line);
    if (right) a.Fill(11, 7, 4, 2, Ink::Line);
    if (bottom) a.Fill(7, 11, 2, 4, Ink::Line);
}

// A line two cells thick along the glyph, on for the pattern's odd entries.
void Dashes(Art& a, const std::vector<int>& pattern) {
    int x = 1;
    size_t i = 0;
    while (x < a.Width() - 1) {
        const int run = pattern.empty() ? a.Width() - 2 : pattern[i % pattern.size()];
        if (i % 2 == 0) a.Fill(x, 3, std::min(run, a.Width() - 1 - x), 2, Ink::Line);
        x += run;
        ++i;
    }
}

// A thickness entry: its caption on the left, the line on the right (cells of a single
// line, or the parts of a double one).
void Thickness(Art& a, const char* caption, std::vector<int> parts) {
    a.Text(QRect(0, 0, 40, 12), QString::fromUtf8(caption), 9, Ink::Line, false, false,
           Qt::AlignLeft | Qt::AlignVCenter);
    int total = 0;
    for (int p : parts)
        total += p;
    int y = (12 - total) / 2;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) a.Fill(42, y, 76, parts[i], Ink::Line);
        y += parts[i];
    }
}

} // namespace

void AddPaletteIcons(Icons& icons) {
    struct AnchorGlyph {
        const char* name;
        bool left, top, right, bottom;
    };
    const AnchorGlyph anchors[] = {
        {"PPANCHORLEFTTOP", true, true, false, false},
        {"PPANCHORTOP", false, true, false, false},
        {"PPANCHORRIGHTTOP", false, true, true, false},
        {"PPANCHORLEFT", true, false, false, false},
        {"PPANCHORNONE", false, false, false, false},
        {"PPANCHORRIGHT", false, false, true, false},
        {"PPANCHORLEFTBOTTOM", true, false, false, true},
        {"PPANCHORBOTTOM", false, false, false, true},
        {"PPANCHORRIGHTBOTTOM", false, false, true, true},
    };
    for (const AnchorGlyph& g : anchors)
        Add(icons, g.name, [g](Art& a) { Anchors(a, g.left, g.top, g.right, g.bottom); });

    // The line style button and the five styles, in the platform's pen patterns.
    Add(icons, "PPLINESTYLE", [](Art& a) {
        a.Fill(1, 2, 14, 2, Ink::Line);
        for (int x = 1; x < 15; x += 5)
            a.Fill(x, 7, 3, 2, Ink::Line);
        for (int x = 1; x < 15; x += 3)
            a.Fill(x, 12, 1, 2, Ink::Line);
    });
    struct StyleGlyph {
        const char* name;
        std::vector<int> pattern;
    };
    const StyleGlyph styles[] = {
        {"PPSTYLESOLID", {}},
        {"PPSTYLEDOT", {2, 2}},
        {"PPSTYLEDASH", {9, 3}},
        {"PPSTYLEDASHDOT", {9, 3, 2, 3}},
        {"PPSTYLEDASHDOTDOT", {9, 3, 2, 3, 2, 3}},
    };
    for (const StyleGlyph& g : styles)
        Add(
            icons, g.name, [g](Art& a) { Dashes(a, g.pattern); }, 90, 8);

    // The line thickness button and the thirteen entries (points at 96 pixels per inch).
    Add(icons, "PPLINETHICKNESS", [](Art& a) {
        a.Fill(1, 1, 14, 1, Ink::Line);
        a.Fill(1, 4, 14, 2, Ink::Line);
        a.Fill(1, 8, 14, 3, Ink::Line);
        a.Fill(1, 13, 14, 3, Ink::Line);
    });
    struct ThicknessGlyph {
        const char* name;
        const char* caption;
        std::vector<int> parts;
    };
    const ThicknessGlyph thicknesses[] = {
        {"PPLINE18", "1/8 pt", {1}},
        {"PPLINE14", "1/4 pt", {1}},
        {"PPLINE12", "1/2 pt", {1}},
        {"PPLINE34", "3/4 pt", {1}},
        {"PPLINE1", "1 pt", {1}},
        {"PPLINE112", "1.5 pt", {2}},
        {"PPLINE214", "2.25 pt", {3}},
        {"PPLINE3", "3 pt", {4}},
        {"PPLINE412", "4.5 pt", {6}},
        {"PPLINE6", "6 pt", {8}},
        {"PPDOUBLELINE3", "3 pt", {1, 2, 1}},
        {"PPDOUBLELINE412", "4.5 pt", {2, 2, 2}},
        {"PPDOUBLELINE6", "6 pt", {3, 2, 3}},
    };
    for (const ThicknessGlyph& g : thicknesses)
        Add(
            icons, g.name, [g](Art& a) { Thickness(a, g.caption, g.parts); }, 120, 12);

    // A colour choice: the inside (1, 1) to (11, 11) takes the colour.
    Add(
        icons, "PPPALETTECOLORBOX", [](Art& a) { a.Box(0, 0, 12, 12, Ink::Paper, Ink::DarkGrey); },
        12, 12);
    AddMask(icons, "PPPALETTECOLORBOXMASK", "PPPALETTECOLORBOX");

    // Font list glyphs on white: the white around the letters is what the list fills with
    // the highlight colour (flood fills from (0, 0), (7, 7) and (6, 2)).
    Add(
        icons, "PPTRUETYPEFONT",
        [](Art& a) {
            a.Fill(0, 0, 15, 12, Qt::white);
            a.Fill(1, 3, 8, 2, Ink::Grey);
            a.Fill(4, 3, 2, 9, Ink::Grey);
            a.Fill(7, 5, 7, 2, Ink::Line);
            a.Fill(9, 5, 2, 7, Ink::Line);
        },
        15, 12);
    Add(
        icons, "PPPRINTERFONT",
        [](Art& a) {
            a.Fill(0, 0, 15, 12, Qt::white);
            a.Box(4, 1, 7, 4, Ink::Paper, Ink::PaperEdge);
            a.Box(2, 4, 11, 5, Ink::Shade, Ink::Line);
            a.Box(4, 8, 7, 3, Ink::Paper, Ink::PaperEdge);
        },
        15, 12);

    // The font buttons of the automatic layout.
    Add(icons, "PPFONTNAME", [](Art& a) {
        a.Text(QRect(0, 1, 10, 14), "A", 13, Ink::Line, true, false, Qt::AlignCenter,
               QStringLiteral("Liberation Serif"));
        a.Text(QRect(9, 4, 7, 11), "b", 9, Ink::Blue, true);
    });
    Add(icons, "PPFONTSIZE", [](Art& a) {
        a.Text(QRect(0, 1, 10, 14), "A", 13, Ink::Line, true);
        a.Text(QRect(9, 6, 7, 9), "A", 7, Ink::Blue, true);
        a.ArrowUp(12, 0, 3, Ink::Red);
    });
}
