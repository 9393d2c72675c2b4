/*
 * Holds the state behind the control protocol: the servers, the debug log and one agent object per
 * connection. Requests arrive through an agent, and the methods here look the server up, act on it
 * and build the reply object. One mutex guards the agent map and another the server list; the list
 * does no locking itself, so its users take the second mutex first. Reply objects belong to a
 * unique_ptr until they are complete and are then released to the caller, so a failed request
 * hands out nothing. AddServer checks the JAR path and the Java options before the list is
 * touched.
 */
#include "host/TRV_TikaServiceHost.h"

#include <cinttypes>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "host/TRV_TikaServiceAgent.h"
#include "net/TRV_NetServerAgent.h"
#include "process/TRV_CommandLine.h"
#include "settings/TRV_TikaConfigUser.h"
#include "text/TRV_Time.h"
#include "tika/TRV_TikaConfig.h"

namespace {

constexpr uint32_t kDebugLogMessages = 500;

std::unique_ptr<TRV_ConfigObj> NewObject(const char* name)
{
    // An object that was allocated but is not valid is dropped too, so callers need only test for
    // null.
    auto object = std::unique_ptr<TRV_ConfigObj>(new (std::nothrow) TRV_ConfigObj(name, nullptr));
    if (object && !object->IsObjectValid())
        object.reset();
    return object;
}

// 1 when the canonical path lies in the canonical directory (or is it).
int IsWithin(const char* path, const char* directory)
{
    char canonicalPath[TRV_MAX_PATH];
    char canonicalDir[TRV_MAX_PATH];
    uint32_t error = 0;
    if (!directory || !*directory || !TRV_GetCanonicalPath(path, canonicalPath, sizeof(canonicalPath), &error) ||
        !TRV_GetCanonicalPath(directory, canonicalDir, sizeof(canonicalDir), &error))
        return 0;
    // A common prefix is not enough; the next character must end the path or start a new
    // component. With directory /srv/data, the path /srv/data/log passes, but /srv/database fails
    // on its "b". The directory "/" needs its own test, because its slash is already part of the
    // prefix.
    size_t length = strlen(canonicalDir);
    if (strncmp(canonicalPath, canonicalDir, length) != 0)
        return 0;
    return canonicalPath[length] == '\0' || canonicalPath[length] == '/' || strcmp(canonicalDir, "/") == 0 ? 1 : 0;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so it needs no length check.
    return text.compare(0, strlen(prefix), prefix) == 0;
}

}  // namespace

TRV_TikaServiceHost::TRV_TikaServiceHost(TRV_TikaConfig* config, TRV_TikaConfigUser* user, int loopbackOnly)
    : m_Config(config), m_User(user), m_LoopbackOnly(loopbackOnly), m_StartTime(TRV_GetAbsTime()),
      m_DebugLog(kDebugLogMessages, 1)
{
    SetObjectValid(1);
}

TRV_TikaServiceHost::~TRV_TikaServiceHost()
{
    // Deletes the servers while the mutex and the debug log are still alive.
    DeleteAllServers();
}

// ---------------------------------------------------------------- factory

TRV_TikaServiceVirtual* TRV_TikaServiceHost::CreateInterface(TRV_NetServerAgent* agent)
{
    auto made = std::unique_ptr<TRV_TikaServiceAgent>(new (std::nothrow) TRV_TikaServiceAgent(this));
    if (!made)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_AgentsLock);
    // The map owns the agent. A second agent under the same connection id replaces and deletes the
    // first, so pointers to that one become invalid.
    auto& slot = m_Agents[agent->GetId()];
    slot = std::move(made);
    return slot.get();
}

TRV_TikaServiceVirtual* TRV_TikaServiceHost::GetInterface(uint32_t agentId)
{
    // The lock covers the lookup only; the returned pointer lasts until DeleteInterface or a
    // replacement.
    std::lock_guard<std::mutex> lock(m_AgentsLock);
    auto found = m_Agents.find(agentId);
    return found == m_Agents.end() ? nullptr : found->second.get();
}

