// TRV_HarbrookAgent: the product and user configuration, the text-extraction
// services, shares, export profiles, plug-ins and product users.
#include "agents/TRV_HarbrookAgent.h"

#include <cinttypes>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "manager/TRV_TikaDataClientManager.h"
#include "settings/TRV_TikaServiceList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "text/TRV_String.h"
#include "commands/TRV_Command.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "service/TRV_HarbrookCtrl.h"

int TRV_HarbrookAgent::GetProductConfig(TRV_ConfigObj** config)
{
    // The installation's places and switches: read to back them up.
    if (!Allow(TRV_HBK_PERM_BACKUP_CONFIG))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("Config", nullptr);
    if (!object->IsObjectValid() || !m_Config->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create config object");
        return 0;
    }
    *config = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetProductConfig(TRV_ConfigObj* config)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    // Only switches, ports and texts from a client: the directories the
    // server serves and writes and the update source change locally only.
    if (!config) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize configuration object");
        return 0;
    }
    TRV_ConfigObj copy(*config);
    for (const char* key : {"RootDir", "HttpdDir", "WebDirectory", "UpdateServerName", "UpdatePortNumber",
                            "UpdateResourceName"})
        while (copy.DeleteField(key)) {
        }
    if (!m_Config->DeserializeFromClient(&copy, GetClientPermissions())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize configuration object");
        return 0;
    }
    uint32_t error = 0;
    if (!m_Config->SaveConfig(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Set Product Configuration (%s)", m_ClientUserName.c_str());
    return 1;
}

int TRV_HarbrookAgent::GetUserConfig(TRV_ConfigObj** config)
{
    if (!Allow(TRV_HBK_PERM_BACKUP_CONFIG, TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("UserConfig", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // Without secrets: every password travels as the "unchanged" marker.
    if (!object->IsObjectValid() || !m_UserConfig->Serialize(object.get(), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create config object");
        return 0;
    }
    // Without a data source of its own the server's runs and the utility
    // use the embedded database: clients are told which, so that they show
    // and store the same reports.
    const char* configured = m_UserConfig->GetOdbcDataSource();
    if ((!configured || !*configured) &&
        !object->AddField("ReportDatabase", TRV_SqlDataSource::Get(m_UserConfig).c_str(), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create config object");
        return 0;
    }
    *config = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetUserConfig(TRV_ConfigObj* config, uint32_t flags)
{
    if (!Allow(TRV_HBK_PERM_RESTORE_CONFIG))
        return 0;
    const uint32_t permissions = GetClientPermissions();
    int sendReports = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!config || !m_UserConfig->DeserializeFromClient(0, config, flags, permissions)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize configuration object");
            return 0;
        }
        if (!SaveUserConfigLocked()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save product configuration file.");
            return 0;
        }
        if (m_UserConfig->GetAdvancedOption("Enable Crash Log File") > 0)
            m_UserConfig->GetCrashLog()->Init(m_UserConfig->GetProductType(), m_Config->GetRootDir(),
                                              m_UserConfig->GetAdvancedOptions(), m_UserConfig->IsServiceAccount());
        sendReports = m_UserConfig->GetSendReports();
    }
    // Report upload follows the saved switch at once (outside the
    // configuration's lock: stopping waits for the uploader's thread).
    if (m_Controller && sendReports)
        m_Controller->DoStartReportSender();
    else if (m_Controller)
        m_Controller->DoStopReportSender();
    TRV_REPORT(TRV_LEVEL_INFO, "Set Harbrook Configuration (%s)", m_ClientUserName.c_str());
    return 1;
}

int TRV_HarbrookAgent::ResetUserConfig()
{
    if (!Allow(TRV_HBK_PERM_RESTORE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    const int result = m_UserConfig->ResetConfig();
    TRV_REPORT(TRV_LEVEL_INFO, "Reset Harbrook Configuration (%s)", m_ClientUserName.c_str());
    return result;
}

int TRV_HarbrookAgent::SetReadOnlyMode(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetReadOnlyMode, enable);
}

int TRV_HarbrookAgent::CheckClientRepsPermissions(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetCheckClientRepsPermissions, enable);
}

int TRV_HarbrookAgent::CheckClientOpsPermissions(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetCheckClientOpsPermissions, enable);
}

int TRV_HarbrookAgent::GetTikaConfig(uint32_t* mode, uint32_t* timeout, uint32_t* pendingRequests, char* javaOptions,
                                     char* fileExtensions, uint32_t* showParseErrors)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_TikaConfigHbk* tika = m_UserConfig->GetTikaConfig();
    *mode = tika->GetMode();
    *timeout = tika->GetNetworkTimeout();
    *pendingRequests = tika->GetMaxPendingRequests();
    TRV_StrnCpy(javaOptions, tika->GetJavaOptions(), kTextCapacity);
    TRV_StrnCpy(fileExtensions, tika->GetFileExtensions(), kTextCapacity);
    *showParseErrors = static_cast<uint32_t>(tika->GetShowParseErrors());
    return 1;
}

int TRV_HarbrookAgent::SetTikaConfig(uint32_t mode, uint32_t timeout, uint32_t pendingRequests,
                                     const char* javaOptions, const char* fileExtensions, uint32_t showParseErrors)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_TikaConfigHbk* tika = m_UserConfig->GetTikaConfig();
    tika->SetMode(mode);
    tika->SetNetworkTimeout(timeout);
    tika->SetMaxPendingRequests(pendingRequests);
    tika->SetJavaOptions(javaOptions);
    tika->SetFileExtensions(fileExtensions);
    tika->SetShowParseErrors(showParseErrors ? 1 : 0);
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetTikaConfig: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Set Tika Configuration (%s)", m_ClientUserName.c_str());
    // The client manager runs while services are configured.
    if (TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager()) {
        if (tika->GetServiceCount() > 0 && manager->GetProcessStatus() != 11)
            manager->StartProcess();
        else if (tika->GetServiceCount() == 0 && manager->GetProcessStatus() == 11)
            manager->StopAll();
    }
    return 1;
}

// The services the client manager runs (none without a manager); the
// manager, or null.
TRV_TikaDataClientManager* TRV_HarbrookAgent::RunningTikaServices(TRV_TikaServiceList* services)
{
    TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager();
    if (manager)
        manager->GetServices(services);
    return manager;
}

// The running services in a new "TikaServices" object; 0 (logged for the
// method) when it cannot be made.
int TRV_HarbrookAgent::TikaServicesObject(const char* method, TRV_ConfigObj** out)
{
    TRV_TikaServiceList services;
    RunningTikaServices(&services);
    auto object = std::make_unique<TRV_ConfigObj>("TikaServices", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: Cannot create Tika services config object", method);
        return 0;
    }
    if (!services.Serialize(object.get(), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: Cannot serialize Tika services", method);
        return 0;
    }
    *out = object.release();
    return 1;
}

// The manager that runs the service; null (logged for the method) when no
// running service has the id.
TRV_TikaDataClientManager* TRV_HarbrookAgent::FindTikaService(const char* method, uint32_t serviceId,
                                                              TRV_TikaServiceList* services, TRV_TikaService** service)
{
    TRV_TikaDataClientManager* manager = RunningTikaServices(services);
    if (!manager || !services->GetService(serviceId, service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: Invalid Tika service ID - %" PRIu32, method, serviceId);
        return nullptr;
    }
    return manager;
}

// A running manager takes the added or changed service in; a stopped one
// starts.
void TRV_HarbrookAgent::UpdateTikaManager(uint32_t serviceId)
{
    if (TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager()) {
        if (manager->GetProcessStatus() != 11)
            manager->StartProcess();
        else
            manager->UpdateService(serviceId);
    }
}

int TRV_HarbrookAgent::GetTikaServices(TRV_ConfigObj** servicesObj)
{
    if (!Allow())
        return 0;
    return TikaServicesObject("GetTikaServices", servicesObj);
}

int TRV_HarbrookAgent::IsTikaServiceExists(const char* hostName, uint32_t* status)
{
    if (!Allow())
        return 0;
    TRV_TikaServiceList services;
    RunningTikaServices(&services);
    *status = static_cast<uint32_t>(services.IsServiceExists(hostName));
    return 1;
}

// The configured services in a list, and the list written back.
int TRV_HarbrookAgent::ReadTikaServices(TRV_TikaServiceList* services)
{
    return services->Deserialize(m_UserConfig->GetTikaConfig()->GetServices(), 0);
}

int TRV_HarbrookAgent::WriteTikaServices(const TRV_TikaServiceList& services)
{
    TRV_ConfigObj object("Services", nullptr);
    return services.Serialize(&object, 0) && m_UserConfig->GetTikaConfig()->SetServices(&object);
}

int TRV_HarbrookAgent::AddTikaService(TRV_ConfigObj* serviceObj, uint32_t* serviceId, uint32_t* status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    auto service = std::unique_ptr<TRV_TikaService>(new (std::nothrow) TRV_TikaService());
    if (!service) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddTikaService: Cannot create Tika service object");
        return 0;
    }
    if (!serviceObj || !service->Deserialize(serviceObj, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddTikaService: Cannot deserialize Tika service");
        return 0;
    }
    uint32_t id = 0;
    uint32_t code = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_TikaServiceList services;
        ReadTikaServices(&services);
        if (!services.AddService(service.get(), &id, &code)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddTikaService: Cannot add Tika service - %s", service->GetHostName());
            return 0;
        }
        service.release();
        if (!WriteTikaServices(services)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddTikaService: Cannot add Tika service - %s",
                       serviceObj->GetField("HostName") ? serviceObj->GetField("HostName") : "");
            return 0;
        }
    }
    *serviceId = id;
    *status = code;
    TRV_REPORT(TRV_LEVEL_INFO, "Add Tika service %" PRIu32 " (%s)", id, m_ClientUserName.c_str());
    UpdateTikaManager(id);
    return 1;
}

int TRV_HarbrookAgent::GetTikaService(uint32_t serviceId, TRV_ConfigObj** serviceObj)
{
    if (!Allow())
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    if (!FindTikaService("GetTikaService", serviceId, &services, &service))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("TikaService", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetTikaService: Cannot create Tika service config object");
        return 0;
    }
    if (!service->Serialize(object.get(), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetTikaService: Cannot serialize Tika service - %" PRIu32, serviceId);
        return 0;
    }
    *serviceObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetTikaService(uint32_t serviceId, TRV_ConfigObj* serviceObj, uint32_t* status)
{
    *status = TRV_ERR_INVALID;
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_TikaServiceList services;
        ReadTikaServices(&services);
        TRV_TikaService* service = nullptr;
        if (!services.GetService(serviceId, &service)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetTikaService: Invalid Tika service ID - %" PRIu32, serviceId);
            return 0;
        }
        TRV_TikaService changed(*service);
        // The id stays; a host name may change, but not to another
        // service's.
        if (!serviceObj || !changed.Deserialize(serviceObj, 0) ||
            (!TRV_StrCompareNoCase(changed.GetHostName(), service->GetHostName()) &&
             services.IsServiceExists(changed.GetHostName()))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetTikaService: Cannot deserialize Tika service - %" PRIu32, serviceId);
            return 0;
        }
        changed.SetServiceId(serviceId);
        service->SetContent(&changed, 0);
        if (!WriteTikaServices(services)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetTikaService: Cannot deserialize Tika service - %" PRIu32, serviceId);
            return 0;
        }
    }
    *status = 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Set Tika service %" PRIu32 " (%s)", serviceId, m_ClientUserName.c_str());
    UpdateTikaManager(serviceId);
    return 1;
}

int TRV_HarbrookAgent::RestartTikaServers(uint32_t serviceId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    TRV_TikaDataClientManager* manager = FindTikaService("RestartTikaServers", serviceId, &services, &service);
    if (!manager)
        return 0;
    manager->RestartServers(serviceId);
    return 1;
}

int TRV_HarbrookAgent::DeleteTikaService(uint32_t serviceId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    TRV_TikaDataClientManager* manager = FindTikaService("DeleteTikaService", serviceId, &services, &service);
    if (!manager)
        return 0;
    manager->DeleteService(serviceId);
    return 1;
}

// The manager's status of one kind in a new object of that name; 0 (logged
// for the method) when it cannot be made.
int TRV_HarbrookAgent::TikaStatusObject(const char* method, const char* name,
                                        int (TRV_TikaDataClientManager::*fill)(TRV_ConfigObj*), TRV_ConfigObj** out)
{
    auto object = std::make_unique<TRV_ConfigObj>(name, nullptr);
    TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager();
    if (!object->IsObjectValid() || (manager && !(manager->*fill)(object.get()))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: Cannot create config object", method);
        return 0;
    }
    *out = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTikaStatus(TRV_ConfigObj** status)
{
    return Allow() && TikaStatusObject("GetTikaStatus", "TikaStatus", &TRV_TikaDataClientManager::GetStatus, status);
}

int TRV_HarbrookAgent::GetTikaClients(TRV_ConfigObj** clients)
{
    return Allow() &&
           TikaStatusObject("GetTikaClients", "TikaClients", &TRV_TikaDataClientManager::GetClients, clients);
}

int TRV_HarbrookAgent::GetTikaRequests(TRV_ConfigObj** requests)
{
    return Allow() &&
           TikaStatusObject("GetTikaRequests", "TikaRequests", &TRV_TikaDataClientManager::GetRequests, requests);
}

int TRV_HarbrookAgent::GetTikaStatusEx(TRV_ConfigObj** status, TRV_ConfigObj** servicesObj)
{
    if (!Allow())
        return 0;
    TRV_ConfigObj* statusObject = nullptr;
    if (!TikaStatusObject("GetTikaStatusEx", "TikaStatus", &TRV_TikaDataClientManager::GetStatus, &statusObject))
        return 0;
    std::unique_ptr<TRV_ConfigObj> held(statusObject);
    if (!TikaServicesObject("GetTikaStatusEx", servicesObj))
        return 0;
    *status = held.release();
    return 1;
}

// A part of the user configuration written into a new object of the name
// under the configuration's lock; 0 (logged "<method>: cannot create <what>
// config object" or "... cannot serialize <what>") when it cannot be.
int TRV_HarbrookAgent::UserConfigPart(const char* method, const char* name, const char* what,
                                      const std::function<int(TRV_ConfigObj*)>& serialize, TRV_ConfigObj** out)
{
    auto object = std::make_unique<TRV_ConfigObj>(name, nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: cannot create %s config object", method, what);
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: cannot serialize %s", method, what);
        return 0;
    }
    *out = object.release();
    return 1;
}

// A part of the user configuration read from a client's object under the
// configuration's lock, and the configuration saved; 0 (logged
// "<method>: <failure>") when the object is missing or not taken.
int TRV_HarbrookAgent::SetUserConfigPart(const char* method, const char* failure, TRV_ConfigObj* object,
                                         const std::function<int(TRV_ConfigObj*)>& deserialize)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!object || !deserialize(object)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: %s", method, failure);
        return 0;
    }
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::GetNetShareList(TRV_ConfigObj** netShareListObj)
{
    return Allow() && UserConfigPart(
                          "GetNetShareList", "NetShares", "network shares",
                          [&](TRV_ConfigObj* object) { return m_UserConfig->GetNetShares()->Serialize(object, 0); },
                          netShareListObj);
}

int TRV_HarbrookAgent::SetNetShareList(TRV_ConfigObj* netShareListObj)
{
    return Allow(TRV_HBK_PERM_MANAGE_CONFIG) &&
           SetUserConfigPart("SetNetShareList", "cannot deserialize net share list", netShareListObj,
                             [&](TRV_ConfigObj* object) { return m_UserConfig->GetNetShares()->Deserialize(object); });
}

int TRV_HarbrookAgent::GetExportProfiles(TRV_ConfigObj** exportProfilesObj)
{
    return Allow() && UserConfigPart(
                          "GetExportProfiles", "ExportProfiles", "export profiles",
                          [&](TRV_ConfigObj* object) { return m_UserConfig->GetExportProfiles()->Serialize(object); },
                          exportProfilesObj);
}

int TRV_HarbrookAgent::SetExportProfiles(TRV_ConfigObj* exportProfilesObj)
{
    return Allow(TRV_HBK_PERM_MANAGE_CONFIG) &&
           SetUserConfigPart(
               "SetExportProfiles", "cannot deserialize export profiles", exportProfilesObj,
               [&](TRV_ConfigObj* object) { return m_UserConfig->GetExportProfiles()->Deserialize(object); });
}

int TRV_HarbrookAgent::GetModuleList(TRV_ConfigObj** moduleListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ModuleList", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetModuleList()->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize module list");
        return 0;
    }
    *moduleListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ReadModule(TRV_ConfigObj* moduleObj, const char* invalidMessage,
                                  std::unique_ptr<TRV_ClsModule>* module)
{
    auto read = std::make_unique<TRV_ClsModule>(m_Config, m_UserConfig, m_UserConfig->GetParams());
    if (!moduleObj || !read->Deserialize(moduleObj))
        return 0;
    if (!read->Validate()) {
        TRV_REPORT(TRV_LEVEL_ERROR, invalidMessage, read->GetModuleName());
        return 0;
    }
    // A plug-in whose rules run programs is refused here as it would be
    // when its file is loaded, unless the product allows such plug-ins.
    std::string runnable;
    if (read->FindRunnableRule(&runnable) && !m_Config->GetAllowPluginCommands()) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "Plug-in %s refused: class %s runs a program or reads a rule file, which the setting "
                   "\"AllowPluginCommands\" does not allow",
                   read->GetModuleName(), runnable.c_str());
        return 0;
    }
    *module = std::move(read);
    return 1;
}

