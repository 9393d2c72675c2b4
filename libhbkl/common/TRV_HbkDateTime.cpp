/*
 * Turns dates and times into text in caller buffers, and reads a day/month/year text back into a
 * date. The fixed layouts go through Print, which reports a text that was cut; the layouts chosen
 * by format flags are left to the TRV_Format functions. Some functions first repair a copy of the
 * date, so the caller's value is never changed. Functions return 1 on success and 0 on failure, or
 * pass on the result of the library call they end with.
 */
#include "common/TRV_HbkDateTime.h"

#include <cstdio>

#include "core/TRV_Types.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// snprintf into a caller buffer: 1 when the whole text fitted.
template <typename... Args>
int Print(char* buffer, uint32_t length, const char* format, Args... args)
{
    if (!buffer || length == 0)
        return 0;
    int written = snprintf(buffer, length, format, args...);
    // snprintf returns the length the whole text needs, without its terminator. "31/12/2024" needs
    // 10, so a buffer of 11 gives 1, while a buffer of 10 gives 0 and holds the cut text
    // "31/12/202".
    return written >= 0 && static_cast<uint32_t>(written) < length ? 1 : 0;
}

// Used on failure paths so that a caller who ignores the result finds an empty string instead of
// old contents.
void EmptyBuffer(char* buffer, uint32_t length)
{
    if (buffer && length > 0)
        buffer[0] = '\0';
}

bool IsLeapYear(uint32_t year)
{
    // 2024 and 2000 are leap years; 2100 is not, being divisible by 100 but not by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint16_t DaysInMonth(uint32_t year, uint32_t month)
{
    static constexpr uint16_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    // The month must be 1 to 12, since it indexes the table; CorrectDate corrects the month before
    // it calls this.
    return kDays[month - 1];
}

uint16_t CorrectMonth(uint16_t month)
{
    if (month == 0)
        return 1;
    return month > 12 ? 12 : month;
}

// The date brought into the range that SQL DATETIME values and file names
// accept.
tagTRV_DATE CorrectDate(const tagTRV_DATE& date)
{
    tagTRV_DATE result = date;
    if (result.Year < 1970)
        result.Year = 1970;
    else if (result.Year > 2070)
        result.Year = 2070;
    result.Month = CorrectMonth(result.Month);
    // A day that no month has falls back to the 1st, while one that is merely too late for its
    // month becomes the month's last day below: day 45 gives 1, 31 April gives 30.
    if (result.Day == 0 || result.Day >= 32)
        result.Day = 1;
    // Needs the corrected year and month, so it comes after both. 29 February 2072 first becomes
    // year 2070, which is not a leap year, and so ends as 28 February 2070.
    uint16_t last = DaysInMonth(result.Year, result.Month);
    if (result.Day > last)
        result.Day = last;
    return result;
}

}  // namespace

int TRV_HbkBuildDateStringEx(const tagTRV_DATE* date, char* buffer, uint32_t length)
{
    if (!date) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    return Print(buffer, length, "%.2d/%.2d/%.4d", date->Day, date->Month, date->Year);
}

int TRV_HbkExtractDate(const char* text, tagTRV_DATE* date)
{
    if (!text || !date)
        return 0;
    uint16_t parts[3];
    uint32_t position = 0;
    char token[TRV_MAX_NAME];
    for (uint16_t& part : parts) {
        if (!TRV_GetToken2(text, &position, token, sizeof(token), '/'))
            return 0;
        part = static_cast<uint16_t>(TRV_AtoUint64(token));
    }
    // The date is filled only once all three parts are read, so a failure leaves the caller's date
    // as it was.
    date->Day = parts[0];
    date->Month = parts[1];
    date->Year = parts[2];
    return 1;
}

int TRV_HbkBuildTimeString(const tagTRV_TIME* time, char* buffer, uint32_t length)
{
    if (!time) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    return Print(buffer, length, "%.2d:%.2d:%.2d", time->Hour, time->Minute, time->Second);
}

int TRV_HbkBuildDateTimeStringFs(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length)
{
    if (!dateTime) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    const tagTRV_DATE& d = dateTime->Date;
    const tagTRV_TIME& t = dateTime->Time;
    // Without slashes or colons the text can stand in a file name: 5 March 2024, 14:07:09 gives
    // "05032024_140709".
    return Print(buffer, length, "%.2d%.2d%.4d_%.2d%.2d%.2d", d.Day, d.Month, d.Year, t.Hour, t.Minute,
                 t.Second);
}

int TRV_HbkBuildDateTimeStringND(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length)
{
    if (!dateTime) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    // Only the date is corrected; the time is printed as given. The year comes first, as in
    // "2024/03/05 14:07:09".
    tagTRV_DATE d = CorrectDate(dateTime->Date);
    const tagTRV_TIME& t = dateTime->Time;
    return Print(buffer, length, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                 t.Second);
}

int TRV_HbkFormatDateString(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer, uint32_t length)
{
    return TRV_FormatDateString(date, formatFlags, buffer, length);
}

int TRV_HbkFormatDateStringND(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer,
                              uint32_t length)
{
    // Emptied before the null check, so a missing date leaves an empty text.
    EmptyBuffer(buffer, length);
    if (!date)
        return 0;
    tagTRV_DATE corrected = CorrectDate(*date);
    return TRV_FormatDateString(&corrected, formatFlags, buffer, length);
}

int TRV_HbkBuildDateTimeString(const tagTRV_DATE_TIME* dateTime, uint32_t formatFlags, char* buffer,
                               uint32_t length)
{
    if (!dateTime) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    tagTRV_DATE_TIME corrected = *dateTime;
    // Only the month is brought into range here, 0 to 1 and 13 to 12; day and year pass unchanged,
    // unlike in the ND functions.
    corrected.Date.Month = CorrectMonth(corrected.Date.Month);
    return TRV_FormatDateTimeString(&corrected, formatFlags, buffer, length);
}

int TRV_HbkBuildDateTimeString(uint64_t absTime, uint32_t formatFlags, char* buffer, uint32_t length)
{
    tagTRV_DATE_TIME dateTime{};
    if (!TRV_ConvertAbsTime(absTime, &dateTime.Date, &dateTime.Time)) {
        EmptyBuffer(buffer, length);
        return 0;
    }
    return TRV_HbkBuildDateTimeString(&dateTime, formatFlags, buffer, length);
}

int TRV_HbkGetMonthSName(uint32_t month, char* buffer, uint32_t length)
{
    EmptyBuffer(buffer, length);
    if (month < 1 || month > 12 || !buffer || length == 0)
        return 0;
    return TRV_StrnCpy(buffer, TRV_GetMonthShortName(month), length);
}

int TRV_HbkGetNowTexts(uint32_t dateFormat, char* date, uint32_t dateLength, char* time, uint32_t timeLength)
{
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    // The clock is read once for both texts, so the date and the time belong to the same moment
    // even around midnight.
    if (!TRV_ConvertAbsTime(TRV_GetAbsTime(), &today, &now))
        return 0;
    // The time is written only if the date text succeeded.
    return TRV_HbkFormatDateString(&today, dateFormat, date, dateLength) &&
           TRV_HbkBuildTimeString(&now, time, timeLength);
}
