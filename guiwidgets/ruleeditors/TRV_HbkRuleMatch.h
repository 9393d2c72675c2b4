// The kind widget of the rule that matches every file, which only the rule
// rows offer: one operator entry and a read-only text; nothing to check or
// store. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class TRV_HbkRuleMatch : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleMatch(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                     const tagTRV_RULE_ROW_HOST* row = nullptr);

    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
};
