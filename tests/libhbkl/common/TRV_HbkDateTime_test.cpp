#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "text/TRV_Time.h"

namespace {

tagTRV_DATE Date(uint16_t year, uint16_t month, uint16_t day)
{
    return tagTRV_DATE{year, month, day, 0};
}

tagTRV_DATE_TIME DateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second)
{
    return tagTRV_DATE_TIME{Date(year, month, day), tagTRV_TIME{hour, minute, second, 0}};
}

bool SameDateTime(const tagTRV_DATE_TIME& a, const tagTRV_DATE_TIME& b)
{
    return memcmp(&a, &b, sizeof(a)) == 0;
}

}  // namespace

TEST(HbkDateTime, FixedForms)
{
    char buffer[64];
    tagTRV_DATE march5 = Date(2024, 3, 5);
    EXPECT_EQ(TRV_HbkBuildDateStringEx(&march5, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "05/03/2024");

    tagTRV_TIME time{9, 5, 7, 0};
    EXPECT_EQ(TRV_HbkBuildTimeString(&time, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "09:05:07");

    tagTRV_DATE_TIME feb1 = DateTime(2024, 2, 1, 9, 5, 7);
    EXPECT_EQ(TRV_HbkBuildDateTimeStringFs(&feb1, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "01022024_090507");

    // Too short: the cut text and 0.
    char small[5];
    EXPECT_EQ(TRV_HbkBuildDateStringEx(&march5, small, sizeof(small)), 0);
    EXPECT_STREQ(small, "05/0");
    EXPECT_EQ(TRV_HbkBuildDateStringEx(nullptr, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(HbkDateTime, ExtractDateReadsTheDateFormBack)
{
    struct Case {
        const char* text;
        int result;
        tagTRV_DATE date;  // expected; the record starts as 2000/6/15
    } cases[] = {
        {"05/03/2024", 1, {2024, 3, 5, 7}},
        {"5/3/2024/extra", 1, {2024, 3, 5, 7}},
        {"40/13/1", 1, {1, 13, 40, 7}},  // not range-checked
        {"05/03", 0, {2000, 6, 15, 7}},
        {"05//2024", 0, {2000, 6, 15, 7}},
        {"", 0, {2000, 6, 15, 7}},
    };
    for (const Case& c : cases) {
        tagTRV_DATE date{2000, 6, 15, 7};
        EXPECT_EQ(TRV_HbkExtractDate(c.text, &date), c.result) << c.text;
        EXPECT_EQ(date.Year, c.date.Year) << c.text;
        EXPECT_EQ(date.Month, c.date.Month) << c.text;
        EXPECT_EQ(date.Day, c.date.Day) << c.text;
        EXPECT_EQ(date.DayOfWeek, 7) << c.text;
    }
    tagTRV_DATE date{};
    EXPECT_EQ(TRV_HbkExtractDate(nullptr, &date), 0);

    // Round trip through the date form.
    char buffer[16];
    tagTRV_DATE written = Date(1999, 12, 31);
    ASSERT_EQ(TRV_HbkBuildDateStringEx(&written, buffer, sizeof(buffer)), 1);
    tagTRV_DATE read{};
    ASSERT_EQ(TRV_HbkExtractDate(buffer, &read), 1);
    EXPECT_EQ(read.Year, 1999);
    EXPECT_EQ(read.Month, 12);
    EXPECT_EQ(read.Day, 31);
}

// Dates for SQL are brought into range on a copy: the caller's record
// keeps its values, and a day past the month's end becomes its last day.
TEST(HbkDateTime, SqlFormCorrectsACopyOfTheDate)
{
    struct Case {
        tagTRV_DATE_TIME input;
        const char* text;
    } cases[] = {
        {DateTime(1601, 0, 40, 12, 34, 56), "1970/01/01 12:34:56"},
        {DateTime(2100, 13, 31, 0, 0, 0), "2070/12/31 00:00:00"},
        {DateTime(2024, 3, 5, 23, 59, 59), "2024/03/05 23:59:59"},
        {DateTime(2024, 0, 0, 1, 2, 3), "2024/01/01 01:02:03"},
        {DateTime(2023, 2, 31, 0, 0, 0), "2023/02/28 00:00:00"},
        {DateTime(2024, 2, 30, 0, 0, 0), "2024/02/29 00:00:00"},
        {DateTime(2000, 2, 29, 0, 0, 0), "2000/02/29 00:00:00"},
        {DateTime(2070, 4, 31, 0, 0, 0), "2070/04/30 00:00:00"},
        {DateTime(1970, 1, 32, 0, 0, 0), "1970/01/01 00:00:00"},
    };
    for (const Case& c : cases) {
        tagTRV_DATE_TIME record = c.input;
        char buffer[64];
        EXPECT_EQ(TRV_HbkBuildDateTimeStringND(&record, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_TRUE(SameDateTime(record, c.input)) << c.text;
    }

    tagTRV_DATE date = Date(1601, 0, 40);
    char buffer[64] = "old";
    EXPECT_EQ(TRV_HbkFormatDateStringND(&date, TRV_DATE_FORMAT_YYYY_MM_DD, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "1970-01-01");
    EXPECT_EQ(date.Year, 1601);
    EXPECT_EQ(date.Month, 0);
    EXPECT_EQ(date.Day, 40);
    tagTRV_DATE feb = Date(2023, 2, 30);
    EXPECT_EQ(TRV_HbkFormatDateStringND(&feb, TRV_DATE_FORMAT_DD_MON_YYYY, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "28-Feb-2023");
    EXPECT_EQ(TRV_HbkFormatDateStringND(nullptr, 3, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(HbkDateTime, PlatformFormsWithTheMonthCorrected)
{
    char buffer[64];
    tagTRV_DATE date = Date(2024, 3, 5);
    EXPECT_EQ(TRV_HbkFormatDateString(&date, TRV_DATE_FORMAT_MON_DD_YYYY, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Mar 05, 2024");

    struct Case {
        tagTRV_DATE_TIME input;
        const char* text;
    } cases[] = {
        {DateTime(2024, 13, 5, 9, 5, 7), "05-Dec-2024 09:05:07"},
        {DateTime(2024, 0, 5, 9, 5, 7), "05-Jan-2024 09:05:07"},
        {DateTime(2024, 7, 5, 9, 5, 7), "05-Jul-2024 09:05:07"},
    };
    for (const Case& c : cases) {
        tagTRV_DATE_TIME record = c.input;
        EXPECT_EQ(TRV_HbkBuildDateTimeString(&record, TRV_DATE_FORMAT_DD_MON_YYYY, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_TRUE(SameDateTime(record, c.input)) << c.text;
    }

    tagTRV_DATE_TIME local = DateTime(2024, 2, 1, 9, 5, 7);
    uint64_t absTime = TRV_MakeAbsTime(&local.Date, &local.Time);
    ASSERT_NE(absTime, 0u);
    EXPECT_EQ(TRV_HbkBuildDateTimeString(absTime, TRV_DATE_FORMAT_YYYY_MM_DD, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "2024-02-01 09:05:07");
}

TEST(HbkDateTime, MonthShortNames)
{
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[8];
    for (uint32_t month = 1; month <= 12; ++month) {
        EXPECT_EQ(TRV_HbkGetMonthSName(month, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, names[month - 1]);
    }
    for (uint32_t month : {0u, 13u, 0xFFFFFFFFu}) {
        snprintf(buffer, sizeof(buffer), "old");
        EXPECT_EQ(TRV_HbkGetMonthSName(month, buffer, sizeof(buffer)), 0) << month;
        EXPECT_STREQ(buffer, "") << month;
    }
}
