// The kind widget of the calendar date rules (access, creation and
// modification date): the operator box and a date, or a range of dates.
// GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleDate : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleDate(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QDateEdit* GetFirstDate() const { return m_FirstDate; }
    QDateEdit* GetSecondDate() const;

private:
    QDateEdit* m_FirstDate = nullptr;

public slots:
    void TimeOperatorChanged(int index);
};
