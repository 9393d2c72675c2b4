// The kind widget of the hash signature rule, which only the rule rows
// offer: the hash type box, the operator box and the signature edit. GUI
// thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QComboBox;
class QLineEdit;

class TRV_HbkRuleHash : public TRV_HbkSearchRuleWidget {
public:
    TRV_HbkRuleHash(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QComboBox* GetTypeBox() const { return m_TypeBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }

private:
    QComboBox* m_TypeBox = nullptr;
    QLineEdit* m_ValueEdit = nullptr;
};
