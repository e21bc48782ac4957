// Dates and times to text and back.

#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <algorithm>

namespace {

// One decoded moment, shared by all nested Append calls. dayOfWeek counts from 1, as Name expects.
struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0, dayOfWeek = 0;
};

// Folds ASCII letters alone; other characters come back unchanged, so Append copies them as
// literals.
char16_t Upper(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u;
}

bool StartsWithNoCase(const QString& s, qsizetype at, QStringView what) {
    return QStringView(s).mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Pads with zeros but does not cut: 7 with two digits gives "07", 123 stays "123".
QString Number(int value, int minDigits) {
    QString text = QString::number(value);
    if (text.size() < minDigits) text.prepend(QString(minDigits - text.size(), u'0'));
    return text;
}

// The index counts from 1, and one outside the list gives an empty string instead of reading past
// the end.
QString Name(const auto& names, int index) {
    return index >= 1 && index <= static_cast<int>(names.size()) ? names[index - 1] : QString();
}

// An am/pm specifier decides between the clocks; the first "a" outside quotes after the
// hour settles it, and the next hour specifier ends the search.
bool Use12HourClock(const QString& f, qsizetype from) {
    QChar quote;
    for (qsizetype i = from; i < f.size(); ++i) {
        const QChar c = f[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'a' || c == u'A') {
            // An "a" that starts none of these, as in "aaa", also ends the search and leaves the
            // 24-hour clock.
            return StartsWithNoCase(f, i, u"am/pm") || StartsWithNoCase(f, i, u"a/p") ||
                   StartsWithNoCase(f, i, u"ampm");
        } else if (c == u'h' || c == u'H') {
            return false;
        }
    }
    return false;
}

// Walks the format one run of equal letters at a time and appends the text for each. Specifiers
// that stand for a whole format from the settings (c, t, ddddd, dddddd) recurse one level deeper;
// past the second level nothing is added, which ends the recursion of a format that contains
// itself.
void Append(QString& out, const QString& f, const Parts& p, const TFormatSettings& fs, int depth) {
    if (depth > 2) return; // a format naming itself
    char16_t lastToken = 0;
    qsizetype i = 0;
    const qsizetype size = f.size();
    while (i < size) {
        const QChar starter = f[i];
        char16_t token = Upper(starter);
        if (token >= u'A' && token <= u'Z') {
            // An "m" run directly after an hour means minutes, so "hh:mm" prints the time.
            // Separators and quoted text leave lastToken alone; any letter run replaces it, so in
            // "h:m m" the second "m" is the month again.
            if (token == u'M' && lastToken == u'H') token = u'N';
            lastToken = token;
        }
        // Length of the run of the same letter, either case.
        qsizetype count = 1;
        while (i + count < size && Upper(f[i + count]) == Upper(starter))
            ++count;
        switch (token) {
        case u'"':
        case u'\'': {
            // A quote without its partner takes the rest of the format as literal text. The
            // continue below is needed because i has already been moved past the closing quote.
            const qsizetype end = f.indexOf(starter, i + 1);
            out += QStringView(f).mid(i + 1, (end < 0 ? size : end) - i - 1);
            i = end < 0 ? size : end + 1;
            continue;
        }
        case u'C':
            Append(out, fs.ShortDateFormat, p, fs, depth + 1);
            // At exactly midnight the time is left out and the date stands alone.
            if (p.hour != 0 || p.min != 0 || p.sec != 0 || p.msec != 0) {
                out += u' ';
                Append(out, fs.LongTimeFormat, p, fs, depth + 1);
            }
            break;
        case u'Y':
            // One or two letters give the last two digits (2024 becomes "24"), more give at least
            // four.
            out += count <= 2 ? Number(p.year % 100, 2) : Number(p.year, 4);
            break;
        case u'M':
            if (count <= 2)
                out += Number(p.month, static_cast<int>(count));
            else
                out += Name(count == 3 ? fs.ShortMonthNames : fs.LongMonthNames, p.month);
            break;
        case u'D':
            if (count <= 2)
                out += Number(p.day, static_cast<int>(count));
            else if (count == 3)
                out += Name(fs.ShortDayNames, p.dayOfWeek);
            else if (count == 4)
                out += Name(fs.LongDayNames, p.dayOfWeek);
            else
                Append(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, p, fs, depth + 1);
            break;
        case u'H': {
            int hour = p.hour;
            // The search starts after this hour run, so an am/pm specifier placed before the hour
            // does not switch the clock. With one behind it, hour 0 prints as 12 and hour 13 as 1.
            if (Use12HourClock(f, i + count)) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += Number(hour, count == 1 ? 1 : 2);
            break;
        }
        case u'N':
            out += Number(p.min, count == 1 ? 1 : 2);
            break;
        case u'S':
            out += Number(p.sec, count == 1 ? 1 : 2);
            break;
        case u'Z':
            // 7 milliseconds print as "7" for "z" or "zz" and as "007" for "zzz".
            out += Number(p.msec, count <= 2 ? 1 : 3);
            break;
        case u'T':
            Append(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
            break;
        case u'A': {
            const bool pm = p.hour >= 12;
            if (StartsWithNoCase(f, i, u"am/pm")) {
                // The marker is copied from the format itself: "am" starts at offset 0 and "pm" at
                // offset 3. count held the length of the "a" run and now becomes the length of the
                // whole specifier, so that the loop steps over all of it.
                out += f.mid(pm ? i + 3 : i, 2); // in the case the format writes it
                count = 5;
            } else if (StartsWithNoCase(f, i, u"a/p")) {
                out += f[pm ? i + 2 : i];
                count = 3;
            } else if (StartsWithNoCase(f, i, u"ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                count = 4;
            } else if (count >= 4) {
                out += Name(fs.LongDayNames, p.dayOfWeek);
            } else if (count == 3) {
                out += Name(fs.ShortDayNames, p.dayOfWeek);
            } else {
                // Too short for a day name, so one letter is copied and the next is examined
                // afresh.
                out += starter;
                count = 1;
            }
            break;
        }
        case u'/':
            out += fs.DateSeparator;
            count = 1;
            break;
        case u':':
            out += fs.TimeSeparator;
            count = 1;
            break;
        default:
            out += starter;
            // Literals advance by one, so each character of a run is copied in its own case.
            count = 1;
            break;
        }
        i += count;
    }
}

// Parsing ----------------------------------------------------------------------------------

class Scanner {
public:
    Scanner(const QString& text, const TFormatSettings& fs) : s_(text), fs_(fs) {}

    // The next unread character. A failed read may leave it advanced, so trying another reading of
    // the same text takes a new Scanner.
    qsizetype pos = 0;

    void Blanks() {
        while (pos < s_.size() && s_[pos].isSpace())
            ++pos;
    }
    bool AtEnd() {
        Blanks();
        return pos >= s_.size();
    }
    // Blanks before the character are skipped, and stay skipped when it does not match; "1 / 2"
    // therefore reads like "1/2".
    bool Char(QChar c) {
        Blanks();
        if (pos < s_.size() && s_[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Up to four digits; `digits` receives how many there were.
    bool Number(int& value, int& digits) {
        Blanks();
        value = 0;
        digits = 0;
        while (pos < s_.size() && s_[pos] >= u'0' && s_[pos] <= u'9') {
            // A fifth digit fails the whole read instead of splitting the number, and keeps value
            // at 9999 or below.
            if (++digits > 4) return false;
            value = value * 10 + (s_[pos].unicode() - u'0');
            ++pos;
        }
        return digits > 0;
    }
    bool Word(const QString& word) {
        Blanks();
        // An empty word must not match: every text starts with it, so an empty AM string in the
        // settings would turn each time into a morning one.
        if (word.isEmpty() || !QStringView(s_).mid(pos).startsWith(word, Qt::CaseInsensitive))
            return false;
        pos += word.size();
        return true;
    }
    // 0 for AM, 1 for PM, -1 when neither follows.
    int AmPm() {
        if (Word(fs_.TimeAMString) || Word(QStringLiteral("AM"))) return 0;
        if (Word(fs_.TimePMString) || Word(QStringLiteral("PM"))) return 1;
        return -1;
    }

    // Reads two or three numbers parted by the date separator. Day and month are not checked here;
    // TryEncodeDate decides at the end.
    bool Date(TDateTime& value) {
        // Only the first of d, m and y in the short format sets the order.
        char16_t order = u'M';
        for (const QChar c : fs_.ShortDateFormat) {
            const char16_t u = Upper(c);
            if (u == u'D' || u == u'M' || u == u'Y') {
                order = u;
                break;
            }
        }
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
        if (!Number(n1, l1) || !Char(fs_.DateSeparator) || !Number(n2, l2)) return false;
        int year = 0, month = 0, day = 0, yearDigits = 0;
        if (Char(fs_.DateSeparator)) {
            if (!Number(n3, l3)) return false;
            switch (order) {
            case u'Y':
                year = n1, yearDigits = l1, month = n2, day = n3;
                break;
            case u'D':
                day = n1, month = n2, year = n3, yearDigits = l3;
                break;
            default:
                month = n1, day = n2, year = n3, yearDigits = l3;
                break;
            }
        } else {
            year = CurrentYear();
            // Marks the year as complete, so that the century window below leaves it alone.
            yearDigits = 4;
            if (order == u'D')
                day = n1, month = n2;
            else
                month = n1, day = n2;
        }
        if (yearDigits <= 2) {
            // The century window: a two-digit year is at most `window` years in the past.
            int pivot = CurrentYear() - fs_.TwoDigitYearCenturyWindow;
            // With current year 2024 and a window of 50 the pivot is 1974: "80" becomes 1980,
            // while "30" becomes 1930, lies before the pivot and moves to 2030. A window of 0
            // keeps the current century. The test goes by digits typed, so "0030" stays year 30.
            year += pivot / 100 * 100;
            if (fs_.TwoDigitYearCenturyWindow > 0 && year < pivot) year += 100;
        }
        return TryEncodeDate(year, month, day, value);
    }

    // Reads an hour, then optional minutes, seconds and milliseconds, with the AM or PM marker
    // accepted before or after the numbers.
    bool Time(TDateTime& value) {
        int ampm = AmPm();
        int hour = 0, min = 0, sec = 0, msec = 0, digits = 0;
        if (!Number(hour, digits)) return false;
        bool minutes = false;
        if (Char(fs_.TimeSeparator)) {
            if (!Number(min, digits)) return false;
            minutes = true;
            if (Char(fs_.TimeSeparator)) {
                if (!Number(sec, digits)) return false;
                if (Char(fs_.DecimalSeparator) && !Number(msec, digits)) return false;
            }
        }
        if (ampm < 0) ampm = AmPm();
        // A bare number is not a time: "7" fails, but "7 PM" and "7:00" go on.
        if (!minutes && ampm < 0) return false;
        if (ampm >= 0) {
            // With a marker the hour must be 1 to 12. 12 AM becomes 0, 12 PM goes through 0 back
            // to 12, and 1 PM becomes 13.
            if (hour == 0 || hour > 12) return false;
            if (hour == 12) hour = 0;
            if (ampm == 1) hour += 12;
        }
        return TryEncodeTime(hour, min, sec, msec, value);
    }

private:
    // Both members are references, so the text and the settings must outlive the scanner.
    const QString& s_;
    const TFormatSettings& fs_;
};

[[noreturn]] void NotValid(const QString& text, const char* what) {
    // Both arguments go into one arg call, which substitutes in a single pass, so a "%2" inside
    // the user's text is left as it is.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    Parts p;
    DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.min, p.sec, p.msec);
    p.dayOfWeek = DayOfWeek(value);
    QString out;
    // An empty format means "c": the short date, plus the long time unless it is midnight.
    Append(out, format.isEmpty() ? QStringLiteral("c") : format, p, settings, 0);
    return out;
}

QString FormatDateTime(const QString& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings());
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
    // Five "d" make Append expand the settings' ShortDateFormat.
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString DateToStr(TDateTime value) {
    return DateToStr(value, FormatSettings());
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
    // Two "t" select LongTimeFormat; a single one would give the short format.
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString TimeToStr(TDateTime value) {
    return TimeToStr(value, FormatSettings());
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

QString DateTimeToStr(TDateTime value) {
    return DateTimeToStr(value, FormatSettings());
}

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    Scanner scan(text, settings);
    TDateTime date = 0;
    // Trailing blanks are accepted, other leftovers are not. The result goes through a local, so
    // value keeps its old content on failure.
    if (!scan.Date(date) || !scan.AtEnd()) return false;
    value = date;
    return true;
}

bool TryStrToDate(const QString& text, TDateTime& value) {
    return TryStrToDate(text, value, FormatSettings());
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryStrToDate(text, value, settings)) NotValid(text, "date");
    return value;
}

TDateTime StrToDate(const QString& text) {
    return StrToDate(text, FormatSettings());
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    Scanner scan(text, settings);
    TDateTime time = 0;
    if (!scan.Time(time) || !scan.AtEnd()) return false;
    value = time;
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& value) {
    return TryStrToTime(text, value, FormatSettings());
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryStrToTime(text, value, settings)) NotValid(text, "time");
    return value;
}

TDateTime StrToTime(const QString& text) {
    return StrToTime(text, FormatSettings());
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    Scanner scan(text, settings);
    TDateTime date = 0;
    TDateTime time = 0;
    if (scan.Date(date)) {
        // Tested before Time, which would fail on an empty rest and so lose a plain date.
        if (scan.AtEnd()) {
            value = date;
            return true;
        }
        if (scan.Time(time) && scan.AtEnd()) {
            value = ComposeDateTime(date, time);
            return true;
        }
    }
    // Starts again from the first character with a new scanner, because the date attempt has moved
    // this one. Text such as "10:30", where no date separator follows the first number, is read as
    // a time here.
    return TryStrToTime(text, value, settings);
}

bool TryStrToDateTime(const QString& text, TDateTime& value) {
    return TryStrToDateTime(text, value, FormatSettings());
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, settings)) NotValid(text, "date and time");
    return value;
}

TDateTime StrToDateTime(const QString& text) {
    return StrToDateTime(text, FormatSettings());
}