int TRV_HarbrookAgent::AddModule(TRV_ConfigObj* moduleObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::unique_ptr<TRV_ClsModule> module;
    if (!ReadModule(moduleObj, "Error validating plugin - %s", &module) ||
        RefusedPluginReadOnly("AddModule", module->GetModuleName()))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetModuleList()->AddModule(m_Config, m_UserConfig, module.get()))
        return 0;
    // Saved at once, as an update or a delete is: the utility and a server
    // started after a crash read the plug-in list from the file.
    if (SaveUserConfigLocked())
        TRV_REPORT(TRV_LEVEL_INFO, "Add Plugin: %s", module->GetModuleName());
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddModule: Cannot save product configuration file.");
    return 1;
}

int TRV_HarbrookAgent::UpdateModule(TRV_ConfigObj* moduleObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::unique_ptr<TRV_ClsModule> module;
    if (!ReadModule(moduleObj, "TRV_HarbrookAgent::UpdateModule: Cannot validate plugin - %s", &module) ||
        RefusedPluginReadOnly("UpdateModule", module->GetModuleName()))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetModuleList()->SaveModule(m_Config, m_UserConfig, module.get()))
        return 0;
    if (SaveUserConfigLocked())
        TRV_REPORT(TRV_LEVEL_INFO, "Update Plugin: %s", module->GetModuleName());
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::UpdateModule: Cannot save product configuration file.");
    return 1;
}

