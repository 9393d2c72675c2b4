#include "manager/TRV_TikaDataClientManager.h"

#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "control/TRV_TikaInterface.h"
#include "host/TRV_TikaServerList.h"
#include "manager/TRV_TikaServiceRequest.h"
#include "pool/TRV_TikaClientRequest.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

// A caller waits for its client in steps of this length.
constexpr uint32_t kWaitStep = 100;
// A release that finds the client queue full tries again after this pause.
constexpr uint32_t kReleaseRetry = 10;

constexpr uint32_t kNoService = TRV_ERR_NO_SERVICE;
constexpr uint32_t kNotConnected = TRV_ERR_NOT_CONNECTED;
constexpr uint32_t kRequestFailed = 100188;

}  // namespace

TRV_TikaDataClientManager::TRV_TikaDataClientManager(TRV_TikaConfigHbk* config)
    : m_Config(config), m_RequestQueue(config && config->GetMaxPendingRequests() ? config->GetMaxPendingRequests() : 128)
{
    if (m_Config)
        m_Services.Deserialize(m_Config->GetServices(), 0);
    SetObjectValid(1);
}

TRV_TikaDataClientManager::~TRV_TikaDataClientManager()
{
    StopAll();
    ClearAll();
    // Requests still queued were abandoned by their waiters.
    TRV_TikaClientRequest* request = nullptr;
    while (m_RequestQueue.PopItem(&request, 0))
        request->Destroy();
    TRV_TikaServiceRequest* serviceRequest = nullptr;
    while (m_ServiceQueue.PopItem(&serviceRequest, 0))
        serviceRequest->Destroy();
    TRV_TikaDataClient* client = nullptr;
    while (m_ClientQueue.PopItem(&client, 0)) {
    }
    // Clients given back after the stop go with the manager.
    while (m_AllClients.GetHeadItem(&client))
        DoDeleteClient(client);
}

// ---------------------------------------------------------------- lifecycle

int TRV_TikaDataClientManager::StartProcess()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        // A stopped manager takes the services as the settings hold them now.
        if (m_ProcessStatus.load() != 11 && m_Config)
            m_Services.Deserialize(m_Config->GetServices(), 0);
        if (m_Services.Count() == 0)
            return 1;
    }
    if (m_ProcessStatus.load() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::StartProcess: the client manager is already active");
        return 0;
    }
    m_ProcessStatus.store(11);
    uint32_t error = 0;
    if (!m_ClientWorker.StartProcess(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::StartProcess: cannot start the client worker (ERR:%" PRIu32 ")", error);
        return 0;
    }
    if (!m_RequestWorker.StartProcess(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::StartProcess: cannot start the request worker (ERR:%" PRIu32 ")",
                   error);
        return 0;
    }
    if (!m_ServiceWorker.StartProcess(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::StartProcess: cannot start the service worker (ERR:%" PRIu32 ")",
                   error);
        return 0;
    }
    return InitServiceList();
}

int TRV_TikaDataClientManager::StopAll()
{
    if (m_ProcessStatus.load() != 11)
        return 1;
    m_RequestWorker.StopAll();
    m_ClientWorker.StopAll();
    m_ServiceWorker.StopAll();
    ClearAll();
    m_ProcessStatus.store(1);
    return 1;
}

int TRV_TikaDataClientManager::InitServiceList()
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->GetEnabled())
            continue;
        uint32_t error = 0;
        if (!ConnectService(node->m_Item->GetServiceId(), &error))
            return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::UpdateConfig(uint32_t* /*error*/)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next)
        UpdateService(node->m_Item->GetServiceId());
    return 1;
}

int TRV_TikaDataClientManager::ClearAll()
{
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
            ids.push_back(node->m_Item->GetServiceId());
            node->m_Item->SetConnected(0);
            node->m_Item->SetProcessStatus(TRV_TIKA_SERVICE_DISCONNECTED);
        }
    }
    for (uint32_t id : ids) {
        TRV_TikaServiceStatus* status = nullptr;
        if (!m_Statuses.GetStatus(id, &status))
            continue;
        DoDeleteTikaClients(status);
        status->DoDisconnect();
    }
    m_Statuses.ClearAll();
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    // Clients still lent when the workers stopped go with the manager.
    for (auto* node = m_AllClients.GetHead(); node;) {
        auto* next = node->m_Next;
        TRV_TikaDataClient* client = node->m_Item;
        if (client->GetNumberOfUsers() == 0)
            DoDeleteClient(client);
        node = next;
    }
    return 1;
}

// ---------------------------------------------------------------- borrowers

