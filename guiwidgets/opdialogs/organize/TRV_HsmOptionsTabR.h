// The Rules page of the file organizing options: the operation's own rules,
// which a file must match before any organizing command's rules are tried.
// Rule edits are in the operation's rule list at once. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/organize/TRV_HsmOptionsTab.h"

class TRV_HsmOptionsTabR : public TRV_RulesOptionsTab<TRV_HsmOptionsTab> {
public:
    TRV_HsmOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_HsmOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
