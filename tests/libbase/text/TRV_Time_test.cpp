#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "text/TRV_Time.h"

namespace {

// Runs a test under a fixed time zone and restores the previous one.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        const char* old = getenv("TZ");
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (m_HadOld)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_HadOld = false;
    std::string m_Old;
};

// 2024-03-05 12:34:56.789 UTC, a Tuesday.
constexpr int64_t kKnownUnix = 1709642096;
constexpr uint64_t kKnownAbs = (kKnownUnix + 11644473600ull) * 10000000ull + 7890000ull;

}  // namespace

TEST(AbsTime, EpochsAndKnownDate)
{
    EXPECT_EQ(TRV_UnixTimeToAbsTime(0, 0), TRV_ABS_TIME_UNIX_EPOCH);
    EXPECT_EQ(TRV_UnixTimeToAbsTime(-11644473600, 0), 0u);  // 1601-01-01
    EXPECT_EQ(TRV_UnixTimeToAbsTime(-11644473601, 0), 0u);  // before 1601: unknown
    EXPECT_EQ(TRV_UnixTimeToAbsTime(kKnownUnix, 789000000u), kKnownAbs);
    EXPECT_EQ(TRV_UnixTimeToAbsTime(0, 150), TRV_ABS_TIME_UNIX_EPOCH + 1);  // 100 ns units

    tagTRV_DATE date{};
    tagTRV_TIME time{};
    ASSERT_EQ(TRV_ConvertAbsTime(0, &date, &time, 1), 1);
    EXPECT_EQ(date.Year, 1601);
    EXPECT_EQ(date.Month, 1);
    EXPECT_EQ(date.Day, 1);
    EXPECT_EQ(date.DayOfWeek, 2);  // 1601-01-01 was a Monday
    EXPECT_EQ(time.Hour, 0);
}

TEST(AbsTime, RoundTripsIncludingBefore1970)
{
    struct Case {
        int64_t Seconds;
        uint32_t Nanoseconds;
    } cases[] = {
        {0, 0}, {kKnownUnix, 789000000u}, {-1, 500000000u}, {-86400 * 365, 0}, {-11644473600, 100},
        {4102444800, 999999900u},  // 2100-01-01
    };
    for (const Case& c : cases) {
        uint64_t abs = TRV_UnixTimeToAbsTime(c.Seconds, c.Nanoseconds);
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        ASSERT_EQ(TRV_AbsTimeToUnixTime(abs, &seconds, &nanoseconds), 1);
        EXPECT_EQ(seconds, c.Seconds);
        EXPECT_EQ(nanoseconds, c.Nanoseconds);
    }
    // 1969-12-31 23:59:59.5 UTC splits with the seconds rounded down.
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    ASSERT_EQ(TRV_ConvertAbsTime(TRV_UnixTimeToAbsTime(-1, 500000000u), &date, &time, 1), 1);
    EXPECT_EQ(date.Year, 1969);
    EXPECT_EQ(date.Month, 12);
    EXPECT_EQ(date.Day, 31);
    EXPECT_EQ(time.Hour, 23);
    EXPECT_EQ(time.Minute, 59);
    EXPECT_EQ(time.Second, 59);
    EXPECT_EQ(time.Milliseconds, 500);
}

TEST(AbsTime, ConvertAndMakeInUtcAndLocalTime)
{
    TimeZone zone("EST5EDT,M3.2.0,M11.1.0");  // UTC-5 in early March
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    ASSERT_EQ(TRV_ConvertAbsTime(kKnownAbs, &date, &time, 1), 1);
    EXPECT_EQ(date.Year, 2024);
    EXPECT_EQ(date.Month, 3);
    EXPECT_EQ(date.Day, 5);
    EXPECT_EQ(date.DayOfWeek, 3);  // Tuesday
    EXPECT_EQ(time.Hour, 12);
    EXPECT_EQ(time.Minute, 34);
    EXPECT_EQ(time.Second, 56);
    EXPECT_EQ(time.Milliseconds, 789);
    EXPECT_EQ(TRV_MakeAbsTime(&date, &time, 1), kKnownAbs);

    ASSERT_EQ(TRV_ConvertAbsTime(kKnownAbs, &date, &time), 1);  // local by default
    EXPECT_EQ(time.Hour, 7);
    EXPECT_EQ(TRV_MakeAbsTime(&date, &time), kKnownAbs);

    tagTRV_DATE bad{2024, 13, 1, 0};
    EXPECT_EQ(TRV_MakeAbsTime(&bad, nullptr, 1), 0u);
    tagTRV_DATE early{1600, 12, 31, 0};
    EXPECT_EQ(TRV_MakeAbsTime(&early, nullptr, 1), 0u);
    tagTRV_DATE midnight{2024, 3, 5, 0};
    EXPECT_EQ(TRV_MakeAbsTime(&midnight, nullptr, 1),
              TRV_UnixTimeToAbsTime(kKnownUnix - (12 * 3600 + 34 * 60 + 56), 0));
}