int TRV_TikaDataClientManager::GetClient(const char* extension, const char* poolName, TRV_Event* abortEvent,
                                         TRV_TikaClient** client, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    if (!m_Config || m_Config->GetMode() == TRV_TIKA_MODE_DISABLED)
        return fail(TRV_ERR_EXTRACT_DISABLED);
    if (m_ProcessStatus.load() != 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::GetClient: the Tika manager is not active");
        return fail(TRV_ERR_INVALID);
    }
    auto* request = new (std::nothrow) TRV_TikaClientRequest(extension, poolName);
    if (!request || !request->IsValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::GetClient: cannot create client request");
        delete request;
        return fail(TRV_ERR_NO_MEMORY);
    }
    request->SetAbsTime(TRV_GetAbsTime());
    if (!m_RequestQueue.PushItem(request)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::GetClient: request queue overflow");
        delete request;
        return fail(TRV_ERR_INVALID);
    }
    while (request->GetReady()->Wait(kWaitStep) != TRV_WAIT_OBJECT) {
        bool aborted = abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT;
        bool stopped = m_ProcessStatus.load() != 11;
        if (!aborted && !stopped)
            continue;
        // Give the request up unless a worker has just finished it; from
        // then on the workers (or the pending list) free it.
        uint32_t status = request->GetProcessStatus();
        if ((status == TRV_TIKA_REQUEST_CREATED || status == TRV_TIKA_REQUEST_SERVING) &&
            request->ExchangeProcessStatus(status, TRV_TIKA_REQUEST_ABANDONED))
            return fail(aborted ? TRV_ERR_STOPPED : TRV_ERR_INVALID);
    }
    uint32_t status = request->GetProcessStatus();
    if (status == TRV_TIKA_REQUEST_FAILED) {
        uint32_t code = request->GetStatusCode();
        delete request;
        return fail(code);
    }
    if (status != TRV_TIKA_REQUEST_ASSIGNED) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::GetClient: invalid request process status - %" PRIu32, status);
        delete request;
        return fail(TRV_ERR_INVALID);
    }
    TRV_TikaDataClient* lent = request->GetClient();
    delete request;
    if (lent->GetNumberOfUsers() != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::GetClient: Internal error, Tika client user count - %" PRIu32,
                   lent->GetNumberOfUsers());
        return fail(TRV_ERR_INVALID);
    }
    *client = lent;
    return 1;
}

int TRV_TikaDataClientManager::ReleaseClient(TRV_TikaClient* borrowed, int success, uint32_t error)
{
    auto* client = static_cast<TRV_TikaDataClient*>(borrowed);
    if (!client)
        return 0;
    if (success) {
        client->SetProcessStatus(1);
    } else {
        client->SetProcessStatus(0);
        client->SetClientStatusCode(error);
    }
    // A full queue never strands the client: the client worker drains the
    // queue steadily, so the release waits for room while the manager runs.
    bool reported = false;
    while (!m_ClientQueue.PushItem(client)) {
        if (!reported) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::ReleaseClient: client queue overflow");
            reported = true;
        }
        if (m_ProcessStatus.load() != 11)
            return 0;
        TRV_Event pause(1, 0);
        pause.Wait(kReleaseRetry);
    }
    return 1;
}

// ---------------------------------------------------------------- request and client workers

void TRV_TikaDataClientManager::AssignClient(TRV_TikaClientRequest* request, TRV_TikaDataClient* client)
{
    request->SetClient(client);
    // Lent from here on, so that no service step deletes it meanwhile.
    client->AddUser();
    if (request->ExchangeProcessStatus(TRV_TIKA_REQUEST_SERVING, TRV_TIKA_REQUEST_ASSIGNED)) {
        request->GetReady()->Set();
        return;
    }
    // The waiter gave up: the client goes back to the free ones.
    client->DelUser();
    request->Destroy();
    m_ReadyClients.AddClient(client, client->GetClientId());
}

void TRV_TikaDataClientManager::FailRequest(TRV_TikaClientRequest* request, uint32_t code)
{
    request->SetStatusCode(code);
    if (request->ExchangeProcessStatus(TRV_TIKA_REQUEST_SERVING, TRV_TIKA_REQUEST_FAILED))
        request->GetReady()->Set();
    else
        request->Destroy();
}

