// Time helpers of the platform layer: the system's absolute time, the one
// conversion between it and Unix time, calendar conversion, the current
// date and time, sleeping, and the date and time texts of reports.
// Thread-safe.
//
// Absolute time: unsigned 64-bit count of 100-nanosecond units since
// 1601-01-01 00:00:00 UTC, that is
//     (unix_seconds + 11644473600) * 10^7 + nanoseconds / 100.
// Times before 1601 have no absolute time (0 stands for "unknown").
//
// Calendar conversion works in local time (the TZ of the process) unless
// the utc argument is non-zero.
#pragma once

#include <cstdint>

#include "text/TRV_DateTime.h"

constexpr uint64_t TRV_ABS_TIME_TICKS_PER_SECOND = 10000000u;
constexpr int64_t TRV_ABS_TIME_UNIX_EPOCH_SECONDS = 11644473600;  // 1601 -> 1970
constexpr uint64_t TRV_ABS_TIME_UNIX_EPOCH = 116444736000000000u;  // 1970-01-01 as absolute time
// What every report shows for an unknown time (absolute time 0).
constexpr const char* TRV_UNKNOWN_TIME_TEXT = "NA";

// Date format codes (the user setting "ReportsDateFormat" and the fixed
// codes of writers). The low bits choose the form; the bit 1024 puts "/"
// in place of "-" between the parts of forms 0 to 3, 6 and 7.
//   0 DD-MON-YYYY      "05-Mar-2024"        1024 DD/MON/YYYY  "05/Mar/2024"
//   1 DD-MM-YYYY       "05-03-2024"         1025 DD/MM/YYYY   "05/03/2024"
//   2 YYYY-MON-DD      "2024-Mar-05"        1026 YYYY/MON/DD  "2024/Mar/05"
//   3 YYYY-MM-DD       "2024-03-05"         1027 YYYY/MM/DD   "2024/03/05"
//   4 Mon DD, YYYY     "Mar 05, 2024"
//   5 Month DD, YYYY   "March 05, 2024"
//   6 Weekday, DD-MON-YYYY  "Tuesday, 05-Mar-2024"
//   7 Weekday, DD-MM-YYYY   "Tuesday, 05-03-2024"
// Any other code is refused (0, empty text).
constexpr uint32_t TRV_DATE_FORMAT_DD_MON_YYYY = 0;
constexpr uint32_t TRV_DATE_FORMAT_DD_MM_YYYY = 1;
constexpr uint32_t TRV_DATE_FORMAT_YYYY_MON_DD = 2;
constexpr uint32_t TRV_DATE_FORMAT_YYYY_MM_DD = 3;
constexpr uint32_t TRV_DATE_FORMAT_MON_DD_YYYY = 4;
constexpr uint32_t TRV_DATE_FORMAT_MONTH_DD_YYYY = 5;
constexpr uint32_t TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY = 6;
constexpr uint32_t TRV_DATE_FORMAT_WEEKDAY_DD_MM_YYYY = 7;
constexpr uint32_t TRV_DATE_FORMAT_SLASH = 1024;

// Unix time (seconds, may be negative, and nanoseconds 0-999999999) to
// absolute time; 0 before 1601, all bits set beyond the 64-bit range.
uint64_t TRV_UnixTimeToAbsTime(int64_t seconds, uint32_t nanoseconds);
// Absolute time to Unix time (seconds rounded down, so 1969-12-31
// 23:59:59.5 gives -1 and 500000000). Either output may be null; gives 1.
int TRV_AbsTimeToUnixTime(uint64_t absTime, int64_t* seconds, uint32_t* nanoseconds);

// The current absolute time.
uint64_t TRV_GetAbsTime();
// Microseconds of a monotonic clock (unaffected by changes of the system
// time), for measuring intervals.
uint64_t TRV_GetTickCountUs();

// Splits an absolute time into date (DayOfWeek filled) and time of day
// (Milliseconds filled), local time unless utc. Either output may be null.
// 0 when the time cannot be represented.
int TRV_ConvertAbsTime(uint64_t absTime, tagTRV_DATE* date, tagTRV_TIME* time, int utc = 0);

