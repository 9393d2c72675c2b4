/*
 * Converts between absolute time, Unix time and calendar fields, and writes dates, times of day
 * and durations into caller buffers. An absolute time to be shown passes through
 * TRV_ConvertAbsTime, which splits it into date and time records that FormatDate and
 * FormatTimeOfDay turn into text. The way back runs from a date through DaysFromCivil (UTC) or
 * mktime (local) to TRV_UnixTimeToAbsTime. The name tables are constant, so the only state the
 * functions share is the time zone of the process, which local conversions depend on.
 */
#include "text/TRV_Time.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Indexed by month - 1, so a month must be checked for 1-12 before it is used here.
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",
                                  "May",     "June",     "July",      "August",
                                  "September", "October", "November", "December"};
// Indexed from 0 for Sunday, while the DayOfWeek that FillFromTm stores starts at 1 for Sunday;
// subtract 1 before using that field as an index.
const char* const kWeekDay[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
const char* const kWeekDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil); valid for any year.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // The year is counted from March, so a leap day falls at its end; January and February belong
    // to the year before. 2024-03-05 gives era 5, yoe 24, doy 4, doe 8770 and the result 19787.
    year -= month <= 2;
    // Division truncates toward zero, so 399 is subtracted first to round negative years down:
    // year -1 gives era -1 and yoe 399, never a negative yoe.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 and
    // so on.
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// 0 Sunday .. 6 Saturday.
unsigned WeekDayIndex(const tagTRV_DATE& date)
{
    int64_t days = DaysFromCivil(date.Year, date.Month, date.Day);
    int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
    // The remainder is negative for dates early enough before 1970. 1969-12-27 is day -5, which
    // gives -1 and then 6, a Saturday.
    return static_cast<unsigned>(w < 0 ? w + 7 : w);
}

