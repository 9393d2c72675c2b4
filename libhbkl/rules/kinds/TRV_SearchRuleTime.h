// TRV_SearchRuleTime: the rules of the keywords "ATIME" (8), "CTIME" (9) and
// "MTIME" (10). They match a file by the age of its last access, creation or
// modification time: so many days, weeks, months, years, hours, minutes or
// seconds ago, today, during this week, month or year, or in the future.
// Init takes the reference time once, so every file of a run is measured
// against the same moment. Made by the rule factory, owned by the rule list
// that holds it; after Init it is only read, by any number of threads.
//
// Ages in days (and weeks, months, years) count calendar days of the local
// time zone, not whole days of the absolute time scale: a file modified at
// 00:30 local time is "today" for a rule evaluated at 23:00 the same local
// day, whatever the process's time zone (DayDifference). Hours, minutes and
// seconds are measured on the absolute scale.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

// Time units.
constexpr uint32_t TRV_TIME_UNITS_DAYS = 0;
constexpr uint32_t TRV_TIME_UNITS_WEEKS = 1;
constexpr uint32_t TRV_TIME_UNITS_MONTHS = 2;
constexpr uint32_t TRV_TIME_UNITS_YEARS = 3;
constexpr uint32_t TRV_TIME_UNITS_HOURS = 4;
constexpr uint32_t TRV_TIME_UNITS_MINUTES = 5;
constexpr uint32_t TRV_TIME_UNITS_SECONDS = 6;

// The operator "in the future" (no display or XML text of the operator table).
constexpr uint32_t TRV_RULE_OP_FUTURE = 18;

class TRV_SearchRuleTime : public TRV_SearchRule {
public:
    // The factory passes a type and keyword of ATIME, CTIME or MTIME.
    TRV_SearchRuleTime(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleTime() override;

    // "Files <kind> <operator> <amount>".
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Takes the current time as the reference time; 1.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Op" (when not 0), "Time1", "Time2", "Units".
    int Serialize(TRV_ConfigObj* object) const override;
    // <mtime op='LT'>Days(7)</mtime>, <mtime op='IN'>Hours(1...2)</mtime>,
    // or <mtime>TODAY</mtime> (WEEK, MONTH, YEAR, FUTURE).
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds 0x04, 0x08 or 0x10 for the access, creation or modification time.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // "Day", "Week", "Month", "Year", "Hour", "Minute", "Second"; "INV" else.
    static const char* GetUnitsName(uint32_t units);

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetTime1() const { return m_Time1; }
    void SetTime1(uint32_t time) { m_Time1 = time; }
    uint32_t GetTime2() const { return m_Time2; }
    void SetTime2(uint32_t time) { m_Time2 = time; }
    uint32_t GetUnits() const { return m_Units; }
    void SetUnits(uint32_t units) { m_Units = units; }
    // The absolute time ages are measured from (set by Init), with its
    // calendar day.
    uint64_t GetReferenceTime() const { return m_RefTime; }
    void SetReferenceTime(uint64_t time);

private:
    // The age in the units compared by operators 0 to 7; 0 (reported) for
    // other units or operators.
    int CompareAge(int64_t dayDifference, uint64_t fileTime, bool* match) const;
    // Calendar days from the file time to the reference time.
    int64_t DayDifference(uint64_t fileTime) const;

    uint32_t m_Operator = 0;
    uint32_t m_Time1 = 0;
    uint32_t m_Time2 = 0;
    uint32_t m_Units = 0;
    uint64_t m_RefTime = 0;
    // Local day number of the reference time; valid is 0 when the calendar
    // could not place it.
    int64_t m_RefDay = 0;
    int m_RefDayValid = 0;
};