// The absolute time of a date and time of day (local unless utc; a null
// time means midnight). DayOfWeek is ignored. 0 for a field out of range
// or a date before 1601.
uint64_t TRV_MakeAbsTime(const tagTRV_DATE* date, const tagTRV_TIME* time, int utc = 0);

// The calendar day of an absolute time as a number: days since 1601-01-01
// of its date in local time (the TZ of the process) unless utc. Two times
// fall on the same calendar day exactly when their numbers are equal, and
// the difference of two numbers counts calendar days (daylight-saving
// changes included). 1, or 0 for a null output or a time that cannot be
// converted.
int TRV_GetAbsTimeDayNumber(uint64_t absTime, int64_t* dayNumber, int utc = 0);

// The English name of a week day, 0 "Sunday" to 6 "Saturday"; "" for any
// other number.
const char* TRV_GetWeekDayName(uint32_t day);
// Its three-letter form, 0 "Sun" to 6 "Sat"; "" for any other number.
const char* TRV_GetWeekDayNameS(uint32_t day);

// Today's local date and the local time of day; 1, or 0 for a null record.
int TRV_GetCurrentDate(tagTRV_DATE* date);
int TRV_GetCurrentTime(tagTRV_TIME* time);

// Sleeps the given milliseconds (interrupted sleeps are resumed).
void TRV_Sleep(uint32_t milliseconds);

// The date in a date format code (above). 0 for an unknown code, a month
// outside 1-12 in a form that names the month, or a buffer too short (the
// buffer is then empty).
int TRV_FormatDateString(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer,
                         uint32_t length);
// The date as TRV_FormatDateString writes it, one blank, and the time of
// day "HH:MM:SS".
int TRV_FormatDateTimeString(const tagTRV_DATE_TIME* dateTime, uint32_t formatFlags,
                             char* buffer, uint32_t length);
// The same for an absolute time, converted to local time first; the time 0
// (unknown, such as a birth time the file system does not keep) gives
// TRV_UNKNOWN_TIME_TEXT.
int TRV_FormatDateTimeString(uint64_t absTime, uint32_t formatFlags, char* buffer,
                             uint32_t length);

// An absolute time as local "YYYY-MM-DD HH:MM:SS" (format code 3 and the
// time of day); TRV_UNKNOWN_TIME_TEXT for 0.
int TRV_FormatAbsTime(uint64_t absTime, char* buffer, uint32_t length);

// An absolute time split into a date text in a format code and a time
// text "HH:MM:SS" (local time). A non-null separator replaces the "-" or
// "/" between the date's parts (it may be empty, or longer than one
// character); null keeps the code's own.
int TRV_FormatAbsTimeEx2(uint64_t absTime, uint32_t formatFlags, const char* separator,
                         char* dateBuffer, uint32_t dateLength, char* timeBuffer,
                         uint32_t timeLength);

// A duration in milliseconds as "H:MM:SS.mmm" (hours not bounded):
// 3723004 gives "1:02:03.004". 0 when the buffer is too short (the buffer
// is then empty).
int TRV_FormatTime(uint64_t milliseconds, char* buffer, uint32_t length);

// The pixel width of an HTML table column that shows dates with times in
// the date format code (TRV_FormatDateTimeString) at the report tables'
// 14-pixel font, with the cell padding: wide enough for the longest text
// the code gives (a Wednesday in September). An unknown code gives the
// width of code 0.
uint32_t TRV_GetHtmlDateColWidth(uint32_t formatFlags);
// Today's local date as "YYYY", separator, "MM", separator, "DD" (a null
// separator is "-"): "2026-12-17". 1, or 0 when the buffer is too short
// (the text is then cut).
int TRV_GetDateStringEx(const char* separator, char* buffer, uint32_t length);

// The English short name of a month ("Jan" for 1 ... "Dec" for 12); "" for
// any other number. Every date text of the system takes its month names here.
const char* TRV_GetMonthShortName(uint32_t month);
// The month (1 to 12) of an English short name, exactly as above; 0 for
// any other text.
uint32_t TRV_GetMonthOfShortName(const char* name);
