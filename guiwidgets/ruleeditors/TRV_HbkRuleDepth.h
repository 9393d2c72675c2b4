// The kind widget of the path depth rule: the operator box and the depth in
// levels, or a range of depths. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleDepth : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleDepth(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                     const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QSpinBox* GetFirstSpin() const { return m_FirstSpin; }
    QSpinBox* GetSecondSpin() const;

private:
    // The deepest level the spin boxes take (the row's is smaller).
    int Maximum() const;

    QSpinBox* m_FirstSpin = nullptr;

public slots:
    void DepthOperatorChanged(int index);
};
