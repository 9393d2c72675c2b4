// Test helper of the result classifier and filter tests: a rule that asks
// the run evaluating it to stop (as its owner's stop request would) and does
// not match, put into a rule list in the place of a factory-made rule.
#pragma once

#include "containers/TRV_List.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_Event.h"

class StopRunRule : public TRV_SearchRule {
public:
    StopRunRule() : TRV_SearchRule(90, "STOP") {}
    int ExportXml(uint32_t, TRV_XmlExporter*) const override { return 1; }
    int DoProcess(TRV_FileTask*, TRV_Event* abortEvent, uint32_t, tagTRV_SEARCH_RESULT* result) const override
    {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        abortEvent->Set();
        return 1;
    }
    void GetFileInfoFlags(uint32_t*) const override {}
};

// Puts a stop rule into the list in the place of a rule made by the factory.
inline void AddStopRunRule(TRV_SearchRuleList* list)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* slot = nullptr;
    list->AddRule(&factory, TRV_RULE_TYPE_MATCH, &slot, TRV_RULE_APPEND, TRV_RULE_NEXT_ID);
    auto* rule = new StopRunRule();
    auto* node = const_cast<TRV_List<TRV_SearchRule*>*>(list->GetRuleList())->GetListItem(slot->GetRuleId());
    rule->SetRuleId(slot->GetRuleId());
    rule->SetParent(list);
    node->m_Item = rule;
    slot->Destroy();
}
