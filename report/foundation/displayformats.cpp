/*
 * Turns values into text by data type and format string, and fills lists of ready formats from
 * constant tables. A single formatter object sits behind an atomic pointer:
 * ppSetDisplayFormatClass creates and swaps it, while ppFormatValue and ppGetDisplayFormats load
 * it and forward the call, so a descendant class can override both jobs. Format dispatches on the
 * data type to boolean, date, mask or number handling. With nothing installed, ppFormatValue
 * yields an empty string.
 */
#include "report/foundation/displayformats.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/core/maskformat.h"
#include "platform/core/variant.h"

#include <algorithm>
#include <atomic>

RL_DEFINE_CLASS(TppDisplayFormat) {}

namespace {
// One stateless instance of the installed class; installed at start-up, before workers.
std::atomic<TppDisplayFormat*> installed{nullptr};

// One table row: the sample shown for a format and the format string itself. Both are read as
// Latin-1, so the tables must stay within that character set.
struct FormatLine {
    const char* sample;
    const char* format;
};

// Each format holds the text for true, a semicolon, then the text for false. The last two rows
// have an empty sample because true prints nothing: ";Not OK" shows text for false alone.
const FormatLine kBooleanFormats[] = {
    {"Yes", "Yes;No"}, {"Y", "Y;N"},      {"True", "True;False"}, {"T", "T;F"},
    {"OK", "OK;"},     {"Done", "Done;"}, {"", ";Not OK"},        {"", ";Not Done"},
};

const FormatLine kDateFormats[] = {
    {"3/4/95", "m/d/yy"},
    {"03/04/95", "mm/dd/yy"},
    {"03/04/1995", "mm/dd/yyyy"},
    {"4-Mar-95 ", "d-mmm-yy"},
    {"04-Mar-95 ", "dd-mmm-yy"},
    {"March 4, 1995", "mmmm d, yyyy"},
    {"3/4", "m/d"},
    {"Mar-95", "mmm-yy"},
    {"March-95", "mmmm-yy"},
};

const FormatLine kTimeFormats[] = {
    {"1:30 PM", "h:nn AM/PM"},
    {"13:30", "h:nn"},
    {"1:30:55 PM", "h:nn:ss AM/PM"},
    {"13:30:55", "h:nn:ss"},
};

const FormatLine kDateTimeFormats[] = {
    {"3/4/95 1:30:55 PM", "m/d/yy h:nn:ss AM/PM"},
    {"3/4/95 13:30:55", "m/d/yy h:nn:ss"},
};

// A doubled backslash is one backslash in the mask, so the Social Security row reads
// 000\-00\-0000;0; and the blank at the end belongs to the string.
const FormatLine kStringFormats[] = {
    {"Phone", "!\\(999\\)\\ 000\\-0000;0; "},   {"Extension", "!99999;0; "},
    {"Social Security", "000\\-00\\-0000;0; "}, {"Short Zip Code", "00000;0; "},
    {"Long Zip Code", "00000\\-9999;0; "},      {"Date", "!99/99/00;0; "},
    {"Long Time", "!90:00:00\\ >LL;0; "},       {"Short Time", "!90:00;0; "},
};

const FormatLine kNumberFormats[] = {
    {"-1,234", "#,0;-#,0"},
    {"-1,234.40", "#,0.00;-#,0.00"},
    {"(1,234.40)", "#,0.00;(#,0.00)"},
    {"($1,234.40)", "$#,0.00;($#,0.00)"},
    {"-$1,234.40", "$#,0.00;-$#,0.00"},
    {"-$1,234", "$#,0;-$#,0"},
    {"($1,234)", "$#,0;($#,0)"},
    {"-1234.4 %", "0 %"},
    {"-1234.40 %", "0.00 %"},
};

// N is deduced from the table, so a new row needs no count elsewhere. Lines are appended without
// clearing, which lets dtDateTime chain two tables.
template <size_t N> void AddLines(TStrings* list, const FormatLine (&lines)[N]) {
    for (const FormatLine& line : lines)
        list->Add(QString::fromLatin1(line.sample) + QChar(1) + QString::fromLatin1(line.format));
}

// Decides both whether Format treats a type as a number and whether number formats are offered for
// it. A numeric type left out here would print as an empty string.
bool IsNumberType(TppDataType t) {
    switch (t) {
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency:
    case dtLongint:
    case dtLargeInt:
        return true;
    default:
        return false;
    }
}

// The order of the tests matters: a "$" wins over the other rules, then an explicit format, then
// the default for the type. From a "$" format only the decimals are taken: "$#,0.00;($#,0.00)"
// gives 2 and "$#,0;-$#,0" gives 0.
QString FormatNumber(const QString& fmt, TppDataType dataType, const Variant& value) {
    const TFormatSettings& settings = FormatSettings();
    if (fmt.contains(u'$'))
        // The user's currency symbol and placement replace the "$".
        return FloatToStrF(value.AsDouble(), ffCurrency, 15, TppDisplayFormat::GetDecimals(fmt));
    if (!fmt.isEmpty()) {
        if (dataType == dtCurrency) return FormatCurr(fmt, value.AsCurrency());
        return FormatFloat(fmt, value.AsDouble());
    }
    if (dataType == dtCurrency)
        return FloatToStrF(value.AsDouble(), ffCurrency, 15, settings.CurrencyDecimals);
    return FloatToStrF(value.AsDouble(), ffGeneral, 15, 0);
}
} // namespace

