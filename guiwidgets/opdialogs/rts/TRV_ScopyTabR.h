// The Rules page of the "Secure File Copy" dialog: the rules that choose
// the files copied ("Copy Files Matching Criteria"). Rule edits are in the
// operation's rule list at once. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/rts/TRV_ScopyTab.h"

class TRV_ScopyTabR : public TRV_RulesOptionsTab<TRV_ScopyTab> {
public:
    TRV_ScopyTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_SearchRuleList* rules)
        : TRV_RulesOptionsTab<TRV_ScopyTab>(parent, config, userConfig, profile, rules,
                                            "Copy Files Matching Criteria", 1)
    {
    }
};
