// The kind widget of the HEX pattern rule: the operator box, the edit of
// blank-separated hexadecimal bytes and the position spin box. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;
class QSpinBox;

class TRV_HbkRulePattern : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRulePattern(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                       const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QLineEdit* GetPatternEdit() const { return m_PatternEdit; }
    QSpinBox* GetPositionSpin() const { return m_PositionSpin; }

private:
    QLineEdit* m_PatternEdit = nullptr;
    QSpinBox* m_PositionSpin = nullptr;
};
