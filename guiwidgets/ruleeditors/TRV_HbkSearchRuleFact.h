// Makes the kind widget of a rule type code, for the criteria chooser and
// the rules list widget or for a rule row, and names the icon of each kind.
// One table row per rule kind says which class edits it and whether the
// chooser offers it. Borrows the product and the user configuration; the
// caller owns every widget it makes. GUI thread only.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRuleWidget;
struct tagTRV_RULE_ROW_HOST;

class TRV_HbkSearchRuleFact : public TRV_Object {
public:
    TRV_HbkSearchRuleFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // A new chooser kind widget for the code, a child of the parent, showing
    // its kind's defaults; null (logged) for a code the chooser does not
    // offer (the nested list, the user command, the meta search, the top
    // directory, match all and the hash signature are the rows' own).
    TRV_HbkSearchRuleWidget* CreateRuleWidget(QWidget* parent, unsigned long ruleType);
    // The same for a rule row with the row's kind mode, in the row's words;
    // every rule kind has one (null, logged, for any other code).
    TRV_HbkSearchRuleWidget* CreateRowWidget(QWidget* parent, uint32_t ruleType, uint32_t kindMode);
    // The Qt resource path of a kind's 16-pixel icon.
    static const char* GetRuleIcon(unsigned long ruleType);

private:
    TRV_HbkSearchRuleWidget* Create(QWidget* parent, uint32_t ruleType, bool chooser,
                                    const tagTRV_RULE_ROW_HOST* row);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