int TRV_HarbrookAgent::RefusedPluginReadOnly(const char* method, const char* moduleName)
{
    return RefusedInReadOnlyMode(method, "a classification plug-in cannot be added, changed or deleted", moduleName);
}

int TRV_HarbrookAgent::GetModule(const char* moduleName, TRV_ConfigObj** moduleObj)
{
    if (!Allow())
        return 0;
    std::string fileName;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_ClsModuleInfo* info = nullptr;
        if (!moduleName || !m_UserConfig->GetModuleList()->GetModule(moduleName, &info) || !info) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetModule: Invalid module name - %s", moduleName ? moduleName : "");
            return 0;
        }
        fileName = info->GetFileName() ? info->GetFileName() : "";
    }
    auto object = std::make_unique<TRV_ConfigObj>("Module", nullptr);
    uint32_t error = 0;
    // Plug-in files are read as the plug-in loader reads them.
    if (!object->Load(fileName.c_str(), nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetModule: Cannot load plugin (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), moduleName);
        return 0;
    }
    *moduleObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::DeleteModule(const char* moduleName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG) || RefusedPluginReadOnly("DeleteModule", moduleName))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!moduleName || !m_UserConfig->GetModuleList()->DeleteModule(moduleName))
        return 0;
    if (SaveUserConfigLocked())
        TRV_REPORT(TRV_LEVEL_INFO, "Delete Plugin: %s", moduleName);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteModule: Cannot save product configuration file.");
    return 1;
}

