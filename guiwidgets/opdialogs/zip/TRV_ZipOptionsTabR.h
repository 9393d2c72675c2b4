// The Rules page of the advanced compression options: the rules that
// choose the files compressed ("Compress Files Matching Criteria"). GUI
// thread only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/zip/TRV_ZipOptionsTab.h"

class TRV_ZipOptionsTabR : public TRV_RulesOptionsTab<TRV_ZipOptionsTab> {
public:
    TRV_ZipOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile, TRV_SearchRuleList* rules)
        : TRV_RulesOptionsTab<TRV_ZipOptionsTab>(parent, config, userConfig, profile, rules,
                                                 "Compress Files Matching Criteria", 1)
    {
    }
};
