/*
 * Translates 32-bit colour values and font character sets to and from their names, and colour
 * values to and from QColor. Two constant tables hold the names, and one pair of templates
 * searches them in both directions. Colours with the high bit set go through ColorToRGB, which
 * reads the application palette at each call, so the same value can give another colour once the
 * palette changes. The type information functions wrap the same lookups for property streaming.
 * Failed name lookups return false and leave the output argument as it was; only StringToColor
 * throws.
 */
#include "platform/graphics/colors.h"

#include "platform/core/exceptions.h"
#include "platform/core/typeinfo.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <utility>

namespace {

// One row of a lookup table. Value is a plain int so that colours and the narrower character set
// type can share the search templates.
struct NamedValue {
    int Value;
    const char* Name;
};

// The search takes the first row that fits, so a value should have one row here. clLtGray equals
// clSilver and clDkGray equals clGray, and those values are written as clSilver and clGray.
constexpr NamedValue kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

constexpr NamedValue kCharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// The array reference lets the compiler deduce the table's length, so a row can be added without
// changing a count. The search is linear, and name is written only on a match.
template <std::size_t N> bool ValueToName(const NamedValue (&table)[N], int value, QString& name) {
    for (const NamedValue& e : table) {
        if (e.Value == value) {
            name = QString::fromLatin1(e.Name);
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool NameToValue(const NamedValue (&table)[N], const QString& name, int& value) {
    // The stored names are plain ASCII, so they can be compared as Latin-1 without building a
    // QString for each row. "CLRED" and "clred" both find clRed.
    for (const NamedValue& e : table) {
        if (name.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0) {
            value = e.Value;
            return true;
        }
    }
    return false;
}

// System colour index -> the palette role that plays its part.
QColor SystemColorValue(int index) {
    // The group matters as well as the role: grey text, for instance, is the ordinary Text role
    // taken from the Disabled group.
    struct Entry {
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    // The position in this array is the system colour index, so rows must stay in the order of the
    // SystemColor() numbers. Index 25 has no constant but needs its row, or clHotLight (26) and
    // those after it would each read their neighbour's entry.
    static constexpr std::array<Entry, 31> roles = {{
        {QPalette::Active, QPalette::Button},          // scroll bar
        {QPalette::Active, QPalette::Window},          // desktop
        {QPalette::Active, QPalette::Highlight},       // active caption
        {QPalette::Inactive, QPalette::Mid},           // inactive caption
        {QPalette::Active, QPalette::Window},          // menu
        {QPalette::Active, QPalette::Base},            // window
        {QPalette::Active, QPalette::Shadow},          // window frame
        {QPalette::Active, QPalette::WindowText},      // menu text
        {QPalette::Active, QPalette::Text},            // window text
        {QPalette::Active, QPalette::HighlightedText}, // caption text
        {QPalette::Active, QPalette::Button},          // active border
        {QPalette::Inactive, QPalette::Button},        // inactive border
        {QPalette::Active, QPalette::Mid},             // application workspace
        {QPalette::Active, QPalette::Highlight},       // highlight
        {QPalette::Active, QPalette::HighlightedText}, // highlighted text
        {QPalette::Active, QPalette::Button},          // button face
        {QPalette::Active, QPalette::Dark},            // button shadow
        {QPalette::Disabled, QPalette::Text},          // grey text
        {QPalette::Active, QPalette::ButtonText},      // button text
        {QPalette::Inactive, QPalette::WindowText},    // inactive caption text
        {QPalette::Active, QPalette::Light},           // button highlight
        {QPalette::Active, QPalette::Shadow},          // 3D dark shadow
        {QPalette::Active, QPalette::Midlight},        // 3D light
        {QPalette::Active, QPalette::ToolTipText},     // info text
        {QPalette::Active, QPalette::ToolTipBase},     // info background
        {QPalette::Active, QPalette::Shadow},          // (unused index)
        {QPalette::Active, QPalette::Link},            // hot light
        {QPalette::Active, QPalette::Highlight},       // gradient active caption
        {QPalette::Inactive, QPalette::Mid},           // gradient inactive caption
        {QPalette::Active, QPalette::Highlight},       // menu highlight
        {QPalette::Active, QPalette::Window},          // menu bar
    }};
    // The index comes from the low byte of a colour and can be as high as 255, while the table
    // ends at 30. Anything beyond it gives black instead of reading past the array.
    if (index < 0 || index >= static_cast<int>(roles.size())) return QColor(Qt::black);
    // Without an application object there is no palette: Qt's own default stands in.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette(Qt::lightGray);
    return palette.color(roles[static_cast<std::size_t>(index)].Group,
                         roles[static_cast<std::size_t>(index)].Role);
}

} // namespace

// A set high bit makes the int negative, so the sign test tells system colours apart. clBtnFace is
// 0x8000000F: the mask leaves 15, which is the Button role of the active group. clNone and
// clDefault are positive and come back unchanged, so callers that paint must handle them first.
TColor ColorToRGB(TColor color) {
    if (color < 0) return QColorToColor(SystemColorValue(color & 0xFF));
    return color;
}

// The two special values are caught before the channels are split, as their bits would otherwise
// be read as a colour. Red is in the lowest byte: clSkyBlue, 0xF0CAA6, gives red 0xA6, green 0xCA
// and blue 0xF0.
QColor ColorToQColor(TColor color) {
    if (color == clNone || color == clDefault) return QColor(0, 0, 0, 0);
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Alpha is dropped, so the transparent black that ColorToQColor gives for clNone comes back as
// clBlack, not as clNone.
TColor QColorToColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

bool ColorToIdent(TColor color, QString& ident) {
    return ValueToName(kColorNames, color, ident);
}

bool IdentToColor(const QString& ident, TColor& color) {
    return NameToValue(kColorNames, ident, color);
}

// The cast to unsigned keeps a minus sign out of the digits. 0x123456 becomes "$00123456", and a
// system index without a name, such as 25, becomes "$80000019"; StringToColor reads both back to
// the same value.
QString ColorToString(TColor color) {
    QString name;
    if (ColorToIdent(color, name)) return name;
    return QStringLiteral("$%1")
        .arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0'))
        .toUpper();
}

// Names are tried first, then a number made of an optional sign, an optional base prefix and
// digits. The sign comes before the prefix, so "-$10" is read as -16.
TColor StringToColor(const QString& text) {
    TColor color = 0;
    if (IdentToColor(text, color)) return color;
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    // A lone sign or prefix leaves nothing to convert and counts as an error. The conversion also
    // clears ok on a stray character or a number too big for 64 bits.
    bool ok = !s.isEmpty();
    const qulonglong magnitude = ok ? s.toULongLong(&ok, base) : 0;
    // Hexadecimal covers the full 32 bits (system colours); decimal the signed range.
    const qulonglong limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (!ok || magnitude > limit)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // The negation is done on unsigned bits, where wrapping is defined. "-2147483648" has the
    // magnitude 0x80000000, which has no positive int counterpart but negates correctly here.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return negative ? static_cast<TColor>(0u - bits) : static_cast<TColor>(bits);
}

// The static is set up once, on the first call, and later calls return the same pointer. The
// lambdas only convert between the 64-bit values of the type information and TColor.
const TTypeInfo* TypeInfoTColor() {
    static const TTypeInfo* info = MakeIdentIntTypeInfo(
        "TColor",
        [](std::int64_t value, QString& ident) {
            return ColorToIdent(static_cast<TColor>(value), ident);
        },
        [](const QString& ident, std::int64_t& value) {
            TColor c = 0;
            if (!IdentToColor(ident, c)) return false;
            // The widening keeps the sign, so a system colour is a negative 64-bit number here;
            // the cast in the other lambda restores the same TColor.
            value = c;
            return true;
        });
    return info;
}

// The int parameter also admits numbers outside the table, such as 3; these return false and ident
// is not touched.
bool CharsetToIdent(int charset, QString& ident) {
    return ValueToName(kCharsetNames, charset, ident);
}

bool IdentToCharset(const QString& ident, int& charset) {
    return NameToValue(kCharsetNames, ident, charset);
}

// Built like TypeInfoTColor, with an int between the 64-bit value and the table so that
// IdentToCharset can fill it by reference.
const TTypeInfo* TypeInfoTFontCharset() {
    static const TTypeInfo* info = MakeIdentIntTypeInfo(
        "TFontCharset",
        [](std::int64_t value, QString& ident) {
            return CharsetToIdent(static_cast<int>(value), ident);
        },
        [](const QString& ident, std::int64_t& value) {
            int c = 0;
            if (!IdentToCharset(ident, c)) return false;
            value = c;
            return true;
        });
    return info;
}
