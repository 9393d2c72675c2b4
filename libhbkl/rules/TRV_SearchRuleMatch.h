// TRV_SearchRuleMatch: the MATCH rule, which every file matches. Made by the
// rule factory and owned by the list that holds it; it has no state.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleMatch : public TRV_SearchRule {
public:
    explicit TRV_SearchRuleMatch(uint32_t ruleType = 29, const char* keyword = "MATCH");
    ~TRV_SearchRuleMatch() override;

    // "Match All Files".
    int BuildDescription(char* buffer, uint32_t size) const override;
    int Serialize(TRV_ConfigObj* object) const override;
    using TRV_SearchRule::Deserialize;
    int Deserialize(TRV_ConfigObj* object) override;
    // "<match></match>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    // Matches at once; "Match All" as rule name and match data.
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;
};