int TRV_TikaServiceHost::DeleteInterface(uint32_t agentId)
{
    std::lock_guard<std::mutex> lock(m_AgentsLock);
    return m_Agents.erase(agentId) ? 1 : 0;
}

uint32_t TRV_TikaServiceHost::GetLoginMode()
{
    return m_LoopbackOnly ? TRV_TIKA_LOGIN_NONE : TRV_TIKA_LOGIN_CERTIFICATE;
}

int TRV_TikaServiceHost::IsPeerAllowed(TRV_NetServerAgent* agent, const char* command)
{
    // On a loopback-only host no certificate is asked for. Otherwise GetVersionInfo is the one
    // command open without a verified certificate; a null command is treated like the rest, and a
    // null agent is refused.
    if (m_LoopbackOnly || (command && strcmp(command, "GetVersionInfo") == 0))
        return 1;
    return agent && agent->IsCertificateVerified() ? 1 : 0;
}

// ---------------------------------------------------------------- debug log

void TRV_TikaServiceHost::AddDebugMessage(uint32_t level, const char* text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it is logged
    // literally.
    m_DebugLog.PushMessage(level, "%s", text ? text : "");
}

int TRV_TikaServiceHost::GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog)
{
    auto object = NewObject("DebugLogObj");
    if (!object || !m_DebugLog.Serialize(object.get(), count, lastMessageId))
        return 0;
    *debugLog = object.release();
    return 1;
}

int TRV_TikaServiceHost::ClearDebugLog()
{
    return m_DebugLog.Clear();
}

// ---------------------------------------------------------------- status

int TRV_TikaServiceHost::GetStatusObj(TRV_ConfigObj** status)
{
    auto object = NewObject("StatusObj");
    if (!object)
        return 0;
    // Keeps the membership fixed while the fields are filled. The states may still change in the
    // servers' own threads, so the active and error counts, taken in separate walks, need not
    // describe the same instant.
    std::lock_guard<std::mutex> lock(m_ServersLock);
    // Both times are divided before the subtraction, so the result counts crossed steps of 10000:
    // a start at 19999 and a time of 20000 give 2 - 1 = 1.
    uint64_t upTime = TRV_GetAbsTime() / 10000 - m_StartTime / 10000;
    if (!object->AddField("ProcessStatus", 11u, 1) || !object->AddField("UpTime", upTime, 1) ||
        !object->AddField("Servers", m_Servers.Count(), 1) ||
        !object->AddField("ActiveServers", m_Servers.GetActiveServers(), 1) ||
        !object->AddField("ErrorServers", m_Servers.GetErrorServers(), 1) ||
        !object->AddField("LoginMode", GetLoginMode(), 1))
        return 0;
    *status = object.release();
    return 1;
}

int TRV_TikaServiceHost::GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers, uint32_t* activeServers,
                                          uint64_t* memoryUsage, uint64_t* upTime, TRV_ConfigObj** serversStatus)
{
    auto servers = NewObject("ServersStatusObj");
    if (!servers)
        return 0;
    std::lock_guard<std::mutex> lock(m_ServersLock);
    // Refreshes the figures before they are serialized and summed, so the list and the memory
    // total rest on new readings.
    for (auto* node = m_Servers.GetHead(); node; node = node->m_Next)
        node->m_Item->UpdateStats();
    if (!m_Servers.Serialize(servers.get()))
        return 0;
    *serviceStatus = 11;
    *errorServers = m_Servers.GetErrorServers();
    *activeServers = m_Servers.GetActiveServers();
    *memoryUsage = m_Servers.GetMemoryUsage();
    *upTime = TRV_GetAbsTime() / 10000 - m_StartTime / 10000;
    *serversStatus = servers.release();
    return 1;
}