int TRV_HarbrookAgent::GetUserListObj(TRV_ConfigObj** userListObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("UserList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetUserListObj: cannot create user list config object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUserList* users = m_UserConfig->GetUserList();
    for (uint32_t index = 0; index < users->Count(); ++index) {
        TRV_HbkUser* user = nullptr;
        if (!ItemAt<TRV_HbkUser*>(users, index, &user) || !user)
            continue;
        TRV_ConfigObj* child = object->AddConfigObj(user->GetUserName());
        if (!child || !SerializeUserForClient(user, child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetUserListObj: cannot serialize user list");
            return 0;
        }
    }
    *userListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::IsUserExists(const char* userName, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = m_UserConfig->GetUserList()->IsUserExists(userName) ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::AddUser(const char* userName, const char* password, uint32_t permissions, uint32_t* userId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUserList* users = m_UserConfig->GetUserList();
    TRV_HbkUser* user = nullptr;
    // An existing name is refused: the caller would believe its password and
    // rights were set.
    if (users->GetUser(userName, &user) && user) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddUser: user already exists - %s", userName);
        return 0;
    }
    if (!users->AddUser(userName, password, permissions, &user) || !user) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddUser: cannot add user - %s", userName);
        return 0;
    }
    *userId = user->GetUserId();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddUser: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Add User: %s", userName);
    return 1;
}

int TRV_HarbrookAgent::GetUserObj(const char* userName, TRV_ConfigObj** userObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (!m_UserConfig->GetUserList()->GetUser(userName, &user) || !user) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetUserObj: invalid user name - %s", userName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("User", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetUserObj: cannot create user config object");
        return 0;
    }
    if (!SerializeUserForClient(user, object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetUserObj: cannot serialize user - %s", userName);
        return 0;
    }
    *userObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetUserObj(const char* userName, TRV_ConfigObj* userObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (!m_UserConfig->GetUserList()->GetUser(userName, &user) || !user) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: invalid user name - %s", userName);
        return 0;
    }
    if (!userObj) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
        return 0;
    }
    TRV_ConfigObj copy(*userObj);
    // The stored id stays (another id could take over another user's
    // rights), and the marker keeps the stored password.
    copy.DeleteField("UserId");
    std::string password;
    if (copy.GetField("Password", &password)) {
        copy.DeleteField("Password");
        if (password != TRV_PASSWORD_UNCHANGED_MARKER) {
            std::string clear;
            if (!TRV_UnprotectValue(password.c_str(), clear))
                clear = password;
            std::string stored;
            if (!TRV_ProtectValue(clear.c_str(), stored) || !copy.AddField("Password", stored.c_str(), 1)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
                return 0;
            }
        }
    }
    TRV_HbkUser changed(*user);
    if (!changed.Deserialize(&copy)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
        return 0;
    }
    TRV_HbkUser* other = nullptr;
    if (strcmp(changed.GetUserName(), userName) != 0 &&
        (!changed.GetUserName()[0] || (m_UserConfig->GetUserList()->GetUser(changed.GetUserName(), &other) && other))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: invalid user name - %s", changed.GetUserName());
        return 0;
    }
    *user = changed;
    if (strcmp(user->GetUserName(), userName) != 0) {
        // The list finds users by the name of their node.
        m_UserConfig->GetUserList()->RenameItem(userName, user->GetUserName());
    }
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetUserObj: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Save User: %s", user->GetUserName());
    return 1;
}

