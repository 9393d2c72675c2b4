/*
 * Forwards two lookups to the user configuration, guarding against a null pointer in the first.
 */
#include "config/TRV_SettingsUserData.h"

#include "config/TRV_HbkConfigUser.h"

const char* TRV_GetSettingsDataDirectory(const TRV_HbkConfigUser* userConfig)
{
    return userConfig ? userConfig->GetDataDirectory() : "";
}

const char* TRV_GetSettingsDefaultAccount()
{
    return TRV_HBK_DEFAULT_ACCOUNT_NAME;
}