int TRV_TikaServiceHost::GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus)
{
    // Unlike GetServiceStatus, this does not call UpdateStats: memory figures are those last
    // stored. A caller can compare the message id and the servers' status id with the ones it
    // holds to see whether it has to fetch more.
    auto service = NewObject("ServiceStatusObj");
    auto servers = NewObject("ServersStatusObj");
    if (!service || !servers)
        return 0;
    std::lock_guard<std::mutex> lock(m_ServersLock);
    uint64_t upTime = TRV_GetAbsTime() / 10000 - m_StartTime / 10000;
    if (!service->AddField("LastMessageId", m_DebugLog.GetLastMessageId(), 1) ||
        !service->AddField("ServersStatusId", m_Servers.GetServersStatusId(), 1) ||
        !service->AddField("ActiveServers", m_Servers.GetActiveServers(), 1) ||
        !service->AddField("ErrorServers", m_Servers.GetErrorServers(), 1) ||
        !service->AddField("MemoryUsage", m_Servers.GetMemoryUsage(), 1) || !service->AddField("UpTime", upTime, 1) ||
        !m_Servers.Serialize(servers.get()))
        return 0;
    *serviceStatus = service.release();
    *serversStatus = servers.release();
    return 1;
}

int TRV_TikaServiceHost::StopServer()
{
    TRV_REPORT(TRV_LEVEL_INFO, "Text extraction service stop requested");
    // Only sets the event and returns; no server is stopped here.
    m_Stop.Set();
    return 1;
}

int TRV_TikaServiceHost::Suspend()
{
    // The lock is held until the last server has been told to stop, so other server requests wait.
    // The servers stay in the list with their ids.
    std::lock_guard<std::mutex> lock(m_ServersLock);
    for (auto* node = m_Servers.GetHead(); node; node = node->m_Next)
        node->m_Item->StopAll();
    return 1;
}

// ---------------------------------------------------------------- servers

int TRV_TikaServiceHost::GetServerList(TRV_ConfigObj** serverList)
{
    auto object = NewObject("ServerListObj");
    std::lock_guard<std::mutex> lock(m_ServersLock);
    if (!object || !m_Servers.Serialize(object.get()))
        return 0;
    *serverList = object.release();
    return 1;
}

int TRV_TikaServiceHost::GetServer(uint32_t serverId, TRV_ConfigObj** server)
{
    auto object = NewObject("ServerObj");
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* found = nullptr;
    if (!object || !m_Servers.GetItem(serverId, &found) || !found->Serialize(object.get()))
        return 0;
    *server = object.release();
    return 1;
}

int TRV_TikaServiceHost::GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status)
{
    auto object = NewObject("StatusObj");
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* found = nullptr;
    if (!object || !m_Servers.GetItem(serverId, &found))
        return 0;
    // Reads the process figures anew before they are copied into the reply.
    found->UpdateStats();
    if (!found->Serialize(object.get()) ||
        !object->AddField("LastMessageId", found->GetLog()->GetLastMessageId(), 1))
        return 0;
    *status = object.release();
    return 1;
}

int TRV_TikaServiceHost::SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode)
{
    *statusCode = TRV_ERR_NONE;
    // Without user settings the data directory is empty, and the check below then refuses whatever
    // directory is asked for.
    const char* dataDir = m_User ? m_User->GetDataDirectory() : "";
    char directory[TRV_TIKA_LONG_PATH] = {};
    const char* wanted = logDir && *logDir ? logDir : "tika-logs";
    // The daily files go only below the host's data directory.
    if (wanted[0] == '/') {
        snprintf(directory, sizeof(directory), "%s", wanted);
    } else if (!TRV_PathJoin(dataDir, wanted, directory, sizeof(directory))) {
        *statusCode = TRV_ERR_INVALID;
        return 1;
    }
    // Checked before anything is made, and again once it exists (a link
    // on the way may lead elsewhere).
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist yet, which allows the
    // test before the directory is made.
    std::filesystem::path wantedPath = std::filesystem::weakly_canonical(directory, ec);
    std::filesystem::path dataPath = std::filesystem::weakly_canonical(dataDir, ec);
    // With data directory /srv/data, the request "logs" gives "logs" and passes, while "../etc"
    // gives "../etc" and is refused. The data directory itself gives "." and passes.
    std::string relative = ec || !*dataDir ? std::string("..") : wantedPath.lexically_relative(dataPath).string();
    // The order matters: the path test comes first, so a refused directory is never created.
    // Creation happens only when logging is switched on, and IsWithin then looks at the directory
    // as it exists. Comparing with ".." and "../" separately lets a name such as "..logs" through.
    if (relative.empty() || relative == ".." || relative.rfind("../", 0) == 0 ||
        (status && !TRV_CreateDirectory(directory, nullptr, TRV_DIR_MODE_PRIVATE)) ||
        (TRV_IsDirExists(directory) && !IsWithin(directory, dataDir))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceHost::SaveTikaLog: the log directory is not under the data directory - %s",
                   wanted);
        *statusCode = TRV_ERR_INVALID;
        return 1;
    }
    if (m_User) {
        m_User->SetSaveTikaLog(status ? 1 : 0);
        m_User->SetTikaLogDir(directory);
        uint32_t error = 0;
        // A failed save is reported in statusCode, but the servers below are switched all the
        // same, so the setting then holds for the present servers only.
        if (!m_User->SaveConfig(&error))
            *statusCode = error;
    }
    std::lock_guard<std::mutex> lock(m_ServersLock);
    for (auto* node = m_Servers.GetHead(); node; node = node->m_Next)
        node->m_Item->GetLog()->SetDailyLog(status ? 1 : 0, directory);
    return 1;
}

