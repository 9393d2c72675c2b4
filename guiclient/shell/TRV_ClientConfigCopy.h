// A copy of a configuration pair (product and user configuration) for a
// window that stands beside the main window: the main window reloads its
// own pair at connects and after option changes, which must not pull lists
// from under a window still reading them. Secrets are left out of the copy
// (each password holds the "unchanged" marker). Not written to any file.
#pragma once

#include <memory>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"

class TRV_ConfigObj;

struct TRV_ClientConfigCopy {
    explicit TRV_ClientConfigCopy(const TRV_HbkConfig& config) : Config(config) {}

    // The copy of the pair; null when the user configuration cannot be
    // copied (reported).
    static std::shared_ptr<TRV_ClientConfigCopy> Make(const TRV_HbkConfig* config, const TRV_HbkConfigUser* user,
                                                      TRV_ConfigObj* params);

    TRV_HbkConfig Config;
    // Made over Config, destroyed before it.
    std::unique_ptr<TRV_HbkConfigUser> User;
};

// Both pairs a result window of the main window reads: the connected
// server's and the client's own. A window's other things (a report file,
// a database connection) go in a record made from this one, so they are
// destroyed before the copies.
struct TRV_ClientConfigCopies {
    std::shared_ptr<TRV_ClientConfigCopy> Server;
    std::shared_ptr<TRV_ClientConfigCopy> Client;
};
