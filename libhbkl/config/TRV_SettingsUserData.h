// What the settings classes read of the user configuration, without the
// settings headers depending on TRV_HbkConfigUser.h. Free functions,
// thread-safe for a configuration no one changes.
#pragma once

class TRV_HbkConfigUser;

// The user's data directory; "" for a null configuration.
const char* TRV_GetSettingsDataDirectory(const TRV_HbkConfigUser* userConfig);
// The name of the remote servers' default account, as the installation
// configures it (TRV_HBK_DEFAULT_ACCOUNT_NAME).
const char* TRV_GetSettingsDefaultAccount();
