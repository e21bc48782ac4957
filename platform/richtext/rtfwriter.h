#pragma once
// Writes a QTextDocument as RTF in the form the rich edit writes: an ANSI header with the
// code page 1252, a font table (the document's default font first), a colour table when
// colours are used, then each paragraph's properties after \pard where they change, the
// runs' character properties where they change, and \par after every paragraph. Other
// characters go out as \'hh in their font's code page, else as \uN with "?" as fallback.
// ReadRtf reads the result back to the same text and formatting.

class QByteArray;
class QTextDocument;

QByteArray WriteRtf(const QTextDocument& doc);
