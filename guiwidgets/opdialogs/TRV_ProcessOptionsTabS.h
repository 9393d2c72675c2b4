// The page "Rules" of the process options: the rules widget over the rule
// list given to the dialog ("Copy Files Matching Criteria"). Rules edited on
// the page are in the list at once; GetData stores the match choice. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_ProcessOptionsTab.h"

class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRules;
class TRV_SearchRuleList;

class TRV_ProcessOptionsTabS : public TRV_ProcessOptionsTab {
public:
    TRV_ProcessOptionsTabS(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* profile, TRV_SearchRuleList* rules);

    // The options are not used: the rule list was bound at construction.
    int FillTab(TRV_ProcessOptions* options) override;
    int GetData(TRV_ProcessOptions* options) override;

    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }

private:
    QVBoxLayout* m_Layout;
    TRV_HbkSearchRules* m_Rules;
};
