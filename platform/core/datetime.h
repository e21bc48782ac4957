#pragma once
// The platform's date and time value: days since 1899-12-30 with the time of day as the
// fraction. Before that day the integer part counts days backwards while the fraction
// still is the time of day: -1.25 is 1899-12-29 06:00.

#include <QDateTime>
#include <functional>

using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = HoursPerDay * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days from 0001-01-01 to 1899-12-30.
constexpr int DateDelta = 693594;

bool IsLeapYear(int year);
// Days of the month (1..12) in the year; 0 for a month out of range.
int DaysInMonth(int year, int month);

// Years 1..9999. EncodeDate raises EConvertError "Invalid argument to date encode".
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
// Hour < 24, minute and second < 60, msec < 1000. EncodeTime raises EConvertError
// "Invalid argument to time encode".
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                       TDateTime& result);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
// Joins a date and a time of day with the rule for negative values.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Decoding rounds the time to the nearest millisecond; a time that rounds up to 24:00
// moves to the next day. A value outside years 1..9999 decodes to zeros.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
// The day alone, and the time of day alone (always 0 <= time < 1).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// Local time from the clock. Tests replace the clock; an empty function restores the
// system clock. The clock is meant to be set before threads start using it.
using TClockFunction = std::function<QDateTime()>;
void SetClockFunction(TClockFunction clock);
TDateTime Now();
TDateTime Date();
TDateTime Time();
int CurrentYear();

// A naive local date and time in both directions; an invalid QDateTime gives 0.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);
QDate DateTimeToQDate(TDateTime value);
TDateTime QDateToDateTime(QDate value);