int TRV_TikaServiceHost::GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count,
                                      TRV_ConfigObj** log)
{
    auto object = NewObject("LogObj");
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* found = nullptr;
    if (!object || !m_Servers.GetItem(serverId, &found) ||
        !found->GetLog()->Serialize(object.get(), count, lastMessageId))
        return 0;
    *log = object.release();
    return 1;
}

int TRV_TikaServiceHost::ClearServerLog(uint32_t serverId)
{
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* found = nullptr;
    // The log is reached only if the id was found; otherwise the pointer is still null and the
    // result is 0.
    return m_Servers.GetItem(serverId, &found) && found->GetLog()->Clear();
}

int TRV_TikaServiceHost::IsSafeJavaOptions(const char* options)
{
    std::vector<std::string> words;
    // Null and empty options are accepted, which the caller relies on when it prints a refused
    // text.
    if (!options || !*options)
        return 1;
    // Options that cannot be split into words are refused as a whole.
    if (!TRV_SplitCommandLine(options, &words))
        return 0;
    for (const std::string& word : words) {
        // JVM tuning and system properties only: nothing that loads
        // agents or classes from elsewhere, reads options from a file or
        // runs a command when the JVM fails.
        bool tuning = StartsWith(word, "-X") && !StartsWith(word, "-Xbootclasspath") &&
                      !StartsWith(word, "-XX:OnError") && !StartsWith(word, "-XX:OnOutOfMemoryError") &&
                      !StartsWith(word, "-XX:Flags") && !StartsWith(word, "-XX:VMOptionsFile");
        bool property = StartsWith(word, "-D");
        bool switches = word == "-server" || word == "-ea" || word == "-da" || word == "-esa" || word == "-dsa" ||
                        StartsWith(word, "-verbose");
        // One word outside the three groups refuses the complete text: "-Xmx2g -Dname=value"
        // passes, while "-Xmx2g -cp other" fails at "-cp".
        if (!tuning && !property && !switches)
            return 0;
    }
    return 1;
}

