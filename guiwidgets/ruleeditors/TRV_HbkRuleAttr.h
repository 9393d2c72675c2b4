// The kind widget of the file attribute rule: the operator box, the
// description of the picked attributes and the button that opens the
// attribute dialog. The mask is held here until it is stored. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

class QToolButton;

class TRV_HbkRuleAttr : public TRV_HbkRuleSelectionWidget {
    Q_OBJECT

public:
    TRV_HbkRuleAttr(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    int BuildAttrMaskDescription(char* buffer, unsigned long size) const;
    uint32_t GetMask() const { return m_Selection.GetAttributeMask(); }
    QToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectAttributesClicked();

protected:
    int RunChooserSelection() override;

private:
    QToolButton* m_SelectButton = nullptr;
};
