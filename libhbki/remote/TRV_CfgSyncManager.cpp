#include "remote/TRV_CfgSyncManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "jobs/TRV_JobList.h"
#include "remote/TRV_HarbrookInterface.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kIdle = "Idle";
constexpr const char* kInProgress = "Please Wait,  Operation in Progress ...";
constexpr const char* kFailed = "Operation Failed";
// Capacity of one error message.
constexpr uint32_t kMessageSize = 4096;
// Section flags of SetUserConfig: the scalar settings and "AdvancedOptions".
constexpr uint32_t kOptionSections = 1;

const char* const kEmailFields[] = {"EnableEmail",  "EmailServer",  "EmailServerPort",
                                    "EmailAccount", "EmailPassword", "EmailAddress",
                                    "EmailConnectMode", "EmailSecureConnect", "EmailLogin"};
const char* const kDatabaseFields[] = {"EnableOdbc", "OdbcDataSource", "OdbcUser", "OdbcPassword"};

int IsPasswordField(const char* name)
{
    return strcmp(name, "EmailPassword") == 0 || strcmp(name, "OdbcPassword") == 0;
}

std::unique_ptr<TRV_ConfigObj> Own(TRV_ConfigObj* object)
{
    return std::unique_ptr<TRV_ConfigObj>(object);
}

// Puts one local option into the target's configuration object under its
// name, with the type the configuration stores it as.
int PutOption(TRV_HbkConfigUser* local, TRV_ConfigObj* target, const char* name)
{
    while (target->DeleteField(name)) {
    }
    struct Text {
        const char* Name;
        const char* (TRV_HbkConfigUser::*Get)() const;
    } const texts[] = {{"EmailServer", &TRV_HbkConfigUser::GetEmailServer},
                       {"EmailAccount", &TRV_HbkConfigUser::GetEmailAccount},
                       {"EmailPassword", &TRV_HbkConfigUser::GetEmailPassword},
                       {"EmailAddress", &TRV_HbkConfigUser::GetEmailAddress},
                       {"OdbcDataSource", &TRV_HbkConfigUser::GetOdbcDataSource},
                       {"OdbcUser", &TRV_HbkConfigUser::GetOdbcUser},
                       {"OdbcPassword", &TRV_HbkConfigUser::GetOdbcPassword}};
    for (const Text& text : texts) {
        if (strcmp(name, text.Name) == 0)
            return target->AddField(name, (local->*text.Get)(), 1);
    }
    struct Signed {
        const char* Name;
        int32_t (TRV_HbkConfigUser::*Get)() const;
    } const numbers[] = {{"EnableEmail", &TRV_HbkConfigUser::GetEnableEmail},
                         {"EmailSecureConnect", &TRV_HbkConfigUser::GetEmailSecureConnect},
                         {"EmailLogin", &TRV_HbkConfigUser::GetEmailLogin},
                         {"EnableOdbc", &TRV_HbkConfigUser::GetEnableOdbc}};
    for (const Signed& number : numbers) {
        if (strcmp(name, number.Name) == 0)
            return target->AddField(name, (local->*number.Get)(), 1);
    }
    if (strcmp(name, "EmailServerPort") == 0)
        return target->AddField(name, local->GetEmailServerPort(), 1);
    if (strcmp(name, "EmailConnectMode") == 0)
        return target->AddField(name, local->GetEmailConnectMode(), 1);
    return 0;
}

}  // namespace

