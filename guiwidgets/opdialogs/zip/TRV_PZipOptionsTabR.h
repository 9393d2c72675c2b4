// The Rules page of the compression preview options: the rules that choose
// the files to compress ("Compress Files Matching Criteria"). GUI thread
// only.
#pragma once

#include "opdialogs/TRV_RulesOptionsTab.h"
#include "opdialogs/zip/TRV_PZipOptionsTab.h"

class TRV_PZipOptionsTabR : public TRV_RulesOptionsTab<TRV_PZipOptionsTab> {
public:
    TRV_PZipOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_SearchRuleList* rules)
        : TRV_RulesOptionsTab<TRV_PZipOptionsTab>(parent, config, userConfig, profile, rules,
                                                  "Compress Files Matching Criteria", 1)
    {
    }
};
