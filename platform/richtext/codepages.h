#pragma once
// Code pages of rich text: the document's ANSI code page and the code page that a font's
// character set or its own \cpg implies, for \'hh bytes and for text written back as bytes.
// Qt's codecs decode what they know; glibc's iconv the rest; the Mac CJK code pages and the
// Symbol font's characters are decoded here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The Symbol font's own characters (Greek letters, mathematical signs, the bullet), as the
// platform numbers that code page.
constexpr int SymbolCodePage = 42;

// The Windows code page of a font character set; 0 for the default and symbol sets, which
// take the document's code page. The ANSI set is Windows-1252 whatever the document says.
int CodePageOfCharset(int charset);
// Whether a font family is the Symbol font, whose bytes mean its own characters.
bool IsSymbolFont(const QString& family);
// Decodes bytes of a code page (multi-byte ones included). Unknown code pages decode as
// Windows-1252, so no byte is lost.
QString DecodeCodePage(int codePage, const QByteArray& bytes);
// The byte of c in a single-byte code page; false when the code page has none for it
// (or is a multi-byte one).
bool EncodeCodePageChar(int codePage, QChar c, char& byte);
// How many more bytes the character begun by the bytes of character takes in a multi-byte
// code page; 0 when it is complete. A lead byte takes the bytes after it whatever they are.
int MissingTrailBytes(int codePage, QByteArrayView character);
// A private-use character U+F020 to U+F0FF of a Symbol font as the character it stands for;
// other characters unchanged.
char16_t SymbolFontCharacter(char16_t c);
