/*
 * Turns single RTF control words into changes of character and paragraph state, and that paragraph
 * state into a Qt block format. The functions keep nothing between calls: the state lives in the
 * structs the caller passes in. The reader first asks whether a word opens a skipped destination,
 * then offers it to the character words, the paragraph words and the symbol words in turn, so a
 * false or zero answer means "try the next". Measures stay in twips until a paragraph ends and its
 * block format is built.
 */
#include "platform/richtext/rtfproperties.h"

#include "platform/richtext/richtextformat.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace rtf {

namespace {

// Bounds that keep absurd values from damaged files harmless.
constexpr int kMaxTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTabs = 32;

// Whether word is one of the words of list, which are separated and surrounded by blanks.
bool InWordList(std::string_view list, std::string_view word) {
    // The search would find an empty word at index 0, and the test of the character before it
    // would read outside the list.
    if (word.empty()) return false;
    // A hit inside a longer word is passed over and the search goes on: "list" is met first in
    // "listtable", where a "t" follows it, and accepted only later between blanks. The blanks at
    // both ends of the list keep the two index reads in range.
    for (size_t at = list.find(word); at != std::string_view::npos; at = list.find(word, at + 1))
        if (list[at - 1] == ' ' && list[at + word.size()] == ' ') return true;
    return false;
}

// Words of the underline family that switch underlining on (a parameter of 0 switches
// it off); \ulc (underline colour) is not one of them.
bool IsUnderlineWord(std::string_view w) {
    return InWordList(" ul uld uldash uldashd uldashdd uldb ulhwave ulldash ulth ulthd ulthdash"
                      " ulthdashd ulthdashdd ulthldash ululdbwave ulw ulwave ",
                      w);
}

} // namespace

bool IsSkippedDestination(std::string_view word) {
    // Whole-word matching matters here: "list" is skipped, but "listtext", whose content the
    // reader keeps as numbering text, is not.
    return InWordList(
        " info stylesheet pict object header headerl headerr headerf footer footerl footerr"
        " footerf footnote annotation fldinst xe tc txe rxe bkmkstart bkmkend filetbl revtbl"
        " listtable listoverridetable rsidtbl generator themedata colorschememapping"
        " latentstyles datastore xmlnstbl author operator title subject comment keywords"
        " doccomm creatim revtim printim buptim atnid atnauthor nonshppict shp fontemb fontfile"
        " objdata userprops docvar template pntxta pntxtb ftnsep"
        // The list table's parts, also where a writer puts them outside it.
        " list listlevel leveltext levelnumbers listname listoverride lfolevel listpicture"
        // What a writer leaves for readers without nested tables.
        " nonesttables ",
        word);
}

bool ApplyCharacterWord(CharProps& ch, std::string_view w, bool hasParam, int param) {
    // The reader passes 0 for a missing parameter, so hasParam has to tell \b (on) from \b0 (off).
    const bool on = !hasParam || param != 0;
    if (w == "plain") {
        ch = CharProps{};
    } else if (w == "b") {
        ch.bold = on;
    } else if (w == "i") {
        ch.italic = on;
    } else if (IsUnderlineWord(w)) {
        ch.underline = on;
    } else if (w == "ulnone") {
        ch.underline = false;
    } else if (w == "strike" || w == "striked") {
        ch.strike = on;
    } else if (w == "f") {
        if (hasParam) ch.font = param;
    } else if (w == "fs") {
        // A missing, zero or negative size falls back to 24 half-points, which is 12 points.
        // Otherwise the size is held between 2 and 3276, so \fs1 gives 2.
        ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24;
        ch.halfPoints = std::max(ch.halfPoints, 2);
    } else if (w == "cf") {
        // Only the lower end is bounded here; the reader's colour lookup answers no colour for an
        // index past its table.
        ch.foreground = std::max(param, 0);
    } else if (w == "cb" || w == "highlight") {
        ch.background = std::max(param, 0);
    } else if (w == "super") {
        ch.vertical = 1;
    } else if (w == "sub") {
        ch.vertical = 2;
    } else if (w == "nosupersub") {
        ch.vertical = 0;
    } else {
        return false;
    }
    return true;
}

