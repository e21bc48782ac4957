/*
 * Converts between calendar fields, Qt dates and a double that counts days, by way of a Gregorian
 * day number. Encoding checks the fields, computes the day number and subtracts DateDelta;
 * decoding goes through Split, which yields whole days and rounded milliseconds, and then adds
 * DateDelta back. The Try forms report bad fields by returning false, while the plain forms throw
 * EConvertError. The current-time functions read a replaceable clock, which is the shared state
 * here and is guarded by a mutex.
 */
#include "platform/core/datetime.h"

#include "platform/core/exceptions.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace {

constexpr int kMinDay = 1 - DateDelta;       // 0001-01-01
constexpr int kMaxDay = 3652059 - DateDelta; // 9999-12-31

// Day number of a proleptic Gregorian date, 0001-01-01 being day 1.
int DayNumber(int year, int month, int day) {
    // Days before each month in a common year. The index is not checked here, so TryEncodeDate
    // validates the month first.
    static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int y = year - 1;
    // Counts the years before this one with their leap days: 1900-01-01 gives 693135 + 474 - 18 +
    // 4 + 0 + 1 = 693596, which less DateDelta is the value 2.
    int n = y * 365 + y / 4 - y / 100 + y / 400 + before[month - 1] + day;
    if (month > 2 && IsLeapYear(year)) ++n;
    return n;
}

void DayNumberToDate(int n, int& year, int& month, int& day) {
    // 400-year cycles, then centuries, four-year cycles and years.
    --n;
    int y = 1;
    y += 400 * (n / 146097);
    n %= 146097;
    int c = n / 36524;
    // The fourth century of a cycle is one day longer, so the cycle's last day, n = 146096,
    // divides to 4 and has to stay in century 3.
    if (c == 4) c = 3;
    y += 100 * c;
    n -= c * 36524;
    y += 4 * (n / 1461);
    n %= 1461;
    int r = n / 365;
    // Likewise day 1460 of a four-year cycle, 31 December of its leap year, divides to 4.
    if (r == 4) r = 3;
    y += r;
    n -= r * 365;
    int m = 1;
    // n is now a zero-based day within year y, so the loop ends by December.
    for (;;) {
        const int len = DaysInMonth(y, m);
        if (n < len) break;
        n -= len;
        ++m;
    }
    year = y;
    month = m;
    day = n + 1;
}

// Whole days and milliseconds of the day, with a time rounding up to 24:00 carried.
bool Split(TDateTime value, int& days, int& msecs) {
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    // Tested before the cast, because converting a double that does not fit an int is undefined.
    if (whole < kMinDay || whole > kMaxDay) return false;
    days = static_cast<int>(whole);
    // Milliseconds round half away from zero here: the fraction is never a tie in practice.
    const double ms = std::round(std::fabs(value - whole) * MSecsPerDay);
    msecs = static_cast<int>(ms);
    // At -1.9999999999 the time rounds to 86400000, which becomes day 0 with 0 ms. On the last day
    // the carry gives kMaxDay + 1, which DecodeDate tests for.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        ++days;
    }
    return true;
}

std::mutex clockMutex;
TClockFunction clockFunction;

QDateTime ClockNow() {
    TClockFunction clock;
    {
        // The lock covers just the copy, so a clock may itself call SetClockFunction without
        // deadlock.
        std::lock_guard lock(clockMutex);
        clock = clockFunction;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // 1900-02-29 fails here, as 1900 is no leap year. On failure result is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    result = DayNumber(year, month, day) - DateDelta;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
        msec >= 1000)
        return false;
    // At most 86399999, so it fits an int and the fraction stays below 1; 06:00 gives 21600000 /
    // 86400000 = 0.25.
    const int total = ((hour * 60 + min) * 60 + sec) * 1000 + msec;
    result = static_cast<double>(total) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, min, sec, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result) {
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
        return false;
    result = ComposeDateTime(date, time);
    return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    const double day = std::trunc(date);
    const double frac = std::fabs(time - std::trunc(time));
    // The time is subtracted from a negative day, so that the fraction's size remains the time of
    // day: -1 and 0.25 give -1.25.
    return day < 0 ? day - frac : day + frac;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int days = 0;
    int msecs = 0;
    if (!Split(value, days, msecs) || days > kMaxDay) {
        year = month = day = 0;
        return;
    }
    DayNumberToDate(days + DateDelta, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    int days = 0;
    int msecs = 0;
    if (!Split(value, days, msecs)) {
        hour = min = sec = msec = 0;
        return;
    }
    msec = msecs % 1000;
    msecs /= 1000;
    sec = msecs % 60;
    msecs /= 60;
    min = msecs % 60;
    hour = msecs / 60;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
    // Both calls split the same value, so a carry past midnight shows in the date as well as in
    // the time.
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

// The value 0 is day number 693594, which leaves 6 when divided by 7 and so gives 7, a Saturday. A
// value that Split rejects gives 0.
int DayOfWeek(TDateTime value) {
    int days = 0;
    int msecs = 0;
    if (!Split(value, days, msecs)) return 0;
    // Day 1, 0001-01-01, was a Monday.
    return (days + DateDelta) % 7 + 1;
}

// Cuts without rounding, so just before midnight it can be a day earlier than what DecodeDate
// gives.
TDateTime DateOf(TDateTime value) {
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value) {
    return std::fabs(value - std::trunc(value));
}

void SetClockFunction(TClockFunction clock) {
    std::lock_guard lock(clockMutex);
    clockFunction = std::move(clock);
}

// Each call reads the clock anew; take both parts from one Now() where date and time must agree
// across midnight.
TDateTime Now() {
    return QDateTimeToDateTime(ClockNow());
}

TDateTime Date() {
    return QDateToDateTime(ClockNow().date());
}

TDateTime Time() {
    const QTime t = ClockNow().time();
    return EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

int CurrentYear() {
    return ClockNow().date().year();
}

QDateTime DateTimeToQDateTime(TDateTime value) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    DecodeDateTime(value, y, m, d, h, n, s, ms);
    // Valid years start at 1, so 0 marks a value that could not be decoded.
    if (y == 0) return {};
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

// Takes the fields as they stand, with no time zone conversion. A year outside 1..9999 also gives
// 0, which is equally the value of 1899-12-30 00:00.
TDateTime QDateTimeToDateTime(const QDateTime& value) {
    if (!value.isValid()) return 0;
    const QDate d = value.date();
    const QTime t = value.time();
    TDateTime result = 0;
    if (!TryEncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(),
                           result))
        return 0;
    return result;
}

QDate DateTimeToQDate(TDateTime value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return y == 0 ? QDate() : QDate(y, m, d);
}

TDateTime QDateToDateTime(QDate value) {
    TDateTime result = 0;
    if (!value.isValid() || !TryEncodeDate(value.year(), value.month(), value.day(), result))
        return 0;
    return result;
}
