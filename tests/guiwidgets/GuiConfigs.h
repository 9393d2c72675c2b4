// Test helper: a desktop product's configuration pair (product and user
// configuration over a parameter object) with the user defaults, for the
// windows that take both.
#pragma once

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"

struct GuiConfigs {
    GuiConfigs() : Config(1), User(&Config, &Params) { User.InitDefConfig(); }
    TRV_HbkConfig Config;
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User;
};
