// The kind widget of the path depth rule: the operator box and the depth in
// levels, or a range of depths. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSpinKind.h"

class TRV_HbkRuleDepth : public TRV_HbkRuleSpinKind {
    Q_OBJECT

public:
    TRV_HbkRuleDepth(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                     const tagTRV_RULE_ROW_HOST* row = nullptr);

public slots:
    void DepthOperatorChanged(int index);
};
