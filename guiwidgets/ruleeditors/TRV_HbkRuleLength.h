// The kind widget of the length rules (file name, path, full name and
// extension length): the operator box and the length in characters, or a
// range of lengths. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSpinKind.h"

class TRV_HbkRuleLength : public TRV_HbkRuleSpinKind {
    Q_OBJECT

public:
    TRV_HbkRuleLength(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                      const tagTRV_RULE_ROW_HOST* row = nullptr);

public slots:
    void LengthOperatorChanged(int index);
};
