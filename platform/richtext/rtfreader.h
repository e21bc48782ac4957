#pragma once
// Reads RTF into a QTextDocument: font and colour tables, character formatting (bold,
// italic, underline, strike-out, font, size, colours, super- and subscript), paragraphs
// with alignment, indents, spacing, line spacing, tab stops and bullets, \'hh bytes in
// the document's or the font's code page, \uN with its fallback, tabs and line breaks.
// Unknown control words are ignored and unknown destinations skipped; damaged input
// (unbalanced braces, a cut-off file, absurd numbers) never fails: what was read stays.

class QByteArray;
class QTextDocument;

// Whether data begins as an RTF text does ("{\rtf").
bool IsRtf(const QByteArray& data);
// Replaces the document's content. A trailing \par ends the last paragraph rather than
// starting an empty one, as the rich edit reads its own output.
void ReadRtf(QTextDocument& doc, const QByteArray& rtf);
