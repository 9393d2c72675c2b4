// The kind widget of the extension rule: a label, the operator box and the
// edit of blank-separated extensions. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;

class TRV_HbkRuleExt : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleExt(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                   const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

private:
    QLineEdit* m_ValueEdit = nullptr;
};
