// The kind widget of the relative time rules (last accessed, created, last
// modified): the operator box, an age (or a range of ages) and its unit;
// the operators Today to In Future need no value and disable them. GUI
// thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleTime : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleTime(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QSpinBox* GetFirstSpin() const { return m_FirstSpin; }
    QSpinBox* GetSecondSpin() const;
    QComboBox* GetUnitBox() const { return m_UnitBox; }

private:
    QSpinBox* m_FirstSpin = nullptr;
    QComboBox* m_UnitBox = nullptr;

public slots:
    void TimeOperatorChanged(int index);
};