int TRV_TikaDataClientManager::DoProcessClientRequest(TRV_TikaClientRequest* request)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    if (!request->ExchangeProcessStatus(TRV_TIKA_REQUEST_CREATED, TRV_TIKA_REQUEST_SERVING)) {
        request->Destroy();
        return 0;
    }
    TRV_List<uint32_t>* candidates = request->GetServiceList();
    int found = BuildServiceList(request->GetFileExt(), request->GetPoolName(), candidates);
    if (!found && strcmp(request->GetPoolName(), TRV_TIKA_DEFAULT_POOL) != 0)
        found = BuildServiceList(request->GetFileExt(), TRV_TIKA_DEFAULT_POOL, candidates);
    if (!found) {
        FailRequest(request, kNoService);
        return 0;
    }
    TRV_TikaDataClient* client = nullptr;
    if (m_ReadyClients.TakeRequestedClient(request, &client)) {
        AssignClient(request, client);
        return 1;
    }
    if (!m_Pending.AddRequest(request)) {
        FailRequest(request, TRV_ERR_NO_MEMORY);
        return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::DoProcessPendingRequests()
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaClientRequest* request = nullptr;
    TRV_TikaDataClient* client = nullptr;
    if (m_Pending.TakeClientRequest(&m_ReadyClients, &request, &client))
        AssignClient(request, client);
    return 1;
}

int TRV_TikaDataClientManager::BuildServiceList(const char* extension, const char* poolName, TRV_List<uint32_t>* list)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        TRV_TikaService* s = node->m_Item;
        if (s->GetEnabled() && s->GetConnected() && s->GetProcessCustomExtensions() && s->MatchExtension(extension) &&
            TRV_StrCompareNoCase(s->GetPoolName(), poolName))
            list->AddItemToTail(s->GetServiceId());
    }
    if (list->Count() > 0)
        return 1;
    if (!m_Config || !m_Config->MatchExtension(extension))
        return 0;
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        TRV_TikaService* s = node->m_Item;
        if (s->GetEnabled() && s->GetConnected() && !s->GetProcessCustomExtensions() &&
            TRV_StrCompareNoCase(s->GetPoolName(), poolName))
            list->AddItemToTail(s->GetServiceId());
    }
    return list->Count() > 0 ? 1 : 0;
}

int TRV_TikaDataClientManager::DoProcessClientRelease(TRV_TikaDataClient* client)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    client->DelUser();
    m_TotalFiles++;
    m_SentData += client->GetLastFileSize();
    m_RecvData += client->GetLastTextLength();
    if (client->GetProcessStatus() == 0) {
        if (client->GetClientStatusCode() != TRV_ERR_STOPPED)
            m_TotalErrors++;
        client->Disconnect();
        if (!client->Connect(m_ConnectTimeout, &m_StatusCode)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_TikaClientManager::DoProcessClientRelease: cannot reconnect to Tiak server on - %s:%d "
                       "(ERR:%" PRIu32 ")",
                       client->GetServerName(), client->GetPortNumber(), m_StatusCode);
            DoDeleteClient(client);
            return 1;
        }
        m_StatusCode = TRV_ERR_NONE;
    }
    if (client->GetDoDelete()) {
        DoDeleteClient(client);
        return 1;
    }
    TRV_TikaClientRequest* request = nullptr;
    if (m_Pending.TakeClientRequest(client, &request)) {
        AssignClient(request, client);
        return 1;
    }
    if (!m_ReadyClients.AddClient(client, client->GetClientId())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoProcessClientRelease: cannot add client %" PRIu32
                      " to the ready client list",
                   client->GetClientId());
        return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::DoDeleteClient(TRV_TikaDataClient* client)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    m_AllClients.RemoveClient(client->GetClientId());
    m_ReadyClients.RemoveClient(client->GetClientId());
    TRV_TikaServiceStatus* status = nullptr;
    if (m_Statuses.GetStatus(client->GetServiceId(), &status))
        status->RemoveClient(client);
    client->Destroy();
    return 1;
}

int TRV_TikaDataClientManager::DoDeleteClient(uint32_t clientId)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaDataClient* client = nullptr;
    if (!m_AllClients.GetClient(clientId, &client))
        return 1;
    if (client->GetNumberOfUsers() != 0)
        client->SetDoDelete(1);
    else
        DoDeleteClient(client);
    return 1;
}

// ---------------------------------------------------------------- service operations