int TRV_TikaServiceHost::ResolveJarFile(const char* fileName, std::string* path, uint32_t* error) const
{
    const char* name = fileName ? fileName : "";
    char joined[TRV_MAX_PATH] = {};
    if (name[0] == '/') {
        snprintf(joined, sizeof(joined), "%s", name);
    } else {
        char exe[TRV_MAX_PATH] = {};
        if (!TRV_GetExeFileName(exe, sizeof(exe))) {
            *error = TRV_ERR_NOT_FOUND;
            return 0;
        }
        // A relative name is looked up beside the running executable, not in the working
        // directory. For /opt/app/bin/host and x.jar the result is /opt/app/bin/x.jar. An
        // executable directly under "/" leaves an empty directory, hence the replacement by "/".
        const char* slash = strrchr(exe, '/');
        std::string dir(exe, slash ? static_cast<size_t>(slash - exe) : 0);
        if (!TRV_PathJoin(dir.empty() ? "/" : dir.c_str(), name, joined, sizeof(joined))) {
            *error = TRV_ERR_NOT_FOUND;
            return 0;
        }
    }
    // An empty name is caught here, since joining it would give a directory rather than a file.
    if (!*name || !TRV_IsFileExists(joined)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServer::StartProcess: Tika server JAR file does not exist - %s", joined);
        *error = TRV_ERR_NOT_FOUND;
        return 0;
    }
    // Without a configuration the root is empty, IsWithin returns 0 and no JAR file is accepted.
    const char* root = m_Config ? m_Config->GetRootDir() : "";
    if (!IsWithin(joined, root)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceHost::AddServer: the JAR file is not under the service root directory - %s",
                   joined);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    // The caller receives the canonical form, the same one IsWithin compared, rather than the name
    // as it was given.
    char canonical[TRV_MAX_PATH];
    if (!TRV_GetCanonicalPath(joined, canonical, sizeof(canonical), error))
        return 0;
    *path = canonical;
    return 1;
}

int TRV_TikaServiceHost::AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize,
                                   const char* javaOptions, uint32_t* serverId, uint32_t* serverStatus,
                                   uint32_t* statusCode)
{
    *serverId = 0;
    *serverStatus = 0;
    *statusCode = TRV_ERR_NONE;
    // Each path through this method returns 1, and statusCode tells the outcome. The id 0 is no
    // sign of failure, because the first server of a list gets it. The file and option checks come
    // before the lock, so they do not hold up other requests.
    std::string jar;
    if (!ResolveJarFile(fileName, &jar, statusCode))
        return 1;
    if (!IsSafeJavaOptions(javaOptions)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceHost::AddServer: Java options refused - %s", javaOptions);
        *statusCode = TRV_ERR_INVALID;
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* server = nullptr;
    // If the port is already listed this yields the existing server with its old settings, not
    // those passed in.
    if (!m_Servers.AddServer(1, jar.c_str(), portNumber, heapSize, javaOptions, &server, statusCode))
        return 1;
    *serverId = server->GetServerId();
    // A running server is reported as started and left alone, including its bind address and log
    // settings.
    if (server->IsActive()) {
        *serverStatus = 1;
        return 1;
    }
    // Has to precede StartProcess, so that the address and the daily log are in place for the
    // coming run.
    if (m_User) {
        server->SetBindAddress(m_User->GetTikaBindAddress());
        server->GetLog()->SetDailyLog(m_User->GetSaveTikaLog(), m_User->GetTikaLogDir());
    }
    // A failed start leaves the server in the list and its id in serverId, so StartServer can try
    // again or DeleteServer remove it.
    if (!server->StartProcess(statusCode))
        return 1;
    *serverStatus = 1;
    TRV_REPORT(TRV_LEVEL_INFO, "Tika server %" PRIu32 " added on port %d", server->GetServerId(), portNumber);
    return 1;
}

int TRV_TikaServiceHost::StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode)
{
    *serverStatus = 0;
    *statusCode = TRV_ERR_NONE;
    std::lock_guard<std::mutex> lock(m_ServersLock);
    TRV_TikaServer* server = nullptr;
    // An unknown id is reported in statusCode with a return of 1. A known server starts with the
    // bind address and log settings it already has.
    if (!m_Servers.GetItem(serverId, &server)) {
        *statusCode = TRV_ERR_INVALID;
        return 1;
    }
    if (server->StartProcess(statusCode))
        *serverStatus = 1;
    return 1;
}

int TRV_TikaServiceHost::DeleteServer(uint32_t serverId)
{
    // Held throughout the deletion, so no other request can find the server while it is being
    // deleted.
    std::lock_guard<std::mutex> lock(m_ServersLock);
    if (!m_Servers.DeleteServer(serverId))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Tika server %" PRIu32 " deleted", serverId);
    return 1;
}

int TRV_TikaServiceHost::DeleteAllServers()
{
    std::lock_guard<std::mutex> lock(m_ServersLock);
    // Also resets the list's counters, so the next server added gets id 0 again.
    return m_Servers.ClearAll();
}
