#pragma once
// The memo editor's text files: read as UTF-8 when the bytes are valid UTF-8, else as
// Windows-1252, and written back the way they were read (encoding, line breaks, a final
// line break), so that loading and saving an unchanged file gives the same bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TppMemoText {
    QStringList Lines;
    bool Utf8 = true;
    // CR LF between lines, else LF.
    bool CrLf = true;
    bool FinalBreak = true;

    static TppMemoText Decode(const QByteArray& bytes);
    // Windows-1252 text that came to hold a character outside that code page is written
    // as UTF-8, so no character is lost.
    QByteArray Encode() const;
};
