// The Rules page of the file copy options dialog: the
// file-matching rules of the operation. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/sync/TRV_CopyOptionsTab.h"

class TRV_CopyOptionsTabR : public TRV_RulesOptionsTab<TRV_CopyOptionsTab> {
public:
    TRV_CopyOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_CopyOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