// Shared by the date formatters that take a format code. It gives 1 only when the whole text
// fitted; on any failure with a usable buffer the text is left empty, never cut.
int FormatDate(const tagTRV_DATE* date, uint32_t flags, const char* separator, char* buffer,
               uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (!date)
        return 0;
    // Only the slash bit is removed, so a code with any other high bit stays above 7 and is
    // refused: 1027 becomes form 3, but 2051 stays 2051.
    const uint32_t form = flags & ~TRV_DATE_FORMAT_SLASH;
    if (form > TRV_DATE_FORMAT_WEEKDAY_DD_MM_YYYY)
        return 0;
    const bool namesMonth = form == TRV_DATE_FORMAT_DD_MON_YYYY || form == TRV_DATE_FORMAT_YYYY_MON_DD ||
                            form == TRV_DATE_FORMAT_MON_DD_YYYY || form == TRV_DATE_FORMAT_MONTH_DD_YYYY ||
                            form == TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY;
    const bool valid = date->Month >= 1 && date->Month <= 12;
    if (namesMonth && !valid)
        return 0;
    // A separator from the caller wins over the slash bit, even when it is empty. Forms 4 and 5
    // have fixed punctuation and use neither.
    const char* sep = separator ? separator : ((flags & TRV_DATE_FORMAT_SLASH) ? "/" : "-");
    const unsigned y = date->Year, m = date->Month, d = date->Day;
    // The empty text keeps month 0 or 13 from indexing outside the table; forms 1 and 3 still
    // print such a month as a number.
    const char* mon = valid ? kMonthShort[m - 1] : "";
    int written = -1;
    switch (form) {
    case TRV_DATE_FORMAT_DD_MON_YYYY:
        written = snprintf(buffer, length, "%.2u%s%s%s%.4u", d, sep, mon, sep, y);
        break;
    case TRV_DATE_FORMAT_DD_MM_YYYY:
        written = snprintf(buffer, length, "%.2u%s%.2u%s%.4u", d, sep, m, sep, y);
        break;
    case TRV_DATE_FORMAT_YYYY_MON_DD:
        written = snprintf(buffer, length, "%.4u%s%s%s%.2u", y, sep, mon, sep, d);
        break;
    case TRV_DATE_FORMAT_YYYY_MM_DD:
        written = snprintf(buffer, length, "%.4u%s%.2u%s%.2u", y, sep, m, sep, d);
        break;
    case TRV_DATE_FORMAT_MON_DD_YYYY:
        written = snprintf(buffer, length, "%s %.2u, %.4u", mon, d, y);
        break;
    case TRV_DATE_FORMAT_MONTH_DD_YYYY:
        written = snprintf(buffer, length, "%s %.2u, %.4u", kMonthLong[m - 1], d, y);
        break;
    case TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY:
        // The week day is computed from the date itself; the record's DayOfWeek is not read and
        // may be unset.
        written = snprintf(buffer, length, "%s, %.2u%s%s%s%.4u", kWeekDay[WeekDayIndex(*date)], d,
                           sep, mon, sep, y);
        break;
    case TRV_DATE_FORMAT_WEEKDAY_DD_MM_YYYY:
        // This form prints the month as a number, but the week day calculation still needs a real
        // month.
        if (!valid)
            return 0;
        written = snprintf(buffer, length, "%s, %.2u%s%.2u%s%.4u", kWeekDay[WeekDayIndex(*date)], d,
                           sep, m, sep, y);
        break;
    }
    // snprintf returns the length the full text needs without its terminator, so a result equal to
    // length is already a cut. "2024-03-05" has 10 characters and needs a length of 11.
    if (written < 0 || static_cast<uint32_t>(written) >= length) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

// The time must not be null; its fields are printed without a range check.
int FormatTimeOfDay(const tagTRV_TIME* time, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    int written = snprintf(buffer, length, "%.2u:%.2u:%.2u", static_cast<unsigned>(time->Hour),
                           static_cast<unsigned>(time->Minute), static_cast<unsigned>(time->Second));
    if (written < 0 || static_cast<uint32_t>(written) >= length) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

// Narrows to 16 bits without checking, so the caller must first make sure that the year fits, as
// TRV_ConvertAbsTime does.
void FillFromTm(const struct tm& tm, uint32_t milliseconds, tagTRV_DATE* date, tagTRV_TIME* time)
{
    if (date) {
        date->Year = static_cast<uint16_t>(tm.tm_year + 1900);
        date->Month = static_cast<uint16_t>(tm.tm_mon + 1);
        date->Day = static_cast<uint16_t>(tm.tm_mday);
        // tm_wday runs from 0 for Sunday, so the stored value runs from 1 for Sunday to 7 for
        // Saturday.
        date->DayOfWeek = static_cast<uint16_t>(tm.tm_wday + 1);
    }
    if (time) {
        time->Hour = static_cast<uint16_t>(tm.tm_hour);
        time->Minute = static_cast<uint16_t>(tm.tm_min);
        time->Second = static_cast<uint16_t>(tm.tm_sec);
        time->Milliseconds = static_cast<uint16_t>(milliseconds);
    }
}

}  // namespace

uint64_t TRV_UnixTimeToAbsTime(int64_t seconds, uint32_t nanoseconds)
{
    // Whole seconds are carried over before the 1601 test, so the test sees the final second:
    // 1500000000 adds 1 second and leaves 500000000.
    if (nanoseconds >= 1000000000u) {
        seconds += nanoseconds / 1000000000u;
        nanoseconds %= 1000000000u;
    }
    if (seconds < -TRV_ABS_TIME_UNIX_EPOCH_SECONDS)
        return 0;
    const uint64_t since1601 = static_cast<uint64_t>(seconds + TRV_ABS_TIME_UNIX_EPOCH_SECONDS);
    // Subtracting 9999999 leaves room for the largest fraction of a second, so the sum below
    // cannot wrap round.
    if (since1601 > (UINT64_MAX - 9999999u) / TRV_ABS_TIME_TICKS_PER_SECOND)
        return UINT64_MAX;
    // Anything finer than 100 nanoseconds is dropped: 199 nanoseconds count as one unit.
    return since1601 * TRV_ABS_TIME_TICKS_PER_SECOND + nanoseconds / 100u;
}

int TRV_AbsTimeToUnixTime(uint64_t absTime, int64_t* seconds, uint32_t* nanoseconds)
{
    // absTime is unsigned, so both quotient and remainder count forward from 1601. That is why
    // times before 1970 still get a non-negative nanosecond part.
    const int64_t since1601 = static_cast<int64_t>(absTime / TRV_ABS_TIME_TICKS_PER_SECOND);
    if (seconds)
        *seconds = since1601 - TRV_ABS_TIME_UNIX_EPOCH_SECONDS;
    if (nanoseconds)
        *nanoseconds = static_cast<uint32_t>(absTime % TRV_ABS_TIME_TICKS_PER_SECOND) * 100u;
    return 1;
}

uint64_t TRV_GetAbsTime()
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return TRV_UnixTimeToAbsTime(now.tv_sec, static_cast<uint32_t>(now.tv_nsec));
}

uint64_t TRV_GetTickCountUs()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

