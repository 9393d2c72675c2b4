// TRV_SearchRuleWDay: the rules of the keywords "AWDAY" (38), "CWDAY" (39)
// and "MWDAY" (40). They match a file by the day of the week (local time) of
// its last access, creation or modification: on one of the chosen days
// (operator EQ) or on none of them (NE). Made by the rule factory, owned by
// the rule list that holds it; only read during evaluation, by any number
// of threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

// Day bits of the days mask: bit 0 Sunday, bit 1 Monday ... bit 6 Saturday.
constexpr uint32_t TRV_WDAY_SUNDAY = 0x01;
constexpr uint32_t TRV_WDAY_MONDAY = 0x02;
constexpr uint32_t TRV_WDAY_TUESDAY = 0x04;
constexpr uint32_t TRV_WDAY_WEDNESDAY = 0x08;
constexpr uint32_t TRV_WDAY_THURSDAY = 0x10;
constexpr uint32_t TRV_WDAY_FRIDAY = 0x20;
constexpr uint32_t TRV_WDAY_SATURDAY = 0x40;

class TRV_SearchRuleWDay : public TRV_SearchRule {
public:
    // The factory passes a type and keyword of AWDAY, CWDAY or MWDAY.
    TRV_SearchRuleWDay(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleWDay() override;

    // "<kind> On Week Days: Monday Friday" ("Not On" for another operator).
    int BuildDescription(char* buffer, uint32_t size) const override;
    // After "Name" and "RuleType": "DaysMask", "Operator".
    int Serialize(TRV_ConfigObj* object) const override;
    // <mwday op='NE'>Saturday Sunday</mwday>; day names in any letter case.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds 0x04, 0x08 or 0x10 for the access, creation or modification time.
    void GetFileInfoFlags(uint32_t* flags) const override;

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetDaysMask() const { return m_DaysMask; }
    void SetDaysMask(uint32_t mask) { m_DaysMask = mask; }

private:
    // The names of the set days, each followed by a blank, the last blank
    // removed.
    void BuildDayNames(char* buffer, uint32_t size) const;

    uint32_t m_Operator = 0;
    uint32_t m_DaysMask = 0;
};
