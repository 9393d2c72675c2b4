// Dates and times of reports, logs, exports and file names in the system's
// fixed forms, and the guard that keeps dates written into SQL and file
// names within range. Free functions on the platform's date records and
// caller buffers; thread-safe. None of them changes the caller's record.
//
// Unless said otherwise they give 1, and 0 for a missing record or buffer
// or a text that did not fit (the cut text is then written).
#pragma once

#include <cstdint>

#include "text/TRV_DateTime.h"

// "DD/MM/YYYY", each part zero-padded: "05/03/2024".
int TRV_HbkBuildDateStringEx(const tagTRV_DATE* date, char* buffer, uint32_t length);
// Reads "day/month/year" back (three '/'-separated decimal tokens, not
// range-checked). 0 when a token is missing; the record is then unchanged.
int TRV_HbkExtractDate(const char* text, tagTRV_DATE* date);
// "HH:MM:SS".
int TRV_HbkBuildTimeString(const tagTRV_TIME* time, char* buffer, uint32_t length);
// "DDMMYYYY_HHMMSS", a form usable in file names.
int TRV_HbkBuildDateTimeStringFs(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length);
// "YYYY/MM/DD HH:MM:SS" of the date brought into range, for SQL DATETIME
// values: year below 1970 becomes 1970 and above 2070 becomes 2070; month 0
// becomes 1 and above 12 becomes 12; day 0 or 32 and above becomes 1, and a
// day past the month's end becomes its last day (31 February -> 28 or 29).
// The correction is made on a copy.
int TRV_HbkBuildDateTimeStringND(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length);
// The platform date formatter (date format codes of TRV_Time.h).
int TRV_HbkFormatDateString(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer,
                            uint32_t length);
// The same for the date brought into range as TRV_HbkBuildDateTimeStringND
// does; the buffer is emptied first.
int TRV_HbkFormatDateStringND(const tagTRV_DATE* date, uint32_t formatFlags, char* buffer,
                              uint32_t length);
// The platform date-and-time formatter after the month is brought into
// range (0 becomes 1, above 12 becomes 12).
int TRV_HbkBuildDateTimeString(const tagTRV_DATE_TIME* dateTime, uint32_t formatFlags,
                               char* buffer, uint32_t length);
// The same for an absolute time, split into local date and time first; 0
// with an empty buffer when it cannot be split.
int TRV_HbkBuildDateTimeString(uint64_t absTime, uint32_t formatFlags, char* buffer,
                               uint32_t length);
// "Jan" ... "Dec" for 1 to 12; for any other month 0 and an empty buffer.
int TRV_HbkGetMonthSName(uint32_t month, char* buffer, uint32_t length);
// The current local date in a date format (1027 "YYYY/MM/DD" in results
// and reports) and the current time as "HH:MM:SS": the "Date" and "Time"
// fields of a run's results.
int TRV_HbkGetNowTexts(uint32_t dateFormat, char* date, uint32_t dateLength, char* time, uint32_t timeLength);