int TRV_HarbrookAgent::MoveUserUp(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetUserList()->MoveItemUp(userName) && !SaveUserConfigLocked())
        return 0;
    return 1;
}

int TRV_HarbrookAgent::MoveUserDown(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetUserList()->MoveItemDown(userName) && !SaveUserConfigLocked())
        return 0;
    return 1;
}

int TRV_HarbrookAgent::DeleteUser(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetUserList()->IsUserExists(userName))
        return 1;
    m_UserConfig->GetUserList()->DeleteUser(userName);
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteUser: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete User: %s", userName);
    return 1;
}

int TRV_HarbrookAgent::DeleteAllUsers()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->GetUserList()->ClearAll();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteAllUsers: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete All Users");
    return 1;
}

int TRV_HarbrookAgent::SerializeUserForClient(const TRV_HbkUser* user, TRV_ConfigObj* object)
{
    // The keys of a stored user, but the password stays on the server: the
    // marker stands in its place.
    return object->AddField("UserId", user->GetUserId(), 1) && object->AddField("UserName", user->GetUserName(), 1) &&
           object->AddField("Password", user->GetPassword()[0] ? TRV_PASSWORD_UNCHANGED_MARKER : "", 1) &&
           object->AddField("Permissions", user->GetPermissions(), 1);
}

int TRV_HarbrookAgent::SetProductSwitch(void (TRV_HbkConfig::*setter)(int32_t), uint32_t value)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    (m_Config->*setter)(value ? 1 : 0);
    uint32_t error = 0;
    if (!m_Config->SaveConfig(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}
