// A dialog around a rules list widget: edits one rule list (a nested list of
// another rule list, or any rule list a dialog hands it) with Ok and
// Cancel. The list and the configurations are borrowed. GUI thread only.
#pragma once

#include <QDialog>

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRules;
class TRV_SearchRuleList;

class TRV_HbkSearchRulesDlg : public QDialog {
    Q_OBJECT

public:
    TRV_HbkSearchRulesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_ConfigObj* params, TRV_SearchRuleList* list, const char* title);

    int FillDialog();
    int UpdateSearchOperation();

    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HbkSearchRules* m_Rules = nullptr;
};
