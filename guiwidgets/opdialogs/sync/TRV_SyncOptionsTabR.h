// The Rules page of the file synchronization options dialog: the
// file-matching rules of the operation. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class TRV_SyncOptionsTabR : public TRV_RulesOptionsTab<TRV_SyncOptionsTab> {
public:
    TRV_SyncOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_SyncOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
