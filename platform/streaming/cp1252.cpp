/*
 * Converts between UTF-16 text and Windows-1252 bytes, one code unit to one byte. Only 0x80 to
 * 0x9F need the kHigh table, indexed directly for decoding and searched by ByteOf for encoding;
 * other bytes equal their code units.
 */
#include "platform/streaming/cp1252.h"

namespace {
// 0x80..0x9F; the undefined bytes keep their own value.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives -1 when c has no byte. U+20AC is found at index 0 and gives 0x80; U+0080 itself is not in
// the table and gives -1.
int ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}
} // namespace

QString Cp1252ToString(const char* data, qsizetype size) {
    QString result(size, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return result;
}

QString Cp1252ToString(const QByteArray& bytes) {
    return Cp1252ToString(bytes.constData(), bytes.size());
}

QByteArray StringToCp1252(const QString& text) {
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is two units and so becomes two "?".
        int b = ByteOf(text.at(i).unicode());
        result[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return result;
}

bool IsCp1252Representable(const QString& text) {
    for (QChar c : text)
        if (ByteOf(c.unicode()) < 0) return false;
    return true;
}
