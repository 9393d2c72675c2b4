// TRV_SearchRuleAttr: the rule of the keyword "ATTR" (type 11). It matches a
// file by its attribute bits (the Windows attribute word the platform
// derives from the file's metadata): with every chosen attribute (operator
// EQ) or with none of them (NE). An empty choice matches every file. Made by
// the rule factory, owned by the rule list that holds it; only read during
// evaluation, by any number of threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleAttr : public TRV_SearchRule {
public:
    TRV_SearchRuleAttr();
    ~TRV_SearchRuleAttr() override;

    // "With Attributes: HIDDEN READONLY" ("Without" for another operator).
    int BuildDescription(char* buffer, uint32_t size) const override;
    // After "Name" and "RuleType": "Mask", "Operator".
    int Serialize(TRV_ConfigObj* object) const override;
    // <attr op='NE'>HIDDEN SYSTEM</attr>; names in any letter case.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds the attributes flag (0x02).
    void GetFileInfoFlags(uint32_t* flags) const override;

    // The names of the mask's named bits in the rule's order ("ARCHIVE",
    // "COMPRESSED", "ENCRYPTED", "HIDDEN", "NORMAL", "OFFLINE", "READONLY",
    // "REPARSE-POINT", "SPARSE-FILE", "SYSTEM", "TEMPORARY"), joined by
    // blanks.
    static void BuildAttributeNames(uint32_t mask, char* buffer, uint32_t size);

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetMask() const { return m_Mask; }
    void SetMask(uint32_t mask) { m_Mask = mask; }

private:
    uint32_t m_Operator = 0;
    uint32_t m_Mask = 0;
};
