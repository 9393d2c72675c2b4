// Makes the kind widget of a rule type code for the criteria chooser and the
// rules list widget, and names the icon of each kind. Borrows the product
// and the user configuration; the caller owns every widget it makes. GUI
// thread only.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRuleWidget;

class TRV_HbkSearchRuleFact : public TRV_Object {
public:
    TRV_HbkSearchRuleFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // A new kind widget for the code, a child of the parent, showing its
    // kind's defaults; null (logged) for a code without a kind widget.
    TRV_HbkSearchRuleWidget* CreateRuleWidget(QWidget* parent, unsigned long ruleType);
    // The Qt resource path of a kind's 16-pixel icon.
    static const char* GetRuleIcon(unsigned long ruleType);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
