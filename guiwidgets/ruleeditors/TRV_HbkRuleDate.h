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

public slots:
    void TimeOperatorChanged(int index);
};
