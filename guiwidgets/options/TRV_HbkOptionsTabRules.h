// The "Rules" page of the program options dialog: the user configuration's
// global file-matching rule list in the rule-list editor that the operation
// options dialogs use too. Rules added, edited or deleted change the list at
// once; the match mode reaches it through UpdateConfig. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkSearchRules;

class TRV_HbkOptionsTabRules : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabRules(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params);

    int FillTab() override;
    int UpdateConfig() override;

    TRV_HbkSearchRules* GetEditor() const { return m_Rules; }

private:
    TRV_HbkSearchRules* m_Rules;
};
