// The kind widget of the time-of-day rules (access, creation and
// modification time): the operator box and a time of day, or a range of
// times. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleHour : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleHour(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QTimeEdit* GetFirstTime() const { return m_FirstTime; }
    QTimeEdit* GetSecondTime() const;

private:
    QTimeEdit* m_FirstTime = nullptr;

public slots:
    void TimeOperatorChanged(int index);
};
