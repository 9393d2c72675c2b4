// TRV_SearchRuleDate: the rules of the keywords "ADATE" (15), "CDATE" (16)
// and "MDATE" (17). They match a file by the calendar date (local time) of
// its last access, creation or modification against a reference date
// "YYYY-MM-DD" or a range of two. A year, month or day of 0 in the first
// reference leaves that part out of the comparison: "2024-00-00" compares
// the year alone, "0000-06-00" the month alone. Made by the rule factory,
// owned by the rule list that holds it; after Init it is only read, by any
// number of threads.
#pragma once

#include <cstdint>

#include "TRV_DateTime.h"
#include "TRV_SearchRule.h"

// Capacity of a reference text (at most 11 characters).
constexpr uint32_t TRV_RULE_REFERENCE_SIZE = 12;

class TRV_SearchRuleDate : public TRV_SearchRule {
public:
    // The factory passes a type and keyword of ADATE, CDATE or MDATE.
    TRV_SearchRuleDate(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleDate() override;

    // "Files <kind> <operator> DD-Mon-YYYY" (" To DD-Mon-YYYY" for ranges).
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Parses Time1 (and Time2 for IN and NI); 0 (reported) for an invalid
    // reference.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Op" (when not 0), "Time1", "Time2".
    int Serialize(TRV_ConfigObj* object) const override;
    // <mdate op='IN'>2024-01-01...2024-06-30</mdate>; then parses.
    int Deserialize(TRV_XmlElement* element) override;
    // Reads the fields that exist, then parses the reference.
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds 0x04, 0x08 or 0x10 for the access, creation or modification time.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Parses "YYYY-MM-DD" (exactly 10 characters, digits at the places of
    // year, month and day) into a date and its number year * 10000 +
    // month * 100 + day; 0 (reported) otherwise.
    static int ParseReference(const char* text, tagTRV_DATE* date, uint32_t* value);

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    // The reference texts as stored; setters keep at most 11 characters.
    // Init parses them.
    const char* GetTime1() const { return m_Time1; }
    void SetTime1(const char* text);
    const char* GetTime2() const { return m_Time2; }
    void SetTime2(const char* text);
    const tagTRV_DATE* GetDate1() const { return &m_Date1; }
    const tagTRV_DATE* GetDate2() const { return &m_Date2; }
    uint32_t GetValue1() const { return m_Value1; }
    uint32_t GetValue2() const { return m_Value2; }

private:
    int ParseReferences();

    uint32_t m_Operator = 0;
    char m_Time1[TRV_RULE_REFERENCE_SIZE] = {};
    char m_Time2[TRV_RULE_REFERENCE_SIZE] = {};
    tagTRV_DATE m_Date1 = {};
    tagTRV_DATE m_Date2 = {};
    uint32_t m_Value1 = 0;
    uint32_t m_Value2 = 0;
};
