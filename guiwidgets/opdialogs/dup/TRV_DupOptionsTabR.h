// The Rules page of the duplicates search options dialog: the file-matching rules of the operation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/dup/TRV_DupOptionsTab.h"

class TRV_DupOptionsTabR : public TRV_RulesOptionsTab<TRV_DupOptionsTab> {
public:
    TRV_DupOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
          TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_DupOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