TRV_CfgSyncManager::TRV_CfgSyncManager(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_DebugLog(userConfig, 1000, 0),
      m_StatusString(kIdle),
      m_NetSettings(TRV_NetSettings::GetDefaults())
{
    SetObjectValid(m_DebugLog.IsObjectValid() && GetStopEvent() ? 1 : 0);
}

TRV_CfgSyncManager::~TRV_CfgSyncManager()
{
    StopAll();
    ClearAll();
}

void TRV_CfgSyncManager::Destroy()
{
    TRV_ThreadObj::Destroy();
}

void TRV_CfgSyncManager::SetStatus(uint32_t status, const char* text)
{
    m_StatusString.store(text);
    m_ProcessStatus.store(status);
}

int TRV_CfgSyncManager::IsStopRequested()
{
    return GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
}

uint32_t TRV_CfgSyncManager::GetSelectedItems() const
{
    uint32_t count = 0;
    for (auto* node = m_SyncItems.GetHead(); node; node = node->m_Next)
        count += node->m_Item->IsSelected() ? 1 : 0;
    return count;
}

int TRV_CfgSyncManager::SelectAllItems(int selected)
{
    for (auto* node = m_SyncItems.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelected(selected);
    return 1;
}

int TRV_CfgSyncManager::AddSyncItem(uint32_t type, uint32_t objectId, const char* objectName)
{
    auto item = std::make_unique<TRV_CfgSyncItem>();
    uint32_t id = TRV_NO_ID;
    item->SetType(type);
    item->SetObjectId(objectId);
    item->SetObjectName(objectName);
    if (!m_SyncItems.AddItemToTail(item.get(), &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CfgSyncManager::AddSyncItem: cannot create config sync item");
        return 0;
    }
    item.release()->SetId(id);
    return 1;
}

int TRV_CfgSyncManager::InitSyncItems()
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CfgSyncManager::InitSyncItems: configuration sync operation in progress");
        return 0;
    }
    ClearAll();
    if (!m_UserConfig)
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        for (auto* node = m_UserConfig->GetCommandList()->GetHead(); node; node = node->m_Next) {
            if (!AddSyncItem(TRV_CFG_SYNC_COMMAND, node->m_Item->GetId(), node->m_Item->GetName()))
                return 0;
        }
        for (auto* node = m_UserConfig->GetJobList()->GetHead(); node; node = node->m_Next) {
            if (!AddSyncItem(TRV_CFG_SYNC_PERIODIC_JOB, node->m_Item->GetJobId(), node->m_Item->GetJobName()))
                return 0;
        }
    }
    for (uint32_t type = TRV_CFG_SYNC_OPTIONS_SERVER; type <= TRV_CFG_SYNC_DEL_PERIODIC_JOBS; ++type) {
        if (!AddSyncItem(type, TRV_NO_ID, ""))
            return 0;
    }
    return 1;
}

int TRV_CfgSyncManager::ResetAll()
{
    m_DebugLog.Clear();
    SetStatus(TRV_STATUS_IDLE, kIdle);
    m_ErrorCount.store(0);
    m_Progress.store(0);
    return 1;
}

int TRV_CfgSyncManager::ClearAll()
{
    while (auto* node = m_SyncItems.GetHead()) {
        delete node->m_Item;
        m_SyncItems.DeleteListItem(node);
    }
    return ResetAll();
}

int TRV_CfgSyncManager::StopAll()
{
    Unlock(__FILE__);
    return 1;
}

int TRV_CfgSyncManager::StartSync(const char* hostList, uint16_t port, const char* userName, const char* password)
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CfgSyncManager::StartSync: already running");
        return 0;
    }
    ResetAll();
    m_HostList = hostList ? hostList : "";
    m_Port = port;
    m_UserName = userName ? userName : "";
    m_Password = password ? password : "";
    SetStatus(TRV_STATUS_RUNNING, kInProgress);
    uint32_t error = 0;
    if (!Lock("TRV_CfgSyncManager::StartSync", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CfgSyncManager::StartSync: Cannot start working thread");
        SetStatus(TRV_STATUS_FAILED, kFailed);
        return 0;
    }
    return 1;
}

