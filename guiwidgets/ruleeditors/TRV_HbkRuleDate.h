// The kind widget of the calendar date rules (access, creation and
// modification date): the operator box and a date, or a range of dates.
// GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleClockKind.h"

class QDateEdit;

class TRV_HbkRuleDate : public TRV_HbkRuleClockKind {
    Q_OBJECT

public:
    TRV_HbkRuleDate(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    QDateEdit* GetFirstDate() const;
    QDateEdit* GetSecondDate() const;

private:
    TRV_SearchRuleClock* OwnRule(TRV_SearchRule* rule) const override;
    long long EditNumber(const QDateTimeEdit* edit) const override;
    void EditText(const QDateTimeEdit* edit, char* text, size_t size) const override;
    void ShowReference(const TRV_SearchRuleClock* rule, bool second, QDateTimeEdit* edit) const override;

public slots:
    void TimeOperatorChanged(int index);
};