bool ApplyParagraphWord(ParaProps& p, std::string_view w, bool hasParam, int param) {
    // A missing parameter arrives as 0, so a bare \li clears the indent. The bound also means that
    // a negative line spacing can be negated later without overflow.
    const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);
    if (w == "pard") {
        // Drops the tab stops, a waiting tab type and the bullet flag along with the indents and
        // spacing.
        p = ParaProps{};
    } else if (w == "ql") {
        p.align = Qt::AlignLeft;
    } else if (w == "qr") {
        p.align = Qt::AlignRight;
    } else if (w == "qc") {
        p.align = Qt::AlignHCenter;
    } else if (w == "qj") {
        p.align = Qt::AlignJustify;
    } else if (w == "fi") {
        p.firstIndent = twips;
    } else if (w == "li") {
        p.leftIndent = twips;
    } else if (w == "ri") {
        p.rightIndent = twips;
    } else if (w == "sb") {
        p.spaceBefore = std::max(twips, 0);
    } else if (w == "sa") {
        p.spaceAfter = std::max(twips, 0);
    } else if (w == "sl") {
        // The sign is kept because BlockFormatOf chooses between minimum and fixed height by it.
        p.lineSpacing = hasParam ? twips : 0;
    } else if (w == "slmult") {
        p.lineMultiple = hasParam && param == 1;
    } else if (w == "tqr") {
        // The type waits for the next stop: \tqr\tx1440 makes a right tab at 1440 twips.
        p.pendingTab = QTextOption::RightTab;
    } else if (w == "tqc") {
        p.pendingTab = QTextOption::CenterTab;
    } else if (w == "tqdec") {
        p.pendingTab = QTextOption::DelimiterTab;
    } else if (w == "tx" || w == "tb") {
        // Kept in order of position; a second stop at a position replaces the first.
        const auto at =
            std::lower_bound(p.tabs.begin(), p.tabs.end(), twips,
                             [](const TabStop& t, int position) { return t.Position < position; });
        // Replacing works even when the list is full; a new stop is dropped beyond 32 stops or at
        // a position of 0 or less.
        if (at != p.tabs.end() && at->Position == twips)
            at->Type = p.pendingTab;
        else if (static_cast<int>(p.tabs.size()) < kMaxTabs && twips > 0)
            p.tabs.insert(at, TabStop{twips, p.pendingTab});
        // The waiting type serves one stop only, even one that was dropped, so the next plain \tx
        // is a left tab.
        p.pendingTab = QTextOption::LeftTab;
    } else {
        return false;
    }
    return true;
}

char16_t SpecialCharacter(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, char16_t>, 14> kChars{{
        {"emdash", 0x2014},
        {"endash", 0x2013},
        {"emspace", 0x2003},
        {"enspace", 0x2002},
        {"qmspace", 0x2005},
        {"bullet", 0x2022},
        {"lquote", 0x2018},
        {"rquote", 0x2019},
        {"ldblquote", 0x201C},
        {"rdblquote", 0x201D},
        {"zwj", 0x200D},
        {"zwnj", 0x200C},
        {"ltrmark", 0x200E},
        {"rtlmark", 0x200F},
    }};
    for (const auto& [name, c] : kChars)
        if (word == name) return c;
    return 0;
}

QTextBlockFormat BlockFormatOf(const ParaProps& p) {
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setTextIndent(TwipsToDocUnits(p.firstIndent));
    f.setLeftMargin(TwipsToDocUnits(p.leftIndent));
    f.setRightMargin(TwipsToDocUnits(p.rightIndent));
    f.setTopMargin(TwipsToDocUnits(p.spaceBefore));
    f.setBottomMargin(TwipsToDocUnits(p.spaceAfter));
    // Zero leaves the line height unset. With the multiple flag, 240 is single spacing, so 360
    // gives 150 percent. Without it, 360 is a minimum height that taller lines may exceed. A
    // negative value, with or without the flag, fixes the height at its absolute size.
    if (p.lineSpacing != 0) {
        if (p.lineMultiple && p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(TwipsToDocUnits(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(TwipsToDocUnits(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : p.tabs) {
            QTextOption::Tab tab(TwipsToDocUnits(t.Position), t.Type);
            if (t.Type == QTextOption::DelimiterTab) tab.delimiter = QLatin1Char('.');
            tabs.append(tab);
        }
        f.setTabPositions(tabs);
    }
    return f;
}

} // namespace rtf
