// What a result window over a stored or loaded report is built with: the
// caller's window, the configuration objects, the rule set and whether the
// result window stands on its own (detached: a top-level window). The
// windows themselves are the rows of TRV_ResultWindowOpener.
#pragma once

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleSet;

struct tagTRV_STORED_REPORT_WINDOW {
    QWidget* Parent;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Params;
    TRV_SearchRuleSet* RuleSet;
    int Detached;
};
