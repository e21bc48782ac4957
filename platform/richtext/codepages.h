#pragma once
// Code pages of rich text: the document's ANSI code page and the code page that a font's
// character set implies, for \'hh bytes and for text written back as bytes.

#include <QByteArray>
#include <QString>

// The Windows code page of a font character set; 0 for the ANSI and default sets, which
// take the document's code page.
int CodePageOfCharset(int charset);
// Decodes bytes of a code page (multi-byte ones included). Unknown code pages decode as
// Windows-1252, so no byte is lost.
QString DecodeCodePage(int codePage, const QByteArray& bytes);
// The byte of c in a single-byte code page; false when the code page has none for it
// (or is a multi-byte one).
bool EncodeCodePageChar(int codePage, QChar c, char& byte);