// For "#,0.00;-#,0.00" the positive section is "#,0.00", 6 characters with the dot at index 3, so
// the result is 6 - 3 - 1 = 2.
int TppDisplayFormat::GetDecimals(const QString& displayFormat) {
    if (!displayFormat.contains(u'.')) return 0;
    const QString positive = displayFormat.section(u';', 0, 0);
    const int dot = positive.indexOf(u'.');
    // A positive section without "." has no decimals, whatever the other sections hold.
    if (dot < 0) return 0;
    // FloatToStrF takes at most 18 decimals.
    return std::min(18, static_cast<int>(positive.size()) - dot - 1);
}

QString TppDisplayFormat::Format(const QString& displayFormat, TppDataType dataType,
                                 const Variant& value) const {
    if (value.IsNull()) return {};
    const TFormatSettings& settings = FormatSettings();
    switch (dataType) {
    case dtBoolean:
        // The format applies only when the variant really holds a boolean; a value of another kind
        // in a dtBoolean field prints as plain text.
        if (!displayFormat.isEmpty() && value.VarType() == varBoolean) {
            // "Yes;No" has its separator at 3, giving "Yes" and "No". Without a semicolon the
            // whole format stands for true and false prints nothing.
            const int sep = displayFormat.indexOf(u';');
            const QString truePart = sep < 0 ? displayFormat : displayFormat.left(sep);
            const QString falsePart = sep < 0 ? QString() : displayFormat.mid(sep + 1);
            return value.AsBoolean() ? truePart : falsePart;
        }
        return VarToStr(value);
    case dtDate:
        return FormatDateTime(displayFormat.isEmpty() ? settings.ShortDateFormat : displayFormat,
                              value.AsDate());
    case dtTime:
        return FormatDateTime(displayFormat.isEmpty() ? settings.LongTimeFormat : displayFormat,
                              value.AsDate());
    case dtDateTime:
        return FormatDateTime(displayFormat.isEmpty() ? QStringLiteral("c") : displayFormat,
                              value.AsDate());
    case dtChar:
    case dtString:
    case dtMemo:
    case dtGUID:
        if (displayFormat.isEmpty()) return VarToStr(value);
        return FormatMaskText(displayFormat, VarToStr(value));
    default:
        if (IsNumberType(dataType)) return FormatNumber(displayFormat, dataType, value);
        return {};
    }
}

// Clearing comes before the switch, so a type without ready formats leaves an empty list, not the
// lines of the type asked for before. For dtDateTime the 2 combined formats precede the 9 date
// formats.
void TppDisplayFormat::GetDisplayFormats(TppDataType dataType, TStrings* list) const {
    if (!list) return;
    list->Clear();
    switch (dataType) {
    case dtBoolean:
        AddLines(list, kBooleanFormats);
        break;
    case dtDate:
        AddLines(list, kDateFormats);
        break;
    case dtTime:
        AddLines(list, kTimeFormats);
        break;
    case dtDateTime:
        AddLines(list, kDateTimeFormats);
        AddLines(list, kDateFormats);
        break;
    case dtString:
        AddLines(list, kStringFormats);
        break;
    default:
        if (IsNumberType(dataType)) AddLines(list, kNumberFormats);
        break;
    }
}

void ppSetDisplayFormatClass(TClass cls) {
    TppDisplayFormat* formatter = nullptr;
    if (cls) {
        // This check has to precede the static_cast below, which verifies nothing at run time.
        // Throwing here also leaves the current formatter installed.
        if (!cls->InheritsFrom(TppDisplayFormat::StaticClass()))
            throw EInvalidOperation(
                QStringLiteral("%1 is not a display format class").arg(cls->ClassName()));
        formatter = static_cast<TppDisplayFormat*>(cls->Create(nullptr));
    }
    // The old object is freed right after the swap, and readers hold a bare pointer without a
    // lock. No other thread may therefore be formatting while the class is changed.
    TppDisplayFormat* old = installed.exchange(formatter);
    if (old) old->Free();
}

TClass ppDisplayFormatClass() {
    TppDisplayFormat* f = installed.load();
    return f ? f->ClassType() : nullptr;
}

QString ppFormatValue(const QString& displayFormat, TppDataType dataType, const Variant& value) {
    TppDisplayFormat* f = installed.load();
    return f ? f->Format(displayFormat, dataType, value) : QString();
}

// With no formatter installed the list keeps its previous lines, since the clearing happens inside
// GetDisplayFormats.
void ppGetDisplayFormats(TppDataType dataType, TStrings* list) {
    if (TppDisplayFormat* f = installed.load()) f->GetDisplayFormats(dataType, list);
}
