// The Rules page of the real-time sync options: the rules that choose the
// files synchronized. Rule edits are in the operation's rule list at once.
// GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class TRV_RtsOptionsTabR : public TRV_RulesOptionsTab<TRV_RtsOptionsTab> {
public:
    TRV_RtsOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_RtsOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
