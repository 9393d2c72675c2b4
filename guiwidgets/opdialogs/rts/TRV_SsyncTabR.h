// The Rules page of the "Secure File Synchronization" dialog: the rules
// that choose the files synchronized ("Sync Files Matching Criteria").
// Rule edits are in the operation's rule list at once. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/rts/TRV_SsyncTab.h"

class TRV_SsyncTabR : public TRV_RulesOptionsTab<TRV_SsyncTab> {
public:
    TRV_SsyncTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_SearchRuleList* rules)
        : TRV_RulesOptionsTab<TRV_SsyncTab>(parent, config, userConfig, profile, rules,
                                            "Sync Files Matching Criteria", 1)
    {
    }
};
