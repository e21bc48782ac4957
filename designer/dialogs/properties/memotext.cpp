/*
 * Converts between a text file's bytes and a list of lines plus three flags. Decode sets the flags
 * from what it finds, and Encode reads them to rebuild the bytes, so they must travel with the
 * lines from loading to saving.
 */
#include "designer/dialogs/properties/memotext.h"

#include "platform/richtext/codepages.h"

#include <QStringDecoder>

namespace {
constexpr int kWindows1252 = 1252;

// On failure, out already holds the characters before the refused one, so the caller must discard
// it.
bool Encode1252(const QString& text, QByteArray& out) {
    out.reserve(text.size());
    for (QChar c : text) {
        // The code page tables leave out control characters (line breaks, tabs).
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        char byte = 0;
        if (!EncodeCodePageChar(kWindows1252, c, byte)) return false;
        out.append(byte);
    }
    return true;
}
} // namespace

TppMemoText TppMemoText::Decode(const QByteArray& bytes) {
    TppMemoText result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        result.Utf8 = false;
        text = DecodeCodePage(kWindows1252, bytes);
    }
    // One CR LF makes the whole text count as CR LF, as does having no line break.
    result.CrLf = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.FinalBreak = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (result.FinalBreak && !text.isEmpty()) text.chop(1);
    // "a\nb\n" loses its last break above and splits into two lines, not three.
    if (!text.isEmpty() || !result.FinalBreak) result.Lines = text.split(QLatin1Char('\n'));
    return result;
}

QByteArray TppMemoText::Encode() const {
    const QString lineBreak = CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = Lines.join(lineBreak);
    if (FinalBreak && !Lines.isEmpty()) text += lineBreak;
    QByteArray bytes;
    if (!Utf8 && Encode1252(text, bytes)) return bytes;
    return text.toUtf8();
}
