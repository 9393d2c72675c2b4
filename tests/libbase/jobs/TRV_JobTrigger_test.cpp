/*
 * Drives a schedule trigger through its text setters, its stored form and its due checks. Moments
 * are passed in as absolute times, so no test waits for the clock. The due checks depend on call
 * order: the first IsDue arms the trigger and answers false, later calls answer for moments after
 * that, and Fire records a run. The daily, one-time, weekly and monthly tests set the time zone to
 * UTC first, because their schedules are reckoned in local time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "jobs/TRV_JobTrigger.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

namespace {

// Local time of a calendar moment (the schedule works in local time).
uint64_t At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute)
{
    tagTRV_DATE date{year, month, day, 0};
    tagTRV_TIME time{hour, minute, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// One minute in absolute time ticks, for writing offsets such as t0 + 15 * kMinute.
constexpr uint64_t kMinute = 60 * TRV_ABS_TIME_TICKS_PER_SECOND;

}  // namespace

// Week days count from 1 for Sunday, so 0 and 8 probe just outside both ends; time units count
// from 0.
TEST(TRV_JobTrigger, NamesOfDaysAndUnits)
{
    const struct {
        uint32_t Day;
        const char* Name;
    } days[] = {{0, "INV"},         {1, "Sunday"}, {2, "Monday"},   {3, "Tuesday"}, {4, "Wednesday"},
                {5, "Thursday"},    {6, "Friday"}, {7, "Saturday"}, {8, "INV"}};
    for (const auto& c : days)
        EXPECT_STREQ(TRV_JobTrigger::GetWeekDay(c.Day), c.Name) << c.Day;
    EXPECT_STREQ(TRV_JobTrigger::GetTimeUnitName(0), "Minute");
    EXPECT_STREQ(TRV_JobTrigger::GetTimeUnitName(1), "Hour");
    EXPECT_STREQ(TRV_JobTrigger::GetTimeUnitName(2), "INV");
    EXPECT_STREQ(TRV_TRIGGER_MODE_TEXTS[0], "Execute Selected Commands Periodically");
    EXPECT_STREQ(TRV_TRIGGER_MODE_TEXTS[4], "Execute Selected Commands One Time Only");
}

TEST(TRV_JobTrigger, SelectedDaysAndTexts)
{
    TRV_JobTrigger trigger;
    trigger.SetWeekDays("2, 6");
    trigger.SetMonthDays("1,15,31");
    EXPECT_TRUE(trigger.IsWeekDaySelected(2));
    EXPECT_TRUE(trigger.IsWeekDaySelected(6));
    EXPECT_FALSE(trigger.IsWeekDaySelected(1));
    EXPECT_FALSE(trigger.IsWeekDaySelected(0));
    EXPECT_TRUE(trigger.IsMonthDaySelected(31));
    // 5 occurs inside "15" as text, so this fails if days are matched by substring instead of as
    // whole numbers.
    EXPECT_FALSE(trigger.IsMonthDaySelected(5));
    EXPECT_FALSE(trigger.IsMonthDaySelected(32));

    EXPECT_TRUE(trigger.SetTime("7:05"));
    // Hours end at 23, and both hour and minute must be present and numeric.
    EXPECT_FALSE(trigger.SetTime("24:00"));
    EXPECT_FALSE(trigger.SetTime("10"));
    EXPECT_FALSE(trigger.SetTime("10:xx"));
    EXPECT_TRUE(trigger.SetDate("2024/02/29"));
    // 2023 is not a leap year, unlike 2024 above.
    EXPECT_FALSE(trigger.SetDate("2023/02/29"));
    char text[64];
    // The refused inputs left the last good values in place, and "7:05" comes back padded to two
    // digits.
    ASSERT_TRUE(trigger.BuildTimeString(text, sizeof(text)));
    EXPECT_STREQ(text, "07:05");
    ASSERT_TRUE(trigger.BuildDateString(text, sizeof(text)));
    EXPECT_STREQ(text, "2024/02/29");
    // The date needs 11 bytes with its terminator; with 5 the build fails and leaves an empty
    // text, not a cut one.
    EXPECT_FALSE(trigger.BuildDateString(text, 5));
    EXPECT_STREQ(text, "");

    // The trigger keeps the time, date and day lists set above through all cases, and the mode
    // decides which of them appear. A value of 1 gives the singular "Hour", 30 the plural
    // "Minutes".
    const struct {
        uint32_t Mode;
        uint32_t Units;
        uint32_t Value;
        const char* Text;
    } cases[] = {
        {0, 0, 30, "Every 30 Minutes"},
        {0, 1, 1, "Every 1 Hour"},
        {1, 0, 0, "Every Day at 07:05"},
        {2, 0, 0, "Every Monday, Friday at 07:05"},
        {3, 0, 0, "Monthly on Days 1, 15, 31 at 07:05"},
        {4, 0, 0, "One Time on 2024/02/29 at 07:05"},
    };
    for (const auto& c : cases) {
        trigger.SetMode(c.Mode);
        trigger.SetTimeUnits(c.Units);
        trigger.SetTimeValue(c.Value);
        ASSERT_TRUE(trigger.BuildDescription(text, sizeof(text))) << c.Text;
        EXPECT_STREQ(text, c.Text);
    }
    // The setter lets 9 through: had it kept mode 4 from the last case, the description would
    // still build.
    trigger.SetMode(9);
    EXPECT_FALSE(trigger.BuildDescription(text, sizeof(text)));
}

// Two triggers have equal signatures when they describe the same schedule. Day lists are compared
// as sets, so "1,2" equals "2, 1", and neither the id nor the enabled flag counts.
TEST(TRV_JobTrigger, SignatureIgnoresIdAndDayListSpelling)
{
    TRV_JobTrigger a;
    TRV_JobTrigger b;
    a.SetMode(TRV_TRIGGER_WEEKLY);
    b.SetMode(TRV_TRIGGER_WEEKLY);
    a.SetWeekDays("1,2");
    b.SetWeekDays("2, 1");
    b.SetId(7);
    b.SetEnabled(0);
    char sa[256];
    char sb[256];
    ASSERT_TRUE(a.BuildSignature(sa, sizeof(sa)));
    ASSERT_TRUE(b.BuildSignature(sb, sizeof(sb)));
    EXPECT_STREQ(sa, sb);
    // Fields of other modes do not count: the same weekly schedule.
    b.SetTimeValue(45);
    b.SetTimeUnits(TRV_TRIGGER_UNIT_MINUTE);
    b.SetMonthDays("3");
    b.SetDate("2030/01/02");
    ASSERT_TRUE(b.BuildSignature(sb, sizeof(sb)));
    EXPECT_STREQ(sa, sb);
    // The time belongs to the weekly schedule, so changing it must change the signature.
    b.SetTime("10:00");
    b.BuildSignature(sb, sizeof(sb));
    EXPECT_STRNE(sa, sb);
    // The periodic mode runs by its interval alone.
    a.SetMode(TRV_TRIGGER_PERIODIC);
    b.SetMode(TRV_TRIGGER_PERIODIC);
    // Gives the first trigger the 45 minutes the second already has. Their times still differ,
    // 00:00 against 10:00, but do not count in this mode.
    a.SetTimeValue(45);
    a.SetTimeUnits(TRV_TRIGGER_UNIT_MINUTE);
    a.BuildSignature(sa, sizeof(sa));
    b.BuildSignature(sb, sizeof(sb));
    EXPECT_STREQ(sa, sb);
    b.SetTimeUnits(TRV_TRIGGER_UNIT_HOUR);
    b.BuildSignature(sb, sizeof(sb));
    EXPECT_STRNE(sa, sb);
}

TEST(TRV_JobTrigger, RoundTripsEveryKey)
{
    // An untouched trigger pins both the key names and the default values of the stored form.
    TRV_JobTrigger defaults;
    TRV_ConfigObj stored;
    ASSERT_TRUE(defaults.Serialize(&stored));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"Id", "0"},        {"Mode", "1"},      {"Enabled", "1"},         {"TimeUnits", "1"},
                {"TimeValue", "1"}, {"WeekDays", ""},   {"MonthDays", ""},        {"Date", "0000/00/00"},
                {"Time", "00:00:00"}};
    // Makes the table complete: a key newly written by Serialize fails here until it is listed.
    ASSERT_EQ(stored.GetFieldCount(), sizeof(keys) / sizeof(keys[0]));
    for (const auto& k : keys) {
        ASSERT_NE(stored.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(stored.GetField(k.Key), k.Value) << k.Key;
    }

    TRV_JobTrigger trigger;
    trigger.SetId(3);
    trigger.SetMode(TRV_TRIGGER_ONE_TIME);
    trigger.SetEnabled(0);
    trigger.SetTimeUnits(0);
    trigger.SetTimeValue(45);
    trigger.SetWeekDays("1,7");
    trigger.SetMonthDays("2");
    trigger.SetDate("2030/12/31");
    trigger.SetTime("23:59");
    TRV_ConfigObj object;
    ASSERT_TRUE(trigger.Serialize(&object));
    TRV_JobTrigger copy;
    ASSERT_TRUE(copy.Deserialize(&object));
    char a[256];
    char b[256];
    trigger.BuildSignature(a, sizeof(a));
    copy.BuildSignature(b, sizeof(b));
    EXPECT_STREQ(a, b);
    // The signature leaves out the id and the enabled flag, and week days do not count for a
    // one-time trigger, so these are compared on their own.
    EXPECT_EQ(copy.GetId(), 3u);
    EXPECT_EQ(copy.IsEnabled(), 0);
    EXPECT_STREQ(copy.GetWeekDays(), "1,7");

    // A missing key leaves the field; a bad date or time is refused.
    TRV_ConfigObj partial;
    partial.AddField("TimeValue", uint32_t(9), 0);
    TRV_JobTrigger kept;
    ASSERT_TRUE(kept.Deserialize(&partial));
    EXPECT_EQ(kept.GetTimeValue(), 9u);
    EXPECT_EQ(kept.GetMode(), TRV_TRIGGER_DAILY);
    ReportCapture capture;
    TRV_ConfigObj bad;
    bad.AddField("Time", "25:99", 0);
    EXPECT_FALSE(kept.Deserialize(&bad));
    EXPECT_TRUE(capture.Contains("TRV_JobTrigger::Deserialize: Invalid trigger time - 25:99"));
    // The keys before a bad date are not taken either.
    TRV_ConfigObj mixed;
    mixed.AddField("Id", uint32_t(77), 0);
    mixed.AddField("WeekDays", "3", 0);
    mixed.AddField("Date", "2030/02/31", 0);
    EXPECT_FALSE(kept.Deserialize(&mixed));
    EXPECT_TRUE(capture.Contains("TRV_JobTrigger::Deserialize: Invalid trigger date - 2030/02/31"));
    // Id and week days still have their defaults and the 9 from the first read survives, so
    // neither refused read changed the trigger. A reader that stored each key as it went would
    // have left 77 and "3".
    EXPECT_EQ(kept.GetId(), 0u);
    EXPECT_STREQ(kept.GetWeekDays(), "");
    EXPECT_EQ(kept.GetTimeValue(), 9u);
}

TEST(TRV_JobTrigger, LongTextsAreCutAtTheField)
{
    ReportCapture capture;
    TRV_JobTrigger trigger;
    std::string days(400, '1');
    // False here does not mean unchanged: the first 259 of the 400 characters are stored.
    EXPECT_FALSE(trigger.SetWeekDays(days.c_str()));
    EXPECT_EQ(strlen(trigger.GetWeekDays()), 259u);
    EXPECT_TRUE(capture.Contains("TRV_JobTrigger::SetWeekDays: text cut to 259 bytes"));
}

TEST(TRV_JobTrigger, DailyFiresOnceAfterItsTime)
{
    // tzset makes the new zone take effect. The setting stays for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    TRV_JobTrigger trigger;
    trigger.SetMode(TRV_TRIGGER_DAILY);
    trigger.SetTime("10:30");
    const uint64_t start = At(2024, 3, 5, 9, 0);
    EXPECT_FALSE(trigger.IsDue(start));  // arms
    // The latest scheduled moment is still yesterday's 10:30, which lies before the arming at
    // 9:00.
    EXPECT_FALSE(trigger.IsDue(At(2024, 3, 5, 10, 29)));
    EXPECT_TRUE(trigger.IsDue(At(2024, 3, 5, 10, 30)));
    trigger.Fire(At(2024, 3, 5, 10, 30));
    // Today's 10:30 was used up by the firing; the next chance is 10:30 tomorrow.
    EXPECT_FALSE(trigger.IsDue(At(2024, 3, 5, 23, 0)));
    EXPECT_TRUE(trigger.IsDue(At(2024, 3, 6, 10, 31)));
    trigger.SetEnabled(0);
    EXPECT_FALSE(trigger.IsDue(At(2024, 3, 6, 10, 31)));
}

TEST(TRV_JobTrigger, PastMomentsBeforeArmingAreNotCaughtUp)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TRV_JobTrigger trigger;
    trigger.SetMode(TRV_TRIGGER_ONE_TIME);
    trigger.SetDate("2024/03/05");
    trigger.SetTime("08:00");
    // 08:00 had already passed when the trigger was first asked, so it is not due then or a minute
    // later.
    EXPECT_FALSE(trigger.IsDue(At(2024, 3, 5, 9, 0)));
    EXPECT_FALSE(trigger.IsDue(At(2024, 3, 5, 9, 1)));

    TRV_JobTrigger later;
    later.SetMode(TRV_TRIGGER_ONE_TIME);
    later.SetDate("2024/03/05");
    later.SetTime("08:00");
    EXPECT_FALSE(later.IsDue(At(2024, 3, 5, 7, 0)));
    EXPECT_TRUE(later.IsDue(At(2024, 3, 5, 8, 0)));
    later.Fire(At(2024, 3, 5, 8, 0));
    // A one-time trigger has no further moment once fired, even days later.
    EXPECT_FALSE(later.IsDue(At(2024, 3, 9, 8, 0)));
}

TEST(TRV_JobTrigger, WeeklyAndMonthlyPickTheirDays)
{
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-03-04 is a Monday (week day 2).
    TRV_JobTrigger weekly;
    weekly.SetMode(TRV_TRIGGER_WEEKLY);
    weekly.SetWeekDays("2");
    weekly.SetTime("06:00");
    // Looks back from Thursday to Monday the 4th.
    EXPECT_EQ(weekly.GetLastScheduledTime(At(2024, 3, 7, 12, 0)), At(2024, 3, 4, 6, 0));
    // The 11th is a Monday too, but 05:59 is a minute before the set time, so the week before
    // still counts.
    EXPECT_EQ(weekly.GetLastScheduledTime(At(2024, 3, 11, 5, 59)), At(2024, 3, 4, 6, 0));
    weekly.SetWeekDays("");
    // With no day selected there is no scheduled moment, which is reported as 0.
    EXPECT_EQ(weekly.GetLastScheduledTime(At(2024, 3, 7, 12, 0)), 0u);

    TRV_JobTrigger monthly;
    monthly.SetMode(TRV_TRIGGER_MONTHLY);
    monthly.SetMonthDays("31");
    monthly.SetTime("00:00");
    // April has no 31st: the last one is March 31.
    EXPECT_EQ(monthly.GetLastScheduledTime(At(2024, 4, 30, 12, 0)), At(2024, 3, 31, 0, 0));
}

TEST(TRV_JobTrigger, PeriodicFiresEveryInterval)
{
    TRV_JobTrigger trigger;
    trigger.SetMode(TRV_TRIGGER_PERIODIC);
    trigger.SetTimeUnits(TRV_TRIGGER_UNIT_MINUTE);
    trigger.SetTimeValue(15);
    // No time zone is set here, because only differences from this start matter.
    const uint64_t t0 = At(2024, 1, 1, 0, 0);
    EXPECT_FALSE(trigger.IsDue(t0));
    EXPECT_FALSE(trigger.IsDue(t0 + 14 * kMinute));
    EXPECT_TRUE(trigger.IsDue(t0 + 15 * kMinute));
    // Fired a minute late on purpose: the interval counts from the actual run, so the next one is
    // due at 16 + 15 = 31 minutes, not at 30.
    trigger.Fire(t0 + 16 * kMinute);
    EXPECT_FALSE(trigger.IsDue(t0 + 30 * kMinute));
    EXPECT_TRUE(trigger.IsDue(t0 + 31 * kMinute));
    trigger.SetTimeValue(0);
    // An interval of 0 means never due, not due at every check.
    EXPECT_FALSE(trigger.IsDue(t0 + 600 * kMinute));
}
