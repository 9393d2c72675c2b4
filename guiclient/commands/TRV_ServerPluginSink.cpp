/*
 * Sends a plug-in's store or removal to the server and turns a failure into a text for the user.
 * Both changes first ask the server for its module list, because the answer decides between
 * adding, updating and doing nothing. When a step fails, Refusal works out the likely cause
 * afterwards from the connection, the server's mode and the user's permissions.
 */
#include "commands/TRV_ServerPluginSink.h"

#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "remote/TRV_HarbrookInterface.h"

namespace {

// The user permission the server checks for plug-in changes.
constexpr uint32_t kManageConfiguration = 32;

}  // namespace

TRV_ServerPluginSink::TRV_ServerPluginSink(TRV_HarbrookInterface* server, const TRV_HbkConfig* serverConfig,
                                           uint32_t permissions)
    : m_Server(server), m_ServerConfig(serverConfig), m_Permissions(permissions)
{
}

int TRV_ServerPluginSink::IsOnServer(const char* name)
{
    TRV_ClsModuleList list;
    if (!m_Server || !m_Server->GetModuleList(0, &list))
        return -1;
    return list.IsModuleExists(name) ? 1 : 0;
}

// Names one cause, the first that applies: no connection, read-only mode, missing permission, else
// a pointer to the server's log.
std::string TRV_ServerPluginSink::Refusal(const char* what, const char* name)
{
    std::string text = std::string("The server did not ") + what + " the plug-in \"" + name + "\".\n\n";
    if (!m_Server)
        return text + "Harbrook Client is not connected.";
    // The server's mode as it is now: it may have changed since the last
    // poll.
    TRV_HbkConfig current(m_ServerConfig ? m_ServerConfig->GetProductType() : 23);
    // If the server does not answer, the borrowed configuration decides; without one the mode
    // counts as writable.
    const bool readOnly = m_Server->GetProductConfig(&current) ? current.GetReadOnlyMode() != 0
                                                                : m_ServerConfig && m_ServerConfig->GetReadOnlyMode();
    if (readOnly)
        return text + "The server is in read-only mode: its classification plug-ins cannot be changed.";
    // The permissions are a bit mask: 33 & 32 is 32 and passes, 31 & 32 is 0 and is refused.
    if (!(m_Permissions & kManageConfiguration))
        return text + "Changing the server's classification plug-ins needs the permission '" +
               TRV_GetUserPermissionName(kManageConfiguration) + "' of your user on the server.";
    return text + "The server's debug log says why.";
}

int TRV_ServerPluginSink::StorePlugin(TRV_ClsModule* module, std::string* reason)
{
    const char* name = module->GetModuleName();
    const int present = IsOnServer(name);
    TRV_ConfigObj object("ModuleObj", nullptr);
    // The order matters: a negative answer, which also covers a null server, stops here before
    // m_Server is used. Then 1 updates and 0 adds.
    if (present < 0 || !module->Serialize(&object) ||
        !(present ? m_Server->UpdateModule(&object) : m_Server->AddModule(&object))) {
        *reason = Refusal("accept", name);
        return 0;
    }
    return 1;
}

int TRV_ServerPluginSink::RemovePlugin(const char* name, std::string* reason)
{
    const int present = IsOnServer(name);
    // A plug-in the server does not have counts as removed, and the reason is left untouched.
    if (present == 0)
        return 1;
    if (present < 0 || !m_Server->DeleteModule(name)) {
        *reason = Refusal("delete", name);
        return 0;
    }
    return 1;
}