void TRV_CfgSyncManager::AddErrorMessage(const char* format, ...)
{
    char text[kMessageSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_DebugLog.PushMessage(5, "%s", text);
    m_ErrorCount.fetch_add(1);
}

uint32_t TRV_CfgSyncManager::ThreadFunc()
{
    std::vector<std::string> hosts;
    char token[260];
    uint32_t position = 0;
    while (TRV_GetToken1(m_HostList.c_str(), &position, token, sizeof(token))) {
        bool known = false;
        for (const std::string& host : hosts)
            known = known || host == token;
        if (!known)
            hosts.push_back(token);
    }
    m_TotalSteps = static_cast<uint32_t>(hosts.size()) * GetSelectedItems();
    m_DoneSteps = 0;

    m_Stopped = 0;
    for (size_t i = 0; i < hosts.size() && !m_Stopped; ++i) {
        TRV_HarbrookInterface* remote = nullptr;
        if (ConnectToServer(hosts[i].c_str(), &remote)) {
            SyncServerConfiguration(remote);
            remote->UpdateTasksStatus();
            delete remote;
        }
        if (i + 1 < hosts.size() && IsStopRequested())
            m_Stopped = 1;
    }
    // A run cut short did not sync what it was asked to: never "completed".
    if (m_Stopped)
        SetStatus(TRV_STATUS_CANCELED, TRV_HBK_STATUS_CANCELED);
    else if (GetErrorCount())
        SetStatus(TRV_STATUS_COMPLETED_WITH_ERRORS, TRV_HBK_STATUS_COMPLETED_WITH_ERRORS);
    else
        SetStatus(TRV_STATUS_COMPLETED, TRV_HBK_STATUS_COMPLETED);
    return 0;
}

int TRV_CfgSyncManager::ConnectToServer(const char* host, TRV_HarbrookInterface** remote)
{
    auto client = std::make_unique<TRV_HarbrookInterface>(m_NetSettings);
    uint32_t error = 0;
    if (!client->IsObjectValid() || !client->Connect(host, m_Port, m_ConnectTimeout, &error)) {
        AddErrorMessage("Cannot connect to Harbrook Server @ %s:%d", host, int{m_Port});
        return 0;
    }
    uint32_t status = 0, userId = 0, permissions = 0;
    if (!client->Login(m_UserName.c_str(), m_Password.c_str(), &status, &userId, &permissions) || status != 1) {
        AddErrorMessage("Cannot login to Harbrook Server @ %s, check user name and/or password", host);
        return 0;
    }
    if (!client->GetServiceInfo(m_TargetHostName, m_TargetAccount)) {
        AddErrorMessage("Cannot get service info from Harbrook Server @ %s", host);
        return 0;
    }
    *remote = client.release();
    return 1;
}

int TRV_CfgSyncManager::SyncServerConfiguration(TRV_HarbrookInterface* remote)
{
    for (auto* node = m_SyncItems.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->IsSelected())
            continue;
        if (IsStopRequested()) {
            m_Stopped = 1;
            break;
        }
        SyncCfgItem(remote, node->m_Item);
        ++m_DoneSteps;
        m_Progress.store(m_TotalSteps ? static_cast<uint32_t>(uint64_t{m_DoneSteps} * 100 / m_TotalSteps) : 100);
    }
    return 1;
}

int TRV_CfgSyncManager::SyncCfgItem(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item)
{
    switch (item->GetType()) {
    case TRV_CFG_SYNC_COMMAND:
        return SyncCfgItemCommand(remote, item);
    case TRV_CFG_SYNC_PERIODIC_JOB:
        return SyncCfgItemPeriodicJob(remote, item);
    case TRV_CFG_SYNC_OPTIONS_SERVER:
        return SyncCfgItemOptionsServer(remote, item);
    case TRV_CFG_SYNC_OPTIONS_EMAIL:
        return SyncCfgItemOptionsEmail(remote, item);
    case TRV_CFG_SYNC_OPTIONS_DATABASE:
        return SyncCfgItemOptionsDatabase(remote, item);
    case TRV_CFG_SYNC_DEL_COMMANDS:
        return SyncCfgItemDelCommands(remote, item);
    case TRV_CFG_SYNC_DEL_PERIODIC_JOBS:
        return SyncCfgItemDelPeriodicJobs(remote, item);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CfgSyncManager::SyncCfgItem: invalid config sync item type - %u", item->GetType());
        return 0;
    }
}

