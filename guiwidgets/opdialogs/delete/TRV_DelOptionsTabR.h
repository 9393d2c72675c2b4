// The Rules page of the file delete options: the rules that choose the
// files to delete. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/delete/TRV_DelOptionsTab.h"

class TRV_DelOptionsTabR : public TRV_RulesOptionsTab<TRV_DelOptionsTab> {
public:
    TRV_DelOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_DelOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
