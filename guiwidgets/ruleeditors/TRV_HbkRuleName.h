// The kind widget of the name rules (file name, path, full name, directory
// name, name only): a label, the operator box and the pattern edit. GUI thread
// only; the controls are Qt children.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;

class TRV_HbkRuleName : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleName(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

private:
    QLineEdit* m_ValueEdit = nullptr;
};
