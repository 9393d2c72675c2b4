#include "jobs/TRV_JobTrigger.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint64_t kTicksPerMinute = 60 * TRV_ABS_TIME_TICKS_PER_SECOND;
constexpr uint64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

bool IsLeapYear(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t DaysInMonth(uint32_t year, uint32_t month)
{
    static const uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const tagTRV_DATE& date)
{
    return date.Year >= 1601 && date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

bool IsValidTime(const tagTRV_TIME& time)
{
    return time.Hour < 24 && time.Minute < 60 && time.Second < 60;
}

// Reads "n<sep>n[<sep>n]": between minCount and maxCount numbers of at most
// five digits; gives the count, 0 for anything else.
int ReadNumbers(const char* text, const char* separators, uint32_t* numbers, uint32_t minCount,
                uint32_t maxCount)
{
    if (!text)
        return 0;
    uint32_t count = 0;
    const char* p = text;
    while (count < maxCount) {
        if (*p < '0' || *p > '9')
            return 0;
        uint32_t value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            if (++digits > 5)
                return 0;
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            ++p;
        }
        numbers[count++] = value;
        if (*p == '\0')
            break;
        if (!strchr(separators, *p))
            return 0;
        ++p;
    }
    return *p == '\0' && count >= minCount ? static_cast<int>(count) : 0;
}

int CopyResult(const std::string& text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

}  // namespace

TRV_JobTrigger::~TRV_JobTrigger() = default;

int TRV_JobTrigger::SetWeekDays(const char* days)
{
    return TRV_SetTextField(m_WeekDays, sizeof(m_WeekDays), days, "TRV_JobTrigger::SetWeekDays");
}

int TRV_JobTrigger::SetMonthDays(const char* days)
{
    return TRV_SetTextField(m_MonthDays, sizeof(m_MonthDays), days, "TRV_JobTrigger::SetMonthDays");
}

int TRV_JobTrigger::SetTime(const char* text)
{
    uint32_t numbers[3] = {0, 0, 0};
    if (!ReadNumbers(text, ":", numbers, 2, 3))
        return 0;
    tagTRV_TIME time{static_cast<uint16_t>(numbers[0]), static_cast<uint16_t>(numbers[1]),
                     static_cast<uint16_t>(numbers[2]), 0};
    if (!IsValidTime(time))
        return 0;
    m_Time = time;
    return 1;
}

int TRV_JobTrigger::SetDate(const char* text)
{
    uint32_t numbers[3] = {0, 0, 0};
    if (ReadNumbers(text, "/-", numbers, 3, 3) != 3 || numbers[0] > 65535)
        return 0;
    tagTRV_DATE date{static_cast<uint16_t>(numbers[0]), static_cast<uint16_t>(numbers[1]),
                     static_cast<uint16_t>(numbers[2]), 0};
    if (!IsValidDate(date))
        return 0;
    m_Date = date;
    return 1;
}

const char* TRV_JobTrigger::GetWeekDay(uint32_t day)
{
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    return day >= 1 && day <= 7 ? kDays[day - 1] : "INV";
}

const char* TRV_JobTrigger::GetTimeUnitName(uint32_t unit)
{
    switch (unit) {
    case TRV_TRIGGER_UNIT_MINUTE:
        return "Minute";
    case TRV_TRIGGER_UNIT_HOUR:
        return "Hour";
    default:
        return "INV";
    }
}

int TRV_JobTrigger::IsNumberListed(const char* list, uint32_t number)
{
    char token[16];
    uint32_t position = 0;
    while (TRV_GetToken3(list, &position, token, sizeof(token), ", ")) {
        uint32_t value = 0;
        const char* p = token;
        if (!*p)
            continue;
        while (*p >= '0' && *p <= '9' && value < 1000)
            value = value * 10 + static_cast<uint32_t>(*p++ - '0');
        if (*p == '\0' && value == number)
            return 1;
    }
    return 0;
}

int TRV_JobTrigger::IsWeekDaySelected(uint32_t day) const
{
    return day >= 1 && day <= 7 ? IsNumberListed(m_WeekDays, day) : 0;
}

int TRV_JobTrigger::IsMonthDaySelected(uint32_t day) const
{
    return day >= 1 && day <= 31 ? IsNumberListed(m_MonthDays, day) : 0;
}

int TRV_JobTrigger::BuildTimeString(char* buffer, uint32_t capacity) const
{
    char text[32];
    snprintf(text, sizeof(text), "%02u:%02u", static_cast<unsigned>(m_Time.Hour),
             static_cast<unsigned>(m_Time.Minute));
    return CopyResult(text, buffer, capacity);
}

int TRV_JobTrigger::BuildDateString(char* buffer, uint32_t capacity) const
{
    char text[32];
    snprintf(text, sizeof(text), "%04u/%02u/%02u", static_cast<unsigned>(m_Date.Year),
             static_cast<unsigned>(m_Date.Month), static_cast<unsigned>(m_Date.Day));
    return CopyResult(text, buffer, capacity);
}

int TRV_JobTrigger::BuildDescription(char* buffer, uint32_t capacity) const
{
    if (buffer && capacity)
        buffer[0] = '\0';
    char time[32];
    char date[32];
    BuildTimeString(time, sizeof(time));
    BuildDateString(date, sizeof(date));
    std::string text;
    char part[64];
    switch (m_Mode) {
    case TRV_TRIGGER_PERIODIC:
        if (m_TimeUnits > TRV_TRIGGER_UNIT_HOUR)
            return 0;
        snprintf(part, sizeof(part), "Every %" PRIu32 " %s%s", m_TimeValue, GetTimeUnitName(m_TimeUnits),
                 m_TimeValue == 1 ? "" : "s");
        text = part;
        break;
    case TRV_TRIGGER_DAILY:
        text = std::string("Every Day at ") + time;
        break;
    case TRV_TRIGGER_WEEKLY: {
        std::string days;
        for (uint32_t day = 1; day <= 7; ++day) {
            if (IsWeekDaySelected(day))
                days += (days.empty() ? "" : ", ") + std::string(GetWeekDay(day));
        }
        text = "Every " + (days.empty() ? std::string("(No Day)") : days) + " at " + time;
        break;
    }
    case TRV_TRIGGER_MONTHLY: {
        std::string days;
        uint32_t count = 0;
        for (uint32_t day = 1; day <= 31; ++day) {
            if (IsMonthDaySelected(day)) {
                days += (days.empty() ? "" : ", ") + std::to_string(day);
                ++count;
            }
        }
        text = std::string("Monthly on Day") + (count == 1 ? " " : "s ") +
               (days.empty() ? std::string("(None)") : days) + " at " + time;
        break;
    }
    case TRV_TRIGGER_ONE_TIME:
        text = std::string("One Time on ") + date + " at " + time;
        break;
    default:
        return 0;
    }
    return CopyResult(text, buffer, capacity);
}

int TRV_JobTrigger::BuildSignature(char* buffer, uint32_t capacity) const
{
    // Only the fields the mode schedules by enter the text: a weekly trigger
    // left with the interval of an earlier periodic schedule is the same
    // schedule as one without. Day lists are normalised to the selected
    // numbers, so "1,2" and "2, 1" give the same signature.
    char part[64];
    snprintf(part, sizeof(part), "%02u%02u%02u", static_cast<unsigned>(m_Time.Hour),
             static_cast<unsigned>(m_Time.Minute), static_cast<unsigned>(m_Time.Second));
    const std::string time = part;
    snprintf(part, sizeof(part), "%04u%02u%02u", static_cast<unsigned>(m_Date.Year),
             static_cast<unsigned>(m_Date.Month), static_cast<unsigned>(m_Date.Day));
    const std::string date = part;
    auto days = [this](uint32_t last, int (TRV_JobTrigger::*selected)(uint32_t) const) {
        std::string list;
        for (uint32_t day = 1; day <= last; ++day) {
            if ((this->*selected)(day))
                list += (list.empty() ? "" : ",") + std::to_string(day);
        }
        return list;
    };
    std::string text = std::to_string(m_Mode) + "|";
    switch (m_Mode) {
    case TRV_TRIGGER_PERIODIC:
        text += std::to_string(m_TimeUnits) + "|" + std::to_string(m_TimeValue);
        break;
    case TRV_TRIGGER_DAILY:
        text += time;
        break;
    case TRV_TRIGGER_WEEKLY:
        text += days(7, &TRV_JobTrigger::IsWeekDaySelected) + "|" + time;
        break;
    case TRV_TRIGGER_MONTHLY:
        text += days(31, &TRV_JobTrigger::IsMonthDaySelected) + "|" + time;
        break;
    case TRV_TRIGGER_ONE_TIME:
        text += date + "|" + time;
        break;
    default:
        // A mode no schedule knows: every field.
        text += std::to_string(m_TimeUnits) + "|" + std::to_string(m_TimeValue) + "|" +
                days(7, &TRV_JobTrigger::IsWeekDaySelected) + "|" + days(31, &TRV_JobTrigger::IsMonthDaySelected) +
                "|" + date + "|" + time;
        break;
    }
    return CopyResult(text, buffer, capacity);
}

int TRV_JobTrigger::SetContent(const TRV_JobTrigger* other)
{
    if (!other)
        return 0;
    if (other != this) {
        *this = *other;
    }
    ResetSchedule();
    return 1;
}

// The stored keys in the stored order; the date and time are texts of
// their own form.
struct TRV_JobTrigger::Table {
    using Row = TRV_SettingRow<TRV_JobTrigger, TRV_RecordSettingExtra>;
    using M = TRV_JobTrigger;
    static int WriteDate(const M& trigger, TRV_ConfigObj* object)
    {
        char date[32];
        snprintf(date, sizeof(date), "%04u/%02u/%02u", static_cast<unsigned>(trigger.m_Date.Year),
                 static_cast<unsigned>(trigger.m_Date.Month), static_cast<unsigned>(trigger.m_Date.Day));
        return object->AddField("Date", date, 0);
    }
    static int ReadDate(M* trigger, const TRV_ConfigObj* object)
    {
        std::string text;
        if (object->GetField("Date", &text) && text != "0000/00/00" && !trigger->SetDate(text.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTrigger::Deserialize: Invalid trigger date - %s", text.c_str());
            return 0;
        }
        return 1;
    }
    static int WriteTime(const M& trigger, TRV_ConfigObj* object)
    {
        char time[32];
        snprintf(time, sizeof(time), "%02u:%02u:%02u", static_cast<unsigned>(trigger.m_Time.Hour),
                 static_cast<unsigned>(trigger.m_Time.Minute), static_cast<unsigned>(trigger.m_Time.Second));
        return object->AddField("Time", time, 0);
    }
    static int ReadTime(M* trigger, const TRV_ConfigObj* object)
    {
        std::string text;
        if (object->GetField("Time", &text) && !trigger->SetTime(text.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobTrigger::Deserialize: Invalid trigger time - %s", text.c_str());
            return 0;
        }
        return 1;
    }
    inline static const Row kRows[] = {
        Row::Num("Id", &M::m_Id, 0),
        Row::Num("Mode", &M::m_Mode, TRV_TRIGGER_DAILY),
        Row::Num("Enabled", &M::m_Enabled, 1, TRV_SETTING_SWITCH),
        Row::Num("TimeUnits", &M::m_TimeUnits, TRV_TRIGGER_UNIT_HOUR),
        Row::Num("TimeValue", &M::m_TimeValue, 1).Within(1, 1000),
        Row::Str("WeekDays", &M::m_WeekDays, TRV_Settings::NoText),
        Row::Str("MonthDays", &M::m_MonthDays, TRV_Settings::NoText),
        Row::Part("Date", WriteDate, ReadDate),
        Row::Part("Time", WriteTime, ReadTime),
    };
};

TRV_JobTrigger::TRV_JobTrigger()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

int TRV_JobTrigger::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_JobTrigger::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_JobTrigger read(*this);
    if (!TRV_Settings::ReadRecord(&read, Table::kRows, object, {"TRV_JobTrigger::Deserialize"}))
        return 0;
    *this = read;
    ResetSchedule();
    return 1;
}

uint64_t TRV_JobTrigger::GetLastScheduledTime(uint64_t now) const
{
    if (!IsValidTime(m_Time))
        return 0;
    tagTRV_TIME moment = m_Time;
    moment.Milliseconds = 0;
    if (m_Mode == TRV_TRIGGER_ONE_TIME) {
        if (!IsValidDate(m_Date))
            return 0;
        uint64_t when = TRV_MakeAbsTime(&m_Date, &moment);
        return when && when <= now ? when : 0;
    }
    uint32_t lookBack;
    switch (m_Mode) {
    case TRV_TRIGGER_DAILY:
        lookBack = 1;
        break;
    case TRV_TRIGGER_WEEKLY:
        lookBack = 7;
        break;
    case TRV_TRIGGER_MONTHLY:
        lookBack = 62;  // long enough to reach day 31 across two short months
        break;
    default:
        return 0;
    }
    tagTRV_DATE today{};
    if (!TRV_ConvertAbsTime(now, &today, nullptr))
        return 0;
    // Noon of a day never falls into a daylight-saving gap, so stepping back
    // from there by whole days always lands on the previous calendar day.
    const tagTRV_TIME noon{12, 0, 0, 0};
    uint64_t todayNoon = TRV_MakeAbsTime(&today, &noon);
    if (!todayNoon)
        return 0;
    for (uint32_t back = 0; back <= lookBack; ++back) {
        if (todayNoon < back * kTicksPerDay)
            break;
        tagTRV_DATE day{};
        if (!TRV_ConvertAbsTime(todayNoon - back * kTicksPerDay, &day, nullptr))
            break;
        bool selected = m_Mode == TRV_TRIGGER_DAILY ||
                        (m_Mode == TRV_TRIGGER_WEEKLY && IsWeekDaySelected(day.DayOfWeek)) ||
                        (m_Mode == TRV_TRIGGER_MONTHLY && IsMonthDaySelected(day.Day));
        if (!selected)
            continue;
        uint64_t when = TRV_MakeAbsTime(&day, &moment);
        if (when && when <= now)
            return when;
    }
    return 0;
}

int TRV_JobTrigger::IsDue(uint64_t now)
{
    if (!m_Enabled)
        return 0;
    if (!m_ArmedTime) {
        m_ArmedTime = now;
        if (m_Mode != TRV_TRIGGER_PERIODIC)
            return 0;
    }
    const uint64_t since = m_LastFireTime > m_ArmedTime ? m_LastFireTime : m_ArmedTime;
    if (m_Mode == TRV_TRIGGER_PERIODIC) {
        uint64_t unit = m_TimeUnits == TRV_TRIGGER_UNIT_MINUTE ? kTicksPerMinute
                        : m_TimeUnits == TRV_TRIGGER_UNIT_HOUR ? 60 * kTicksPerMinute
                                                               : 0;
        if (!unit || !m_TimeValue)
            return 0;
        return now >= since + unit * m_TimeValue ? 1 : 0;
    }
    uint64_t scheduled = GetLastScheduledTime(now);
    return scheduled && scheduled > since ? 1 : 0;
}

TRV_SettingRange TRV_JobTrigger::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
