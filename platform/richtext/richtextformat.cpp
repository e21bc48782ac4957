/*
 * Translates Qt's fonts and formats into the platform's terms, so that callers agree on family,
 * point size and pixel height for the same text.
 */
#include "platform/richtext/richtextformat.h"

#include "platform/graphics/graphics.h"

#include <QFont>
#include <QTextList>
#include <algorithm>
#include <cmath>

QString FontFamily(const QFont& font) {
    return font.families().value(0, font.family());
}

double FontPoints(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

bool IsBulletList(const QTextList* list) {
    if (!list) return false;
    const QTextListFormat::Style style = list->format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

void AssignDeviceFont(TFont& font, const QTextCharFormat& format, const QFont& documentFont,
                      int ppi) {
    const QFont f = format.font().resolve(documentFont);
    font.SetPixelsPerInch(ppi);
    font.SetName(FontFamily(f));
    // Sizes are rounded to half points, 144 to the inch: 10.5 points at 96 per inch are 21 half
    // points and 14 pixels. The height is passed negative to mean the character height without
    // internal leading; both minimums keep it from becoming 0.
    const int halfPoints = std::max(1, static_cast<int>(std::lround(FontPoints(f) * 2)));
    font.SetHeight(-std::max(1, MulDiv(halfPoints, ppi, 144)));
    TFontStyles style;
    if (f.bold()) style.Include(fsBold);
    if (f.italic()) style.Include(fsItalic);
    if (f.underline()) style.Include(fsUnderline);
    if (f.strikeOut()) style.Include(fsStrikeOut);
    font.SetStyle(style);
    font.SetCharset(static_cast<TFontCharset>(format.property(RichTextCharsetProperty).toInt()));
}