TEST(AbsTime, NowAndTodayAgree)
{
    uint64_t before = TRV_GetAbsTime();
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    ASSERT_EQ(TRV_GetCurrentDate(&today), 1);
    ASSERT_EQ(TRV_GetCurrentTime(&now), 1);
    uint64_t after = TRV_GetAbsTime();
    EXPECT_GT(before, TRV_UnixTimeToAbsTime(1700000000, 0));
    EXPECT_LE(before, after);
    tagTRV_DATE expected{};
    ASSERT_EQ(TRV_ConvertAbsTime(after, &expected, nullptr), 1);
    EXPECT_EQ(today.Year, expected.Year);
    EXPECT_GE(today.DayOfWeek, 1);
    EXPECT_LE(today.DayOfWeek, 7);
    EXPECT_EQ(TRV_GetCurrentDate(nullptr), 0);
}

TEST(Sleep, WaitsAtLeastTheTime)
{
    uint64_t start = TRV_GetAbsTime();
    TRV_Sleep(15);
    EXPECT_GE(TRV_GetAbsTime() - start, 15u * 10000u);
}

TEST(FormatDate, EveryFormatCode)
{
    const tagTRV_DATE date{2024, 3, 5, 0};  // DayOfWeek left 0: computed from the date
    struct Case {
        uint32_t Flags;
        const char* Text;
    } cases[] = {
        {0, "05-Mar-2024"},    {1024, "05/Mar/2024"},   {1, "05-03-2024"},
        {1025, "05/03/2024"},  {2, "2024-Mar-05"},      {1026, "2024/Mar/05"},
        {3, "2024-03-05"},     {1027, "2024/03/05"},    {4, "Mar 05, 2024"},
        {5, "March 05, 2024"}, {6, "Tuesday, 05-Mar-2024"}, {7, "Tuesday, 05-03-2024"},
    };
    char buffer[260];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_FormatDateString(&date, c.Flags, buffer, sizeof(buffer)), 1) << c.Flags;
        EXPECT_STREQ(buffer, c.Text) << c.Flags;
    }
    EXPECT_EQ(TRV_FormatDateString(&date, 8, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    const tagTRV_DATE noMonth{2024, 0, 5, 0};
    EXPECT_EQ(TRV_FormatDateString(&noMonth, 0, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(TRV_FormatDateString(&noMonth, 1027, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "2024/00/05");
    EXPECT_EQ(TRV_FormatDateString(&date, 3, buffer, 10), 0);  // needs 11 bytes
    EXPECT_STREQ(buffer, "");
}

TEST(FormatDate, DateTimeAndAbsoluteTimeTexts)
{
    TimeZone zone("UTC0");
    const tagTRV_DATE_TIME dateTime{{2024, 2, 1, 0}, {9, 5, 7, 0}};
    char buffer[260];
    ASSERT_EQ(TRV_FormatDateTimeString(&dateTime, 1027, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "2024/02/01 09:05:07");

    ASSERT_EQ(TRV_FormatDateTimeString(kKnownAbs, 1027, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "2024/03/05 12:34:56");
    ASSERT_EQ(TRV_FormatAbsTime(kKnownAbs, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "2024-03-05 12:34:56");

    char date[260];
    char time[260];
    ASSERT_EQ(TRV_FormatAbsTimeEx2(kKnownAbs, 0, "-", date, sizeof(date), time, sizeof(time)), 1);
    EXPECT_STREQ(date, "05-Mar-2024");
    EXPECT_STREQ(time, "12:34:56");
    ASSERT_EQ(TRV_FormatAbsTimeEx2(kKnownAbs, 3, "", date, sizeof(date), time, sizeof(time)), 1);
    EXPECT_STREQ(date, "20240305");
    ASSERT_EQ(TRV_FormatAbsTimeEx2(kKnownAbs, 1027, nullptr, date, sizeof(date), time, sizeof(time)), 1);
    EXPECT_STREQ(date, "2024/03/05");
}

// The time 0 is unknown (a birth time the file system does not keep): "NA"
// in every date format, never 1601 or 1970.
TEST(FormatDate, UnknownTimeIsNA)
{
    char buffer[64];
    for (uint32_t code : {0u, 3u, 1027u, 6u}) {
        ASSERT_EQ(TRV_FormatDateTimeString(uint64_t{0}, code, buffer, sizeof(buffer)), 1) << code;
        EXPECT_STREQ(buffer, "NA") << code;
    }
    ASSERT_EQ(TRV_FormatAbsTime(0, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, TRV_UNKNOWN_TIME_TEXT);
    char small[2];
    EXPECT_EQ(TRV_FormatDateTimeString(uint64_t{0}, 0, small, sizeof(small)), 0);
}

TEST(AbsTime, CalendarDayNumbers)
{
    TimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    int64_t day = -1;
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(0, &day, 1), 1);
    EXPECT_EQ(day, 0);  // 1601-01-01
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(TRV_ABS_TIME_UNIX_EPOCH, &day, 1), 1);
    EXPECT_EQ(day, 134774);  // 1970-01-01

    // 2024-03-05 03:00 UTC is still 2024-03-04 in New York.
    const uint64_t lateEvening = TRV_UnixTimeToAbsTime(kKnownUnix - (9 * 3600 + 34 * 60 + 56), 0);
    int64_t utcDay = 0;
    int64_t localDay = 0;
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(lateEvening, &utcDay, 1), 1);
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(lateEvening, &localDay), 1);
    EXPECT_EQ(localDay, utcDay - 1);

    // Local midnights around the change to daylight-saving time (2024-03-10)
    // lie 23 hours apart and still one calendar day.
    const tagTRV_DATE before{2024, 3, 10, 0};
    const tagTRV_DATE after{2024, 3, 11, 0};
    const uint64_t midnight1 = TRV_MakeAbsTime(&before, nullptr);
    const uint64_t midnight2 = TRV_MakeAbsTime(&after, nullptr);
    EXPECT_EQ(midnight2 - midnight1, 23ull * 3600 * TRV_ABS_TIME_TICKS_PER_SECOND);
    int64_t day1 = 0;
    int64_t day2 = 0;
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(midnight1, &day1), 1);
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(midnight2 - 1, &day2), 1);
    EXPECT_EQ(day2, day1);
    ASSERT_EQ(TRV_GetAbsTimeDayNumber(midnight2, &day2), 1);
    EXPECT_EQ(day2, day1 + 1);

    EXPECT_EQ(TRV_GetAbsTimeDayNumber(midnight1, nullptr), 0);
}

TEST(AbsTime, WeekDayNames)
{
    EXPECT_STREQ(TRV_GetWeekDayName(0), "Sunday");
    EXPECT_STREQ(TRV_GetWeekDayName(3), "Wednesday");
    EXPECT_STREQ(TRV_GetWeekDayName(6), "Saturday");
    EXPECT_STREQ(TRV_GetWeekDayName(7), "");
    EXPECT_STREQ(TRV_GetWeekDayNameS(0), "Sun");
    EXPECT_STREQ(TRV_GetWeekDayNameS(6), "Sat");
    EXPECT_STREQ(TRV_GetWeekDayNameS(7), "");
}

TEST(Time, FormatTimeSpellsHoursMinutesSecondsAndMilliseconds)
{
    struct Case {
        uint64_t Milliseconds;
        const char* Text;
    };
    const Case cases[] = {
        {0, "0:00:00.000"},
        {999, "0:00:00.999"},
        {3723004, "1:02:03.004"},
        {100ull * 3600 * 1000, "100:00:00.000"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        EXPECT_EQ(TRV_FormatTime(c.Milliseconds, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.Text);
    }
    char small[4] = "xyz";
    EXPECT_EQ(TRV_FormatTime(3723004, small, sizeof(small)), 0);
    EXPECT_STREQ(small, "");
}

// A date column must hold the longest date of its format: a wider format
// gets a wider column, and an unknown code falls back to a usable width.
TEST(Time, HtmlDateColumnGrowsWithTheDateFormat)
{
    const uint32_t numeric = TRV_GetHtmlDateColWidth(TRV_DATE_FORMAT_YYYY_MM_DD);
    const uint32_t weekday = TRV_GetHtmlDateColWidth(TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY);
    // "2024-09-25 23:59:59": 19 characters.
    EXPECT_EQ(numeric, 19u * 8 + 24);
    EXPECT_GT(weekday, numeric);
    EXPECT_EQ(TRV_GetHtmlDateColWidth(99), TRV_GetHtmlDateColWidth(TRV_DATE_FORMAT_DD_MON_YYYY));
}

TEST(TRV_Time, FormatTimeAndTodaysDateText)
{
    char text[64];
    ASSERT_TRUE(TRV_FormatTime(3723004, text, sizeof(text)));
    EXPECT_STREQ(text, "1:02:03.004");
    ASSERT_TRUE(TRV_FormatTime(100000000, text, sizeof(text)));
    EXPECT_STREQ(text, "27:46:40.000");
    EXPECT_FALSE(TRV_FormatTime(1, text, 4));

    tagTRV_DATE today{};
    ASSERT_TRUE(TRV_GetCurrentDate(&today));
    char expected[64];
    snprintf(expected, sizeof(expected), "%04u-%02u-%02u", today.Year, today.Month, today.Day);
    ASSERT_TRUE(TRV_GetDateStringEx("-", text, sizeof(text)));
    EXPECT_STREQ(text, expected);
    ASSERT_TRUE(TRV_GetDateStringEx(nullptr, text, sizeof(text)));
    EXPECT_STREQ(text, expected);
    ASSERT_TRUE(TRV_GetDateStringEx("", text, sizeof(text)));
    EXPECT_EQ(strlen(text), 8u);
    EXPECT_FALSE(TRV_GetDateStringEx("-", text, 5));
}