int TRV_CfgSyncManager::SyncCfgItemCommand(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item)
{
    const char* name = item->GetObjectName();
    // The local copy first: the target's command is replaced only by one
    // that could be loaded.
    auto object = std::make_unique<TRV_ConfigObj>("CommandObj", nullptr);
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* commands = m_UserConfig->GetCommandList();
        TRV_CommandInfo* info = nullptr;
        if (!commands->GetCommandInfo(item->GetObjectId(), &info)) {
            AddErrorMessage("Cannot get command info - %s", name);
            return 0;
        }
        TRV_Command command(m_UserConfig);
        if (!commands->LoadCommand(info, &command) || !command.Serialize(object.get())) {
            AddErrorMessage("Cannot load command - %s", name);
            return 0;
        }
    }
    uint32_t status = 0, type = 0, id = 0;
    if (!remote->IsCommandExists(name, &status, &type, &id)) {
        AddErrorMessage("Cannot check command status from Harbrook Server @ %s", m_TargetHostName);
        return 0;
    }
    // An existing command is replaced in place (its id kept), a new one added.
    int sent = status == 1 ? remote->SaveCommand(name, object.get()) : remote->ImportCommand(object.get());
    if (!sent) {
        AddErrorMessage("%s - cannot add command to Harbrook Server @ %s", name, m_TargetHostName);
        return 0;
    }
    return 1;
}

int TRV_CfgSyncManager::SyncCfgItemPeriodicJob(TRV_HarbrookInterface* remote, TRV_CfgSyncItem* item)
{
    const char* name = item->GetObjectName();
    auto object = std::make_unique<TRV_ConfigObj>("JobObj", nullptr);
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_Job* job = nullptr;
        if (!m_UserConfig->GetJobList()->GetJob(item->GetObjectId(), &job) || !job->Serialize(object.get())) {
            AddErrorMessage("Cannot get periodic job - %s", name);
            return 0;
        }
    }
    uint32_t status = 0;
    if (!remote->IsJobExists(name, &status)) {
        AddErrorMessage("Cannot check periodic job status from Harbrook Server @ %s", m_TargetHostName);
        return 0;
    }
    int sent = 0;
    if (status == 1) {
        // Replaced in place under the target's id for it.
        TRV_ConfigObj* received = nullptr;
        int listed = remote->GetJobList(&received);
        std::unique_ptr<TRV_ConfigObj> list = Own(received);
        TRV_JobList jobs;
        TRV_Job* target = nullptr;
        if (listed && jobs.Deserialize(list.get()) && jobs.GetJob(name, &target))
            sent = remote->UpdateJob(target->GetJobId(), object.get());
    } else {
        sent = remote->AddJobA(name, object.get());
    }
    if (!sent) {
        AddErrorMessage("%s - cannot add periodic job to Harbrook Server @ %s", name, m_TargetHostName);
        return 0;
    }
    return 1;
}

int TRV_CfgSyncManager::FetchTargetConfig(TRV_HarbrookInterface* remote, TRV_ConfigObj** config)
{
    if (!remote->GetUserConfig(config) || !*config) {
        AddErrorMessage("Cannot get configuration from Harbrook Server @ %s", m_TargetHostName);
        return 0;
    }
    return 1;
}

int TRV_CfgSyncManager::SyncCfgItemOptionsServer(TRV_HarbrookInterface* remote, TRV_CfgSyncItem*)
{
    TRV_ConfigObj* received = nullptr;
    if (!FetchTargetConfig(remote, &received))
        return 0;
    std::unique_ptr<TRV_ConfigObj> config = Own(received);
    TRV_ConfigObj* options = config->GetConfigObj("AdvancedOptions");
    if (!options)
        options = config->AddConfigObj("AdvancedOptions");
    int copied = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        copied = options && options->SetContent(m_UserConfig->GetAdvancedOptions()) &&
                 options->SetName("AdvancedOptions");
    }
    if (!copied) {
        AddErrorMessage("Cannot set Harbrook Server configuration options.");
        return 0;
    }
    if (!remote->SetUserConfig(config.get(), kOptionSections)) {
        AddErrorMessage("Cannot update configuration options on Harbrook Server @ %s", m_TargetHostName);
        return 0;
    }
    return 1;
}

