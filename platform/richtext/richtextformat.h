#pragma once
// How rich text lives in a QTextDocument, shared by the RTF codec, the layout and the rich
// edit. Character positions are the document's own: one position per character, one per
// paragraph end (the block separator) and one per line break inside a paragraph; the last
// paragraph's end is the document's final mark.
//
// Lengths in block formats (indents, spacing, tab stops) are in document units, pixels of
// a 96 per inch screen, so that a text edit shows them at their size; RTF has them in
// twips. Font sizes are points.

#include <QTextFormat>

class QFont;
class QTextList;
class TFont;

// The font's character set (a Windows charset number) on a character format.
constexpr int RichTextCharsetProperty = QTextFormat::UserProperty + 1;

constexpr double TwipsToDocUnits(int twips) {
    return twips / 15.0;
}
inline int DocUnitsToTwips(double units) {
    return static_cast<int>(units * 15.0 + (units < 0 ? -0.5 : 0.5));
}

// Characters the rich edit's text uses for a paragraph end and a line break inside a
// paragraph, as its selected text and plain text show them.
constexpr char16_t RichTextParagraphEnd = u'\r';
constexpr char16_t RichTextLineBreak = u'\v';

// The family a font asks for first.
QString FontFamily(const QFont& font);
// A font's size in points, also for one sized in pixels (of a 96 per inch screen).
double FontPoints(const QFont& font);
// Whether a list is a bullet list (the codec keeps no numbering).
bool IsBulletList(const QTextList* list);
// Gives a platform font the format's font (completed by the document's) at a device's
// vertical resolution: the character height in whole pixels of that device.
void AssignDeviceFont(TFont& font, const QTextCharFormat& format, const QFont& documentFont,
                      int ppi);
