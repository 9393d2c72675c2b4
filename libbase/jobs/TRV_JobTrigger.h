// One trigger of a periodic job: when the job's commands run (every n
// minutes or hours, daily, on chosen week days, on chosen month days, or
// once). A trigger belongs to its TRV_Job, which creates and deletes it; the
// server's task manager checks it from its own thread while the GUI edits a
// copy, so one thread uses a trigger at a time.
//
// Text forms: WeekDays lists day numbers 1 (Sunday) to 7 (Saturday) and
// MonthDays day numbers 1 to 31, separated by "," or spaces ("2,4,6", "2 6");
// the time of day is "hh:mm" and the date "yyyy/MM/dd". Schedules are
// computed in local time.
//
// Schedule: a trigger fires for each scheduled moment that lies after the
// later of its last firing and the moment it was first checked (armed), so
// moments that passed while nothing checked it (a stopped server) are not
// caught up. The periodic mode fires one interval after that point.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "text/TRV_DateTime.h"

class TRV_ConfigObj;

// Trigger modes.
constexpr uint32_t TRV_TRIGGER_PERIODIC = 0;
constexpr uint32_t TRV_TRIGGER_DAILY = 1;
constexpr uint32_t TRV_TRIGGER_WEEKLY = 2;
constexpr uint32_t TRV_TRIGGER_MONTHLY = 3;
constexpr uint32_t TRV_TRIGGER_ONE_TIME = 4;

// Units of the periodic mode.
constexpr uint32_t TRV_TRIGGER_UNIT_MINUTE = 0;
constexpr uint32_t TRV_TRIGGER_UNIT_HOUR = 1;

// Editor texts of the modes, in the order the editor offers them.
constexpr const char* TRV_TRIGGER_MODE_TEXTS[] = {
    "Execute Selected Commands Periodically", "Execute Selected Commands Every Day",
    "Execute Selected Commands Weekly",       "Execute Selected Commands Monthly",
    "Execute Selected Commands One Time Only"};
constexpr const char* TRV_TRIGGER_PERIODIC_LABEL = "Execute Selected Commands Periodically Every:";
constexpr const char* TRV_TRIGGER_UNIT_TEXTS[] = {"Minutes", "Hours"};

class TRV_JobTrigger : public TRV_Object {
public:
    TRV_JobTrigger();
    TRV_JobTrigger(const TRV_JobTrigger&) = default;
    TRV_JobTrigger& operator=(const TRV_JobTrigger&) = default;
    ~TRV_JobTrigger() override;

    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    int32_t IsEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled ? 1 : 0; }
    uint32_t GetTimeUnits() const { return m_TimeUnits; }
    void SetTimeUnits(uint32_t units) { m_TimeUnits = units; }
    uint32_t GetTimeValue() const { return m_TimeValue; }
    void SetTimeValue(uint32_t value) { m_TimeValue = value; }
    const char* GetWeekDays() const { return m_WeekDays; }
    int SetWeekDays(const char* days);
    const char* GetMonthDays() const { return m_MonthDays; }
    int SetMonthDays(const char* days);
    const tagTRV_DATE& GetDate() const { return m_Date; }
    void SetDate(const tagTRV_DATE& date) { m_Date = date; }
    const tagTRV_TIME& GetTime() const { return m_Time; }
    void SetTime(const tagTRV_TIME& time) { m_Time = time; }
    // Takes "hh:mm" (or "hh:mm:ss"); 0 and unchanged for any other text or
    // a value out of range.
    int SetTime(const char* text);
    // Takes "yyyy/MM/dd" ("-" also accepted); 0 and unchanged otherwise.
    int SetDate(const char* text);

    // "Sunday" (1) to "Saturday" (7), "INV" otherwise.
    static const char* GetWeekDay(uint32_t day);
    // "Minute" (0), "Hour" (1), "INV" otherwise.
    static const char* GetTimeUnitName(uint32_t unit);

    // 1 when the day is listed in WeekDays (1-7) or MonthDays (1-31).
    int IsWeekDaySelected(uint32_t day) const;
    int IsMonthDaySelected(uint32_t day) const;

    // "hh:mm" and "yyyy/MM/dd"; 0 (empty buffer) when the buffer is short.
    int BuildTimeString(char* buffer, uint32_t capacity) const;
    int BuildDateString(char* buffer, uint32_t capacity) const;
    // The schedule as the job editor lists it, e.g. "Every 30 Minutes",
    // "Every Day at 10:30", "Every Monday, Friday at 10:30", "Monthly on
    // Days 1, 15 at 10:30", "One Time on 2024/03/05 at 10:30". 0 for an
    // unknown mode or a short buffer.
    int BuildDescription(char* buffer, uint32_t capacity) const;
    // A text equal for two triggers exactly when their schedules are equal:
    // the mode and the fields that mode runs by (units and interval; time;
    // days and time; date and time), not Id, Enabled or the fields of other
    // modes.
    int BuildSignature(char* buffer, uint32_t capacity) const;

    // Takes the other trigger's id and settings; the schedule state starts
    // afresh. 1.
    int SetContent(const TRV_JobTrigger* other);

    // Keys "Id", "Mode", "Enabled", "TimeUnits", "TimeValue", "WeekDays",
    // "MonthDays", "Date" ("yyyy/MM/dd"), "Time" ("hh:mm:ss"). Deserialize
    // leaves fields of missing keys; a "Date" or "Time" it cannot read fails
    // it (0, reported) with the trigger unchanged.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    // ---- schedule (used by TRV_Job)
    // The latest scheduled moment at or before now (absolute time), 0 when
    // there is none (periodic mode, an empty day list, a one-time moment
    // still to come, an impossible date or time).
    uint64_t GetLastScheduledTime(uint64_t now) const;
    // 1 when the trigger is enabled and a scheduled moment is due. The first
    // call arms the trigger at now.
    int IsDue(uint64_t now);
    // Records a firing at now.
    void Fire(uint64_t now) { m_LastFireTime = now; }
    // Forgets firings and arming.
    void ResetSchedule()
    {
        m_LastFireTime = 0;
        m_ArmedTime = 0;
    }
    uint64_t GetLastFireTime() const { return m_LastFireTime; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    static int IsNumberListed(const char* list, uint32_t number);

    // The stored keys and their defaults (TRV_SettingsTable.h), in the .cpp
    // file.
    struct Table;

    uint32_t m_Id = 0;
    uint32_t m_Mode = 0;
    int32_t m_Enabled = 0;
    uint32_t m_TimeUnits = 0;
    uint32_t m_TimeValue = 0;
    char m_WeekDays[TRV_MAX_NAME] = {};
    char m_MonthDays[TRV_MAX_NAME] = {};
    uint64_t m_LastFireTime = 0;
    uint64_t m_ArmedTime = 0;
    tagTRV_DATE m_Date = {0, 0, 0, 0};
    tagTRV_TIME m_Time = {0, 0, 0, 0};
};