int TRV_ConvertAbsTime(uint64_t absTime, tagTRV_DATE* date, tagTRV_TIME* time, int utc)
{
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    TRV_AbsTimeToUnixTime(absTime, &seconds, &nanoseconds);
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    if (!(utc ? gmtime_r(&t, &tm) : localtime_r(&t, &tm)))
        return 0;
    // The year has to fit the unsigned 16-bit field that FillFromTm writes.
    if (tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 65535)
        return 0;
    FillFromTm(tm, nanoseconds / 1000000u, date, time);
    return 1;
}

uint64_t TRV_MakeAbsTime(const tagTRV_DATE* date, const tagTRV_TIME* time, int utc)
{
    if (!date)
        return 0;
    const tagTRV_TIME midnight{0, 0, 0, 0};
    const tagTRV_TIME& t = time ? *time : midnight;
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (date->Year < 1601 || date->Month < 1 || date->Month > 12 || date->Day < 1 ||
        date->Day > 31 || t.Hour > 23 || t.Minute > 59 || t.Second > 60 || t.Milliseconds > 999)
        return 0;
    int64_t seconds;
    if (utc) {
        seconds = DaysFromCivil(date->Year, date->Month, date->Day) * 86400 + t.Hour * 3600 +
                  t.Minute * 60 + t.Second;
    } else {
        struct tm tm {};
        tm.tm_year = date->Year - 1900;
        tm.tm_mon = date->Month - 1;
        tm.tm_mday = date->Day;
        tm.tm_hour = t.Hour;
        tm.tm_min = t.Minute;
        tm.tm_sec = t.Second;
        // A negative value makes mktime decide whether daylight saving applies on that date; 0
        // would treat summer times as standard time.
        tm.tm_isdst = -1;
        errno = 0;
        time_t local = mktime(&tm);
        // -1 is also the proper result for the last second before 1970, so it counts as a failure
        // only when errno was set too.
        if (local == static_cast<time_t>(-1) && errno != 0)
            return 0;
        seconds = local;
    }
    // A local time early on 1601-01-01 in a zone east of UTC lies before 1601 in UTC and gives 0
    // here.
    return TRV_UnixTimeToAbsTime(seconds, static_cast<uint32_t>(t.Milliseconds) * 1000000u);
}

// Counts from the converted calendar date instead of dividing ticks, so a day of 23 or 25 hours
// still advances the number by one. 1970-01-01 gives 134774.
int TRV_GetAbsTimeDayNumber(uint64_t absTime, int64_t* dayNumber, int utc)
{
    if (!dayNumber)
        return 0;
    tagTRV_DATE date{};
    if (!TRV_ConvertAbsTime(absTime, &date, nullptr, utc))
        return 0;
    *dayNumber = DaysFromCivil(date.Year, date.Month, date.Day) - DaysFromCivil(1601, 1, 1);
    return 1;
}

const char* TRV_GetWeekDayName(uint32_t day)
{
    return day < 7 ? kWeekDay[day] : "";
}

const char* TRV_GetWeekDayNameS(uint32_t day)
{
    return day < 7 ? kWeekDayShort[day] : "";
}

int TRV_GetCurrentDate(tagTRV_DATE* date)
{
    if (!date)
        return 0;
    return TRV_ConvertAbsTime(TRV_GetAbsTime(), date, nullptr);
}

// Reads the clock separately from TRV_GetCurrentDate, so a pair of calls can straddle midnight.
// For a matching date and time, convert one TRV_GetAbsTime value.
int TRV_GetCurrentTime(tagTRV_TIME* time)
{
    if (!time)
        return 0;
    return TRV_ConvertAbsTime(TRV_GetAbsTime(), nullptr, time);
}