int TRV_TikaDataClientManager::QueueServiceRequest(const char* name, uint32_t opCode, uint32_t serviceId,
                                                   uint16_t port, uint32_t clientId, int checkId, uint32_t* error)
{
    if (checkId) {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        TRV_TikaService* service = nullptr;
        if (!m_Services.GetService(serviceId, &service)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::%s: invalid service ID - %" PRIu32, name, serviceId);
            if (error)
                *error = TRV_ERR_INVALID;
            return 0;
        }
    }
    auto* request = new (std::nothrow) TRV_TikaServiceRequest(opCode);
    if (!request) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::%s: cannot create service request", name);
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    request->SetServiceId(serviceId);
    request->SetPortNumber(port);
    request->SetClientId(clientId);
    if (!m_ServiceQueue.PushItem(request)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::%s: service queue overflow", name);
        delete request;
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::ConnectService(uint32_t serviceId, uint32_t* error)
{
    return QueueServiceRequest("ConnectService", TRV_TIKA_OP_CONNECT_SERVICE, serviceId, 0, 0, 1, error);
}

int TRV_TikaDataClientManager::UpdateService(uint32_t serviceId)
{
    return QueueServiceRequest("UpdateServiceConfig", TRV_TIKA_OP_UPDATE_SERVICE, serviceId, 0, 0, 0, nullptr);
}

int TRV_TikaDataClientManager::DisconnectService(uint32_t serviceId)
{
    return QueueServiceRequest("DisconnectService", TRV_TIKA_OP_DISCONNECT_SERVICE, serviceId, 0, 0, 1, nullptr);
}

int TRV_TikaDataClientManager::RestartServers(uint32_t serviceId)
{
    return QueueServiceRequest("RestartServers", TRV_TIKA_OP_RESTART_SERVERS, serviceId, 0, 0, 1, nullptr);
}

int TRV_TikaDataClientManager::DeleteService(uint32_t serviceId)
{
    return QueueServiceRequest("DeleteService", TRV_TIKA_OP_DELETE_SERVICE, serviceId, 0, 0, 1, nullptr);
}

int TRV_TikaDataClientManager::ConnectClient(uint32_t serviceId, uint16_t port, uint32_t* error)
{
    return QueueServiceRequest("ConnectClient", TRV_TIKA_OP_CONNECT_CLIENT, serviceId, port, 0, 1, error);
}

int TRV_TikaDataClientManager::DeleteClient(uint32_t clientId)
{
    return QueueServiceRequest("DeleteClient", TRV_TIKA_OP_DELETE_CLIENT, 0, 0, clientId, 0, nullptr);
}

int TRV_TikaDataClientManager::DoServiceRequest(TRV_TikaServiceRequest* request)
{
    uint32_t error = 0;
    switch (request->GetOpCode()) {
    case TRV_TIKA_OP_CONNECT_SERVICE:
        return DoConnectService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_CHECK_SERVICE:
        return DoCheckService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_UPDATE_SERVICE:
        return DoUpdateService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_DISCONNECT_SERVICE:
        return DoDisconnectService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_RESTART_SERVERS:
        return DoRestartServers(request->GetServiceId(), &error);
    case TRV_TIKA_OP_DELETE_SERVICE:
        return DoDeleteService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_CONNECT_CLIENT:
        return DoConnectClient(request->GetServiceId(), request->GetPortNumber(), &error);
    case TRV_TIKA_OP_DELETE_CLIENT:
        return DoDeleteClient(request->GetClientId());
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientWorker::DoManageServices: invalid request op code - %" PRIu32,
                   request->GetOpCode());
        return 0;
    }
}

int TRV_TikaDataClientManager::CopyService(uint32_t serviceId, TRV_TikaService* copy)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service))
        return 0;
    return copy->SetContent(service, 1);
}

void TRV_TikaDataClientManager::SetServiceState(uint32_t serviceId, int connected)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service))
        return;
    service->SetConnected(connected);
    service->SetProcessStatus(connected ? TRV_TIKA_SERVICE_CONNECTED : TRV_TIKA_SERVICE_DISCONNECTED);
    if (!connected) {
        service->SetErrorServers(0);
        service->SetActiveServers(0);
        service->SetMemoryUsage(0);
        service->SetUpTime(0);
    }
}

