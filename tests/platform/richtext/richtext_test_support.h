/*
 * Reduces a QTextDocument to strings, so that tests compare documents with plain equality. One
 * function gives the characters alone, the other adds the formatting of each paragraph and run.
 * Neither changes the document, and the result depends on the document's default font only where
 * formatting is described.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// The document's text with paragraphs joined by "\n".
inline QString PlainOf(const QTextDocument& doc) {
    // Raw text keeps no-break spaces and line separators as they are, so a test can tell them from
    // plain spaces and paragraph ends.
    return doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Text and formatting of a document, one line per paragraph and run, so that two
// documents compare in one expectation and a failure shows where they differ.
inline QString Describe(const QTextDocument& doc) {
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out += QStringLiteral("P align=%1 fi=%2 li=%3 ri=%4 sb=%5 sa=%6 lh=%7/%8 bullet=%9 tabs=")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(f.textIndent())
                   .arg(f.leftMargin())
                   .arg(f.rightMargin())
                   .arg(f.topMargin())
                   .arg(f.bottomMargin())
                   .arg(f.lineHeight())
                   .arg(f.lineHeightType())
                   .arg(b.textList() != nullptr);
        for (const QTextOption::Tab& t : f.tabPositions())
            out += QStringLiteral("%1:%2,").arg(t.position).arg(int(t.type));
        out += QLatin1Char('\n');
        // An empty paragraph has no fragments and yields its P line alone.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat c = fr.charFormat();
            // Attributes a run leaves unset come from the default font. Two documents compare
            // fairly only if their default fonts match, which is why callers copy it to the second
            // one.
            const QFont font = c.font().resolve(doc.defaultFont());
            out +=
                QStringLiteral("  [%1] %2 %3pt b%4 i%5 u%6 s%7 fg=%8 bg=%9 v%10\n")
                    .arg(fr.text(), font.families().value(0))
                    .arg(font.pointSizeF())
                    .arg(font.bold())
                    .arg(font.italic())
                    .arg(font.underline())
                    .arg(font.strikeOut())
                    .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name()
                                                                     : QStringLiteral("auto"))
                    .arg(c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name()
                                                                     : QStringLiteral("none"))
                    .arg(int(c.verticalAlignment()));
        }
    }
    return out;
}
