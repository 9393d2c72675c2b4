// The kind widget of the meta search rule, which only the rule rows offer:
// the logic box, a read-only count of the patterns (or pattern sets) and the
// "..." button that edits the commands and patterns in their dialogs. The
// widget owns the rule it edits until it is stored. GUI thread only.
#pragma once

#include <memory>

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;
class TRV_SearchRuleCmdEx;
class TRV_ToolButton;

class TRV_HbkRuleCmdEx : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleCmdEx(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                     const tagTRV_RULE_ROW_HOST* row = nullptr);
    ~TRV_HbkRuleCmdEx() override;

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    // Edits a copy of the rule in the meta search dialog; on OK the rule
    // takes the copy's commands and patterns and the result is 1.
    int SelectValue() override;

    const TRV_SearchRuleCmdEx* GetRule() const { return m_Rule.get(); }

public slots:
    void EditClicked();

private:
    void ShowSummary();

    std::unique_ptr<TRV_SearchRuleCmdEx> m_Rule;
    QLineEdit* m_SummaryEdit = nullptr;
    TRV_ToolButton* m_SelectButton = nullptr;
};