int TRV_TikaDataClientManager::DoConnectService(uint32_t serviceId, uint32_t* error)
{
    TRV_TikaService service;
    if (!CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_TikaServiceStatus* status = nullptr;
    if (!m_Statuses.GetStatus(serviceId, &status) && !m_Statuses.AddStatus(&service, &status)) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!status->IsConnected()) {
        if (!status->DoConnect(&m_StatusCode)) {
            *error = m_StatusCode;
            return 0;
        }
        SetServiceState(serviceId, 1);
        TRV_REPORT(TRV_LEVEL_INFO, "Connected to Tika service %" PRIu32 " @ %s:%d", serviceId, status->GetService()->GetHostName(),
                   status->GetService()->GetControlPort());
    }
    TRV_TikaInterface* control = status->GetInterface();
    if (!control) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectService: no interface for service - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint32_t serviceStatus = 0;
    uint32_t errors = 0;
    uint32_t active = 0;
    uint64_t memory = 0;
    uint64_t upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    if (!control->GetServiceStatus(&serviceStatus, &errors, &active, &memory, &upTime, &servers)) {
        *error = kRequestFailed;
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> held(servers);
    int result = DoValidateServers(status, servers, &m_StatusCode);
    if (!result)
        *error = m_StatusCode;
    else
        m_StatusCode = TRV_ERR_NONE;  // the status is the last step's, not the first failure's
    return result;
}

int TRV_TikaDataClientManager::IsServerAsConfigured(const TRV_TikaServer* server, const TRV_TikaService* service)
{
    if (server->GetHeapSize() != service->GetHeapSize() ||
        server->GetJavaOptions() != (m_Config ? m_Config->GetJavaOptions() : ""))
        return 0;
    // The host keeps the absolute path of a JAR named relative to it.
    const std::string& file = server->GetFileName();
    std::string wanted = service->GetFileName();
    if (file == wanted)
        return 1;
    return !wanted.empty() && wanted[0] != '/' && file.size() > wanted.size() &&
                   file.compare(file.size() - wanted.size(), wanted.size(), wanted) == 0 &&
                   file[file.size() - wanted.size() - 1] == '/'
               ? 1
               : 0;
}

void TRV_TikaDataClientManager::DeleteClientOnPort(TRV_TikaServiceStatus* status, uint16_t port)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaDataClient* client = nullptr;
    while (status->GetClientByPort(port, &client)) {
        if (client->GetNumberOfUsers() != 0) {
            client->SetDoDelete(1);
            status->RemoveClient(client);
        } else {
            DoDeleteClient(client);
        }
    }
}

int TRV_TikaDataClientManager::DoValidateServers(TRV_TikaServiceStatus* status, TRV_ConfigObj* serversObject,
                                                 uint32_t* error)
{
    TRV_TikaService* service = status->GetService();
    TRV_TikaInterface* control = status->GetInterface();
    TRV_TikaServerList servers;
    if (!control || !serversObject || !servers.Deserialize(serversObject)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoValidateServers: cannot deserialize servers for service - %s(%" PRIu32
                      ")",
                   service->GetHostName(), service->GetServiceId());
        *error = TRV_ERR_INVALID;
        return 0;
    }
    const uint32_t first = service->GetDataPort();
    const uint32_t count = service->GetNumOfServers();
    auto inRange = [&](uint16_t port) {
        return static_cast<uint16_t>(port - first) < count ? 1 : 0;
    };
    // Servers on no data port of the service go, and so do servers on a
    // data port that run another JAR, heap size or options: the host keeps
    // a listed port's server as it is, so a change is applied by deleting
    // the server and adding it again.
    for (auto* node = servers.GetHead(); node;) {
        auto* next = node->m_Next;
        TRV_TikaServer* server = node->m_Item;
        uint16_t port = server->GetPortNumber();
        if (!inRange(port) || !IsServerAsConfigured(server, service)) {
            DeleteClientOnPort(status, port);
            if (!control->DeleteServer(server->GetServerId())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoValidateServers: cannot delete server %d from service - %s(%"
                              PRIu32 ")",
                           port, service->GetHostName(), service->GetServiceId());
                *error = kRequestFailed;
                return 0;
            }
            TRV_REPORT(TRV_LEVEL_INFO, "Delete Tika server %d from service - %s(%" PRIu32 ")", port, service->GetHostName(),
                       service->GetServiceId());
            servers.DeleteServer(server->GetServerId());
        }
        node = next;
    }
    if (count == 0)
        return 1;
    uint32_t changes = 0;
    for (uint32_t i = 0; i < count; i++) {
        auto port = static_cast<uint16_t>(first + i);
        TRV_TikaServer* server = nullptr;
        uint32_t serverStatus = 0;
        uint32_t code = 0;
        if (!servers.GetServerByPort(port, &server)) {
            uint32_t serverId = 0;
            if (!control->AddServer(service->GetFileName(), port, service->GetHeapSize(),
                                    m_Config ? m_Config->GetJavaOptions() : "", &serverId, &serverStatus, &code) ||
                serverStatus != 1) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoValidateServers: cannot add Tika server %d for service - "
                              "%s(%" PRIu32 ")",
                           port, service->GetHostName(), service->GetServiceId());
                *error = TRV_ERR_INVALID;
                return 0;
            }
            TRV_REPORT(TRV_LEVEL_INFO, "Add Tika server %" PRIu32 " on port %d to service - %s(%" PRIu32 ")", serverId, port,
                       service->GetHostName(), service->GetServiceId());
            changes++;
        } else if (server->GetProcessStatus() != TRV_TIKA_SERVER_ACTIVE) {
            if (!control->StartServer(server->GetServerId(), &serverStatus, &code)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoValidateServers: cannot start server %d on service - %s(%" PRIu32
                              ")",
                           port, service->GetHostName(), service->GetServiceId());
                *error = kRequestFailed;
                return 0;
            }
            if (serverStatus != 1) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoValidateServers: cannot start server %d on service - %s(%" PRIu32
                              ") ERR:%" PRIu32,
                           port, service->GetHostName(), service->GetServiceId(), code);
                *error = code;
                return 0;
            }
            changes++;
        }
    }
    if (changes == 0)
        return 1;
    return QueueMissingClients(status, error);
}

