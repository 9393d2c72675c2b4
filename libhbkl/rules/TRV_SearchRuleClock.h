// TRV_SearchRuleClock: what the date rules (ADATE, CDATE, MDATE) and the
// time-of-day rules (AHOUR, CHOUR, MHOUR) share: an operator, one reference
// text or two (IN and NI), the comparison of a file's clock value against
// the references' numbers, the match data, and the stored and XML forms.
// A derived rule parses its references into numbers (ParseReferences),
// turns a file time into the number it compares (ClockValue) and describes
// itself. Made by the rule factory, owned by the rule list that holds it;
// after Init it is only read, by any number of threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

// Capacity of a reference text (at most 11 characters).
constexpr uint32_t TRV_RULE_REFERENCE_SIZE = 12;

class TRV_SearchRuleClock : public TRV_SearchRule {
public:
    ~TRV_SearchRuleClock() override;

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

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    // The reference texts as stored; setters keep at most 11 characters.
    // Init parses them.
    const char* GetTime1() const { return m_Time1; }
    void SetTime1(const char* text);
    const char* GetTime2() const { return m_Time2; }
    void SetTime2(const char* text);
    uint32_t GetValue1() const { return m_Value1; }
    uint32_t GetValue2() const { return m_Value2; }

protected:
    // The rule types of this kind that read the last-access, creation and
    // modification time.
    struct tagTimeTypes {
        uint32_t Access;
        uint32_t Creation;
        uint32_t Modification;
    };
    TRV_SearchRuleClock(uint32_t ruleType, const char* ruleName, const tagTimeTypes& types);

    // Parses the references into m_Value1 (and m_Value2 for ranges).
    virtual int ParseReferences() = 0;
    // The number a file time compares as; 0 when it has no calendar value
    // (the file then does not match).
    virtual int ClockValue(uint64_t time, uint32_t* value) const = 0;
    // What DoProcess does when the rule type or operator is not one it
    // serves: the text (one %u) and the unsupported number.
    virtual int ReportUnsupported(tagTRV_SEARCH_RESULT* result, bool ruleType, uint32_t value) const = 0;

    static bool IsRange(uint32_t op) { return op == TRV_RULE_OP_IN || op == TRV_RULE_OP_NI; }
    // "Last Accessed", "Created" or "Modified" by the rule type; null for
    // another type.
    const char* KindWord() const;
    // The value of the digits text[first .. first + count - 1]; false when
    // one of them is no digit.
    static bool ReadDigits(const char* text, uint32_t first, uint32_t count, uint16_t* value);

    uint32_t m_Operator = 0;
    char m_Time1[TRV_RULE_REFERENCE_SIZE] = {};
    char m_Time2[TRV_RULE_REFERENCE_SIZE] = {};
    uint32_t m_Value1 = 0;
    uint32_t m_Value2 = 0;

private:
    // The file time the rule type reads; 0 for a type of another kind.
    int GetFileTime(const TRV_FileTask* task, uint64_t* time) const;

    tagTimeTypes m_Types;
};
