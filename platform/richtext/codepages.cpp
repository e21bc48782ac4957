#include "platform/richtext/codepages.h"

#include "platform/graphics/colors.h"
#include "platform/streaming/cp1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace {

struct CodePageName {
    int codePage;
    const char* qt;    // a name Qt's codecs know, or null
    const char* iconv; // glibc's name, where Qt has none
};

// The code pages RTF writers name in \ansicpg, \cpg or through a font's character set.
constexpr CodePageName kNames[] = {
    {437, "IBM437", nullptr},           {708, "ISO-8859-6", nullptr},
    {720, "IBM720", nullptr},           {737, "IBM737", nullptr},
    {775, "IBM775", nullptr},           {850, "IBM850", nullptr},
    {852, "IBM852", nullptr},           {855, "IBM855", nullptr},
    {857, "IBM857", nullptr},           {858, nullptr, "IBM858"},
    {860, "IBM860", nullptr},           {861, "IBM861", nullptr},
    {862, "IBM862", nullptr},           {863, "IBM863", nullptr},
    {864, "IBM864", nullptr},           {865, "IBM865", nullptr},
    {866, "IBM866", nullptr},           {869, "IBM869", nullptr},
    {874, "windows-874", nullptr},      {932, "windows-31j", nullptr},
    {936, "windows-936", nullptr},      {949, "windows-949", nullptr},
    {950, "windows-950", nullptr},      {1250, "windows-1250", nullptr},
    {1251, "windows-1251", nullptr},    {1253, "windows-1253", nullptr},
    {1254, "windows-1254", nullptr},    {1255, "windows-1255", nullptr},
    {1256, "windows-1256", nullptr},    {1257, "windows-1257", nullptr},
    {1258, "windows-1258", nullptr},    {1361, nullptr, "JOHAB"},
    {10000, "macintosh", nullptr},      {10006, "x-mac-greek", nullptr},
    {10007, "x-mac-cyrillic", nullptr}, {10017, nullptr, "MACUKRAINIAN"},
    {10029, "x-mac-ce", nullptr},       {10079, nullptr, "MAC-IS"},
    {10081, "x-mac-turkish", nullptr},  {20127, "US-ASCII", nullptr},
    {20866, "KOI8-R", nullptr},         {20932, "EUC-JP", nullptr},
    {20936, "GB2312", nullptr},         {21866, "KOI8-U", nullptr},
    {28591, "ISO-8859-1", nullptr},     {28592, "ISO-8859-2", nullptr},
    {28593, "ISO-8859-3", nullptr},     {28594, "ISO-8859-4", nullptr},
    {28595, "ISO-8859-5", nullptr},     {28596, "ISO-8859-6", nullptr},
    {28597, "ISO-8859-7", nullptr},     {28598, "ISO-8859-8", nullptr},
    {28599, "ISO-8859-9", nullptr},     {28603, "ISO-8859-13", nullptr},
    {28605, "ISO-8859-15", nullptr},    {51932, "EUC-JP", nullptr},
    {51936, "GB2312", nullptr},         {51949, "EUC-KR", nullptr},
    {54936, "GB18030", nullptr},        {65001, "UTF-8", nullptr},
};

const CodePageName* FindName(int codePage) {
    for (const CodePageName& n : kNames)
        if (n.codePage == codePage) return &n;
    return nullptr;
}

// The Mac code pages for Chinese, Japanese and Korean: the national double-byte sets as
// the platform's code pages have them, and a few single bytes of Apple's own.
struct MacCjk {
    int codePage;
    int base; // the Windows code page whose double-byte characters it shares
    unsigned char firstLead, lastLead;
    unsigned char secondFirstLead, secondLastLead; // a second lead range, or 0
    std::array<std::pair<unsigned char, char16_t>, 5> singles;
};

constexpr MacCjk kMacCjk[] = {
    {10001,
     932,
     0x81,
     0x9F,
     0xE0,
     0xFC,
     {{{0x80, u'\\'}, {0xA0, 0x00A0}, {0xFD, 0x00A9}, {0xFE, 0x2122}, {0xFF, 0x2026}}}},
    {10002,
     950,
     0xA1,
     0xFC,
     0,
     0,
     {{{0x80, u'\\'}, {0xA0, 0x00A0}, {0xFD, 0x00A9}, {0xFE, 0x2122}, {0xFF, 0x2026}}}},
    {10003, 949, 0xA1, 0xFD, 0, 0, {}},
    {10008,
     936,
     0xA1,
     0xFC,
     0,
     0,
     {{{0x80, 0x00FC}, {0xA0, 0x00A0}, {0xFD, 0x00A9}, {0xFE, 0x2122}, {0xFF, 0x2026}}}},
};

