// The kind widget of the file attribute rule: the operator box, the
// description of the picked attributes and the button that opens the
// attribute dialog. The mask is held here until it is stored. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "ruleeditors/TRV_SearchRuleSelection.h"

class QLineEdit;
class QToolButton;

class TRV_HbkRuleAttr : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleAttr(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    int BuildAttrMaskDescription(char* buffer, unsigned long size) const;
    uint32_t GetMask() const { return m_Selection.GetAttributeMask(); }
    QLineEdit* GetDescriptionEdit() const { return m_DescriptionEdit; }
    QToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectAttributesClicked();

private:
    TRV_SearchRuleSelection m_Selection;
    QLineEdit* m_DescriptionEdit = nullptr;
    QToolButton* m_SelectButton = nullptr;
};
