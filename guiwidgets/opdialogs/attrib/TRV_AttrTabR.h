// The Rules page of the change-file-attributes dialog: the rules that
// choose the files to change. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/attrib/TRV_AttrTab.h"

class TRV_AttrTabR : public TRV_RulesOptionsTab<TRV_AttrTab> {
public:
    TRV_AttrTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                 TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_AttrTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
