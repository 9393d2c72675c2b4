// The Rules page of the classification options dialog: the file-matching rules of the operation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/classify/TRV_ClsOptionsTab.h"

class TRV_ClsOptionsTabR : public TRV_RulesOptionsTab<TRV_ClsOptionsTab> {
public:
    TRV_ClsOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
          TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_ClsOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
