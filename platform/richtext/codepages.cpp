#include "platform/richtext/codepages.h"

#include "platform/graphics/colors.h"
#include "platform/streaming/cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char* CodePageName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

bool IsMultiByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

} // namespace

int CodePageOfCharset(int charset) {
    switch (charset) {
    case MAC_CHARSET:
        return 10000;
    case SHIFTJIS_CHARSET:
        return 932;
    case HANGEUL_CHARSET:
        return 949;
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
        return 1255;
    case ARABIC_CHARSET:
        return 1256;
    case BALTIC_CHARSET:
        return 1257;
    case RUSSIAN_CHARSET:
        return 1251;
    case THAI_CHARSET:
        return 874;
    case EASTEUROPE_CHARSET:
        return 1250;
    case OEM_CHARSET:
        return 437;
    default:
        // ANSI, default and symbol fonts: the document's code page. Symbol fonts keep
        // their bytes that way.
        return 0;
    }
}

QString DecodeCodePage(int codePage, const QByteArray& bytes) {
    if (const char* name = CodePageName(codePage)) {
        QStringDecoder decoder(name);
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return Cp1252ToString(bytes);
}

bool EncodeCodePageChar(int codePage, QChar c, char& byte) {
    if (IsMultiByte(codePage) || c.isSurrogate()) return false;
    const QString s(c);
    if (const char* name = CodePageName(codePage)) {
        QStringEncoder encoder(name);
        if (encoder.isValid()) {
            const QByteArray out = encoder.encode(s);
            // The encoder puts a substitute in for what the code page lacks.
            if (encoder.hasError() || out.size() != 1 || DecodeCodePage(codePage, out) != s)
                return false;
            byte = out[0];
            return true;
        }
    }
    if (!IsCp1252Representable(s)) return false;
    byte = StringToCp1252(s)[0];
    return true;
}
