#pragma once
// Formatting and conversion with the platform's rules. Every routine takes its
// separators, names and formats from a TFormatSettings; the overloads without one use
// FormatSettings(). The process locale is never read.

#include "platform/core/currency.h"
#include "platform/core/datetime.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;  // 0 "($1)" .. 15 "(1 $)"
    int CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
    QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames; // Sunday first
    std::array<QString, 7> LongDayNames;
    int TwoDigitYearCenturyWindow = 50;

    TFormatSettings(); // the English defaults listed above
};

// The process-wide settings used by the overloads without settings. The library never
// changes them; an application may, once, before it starts other threads.
TFormatSettings& FormatSettings();
// The English defaults, never changed: for text that must not depend on the user, such as
// numbers written into files.
const TFormatSettings& InvariantFormatSettings();

// One argument of Format.
struct TVarRec {
    enum Kind {
        vtInteger,
        vtInt64,
        vtExtended,
        vtString,
        vtPChar,
        vtChar,
        vtPointer,
        vtCurrency,
    };
    Kind VType;
    std::int64_t VInteger = 0; // vtInteger and vtInt64
    double VExtended = 0;
    QString VString;
    const char* VPChar = nullptr; // UTF-8
    QChar VChar;
    const void* VPointer = nullptr;
    Currency VCurrency;

    TVarRec(int v) : VType(vtInteger), VInteger(v) {}
    TVarRec(unsigned v) : VType(vtInt64), VInteger(v) {}
    TVarRec(long v) : VType(vtInt64), VInteger(v) {}
    TVarRec(long long v) : VType(vtInt64), VInteger(v) {}
    TVarRec(unsigned long v) : VType(vtInt64), VInteger(static_cast<std::int64_t>(v)) {}
    TVarRec(double v) : VType(vtExtended), VExtended(v) {}
    TVarRec(float v) : VType(vtExtended), VExtended(v) {}
    TVarRec(const QString& v) : VType(vtString), VString(v) {}
    TVarRec(QStringView v) : VType(vtString), VString(v.toString()) {}
    TVarRec(QLatin1String v) : VType(vtString), VString(v) {}
    TVarRec(const char* v) : VType(vtPChar), VPChar(v) {}
    TVarRec(QChar v) : VType(vtChar), VChar(v) {}
    TVarRec(char v) : VType(vtChar), VChar(QLatin1Char(v)) {}
    TVarRec(const void* v) : VType(vtPointer), VPointer(v) {}
    TVarRec(std::nullptr_t) : VType(vtPointer) {}
    TVarRec(Currency v) : VType(vtCurrency), VCurrency(v) {}
    TVarRec(bool) = delete; // the platform's Format has no conversion for booleans
};

// "%" [index ":"] ["-"] [width] ["." precision] type, type one of d u e f g n m p s x
// (either case); "*" takes a width, precision or index from the arguments; "%%" is "%".
// Precision: minimum digits for d u x; maximum characters for s; significant digits for e
// and g (default 15, at least three exponent digits); decimals for f n m (default 2, for m
// CurrencyDecimals).
// An argument of the wrong kind, or a broken specifier, raises EConvertError
// "Format '%s' invalid or incompatible with argument"; a missing one "No argument for
// format '%s'".
QString Format(const QString& format, std::initializer_list<TVarRec> args);
QString Format(const QString& format, std::initializer_list<TVarRec> args,
               const TFormatSettings& settings);

// Integers.
QString IntToStr(int value);
QString IntToStr(std::int64_t value);
QString UIntToStr(std::uint64_t value);
// Upper-case hex, at least `digits` digits; negative values as two's complement.
QString IntToHex(int value, int digits);
QString IntToHex(std::int64_t value, int digits);
// Leading blanks, a sign and hex as "$1F", "0x1F" or "x1F" are accepted; anything else,
// including trailing blanks, or a value out of range raises EConvertError
// "'%s' is not a valid integer value".
int StrToInt(const QString& text);
std::int64_t StrToInt64(const QString& text);
int StrToIntDef(const QString& text, int fallback);
std::int64_t StrToInt64Def(const QString& text, std::int64_t fallback);
bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, std::int64_t& value);

