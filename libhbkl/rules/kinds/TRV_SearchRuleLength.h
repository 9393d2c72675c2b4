// TRV_SearchRuleLength: the length rules NLENGTH, PLENGTH, FLENGTH and
// EXTLENGTH, the number of characters of the file name, directory path,
// full path or extension against one number or a range. Made by the rule
// factory and owned by the list that holds it; DoProcess only reads the
// rule and may run on many threads at once.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleLength : public TRV_SearchRule {
public:
    TRV_SearchRuleLength(uint32_t ruleType, const char* keyword);
    ~TRV_SearchRuleLength() override;

    // "Name Length %s %s" and the forms of the other types.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Base fields, "Op" when not EQ, "Length1", "Length2".
    int Serialize(TRV_ConfigObj* object) const override;
    // Operator from "OP" (EQ NE LT GT LE GE IN NI), lengths from the text
    // ("20", or "5...10" for IN and NI).
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    // Sets the state only: the length rule writes no description or match
    // data into the result.
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetLength1() const { return m_Length1; }
    void SetLength1(uint32_t length) { m_Length1 = length; }
    uint32_t GetLength2() const { return m_Length2; }
    void SetLength2(uint32_t length) { m_Length2 = length; }

    // The operator words of the length and depth descriptions ("More
    // Than", "Out Of Range" ...); null for an operator above 7.
    static const char* GetLengthOpDescriptor(uint32_t op);
    // The number of characters (UTF-8 code points) of a text.
    static uint32_t CountCharacters(const char* text);

private:
    uint32_t m_Operator;
    uint32_t m_Length1;
    uint32_t m_Length2;
};