int TRV_TikaDataClientManager::QueueMissingClients(TRV_TikaServiceStatus* status, uint32_t* error)
{
    TRV_TikaService* service = status->GetService();
    for (uint32_t i = 0; i < service->GetNumOfServers(); i++) {
        auto port = static_cast<uint16_t>(service->GetDataPort() + i);
        TRV_TikaDataClient* client = nullptr;
        int has = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
            has = status->GetClientByPort(port, &client);
        }
        if (!has && !ConnectClient(service->GetServiceId(), port, error))
            return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::DoDisableServers(TRV_TikaServiceStatus* status, TRV_ConfigObj* serversObject,
                                                uint32_t* error)
{
    TRV_TikaService* service = status->GetService();
    TRV_TikaInterface* control = status->GetInterface();
    TRV_TikaServerList servers;
    if (!control || !serversObject || !servers.Deserialize(serversObject)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoDisableServers: cannot deserialize servers for service - %s(%" PRIu32
                      ")",
                   service->GetHostName(), service->GetServiceId());
        *error = TRV_ERR_INVALID;
        return 0;
    }
    for (auto* node = servers.GetHead(); node; node = node->m_Next) {
        uint16_t port = node->m_Item->GetPortNumber();
        DeleteClientOnPort(status, port);
        control->DeleteServer(node->m_Item->GetServerId());
        TRV_REPORT(TRV_LEVEL_INFO, "Delete Tika server %d from service - %s(%" PRIu32 ")", port, service->GetHostName(),
                   service->GetServiceId());
    }
    return 1;
}

int TRV_TikaDataClientManager::DoCheckService(uint32_t serviceId, uint32_t* error)
{
    TRV_TikaService service;
    if (!CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoCheckService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_TikaServiceStatus* status = nullptr;
    if (!m_Statuses.GetStatus(serviceId, &status) || !status->IsConnected()) {
        *error = kNotConnected;
        return 0;
    }
    return DoCheckService(&service, status, error);
}

int TRV_TikaDataClientManager::DoCheckService(TRV_TikaService* service, TRV_TikaServiceStatus* status,
                                              uint32_t* error)
{
    TRV_TikaInterface* control = status->GetInterface();
    if (!control) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoCheckService: no interface for service - %" PRIu32,
                   service->GetServiceId());
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint32_t serviceStatus = 0;
    uint32_t errors = 0;
    uint32_t active = 0;
    uint64_t memory = 0;
    uint64_t upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    if (!control->GetServiceStatus(&serviceStatus, &errors, &active, &memory, &upTime, &servers)) {
        *error = kRequestFailed;
        return 0;
    }
    delete servers;
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        TRV_TikaService* configured = nullptr;
        if (m_Services.GetService(service->GetServiceId(), &configured)) {
            configured->SetErrorServers(errors);
            configured->SetActiveServers(active);
            configured->SetMemoryUsage(memory);
            configured->SetUpTime(upTime);
        }
    }
    if (active == 0)
        return 1;
    return QueueMissingClients(status, error);
}

int TRV_TikaDataClientManager::DoCheckConnectedServices(uint32_t* /*error*/)
{
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        for (auto* node = m_Services.GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetServiceId());
    }
    for (uint32_t id : ids) {
        TRV_TikaServiceStatus* status = nullptr;
        TRV_TikaService service;
        if (!m_Statuses.GetStatus(id, &status) || !status->IsConnected() || !CopyService(id, &service))
            continue;
        uint32_t error = 0;
        if (!DoCheckService(&service, status, &error))
            DisconnectService(id);
    }
    return 1;
}

int TRV_TikaDataClientManager::DoCheckDisconnectedServices(uint32_t* error)
{
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
            if (node->m_Item->GetEnabled())
                ids.push_back(node->m_Item->GetServiceId());
        }
    }
    for (uint32_t id : ids) {
        TRV_TikaServiceStatus* status = nullptr;
        if (m_Statuses.GetStatus(id, &status) && status->IsConnected())
            continue;
        if (!ConnectService(id, &m_StatusCode)) {
            *error = m_StatusCode;
            return 0;
        }
    }
    return 1;
}

