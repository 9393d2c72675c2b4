/*
 * Shows a fixed entry and text for a rule without settings; loading and storing report success
 * without touching the rule.
 */
#include "ruleeditors/TRV_HbkRuleMatch.h"

#include <QLineEdit>

namespace {

// The code -1 is never written to a rule, since UpdateSearchRule stores nothing.
constexpr TRV_SearchRuleOperatorItem kMatchOperators[] = {{"Match All Files", -1}};

}  // namespace

TRV_HbkRuleMatch::TRV_HbkRuleMatch(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                   const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    AddRowOperatorBox(kMatchOperators, TRV_CountOf(kMatchOperators));
    AddRowEdit(ControlValue, true, "Match All Files");
}

int TRV_HbkRuleMatch::UpdateSearchRule(TRV_SearchRule*)
{
    return 1;
}

int TRV_HbkRuleMatch::UpdateWidget(TRV_SearchRule*)
{
    return 1;
}
