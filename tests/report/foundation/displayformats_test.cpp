/*
 * Turns values into text through ppFormatValue, which takes a format string, a data type and a
 * Variant, and compares the result with what should be printed. Further tests count the decimals
 * in a format and feed the offered sample formats back into ppFormatValue. The regional settings
 * and the installed formatter class are shared by the whole process, so a test that changes one
 * puts it back before it ends.
 */
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/core/variant.h"
#include "report/foundation/displayformats.h"

#include <gtest/gtest.h>

namespace {

const TDateTime kDate = EncodeDate(1995, 3, 4);
const TDateTime kTime = EncodeTime(13, 30, 55, 0);

struct FormatCase {
    TppDataType type;
    const char* format;
    Variant value;
    const char* expected;
};

// English format settings: "," thousands, "$" before the amount, negatives in brackets.
TEST(DisplayFormat, FormatsByDataType) {
    // Boolean formats split at the first semicolon only, so false under Yes;No;Maybe gives
    // No;Maybe; text that is no boolean passes through unchanged. Numbers take the section for
    // their sign: 1234.4 under $#,0;($#,0.00) uses the first one and gives $1,234. The percent
    // sign is plain text, with no scaling by 100. The phone mask fills from the right, so the
    // seven digits 5551234 leave the area code blank. dtVariant, dtBLOB, dtGraphic and dtNotKnown
    // print nothing even for a value that is not null.
    const FormatCase cases[] = {
        {dtBoolean, "Yes;No", Variant(true), "Yes"},
        {dtBoolean, "Yes;No", Variant(false), "No"},
        {dtBoolean, "OK;", Variant(false), ""},
        {dtBoolean, ";Not OK", Variant(true), ""},
        {dtBoolean, ";Not OK", Variant(false), "Not OK"},
        {dtBoolean, "Done", Variant(false), ""},
        {dtBoolean, "Yes;No;Maybe", Variant(false), "No;Maybe"},
        {dtBoolean, "", Variant(true), "True"},
        {dtBoolean, "Yes;No", Variant("maybe"), "maybe"},
        {dtDate, "", Variant::FromDate(kDate), "3/4/1995"},
        {dtDate, "mm/dd/yy", Variant::FromDate(kDate), "03/04/95"},
        {dtDate, "mmmm d, yyyy", Variant::FromDate(kDate), "March 4, 1995"},
        {dtTime, "", Variant::FromDate(kTime), "1:30:55 PM"},
        {dtTime, "h:nn", Variant::FromDate(kTime), "13:30"},
        {dtDateTime, "", Variant::FromDate(kDate + kTime), "3/4/1995 1:30:55 PM"},
        {dtDateTime, "m/d/yy h:nn:ss", Variant::FromDate(kDate + kTime), "3/4/95 13:30:55"},
        {dtDouble, "#,0.00;(#,0.00)", Variant(1234.4), "1,234.40"},
        {dtDouble, "#,0.00;(#,0.00)", Variant(-1234.4), "(1,234.40)"},
        {dtDouble, "$#,0.00;($#,0.00)", Variant(-1234.4), "($1,234.40)"},
        {dtDouble, "$#,0.00;-$#,0.00", Variant(1234.4), "$1,234.40"},
        {dtInteger, "$#,0;($#,0)", Variant(1234), "$1,234"},
        {dtDouble, "$#,0;($#,0.00)", Variant(1234.4), "$1,234"},
        {dtSingle, "0 %", Variant(-1234.4f), "-1234 %"},
        {dtExtended, "0.00 %", Variant(-1234.4), "-1234.40 %"},
        {dtDouble, "", Variant(1234.4), "1234.4"},
        {dtDouble, "", Variant(1.0 / 3), "0.333333333333333"},
        {dtInteger, "", Variant(42), "42"},
        {dtLongint, "#,0", Variant(1234567), "1,234,567"},
        {dtLargeInt, "", Variant(std::int64_t{123456789012}), "123456789012"},
        {dtCurrency, "", Variant(Currency::FromDouble(1234.4)), "$1,234.40"},
        {dtCurrency, "#,0.0", Variant(Currency::FromDouble(1234.45)), "1,234.5"},
        {dtString, "", Variant("5551234567"), "5551234567"},
        {dtString, "!\\(999\\)\\ 000\\-0000;0; ", Variant("5551234567"), "(555) 123-4567"},
        {dtString, "!\\(999\\)\\ 000\\-0000;0; ", Variant("5551234"), "(   ) 555-1234"},
        {dtChar, ">L", Variant("x"), "X"},
        {dtMemo, "00000\\-9999;0; ", Variant("123456789"), "12345-6789"},
        {dtGUID, "", Variant("{0}"), "{0}"},
        {dtVariant, "", Variant(1), ""},
        {dtBLOB, "x", Variant("abc"), ""},
        {dtGraphic, "", Variant(1), ""},
        {dtNotKnown, "", Variant(1), ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'")
                         .arg(TypeInfoOf<TppDataType>()->EnumName(c.type), c.format)
                         .toStdString());
        EXPECT_EQ(ppFormatValue(QString::fromLatin1(c.format), c.type, c.value),
                  QString::fromLatin1(c.expected));
    }
}

TEST(DisplayFormat, NullPrintsNothingWhateverTheFormat) {
    for (int t = dtBoolean; t <= dtGUID; ++t) {
        SCOPED_TRACE(t);
        // Null is kept apart from false: a boolean false under this format would print No.
        EXPECT_EQ(ppFormatValue(QStringLiteral("Yes;No"), TppDataType(t), Variant::Null()), "");
        EXPECT_EQ(ppFormatValue(QString(), TppDataType(t), Variant::Null()), "");
    }
}

TEST(DisplayFormat, TheUsersCurrencySymbolAndPlacementReplaceTheDollar) {
    TFormatSettings& s = FormatSettings();
    const TFormatSettings saved = s;
    s.CurrencyString = QStringLiteral("EUR");
    s.CurrencyFormat = 3; // "1 EUR"
    s.NegCurrFormat = 8;  // "-1 EUR"
    EXPECT_EQ(ppFormatValue(QStringLiteral("$#,0.00"), dtDouble, Variant(1234.4)), "1,234.40 EUR");
    // The format puts the symbol in front and the negative in brackets, but the user's settings
    // win on both: -2.5 comes out with a minus and the symbol behind.
    EXPECT_EQ(ppFormatValue(QStringLiteral("$#,0.00;($#,0.00)"), dtDouble, Variant(-2.5)),
              "-2.50 EUR");
    // EXPECT_EQ goes on after a mismatch, so a failed check still reaches this line; later tests
    // need the dollar settings.
    s = saved;
}

TEST(DisplayFormat, AValueThatIsNotANumberIsAConversionError) {
    EXPECT_THROW(ppFormatValue(QStringLiteral("#,0"), dtDouble, Variant("abc")), Exception);
}

TEST(DisplayFormat, DecimalsComeFromThePositiveSection) {
    struct Case {
        const char* format;
        int decimals;
    };
    // Digits after the point count up to the first semicolon: $#,0.000;($#,0.0) gives 3, not 1. A
    // point with nothing after it gives 0, and the very long run of zeros stops at 18.
    const Case cases[] = {{"$#,0", 0},           {"$#,0.00", 2}, {"$#,0.000;($#,0.0)", 3},
                          {"$#,0;($#,0.00)", 0}, {"$0.", 0},     {"$0.0000000000000000000000", 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TppDisplayFormat::GetDecimals(QLatin1String(c.format)), c.decimals);
    }
}

QStringList Formats(TppDataType type) {
    TStringList list;
    // This line must be gone afterwards: if the list were not cleared first, the counts would be
    // one too high.
    list.Add(QStringLiteral("left over"));
    ppGetDisplayFormats(type, &list);
    return list.ToStringList();
}

TEST(DisplayFormat, OfferedFormatsPerDataType) {
    struct Case {
        TppDataType type;
        int count;
        const char* first;
    };
    const Case cases[] = {
        {dtBoolean, 8, "Yes\x01Yes;No"},
        {dtDate, 9, "3/4/95\x01m/d/yy"},
        {dtTime, 4, "1:30 PM\x01h:nn AM/PM"},
        {dtDateTime, 11, "3/4/95 1:30:55 PM\x01m/d/yy h:nn:ss AM/PM"},
        {dtString, 8, "Phone\x01!\\(999\\)\\ 000\\-0000;0; "},
        {dtInteger, 9, "-1,234\x01#,0;-#,0"},
        {dtLargeInt, 9, "-1,234\x01#,0;-#,0"},
        {dtCurrency, 9, "-1,234\x01#,0;-#,0"},
        {dtChar, 0, ""},
        {dtMemo, 0, ""},
        {dtGUID, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QStringList lines = Formats(c.type);
        ASSERT_EQ(lines.size(), c.count);
        // first() needs a list that is not empty, so the types that offer no formats skip it.
        if (c.count) {
            EXPECT_EQ(lines.first(), QString::fromLatin1(c.first));
        }
    }
    const QStringList dateTime = Formats(dtDateTime);
    EXPECT_EQ(dateTime.mid(2), Formats(dtDate));
    // The literal is cut after \x01 because a hex escape takes in the hex digits that follow it;
    // joined to d-mmm-yy it would be read as \x01d.
    EXPECT_EQ(Formats(dtDate).at(3), QString::fromLatin1("4-Mar-95 \x01"
                                                         "d-mmm-yy"));
    ppGetDisplayFormats(dtDate, nullptr); // no list: nothing to do
}

// The date and time samples are what their formats make of 4 March 1995 13:30:55.
TEST(DisplayFormat, DateAndTimeSamplesMatchTheirFormats) {
    for (TppDataType type : {dtDate, dtTime, dtDateTime}) {
        for (const QString& line : Formats(type)) {
            SCOPED_TRACE(line.toStdString());
            const QString sample = line.section(QChar(1), 0, 0);
            const QString format = line.section(QChar(1), 1);
            // The sample is trimmed because it may carry a trailing space, as 4-Mar-95 does.
            EXPECT_EQ(ppFormatValue(format, type, Variant::FromDate(kDate + kTime)),
                      sample.trimmed());
        }
    }
}

class TppUpperDisplayFormat : public TppDisplayFormat {
    RL_CLASS(TppUpperDisplayFormat, TppDisplayFormat)
public:
    TppUpperDisplayFormat() = default;
    // The qualified call bypasses virtual dispatch; a plain Format here would call this method
    // again without end.
    QString Format(const QString& f, TppDataType t, const Variant& v) const override {
        return TppDisplayFormat::Format(f, t, v).toUpper();
    }
};
RL_DEFINE_CLASS(TppUpperDisplayFormat) {}

TEST(DisplayFormat, AnotherFormatterClassMayBeInstalled) {
    ASSERT_EQ(ppDisplayFormatClass(), TppDisplayFormat::StaticClass());
    ppSetDisplayFormatClass(TppUpperDisplayFormat::StaticClass());
    EXPECT_EQ(ppFormatValue(QStringLiteral("yes;no"), dtBoolean, Variant(true)), "YES");
    // TStringList does not descend from TppDisplayFormat, so it is refused, and the next check
    // shows that the previous choice stays installed.
    EXPECT_THROW(ppSetDisplayFormatClass(TStringList::StaticClass()), EInvalidOperation);
    EXPECT_EQ(ppDisplayFormatClass(), TppUpperDisplayFormat::StaticClass());
    ppSetDisplayFormatClass(TppDisplayFormat::StaticClass());
    EXPECT_EQ(ppFormatValue(QStringLiteral("yes;no"), dtBoolean, Variant(true)), "yes");
}

} // namespace