int TRV_TikaDataClientManager::SyncService(uint32_t serviceId)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaServiceList fresh;
    if (m_Config)
        fresh.Deserialize(m_Config->GetServices(), 0);
    TRV_TikaService* changed = nullptr;
    TRV_TikaService* service = nullptr;
    int known = m_Services.GetService(serviceId, &service);
    if (!fresh.GetService(serviceId, &changed))
        return known ? 2 : 0;
    if (known)
        return service->SetContent(changed, 0);
    auto* copy = new (std::nothrow) TRV_TikaService(*changed);
    if (!copy || !m_Services.AddItemToTail(copy, copy->GetHostName(), copy->GetServiceId())) {
        delete copy;
        return 0;
    }
    return 1;
}

int TRV_TikaDataClientManager::DoUpdateService(uint32_t serviceId, uint32_t* error)
{
    // The settings in the configuration are the ones to follow: a service
    // gone from them is deleted, a new one taken in.
    int synced = SyncService(serviceId);
    if (synced == 2)
        return DoDeleteService(serviceId, error);
    TRV_TikaService service;
    if (!synced || !CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoUpdateService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_TikaServiceStatus* status = nullptr;
    if (!m_Statuses.GetStatus(serviceId, &status)) {
        *error = kNotConnected;
        return 0;
    }
    if (!status->UpdateService(&service)) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (!status->IsConnected()) {
        *error = kNotConnected;
        return 0;
    }
    return service.GetEnabled() ? DoUpdateService(status, error) : DoDisableService(status, error);
}

int TRV_TikaDataClientManager::DoUpdateService(TRV_TikaServiceStatus* status, uint32_t* error)
{
    return DoServersStep(status, 1, error);
}

int TRV_TikaDataClientManager::DoDisableService(TRV_TikaServiceStatus* status, uint32_t* error)
{
    return DoServersStep(status, 0, error);
}

int TRV_TikaDataClientManager::DoServersStep(TRV_TikaServiceStatus* status, int enabled, uint32_t* error)
{
    TRV_TikaService* service = status->GetService();
    TRV_TikaInterface* control = status->GetInterface();
    if (!control) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::%s: no interface for service - %" PRIu32,
                   enabled ? "DoUpdateService" : "DoDisableService", service->GetServiceId());
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s Tika service - %s(%" PRIu32 ")", enabled ? "Update" : "Disable", service->GetHostName(),
               service->GetServiceId());
    uint32_t serviceStatus = 0;
    uint32_t errors = 0;
    uint32_t active = 0;
    uint64_t memory = 0;
    uint64_t upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    if (!control->GetServiceStatus(&serviceStatus, &errors, &active, &memory, &upTime, &servers)) {
        *error = kRequestFailed;
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> held(servers);
    int result = enabled ? DoValidateServers(status, servers, &m_StatusCode)
                         : DoDisableServers(status, servers, &m_StatusCode);
    if (!result)
        *error = m_StatusCode;
    else
        m_StatusCode = TRV_ERR_NONE;
    return result;
}

int TRV_TikaDataClientManager::DoDeleteTikaClients(TRV_TikaServiceStatus* status)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    while (TRV_TikaDataClient* client = status->GetClients()->GetHead() ? status->GetClients()->GetHead()->m_Item
                                                                          : nullptr) {
        if (client->GetNumberOfUsers() != 0) {
            client->SetDoDelete(1);
            status->RemoveClient(client);
        } else {
            DoDeleteClient(client);
        }
    }
    return 1;
}

