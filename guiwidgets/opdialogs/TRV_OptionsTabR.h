// The Rules page of any options dialog: the file-matching rules of the operation. GUI
// thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/TRV_OptionsTab.h"

class TRV_OptionsTabR : public TRV_RulesOptionsTab<TRV_OptionsTab> {
public:
    TRV_OptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
          TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_OptionsTab>(parent, config, userConfig, profile, rules, title, 0)
    {
    }
};
