// The kind widget of the length rules (file name, path, full name and
// extension length): the operator box and the length in characters, or a
// range of lengths. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleLength : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleLength(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                      const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QSpinBox* GetFirstSpin() const { return m_FirstSpin; }
    QSpinBox* GetSecondSpin() const;

private:
    QSpinBox* m_FirstSpin = nullptr;

public slots:
    void LengthOperatorChanged(int index);
};
