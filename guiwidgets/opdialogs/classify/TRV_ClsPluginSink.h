// Where the plug-in manager's changes go before they are made in the user
// configuration it shows: the desktop client sends them to the server it is
// connected to, so the server's classifications and the utility see the
// same plug-ins. A refusal stops the change, and its reason is shown.
#pragma once

#include <string>

class TRV_ClsModule;

class TRV_ClsPluginSink {
public:
    virtual ~TRV_ClsPluginSink() = default;
    // The plug-in added, or stored over the one of its name. 0 when refused,
    // with the reason for the user.
    virtual int StorePlugin(TRV_ClsModule* module, std::string* reason) = 0;
    // The plug-in of the name removed (1 also when there is none). 0 when
    // refused, with the reason.
    virtual int RemovePlugin(const char* name, std::string* reason) = 0;
};