int TRV_CfgSyncManager::SyncOptionFields(TRV_HarbrookInterface* remote, const char* const* names, uint32_t count,
                                         const char* failure)
{
    TRV_ConfigObj* received = nullptr;
    if (!FetchTargetConfig(remote, &received))
        return 0;
    std::unique_ptr<TRV_ConfigObj> config = Own(received);
    // A password goes in clear, so only inside TLS; over a plain link the
    // target keeps its own.
    const int encrypted = !remote->GetNetTransport()->GetProtocolVersion().empty();
    int copied = 1;
    std::vector<const char*> withheld;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        for (uint32_t i = 0; i < count && copied; ++i) {
            if (IsPasswordField(names[i]) && !encrypted) {
                withheld.push_back(names[i]);
                config->DeleteField(names[i]);
                copied = config->AddField(names[i], TRV_PASSWORD_UNCHANGED_MARKER, 1);
                continue;
            }
            copied = PutOption(m_UserConfig, config.get(), names[i]);
        }
    }
    if (!copied || !remote->SetUserConfig(config.get(), kOptionSections)) {
        AddErrorMessage(failure, m_TargetHostName);
        return 0;
    }
    for (const char* name : withheld)
        AddErrorMessage("%s not sent: the connection to Harbrook Server @ %s is not encrypted", name,
                        m_TargetHostName);
    return withheld.empty() ? 1 : 0;
}

int TRV_CfgSyncManager::SyncCfgItemOptionsEmail(TRV_HarbrookInterface* remote, TRV_CfgSyncItem*)
{
    return SyncOptionFields(remote, kEmailFields, sizeof(kEmailFields) / sizeof(kEmailFields[0]),
                            "Cannot update E-Mail configuration on Harbrook Server @ %s");
}

int TRV_CfgSyncManager::SyncCfgItemOptionsDatabase(TRV_HarbrookInterface* remote, TRV_CfgSyncItem*)
{
    return SyncOptionFields(remote, kDatabaseFields, sizeof(kDatabaseFields) / sizeof(kDatabaseFields[0]),
                            "Cannot update SQL database configuration on Harbrook Server @ %s");
}

int TRV_CfgSyncManager::DeleteUnknown(TRV_HarbrookInterface* remote, int jobs)
{
    TRV_ConfigObj* received = nullptr;
    if (!FetchTargetConfig(remote, &received))
        return 0;
    std::unique_ptr<TRV_ConfigObj> config = Own(received);
    // Names compare byte for byte: one that differs in letter case is unknown.
    std::set<std::string> local;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (jobs) {
            for (auto* node = m_UserConfig->GetJobList()->GetHead(); node; node = node->m_Next)
                local.insert(node->m_Item->GetJobName());
        } else {
            for (auto* node = m_UserConfig->GetCommandList()->GetHead(); node; node = node->m_Next)
                local.insert(node->m_Item->GetName());
        }
    }
    std::vector<std::string> targets;
    const TRV_ConfigObj* list = config->GetConfigObj(jobs ? "JobList" : "CommandList");
    for (uint32_t i = 0; list && i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        const char* name = jobs ? static_cast<const TRV_ConfigObj*>(field)->GetField("JobName") : field->GetName();
        if (name && *name)
            targets.push_back(name);
    }
    for (const std::string& name : targets) {
        if (local.count(name))
            continue;
        if (!(jobs ? remote->DeleteJobByName(name.c_str()) : remote->DeleteCommand(name.c_str()))) {
            AddErrorMessage(jobs ? "Cannot delete periodic job from Harbrook Server @ %s"
                                 : "Cannot delete command from Harbrook Server @ %s",
                            m_TargetHostName);
            return 0;
        }
    }
    return 1;
}

int TRV_CfgSyncManager::SyncCfgItemDelCommands(TRV_HarbrookInterface* remote, TRV_CfgSyncItem*)
{
    return DeleteUnknown(remote, 0);
}

int TRV_CfgSyncManager::SyncCfgItemDelPeriodicJobs(TRV_HarbrookInterface* remote, TRV_CfgSyncItem*)
{
    return DeleteUnknown(remote, 1);
}
