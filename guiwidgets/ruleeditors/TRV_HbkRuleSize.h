// The kind widget of the file size rule: the operator box, the size (or
// the start of a range), for a range "To:" and its end, and the unit box.
// GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSpinKind.h"

class TRV_HbkRuleSize : public TRV_HbkRuleSpinKind {
    Q_OBJECT

public:
    TRV_HbkRuleSize(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    QComboBox* GetUnitBox() const { return UnitBox(); }

public slots:
    void SizeOperatorChanged(int index);
};
