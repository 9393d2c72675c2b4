// The kind widget of the relative time rules (last accessed, created, last
// modified): the operator box, an age (or a range of ages) and its unit;
// the operators Today to In Future need no value and disable them. GUI
// thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSpinKind.h"

class TRV_HbkRuleTime : public TRV_HbkRuleSpinKind {
    Q_OBJECT

public:
    TRV_HbkRuleTime(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    void ApplyOperator() override;

    QComboBox* GetUnitBox() const { return UnitBox(); }

public slots:
    void TimeOperatorChanged(int index);
};