const MacCjk* FindMacCjk(int codePage) {
    for (const MacCjk& m : kMacCjk)
        if (m.codePage == codePage) return &m;
    return nullptr;
}

bool InRange(unsigned char b, unsigned char first, unsigned char last) {
    return first != 0 && b >= first && b <= last;
}

bool IsMacCjkLead(const MacCjk& m, unsigned char b) {
    return InRange(b, m.firstLead, m.lastLead) || InRange(b, m.secondFirstLead, m.secondLastLead);
}

// The Symbol font's characters from 0x20 on, as Adobe's table gives their meaning; 0 where
// the font has none. Its private-use glyph pieces (brackets and arrow extenders) are given
// as the Unicode pieces of the same shape.
constexpr char16_t kSymbol[224] = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A,
    0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B,
    0x007C, 0x007D, 0x223C, 0,
    // 0x80, 0x90: nothing
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6,
    0x23AB, 0x23AC, 0x23AD, 0};

// A Symbol font byte as its character; bytes without one keep the font's private-use
// character, so that they write back as the same byte.
char16_t SymbolByte(unsigned char b) {
    if (b < 0x20) return b;
    const char16_t c = kSymbol[b - 0x20];
    return c != 0 ? c : char16_t(0xF000 + b);
}

bool SymbolByteOf(char16_t c, char& byte) {
    if (c >= 0xF020 && c <= 0xF0FF) {
        byte = static_cast<char>(c - 0xF000);
        return true;
    }
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (kSymbol[b - 0x20] == c) {
            byte = static_cast<char>(b);
            return true;
        }
    }
    return false;
}

// Bytes through glibc's iconv; a byte that starts no character becomes U+FFFD.
bool IconvDecode(const char* name, const QByteArray& bytes, QString& out) {
    const iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    QByteArray in = bytes;
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    std::array<char16_t, 256> buffer{};
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = sizeof(buffer);
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const auto produced = static_cast<qsizetype>((sizeof(buffer) - outLeft) / 2);
        out.append(reinterpret_cast<const QChar*>(buffer.data()), produced);
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // An invalid or cut-off sequence: one replacement for its first byte.
        out.append(QChar(QChar::ReplacementCharacter));
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    return true;
}

QString DecodeNamed(int codePage, const QByteArray& bytes) {
    if (const CodePageName* n = FindName(codePage)) {
        if (n->qt) {
            QStringDecoder decoder(n->qt);
            if (decoder.isValid()) return decoder.decode(bytes);
        }
        QString out;
        if (n->iconv && IconvDecode(n->iconv, bytes, out)) return out;
    }
    return Cp1252ToString(bytes);
}

QString DecodeMacCjk(const MacCjk& m, const QByteArray& bytes) {
    QString out;
    QByteArray pairs; // double-byte characters and ASCII waiting for the base decoder
    const auto flush = [&] {
        if (pairs.isEmpty()) return;
        out += DecodeNamed(m.base, pairs);
        pairs.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (IsMacCjkLead(m, b) && i + 1 < bytes.size()) {
            pairs.append(bytes[i]);
            pairs.append(bytes[++i]);
            continue;
        }
        if (b < 0x80 && !IsMacCjkLead(m, b)) {
            pairs.append(bytes[i]);
            continue;
        }
        flush();
        char16_t c = QChar::ReplacementCharacter;
        for (const auto& [byte, meaning] : m.singles)
            if (meaning != 0 && byte == b) c = meaning;
        // Japanese half-width katakana are single bytes of the base code page.
        if (m.codePage == 10001 && b >= 0xA1 && b <= 0xDF) c = char16_t(0xFF61 + (b - 0xA1));
        out += QChar(c);
    }
    flush();
    return out;
}

bool IsMultiByte(int codePage) {
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 20932:
    case 20936:
    case 51932:
    case 51936:
    case 51949:
    case 54936:
    case 65001:
        return true;
    default:
        return FindMacCjk(codePage) != nullptr;
    }
}

// Each byte of a single-byte code page as its character; 0 where it has none.
using ByteTable = std::array<char16_t, 256>;

const ByteTable& SingleByteTable(int codePage) {
    static std::mutex mutex;
    static std::map<int, ByteTable> tables;
    const std::scoped_lock lock(mutex);
    auto it = tables.find(codePage);
    if (it != tables.end()) return it->second;
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        const QString s = DecodeCodePage(codePage, QByteArray(1, static_cast<char>(b)));
        // Substitutes for bytes the code page lacks are no characters of it.
        if (s.size() == 1 && s[0] != QChar::ReplacementCharacter && s[0].unicode() >= 0x20)
            table[static_cast<size_t>(b)] = s[0].unicode();
    }
    return tables.emplace(codePage, table).first->second;
}

} // namespace

