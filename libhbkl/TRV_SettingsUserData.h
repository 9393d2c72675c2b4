// What the settings classes read of the user configuration, for the
// translation units that cannot include TRV_HbkConfigUser.h beside
// TRV_Operation.h (both headers reach a TRV_INPUT_SIGNATURE_SIZE of their
// own). Free functions, thread-safe for a configuration no one changes.
#pragma once

class TRV_HbkConfigUser;

// The user's data directory; "" for a null configuration.
const char* TRV_GetSettingsDataDirectory(const TRV_HbkConfigUser* userConfig);
// The name of the remote servers' default account, as the installation
// configures it (TRV_HBK_DEFAULT_ACCOUNT_NAME).
const char* TRV_GetSettingsDefaultAccount();
