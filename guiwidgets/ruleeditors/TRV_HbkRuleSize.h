// The kind widget of the file size rule: the operator box, the size (or
// the start of a range), for a range "To:" and its end, and the unit box.
// GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;

class TRV_HbkRuleSize : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleSize(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    void ApplyOperator() override;

    QSpinBox* GetFirstSpin() const { return m_FirstSpin; }
    QSpinBox* GetSecondSpin() const;
    QComboBox* GetUnitBox() const { return m_UnitBox; }

private:
    // The largest size the spin boxes take (the row's is smaller).
    int Maximum() const;

    QSpinBox* m_FirstSpin = nullptr;
    QComboBox* m_UnitBox = nullptr;

public slots:
    void SizeOperatorChanged(int index);
};
