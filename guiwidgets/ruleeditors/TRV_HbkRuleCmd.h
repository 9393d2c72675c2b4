// The kind widget of the user command rule, which only the rule rows offer:
// the command edit, the operator box and the edit of the text to find in
// the command's output. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;

class TRV_HbkRuleCmd : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleCmd(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                   const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QLineEdit* GetCommandEdit() const { return m_CommandEdit; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

private:
    QLineEdit* m_CommandEdit = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
};