// Floats. FloatToStrF rounds the decimal digits of the exact binary value of the double
// half away from zero (0.125 gives "0.13" with two decimals; 2.675, which is 2.67499...
// in binary, gives "2.67") to at most `precision` (1..18) significant digits:
//   ffGeneral: the shorter of fixed and scientific, trailing zeros removed; scientific
//     when the decimal exponent is >= precision or < -4, with at least `digits` (0..4)
//     exponent digits and no "+" ("1E20", "1.5E-5").
//   ffExponent: "-d.ddddE+ddd" with `precision` digits and at least `digits` exponent
//     digits.
//   ffFixed: `digits` (0..18) decimals; ffGeneral when the integer part has more than
//     `precision` digits.
//   ffNumber: ffFixed with thousand separators.
//   ffCurrency: ffNumber with the currency string placed by CurrencyFormat/NegCurrFormat.
// Infinities and NaN give "INF", "-INF" and "NAN". A result that rounds to zero has no
// minus sign.
enum TFloatFormat {
    ffGeneral,
    ffExponent,
    ffFixed,
    ffNumber,
    ffCurrency,
};
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings);
// FloatToStr with "." whatever the settings: for files and streams.
QString FloatToStrDot(double value);
// FloatToStrF of an 80-bit extended (its 10 stored bytes), from its own exact value.
QString ExtendedToStrF(const unsigned char value[10], TFloatFormat format, int precision,
                       int digits, const TFormatSettings& settings);

// Sections "positive;negative;zero" of "0" (digit), "#" (optional digit), "." (first one is
// the decimal separator), "," (thousand separators), "E+" "E-" "e+" "e-" followed by "0"s
// (exponent), 'quoted' and "quoted" literals; any other character is copied. An empty
// negative section uses the positive one with a leading "-"; a value that rounds to zero
// uses the zero section when there is one. Unlike FloatToStrF, the value is first written
// with 18 significant digits and those decimal digits are rounded half away from zero.
// An empty format gives FloatToStr.
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings);

// Currency. Its decimal digits are exact; rounding them to fewer decimals goes half away
// from zero.
QString CurrToStr(Currency value);
QString CurrToStr(Currency value, const TFormatSettings& settings);
QString CurrToStrF(Currency value, TFloatFormat format, int digits);
QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                   const TFormatSettings& settings);
QString FormatCurr(const QString& format, Currency value);
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings);

// Text to float: blanks around, a sign, digits with the settings' decimal separator and an
// exponent; no thousand separators. Raises EConvertError "'%s' is not a valid floating
// point value", also for values beyond the double range.
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings);
// The 80-bit extended nearest the text (halves to even), in the grammar of StrToFloat;
// false for other text and for values beyond the extended range.
bool TryStrToExtended(const QString& text, unsigned char value[10],
                      const TFormatSettings& settings);
double StrToFloatDef(const QString& text, double fallback);
double StrToFloatDef(const QString& text, double fallback, const TFormatSettings& settings);
// Rounds to 1/10000, halves to even.
Currency StrToCurr(const QString& text);
Currency StrToCurr(const QString& text, const TFormatSettings& settings);
bool TryStrToCurr(const QString& text, Currency& value);
bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings);

// Dates and times. Specifiers (either case): c, d, dd, ddd, dddd, ddddd, dddddd, m, mm,
// mmm, mmmm (a "m" right after "h"/"hh" is the minute), y/yy, yyy/yyyy, h, hh, n, nn, s,
// ss, z, zzz, t, tt, am/pm, a/p, ampm, "/" and ":" (the settings' separators), quoted
// literals. "h" uses the 12-hour clock when an am/pm specifier follows. An empty format
// means "c".
QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);
QString DateToStr(TDateTime value);
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString TimeToStr(TDateTime value);
QString TimeToStr(TDateTime value, const TFormatSettings& settings);
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Dates are read in the order of d, m and y in ShortDateFormat, separated by the
// DateSeparator; without a year the current one is used; a year of one or two digits
// falls in the century window. Times: hours, minutes, optional seconds and
// milliseconds, with an optional AM/PM string before or after. The errors are
// EConvertError "'%s' is not a valid date", "... time", "... date and time".
TDateTime StrToDate(const QString& text);
TDateTime StrToDate(const QString& text, const TFormatSettings& settings);
bool TryStrToDate(const QString& text, TDateTime& value);
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToTime(const QString& text);
TDateTime StrToTime(const QString& text, const TFormatSettings& settings);
bool TryStrToTime(const QString& text, TDateTime& value);
bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateTime(const QString& text);
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);
bool TryStrToDateTime(const QString& text, TDateTime& value);
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
