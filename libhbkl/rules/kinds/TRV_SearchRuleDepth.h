// TRV_SearchRuleDepth: the DEPTH rule, how many directory levels lie
// between the disk root and the file ("/f" is 0, "/a/f" is 1; a file
// directly in a "//host/share" is 0), against one number or a range. Made
// by the rule factory and owned by the list that holds it; DoProcess only
// reads the rule and may run on many threads at once.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleDepth : public TRV_SearchRule {
public:
    TRV_SearchRuleDepth(uint32_t ruleType, const char* keyword);
    ~TRV_SearchRuleDepth() override;

    // "Files With File Name Depth %s %s".
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Base fields, "Op" when not EQ, "Value1", "Value2".
    int Serialize(TRV_ConfigObj* object) const override;
    // Operator from "OP" (EQ NE LT GT LE GE IN NI), values from the text
    // ("3", or "1...4" / "1 4" for IN and NI).
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetValue1() const { return m_Value1; }
    void SetValue1(uint32_t value) { m_Value1 = value; }
    uint32_t GetValue2() const { return m_Value2; }
    void SetValue2(uint32_t value) { m_Value2 = value; }

private:
    uint32_t m_Operator;
    uint32_t m_Value1;
    uint32_t m_Value2;
};
