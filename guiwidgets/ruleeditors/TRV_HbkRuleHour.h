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

public slots:
    void TimeOperatorChanged(int index);
};
