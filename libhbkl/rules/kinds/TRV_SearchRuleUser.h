// TRV_SearchRuleUser: the rules of the keywords "USER" (21), "GROUP" (34),
// "UDOM" (36) and "GDOM" (37). They compare the name of a file's owner or
// group, or the domain of either, with a text: equal, begins with, contains
// or ends with, and the negations, ignoring the case of ASCII letters. An
// owner that cannot be determined is compared as "UNKNOWN". Made by the rule
// factory, owned by the rule list that holds it; only read during
// evaluation, by any number of threads.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleUser : public TRV_SearchRule {
public:
    // The factory passes a type and keyword of USER, GROUP, UDOM or GDOM.
    TRV_SearchRuleUser(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleUser() override;

    // "User Name Contains: 'ADM'" ("Group Name", "User Domain", "Group
    // Domain"); 0 (reported) without a value.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // After "Name" and "RuleType": "Op", and "Value" when there is one.
    int Serialize(TRV_ConfigObj* object) const override;
    // <user op='CS'>adm</user>.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // 0 (reported) without a value.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds nothing.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Replaces the value with an upper-cased (ASCII) copy; an absent or empty
    // text leaves no value. 0 (reported) when memory runs out.
    int SetValue(const char* value);
    // The value, null when there is none.
    const char* GetValue() const { return m_Value.get(); }
    // 1 when the (upper-cased) subject satisfies the positive form of the
    // operator: equals (EQ, NE), begins with (BW, NB), contains (CS, NC),
    // ends with (EW, NS) the value; 0 otherwise (reported for another
    // operator).
    int CheckValue(const char* subject) const;

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }

private:
    uint32_t m_Operator = 0;
    std::unique_ptr<char[]> m_Value;
};