int CodePageOfCharset(int charset) {
    switch (charset) {
    case ANSI_CHARSET:
        return 1252;
    case MAC_CHARSET:
        return 10000;
    case 78: // Mac Shift JIS
        return 10001;
    case 79: // Mac Hangul
        return 10003;
    case 80: // Mac GB2312
        return 10008;
    case 81: // Mac Big5
        return 10002;
    case 85: // Mac Greek
        return 10006;
    case 86: // Mac Turkish
        return 10081;
    case 88: // Mac East Europe
        return 10029;
    case 89: // Mac Russian
        return 10007;
    case SHIFTJIS_CHARSET:
        return 932;
    case HANGEUL_CHARSET:
        return 949;
    case JOHAB_CHARSET:
        return 1361;
    case GB2312_CHARSET:
        return 936;
    case CHINESEBIG5_CHARSET:
        return 950;
    case GREEK_CHARSET:
        return 1253;
    case TURKISH_CHARSET:
        return 1254;
    case VIETNAMESE_CHARSET:
        return 1258;
    case HEBREW_CHARSET:
    case 181: // Hebrew user
        return 1255;
    case ARABIC_CHARSET:
    case 179: // Arabic traditional
    case 180: // Arabic user
        return 1256;
    case BALTIC_CHARSET:
        return 1257;
    case RUSSIAN_CHARSET:
        return 1251;
    case THAI_CHARSET:
        return 874;
    case EASTEUROPE_CHARSET:
        return 1250;
    case 254: // PC 437
    case OEM_CHARSET:
        return 437;
    default:
        // Default and symbol fonts, and sets without a code page here: the document's.
        return 0;
    }
}

bool IsSymbolFont(const QString& family) {
    return family.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString DecodeCodePage(int codePage, const QByteArray& bytes) {
    if (codePage == SymbolCodePage) {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QChar(SymbolByte(static_cast<unsigned char>(bytes[i])));
        return out;
    }
    if (const MacCjk* m = FindMacCjk(codePage)) return DecodeMacCjk(*m, bytes);
    return DecodeNamed(codePage, bytes);
}

bool EncodeCodePageChar(int codePage, QChar c, char& byte) {
    if (c.isSurrogate()) return false;
    if (codePage == SymbolCodePage) return SymbolByteOf(c.unicode(), byte);
    if (IsMultiByte(codePage)) return false;
    const ByteTable& table = SingleByteTable(codePage);
    for (size_t b = 0; b < table.size(); ++b) {
        if (table[b] == c.unicode()) {
            byte = static_cast<char>(b);
            return true;
        }
    }
    return false;
}

int MissingTrailBytes(int codePage, QByteArrayView character) {
    if (character.isEmpty()) return 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    const qsizetype have = character.size();
    const auto pair = [&](bool isLead) { return isLead && have < 2 ? 1 : 0; };
    if (const MacCjk* m = FindMacCjk(codePage)) return pair(IsMacCjkLead(*m, lead));
    switch (codePage) {
    case 932:
        return pair(InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC));
    case 936:
    case 949:
    case 950:
        return pair(InRange(lead, 0x81, 0xFE));
    case 54936: {
        // Four bytes when the second is a digit.
        if (!InRange(lead, 0x81, 0xFE)) return 0;
        if (have < 2) return 1;
        const auto second = static_cast<unsigned char>(character[1]);
        return InRange(second, 0x30, 0x39) ? std::max<int>(0, 4 - static_cast<int>(have)) : 0;
    }
    case 1361:
        return pair(InRange(lead, 0x84, 0xD3) || InRange(lead, 0xD8, 0xDE) ||
                    InRange(lead, 0xE0, 0xF9));
    case 20932:
    case 51932:
        if (lead == 0x8F) return std::max<int>(0, 3 - static_cast<int>(have));
        return pair(lead == 0x8E || InRange(lead, 0xA1, 0xFE));
    case 20936:
    case 51936:
    case 51949:
        return pair(InRange(lead, 0xA1, 0xFE));
    default:
        return 0;
    }
}

char16_t SymbolFontCharacter(char16_t c) {
    if (c < 0xF020 || c > 0xF0FF) return c;
    const char16_t meaning = kSymbol[c - 0xF020];
    return meaning != 0 ? meaning : c;
}
