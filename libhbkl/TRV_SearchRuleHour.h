// TRV_SearchRuleHour: the rules of the keywords "AHOUR" (30), "CHOUR" (31)
// and "MHOUR" (32). They match a file by the time of day (local time) of
// its last access, creation or modification against a reference time
// "HH:MM:SS" or a range of two (both ends included). Made by the rule
// factory, owned by the rule list that holds it; after Init it is only
// read, by any number of threads.
#pragma once

#include <cstdint>

#include "TRV_DateTime.h"
#include "TRV_SearchRuleDate.h"  // TRV_RULE_REFERENCE_SIZE

class TRV_SearchRuleHour : public TRV_SearchRule {
public:
    // The factory passes a type and keyword of AHOUR, CHOUR or MHOUR.
    TRV_SearchRuleHour(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleHour() override;

    // "Files <kind> <operator> HH:MM:SS" ("HH:MM:SS-HH:MM:SS" for ranges).
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Parses Time1 (and Time2 for IN and NI); 0 (reported) for an invalid
    // reference.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Op" (when not 0), "Time1", "Time2".
    int Serialize(TRV_ConfigObj* object) const override;
    // <chour op='IN'>08:00:00...17:00:00</chour>; then parses.
    int Deserialize(TRV_XmlElement* element) override;
    // Reads the fields that exist, then parses the reference.
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds 0x04, 0x08 or 0x10 for the access, creation or modification time.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Parses "HH:MM:SS" (exactly 8 characters, digits at the places of hour,
    // minute and second) into a time and its number hour * 3600 +
    // minute * 60 + second; 0 (reported) otherwise.
    static int ParseReference(const char* text, tagTRV_TIME* time, uint32_t* value);

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    // The reference texts as stored; setters keep at most 11 characters.
    // Init parses them.
    const char* GetTime1() const { return m_Time1; }
    void SetTime1(const char* text);
    const char* GetTime2() const { return m_Time2; }
    void SetTime2(const char* text);
    const tagTRV_TIME* GetTimeOfDay1() const { return &m_TimeOfDay1; }
    const tagTRV_TIME* GetTimeOfDay2() const { return &m_TimeOfDay2; }
    uint32_t GetValue1() const { return m_Value1; }
    uint32_t GetValue2() const { return m_Value2; }

private:
    int ParseReferences();

    uint32_t m_Operator = 0;
    char m_Time1[TRV_RULE_REFERENCE_SIZE] = {};
    char m_Time2[TRV_RULE_REFERENCE_SIZE] = {};
    tagTRV_TIME m_TimeOfDay1 = {};
    tagTRV_TIME m_TimeOfDay2 = {};
    uint32_t m_Value1 = 0;
    uint32_t m_Value2 = 0;
};