int TRV_TikaDataClientManager::DoDisconnectService(uint32_t serviceId, uint32_t* error)
{
    TRV_TikaService service;
    if (!CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoDisonnectService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_TikaServiceStatus* status = nullptr;
    if (!m_Statuses.GetStatus(serviceId, &status))
        return 1;
    DoDeleteTikaClients(status);
    if (status->IsConnected()) {
        status->DoDisconnect();
        SetServiceState(serviceId, 0);
        TRV_REPORT(TRV_LEVEL_INFO, "Disconnect Tika service %" PRIu32 " @ %s:%d", serviceId, status->GetService()->GetHostName(),
                   status->GetService()->GetControlPort());
    }
    m_Statuses.RemoveStatus(serviceId);
    delete status;
    return 1;
}

int TRV_TikaDataClientManager::DoRestartServers(uint32_t serviceId, uint32_t* error)
{
    // The next round of connections connects it again and adds its servers.
    return DoDisconnectService(serviceId, error);
}

int TRV_TikaDataClientManager::DoDeleteService(uint32_t serviceId, uint32_t* error)
{
    TRV_TikaService service;
    if (!CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoDeleteService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Tika service %" PRIu32 " @ %s:%d", serviceId, service.GetHostName(),
               service.GetControlPort());
    TRV_TikaServiceStatus* status = nullptr;
    if (m_Statuses.GetStatus(serviceId, &status)) {
        DoDeleteTikaClients(status);
        status->DoDisconnect();
        m_Statuses.RemoveStatus(serviceId);
        delete status;
    }
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    m_Services.DeleteService(serviceId);
    return 1;
}

int TRV_TikaDataClientManager::DoConnectClient(uint32_t serviceId, uint16_t port, uint32_t* error)
{
    TRV_TikaService service;
    if (!CopyService(serviceId, &service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectClient: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_TikaServiceStatus* status = nullptr;
    if (!m_Statuses.GetStatus(serviceId, &status)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectClient: no status for service - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
        TRV_TikaDataClient* existing = nullptr;
        if (status->GetClientByPort(port, &existing))
            return 1;
    }
    TRV_TikaDataClient* client = nullptr;
    uint32_t connectError = 0;
    if (!DoConnectClient(status->GetService()->GetHostName(), port, &client, &connectError)) {
        if (connectError == TRV_ERR_NO_MEMORY) {
            *error = connectError;
            return 0;
        }
        TRV_REPORT(TRV_LEVEL_INFO, "Waiting for Tika server on - %s:%d", status->GetService()->GetHostName(), port);
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    client->SetServiceId(serviceId);
    client->SetClientId(m_NextClientId++);
    if (!m_AllClients.AddClient(client, client->GetClientId())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectClient: cannot add client to the client list");
        client->Destroy();
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!status->AddClient(client, &m_StatusCode)) {
        *error = m_StatusCode;
        m_AllClients.RemoveClient(client->GetClientId());
        client->Destroy();
        return 0;
    }
    m_StatusCode = TRV_ERR_NONE;
    if (!m_ReadyClients.AddClient(client, client->GetClientId())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectClient: cannot add client %" PRIu32
                      " to the ready client list",
                   client->GetClientId());
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Connected to Tika server on - %s:%d", status->GetService()->GetHostName(), port);
    return 1;
}

int TRV_TikaDataClientManager::DoConnectClient(const char* hostName, uint16_t port, TRV_TikaDataClient** client,
                                               uint32_t* error)
{
    auto* made = new (std::nothrow) TRV_TikaDataClient(m_Config, hostName, port);
    if (!made || !made->IsValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientManager::DoConnectClient: cannot create Tika client object");
        delete made;
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!made->Connect(m_ConnectTimeout, error)) {
        delete made;
        return 0;
    }
    if (!made->InitDataBuffer()) {
        delete made;
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    *client = made;
    return 1;
}

// ---------------------------------------------------------------- status

int TRV_TikaDataClientManager::GetStatus(TRV_ConfigObj* object)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    char sent[TRV_TIKA_NAME_SIZE];
    char recv[TRV_TIKA_NAME_SIZE];
    TRV_FormatSize(m_SentData, sent, sizeof(sent));
    TRV_FormatSize(m_RecvData, recv, sizeof(recv));
    object->AddField("Tika Mode", m_Config ? m_Config->GetMode() : 0u, 1);
    object->AddField("Tika Extensions", m_Config ? m_Config->GetFileExtensions() : "", 1);
    object->AddField("Total Services", m_Services.Count(), 1);
    object->AddField("Enabled Services", m_Services.GetEnabledServices(), 1);
    object->AddField("Active Services", m_Statuses.GetStatusCount(), 1);
    object->AddField("TCM Process Status", m_ProcessStatus.load(), 1);
    object->AddField("TCM Status Code", m_StatusCode, 1);
    object->AddField("TCM Request Queue", m_RequestQueue.Count(), 1);
    object->AddField("TCM Client Queue", m_ClientQueue.Count(), 1);
    object->AddField("TCM Service Queue", m_ServiceQueue.Count(), 1);
    object->AddField("Pending Requests", m_Pending.GetRequestCount(), 1);
    object->AddField("Total Clients", m_AllClients.GetNumOfClients(), 1);
    object->AddField("Ready Clients", m_ReadyClients.GetNumOfClients(), 1);
    object->AddField("Total Errors", m_TotalErrors, 1);
    object->AddField("Total Files", m_TotalFiles, 1);
    object->AddField("Data Sent", sent, 1);
    object->AddField("Data Recv", recv, 1);
    return 1;
}

int TRV_TikaDataClientManager::GetServices(TRV_TikaServiceList* services)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    *services = m_Services;
    return 1;
}
