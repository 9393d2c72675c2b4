// The Rules page of the disk space analysis options dialog: the
// file-matching rules of the operation. GUI thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/size/TRV_SizeOptionsTab.h"

class TRV_SizeOptionsTabR : public TRV_RulesOptionsTab<TRV_SizeOptionsTab> {
public:
    TRV_SizeOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title)
        : TRV_RulesOptionsTab<TRV_SizeOptionsTab>(parent, config, userConfig, profile, rules, title, 1)
    {
    }
};
