// The kind widget of the file category rule: the operator box, the name of
// the picked class or group and the button that opens the class tree of the
// classification plug-ins. The plug-in, group, class and display names are
// held here until they are stored. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_HbkRuleClass : public TRV_HbkRuleSelectionWidget {
    Q_OBJECT

public:
    TRV_HbkRuleClass(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                     uint32_t ruleType, const tagTRV_RULE_ROW_HOST* row = nullptr);

    TRV_ToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectCategoryClicked();

protected:
    int RunChooserSelection() override;

private:
    TRV_HbkConfig* m_Config;
    TRV_ConfigObj* m_Params;
    TRV_ToolButton* m_SelectButton = nullptr;
};
