// The kind widget of the time-of-day rules (access, creation and
// modification time): the operator box and a time of day, or a range of
// times. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleClockKind.h"

class QTimeEdit;

class TRV_HbkRuleHour : public TRV_HbkRuleClockKind {
    Q_OBJECT

public:
    TRV_HbkRuleHour(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    QTimeEdit* GetFirstTime() const;
    QTimeEdit* GetSecondTime() const;

private:
    TRV_SearchRuleClock* OwnRule(TRV_SearchRule* rule) const override;
    long long EditNumber(const QDateTimeEdit* edit) const override;
    void EditText(const QDateTimeEdit* edit, char* text, size_t size) const override;
    void ShowReference(const TRV_SearchRuleClock* rule, bool second, QDateTimeEdit* edit) const override;

public slots:
    void TimeOperatorChanged(int index);
};
