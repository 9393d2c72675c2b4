// The kind widget of the program version rule: the version field box, the
// operator box and the value edit. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QLineEdit;

class TRV_HbkRuleProgram : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleProgram(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                       const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QComboBox* GetFieldBox() const { return m_FieldBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

private:
    QComboBox* m_FieldBox = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
};