void TRV_Sleep(uint32_t milliseconds)
{
    struct timespec request {};
    request.tv_sec = milliseconds / 1000;
    // nanosleep requires less than one second here, hence the split: 2500 ms becomes 2 seconds and
    // 500000000 nanoseconds.
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    struct timespec remaining {};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

int TRV_FormatDateString(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer,
                         uint32_t length)
{
    return FormatDate(date, formatFlags, nullptr, buffer, length);
}

int TRV_FormatDateTimeString(const tagTRV_DATE_TIME* dateTime, uint32_t formatFlags,
                             char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (!dateTime)
        return 0;
    // The parts are built in local buffers, so the caller's buffer stays empty if either one
    // fails.
    char date[128];
    char time[32];
    if (!FormatDate(&dateTime->Date, formatFlags, nullptr, date, sizeof(date)) ||
        !FormatTimeOfDay(&dateTime->Time, time, sizeof(time)))
        return 0;
    int written = snprintf(buffer, length, "%s %s", date, time);
    if (written < 0 || static_cast<uint32_t>(written) >= length) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

int TRV_FormatDateTimeString(uint64_t absTime, uint32_t formatFlags, char* buffer,
                             uint32_t length)
{
    if (buffer && length > 0)
        buffer[0] = '\0';
    // The unknown time is answered before the format code is looked at, so even an unknown code
    // gives the text here. "NA" needs a length of at least 3.
    if (absTime == 0) {
        if (!buffer || length <= strlen(TRV_UNKNOWN_TIME_TEXT))
            return 0;
        snprintf(buffer, length, "%s", TRV_UNKNOWN_TIME_TEXT);
        return 1;
    }
    tagTRV_DATE_TIME dateTime{};
    if (!TRV_ConvertAbsTime(absTime, &dateTime.Date, &dateTime.Time))
        return 0;
    return TRV_FormatDateTimeString(&dateTime, formatFlags, buffer, length);
}

int TRV_FormatAbsTime(uint64_t absTime, char* buffer, uint32_t length)
{
    return TRV_FormatDateTimeString(absTime, TRV_DATE_FORMAT_YYYY_MM_DD, buffer, length);
}

// Time 0 has no special text here; it is converted and formatted like any other value.
int TRV_FormatAbsTimeEx2(uint64_t absTime, uint32_t formatFlags, const char* separator,
                         char* dateBuffer, uint32_t dateLength, char* timeBuffer,
                         uint32_t timeLength)
{
    if (dateBuffer && dateLength > 0)
        dateBuffer[0] = '\0';
    if (timeBuffer && timeLength > 0)
        timeBuffer[0] = '\0';
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    if (!TRV_ConvertAbsTime(absTime, &date, &time))
        return 0;
    int ok = FormatDate(&date, formatFlags, separator, dateBuffer, dateLength);
    // The time is written even when the date failed, so a result of 0 can leave one of the two
    // buffers filled.
    ok &= FormatTimeOfDay(&time, timeBuffer, timeLength);
    return ok;
}

int TRV_FormatTime(uint64_t milliseconds, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    const uint64_t seconds = milliseconds / 1000;
    // Hours are not carried into days: 90061007 ms is 90061 seconds and gives "25:01:01.007".
    int written = snprintf(buffer, length, "%llu:%02u:%02u.%03u", static_cast<unsigned long long>(seconds / 3600),
                           static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
                           static_cast<unsigned>(milliseconds % 1000));
    if (written < 0 || static_cast<uint32_t>(written) >= length) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

uint32_t TRV_GetHtmlDateColWidth(uint32_t formatFlags)
{
    // About 8 pixels a character at 14 pixels, plus 24 of padding.
    constexpr uint32_t kPixelsPerChar = 8;
    constexpr uint32_t kPadding = 24;
    tagTRV_DATE_TIME longest{};
    // Wednesday and September are the longest names in their tables, and 2024-09-25 really is a
    // Wednesday, which matters because the formatter works the day out itself. Code 3 gives 19
    // characters, so 19 * 8 + 24 = 176.
    longest.Date = {2024, 9, 25, 4};
    longest.Time = {23, 59, 59, 0};
    char text[128];
    if (!TRV_FormatDateTimeString(&longest, formatFlags, text, sizeof(text)) &&
        !TRV_FormatDateTimeString(&longest, TRV_DATE_FORMAT_DD_MON_YYYY, text, sizeof(text)))
        return 160;
    uint32_t chars = 0;
    for (const char* p = text; *p; ++p)
        chars += (static_cast<unsigned char>(*p) & 0xC0) != 0x80 ? 1 : 0;
    return chars * kPixelsPerChar + kPadding;
}

int TRV_GetDateStringEx(const char* separator, char* buffer, uint32_t length)
{
    if (!buffer || !length)
        return 0;
    tagTRV_DATE date{};
    if (!TRV_GetCurrentDate(&date)) {
        buffer[0] = 0;
        return 0;
    }
    const char* sep = separator ? separator : "-";
    const int written = snprintf(buffer, length, "%04u%s%02u%s%02u", date.Year, sep, date.Month, sep, date.Day);
    // The buffer is not emptied when the text is too long, unlike in FormatDate.
    return written >= 0 && static_cast<uint32_t>(written) < length ? 1 : 0;
}

const char* TRV_GetMonthShortName(uint32_t month)
{
    return month >= 1 && month <= 12 ? kMonthShort[month - 1] : "";
}

uint32_t TRV_GetMonthOfShortName(const char* name)
{
    // A null name ends the loop before the first comparison. The comparison is case-sensitive, so
    // "jan" gives 0.
    for (uint32_t month = 1; name && month <= 12; ++month)
        if (strcmp(name, kMonthShort[month - 1]) == 0)
            return month;
    return 0;
}
