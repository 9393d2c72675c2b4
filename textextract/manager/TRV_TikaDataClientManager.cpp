#include "manager/TRV_TikaDataClientManager.h"

#include <cinttypes>
#include <cstring>
#include <new>

#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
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

constexpr uint32_t kNoService = 100186;
constexpr uint32_t kNotConnected = 100187;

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
        if (m_Services.Count() == 0)
            return 1;
    }
    if (m_ProcessStatus.load() == 11) {
        TRV_REPORT(5, "TRV_TikaClientManager::StartProcess: the client manager is already active");
        return 0;
    }
    m_ProcessStatus.store(11);
    uint32_t error = 0;
    if (!m_ClientWorker.StartProcess(&error)) {
        TRV_REPORT(5, "TRV_TikaClientManager::StartProcess: cannot start the client worker (ERR:%" PRIu32 ")", error);
        return 0;
    }
    if (!m_RequestWorker.StartProcess(&error)) {
        TRV_REPORT(5, "TRV_TikaClientManager::StartProcess: cannot start the request worker (ERR:%" PRIu32 ")",
                   error);
        return 0;
    }
    if (!m_ServiceWorker.StartProcess(&error)) {
        TRV_REPORT(5, "TRV_TikaClientManager::StartProcess: cannot start the service worker (ERR:%" PRIu32 ")",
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
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        DoDeleteTikaClients(node->m_Item->GetServiceId());
        node->m_Item->SetConnected(0);
        node->m_Item->SetProcessStatus(TRV_TIKA_SERVICE_DISCONNECTED);
    }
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
        TRV_REPORT(5, "TRV_TikaClientManager::GetClient: the Tika manager is not active");
        return fail(TRV_ERR_INVALID);
    }
    auto* request = new (std::nothrow) TRV_TikaClientRequest(extension, poolName);
    if (!request || !request->IsValid()) {
        TRV_REPORT(5, "TRV_TikaClientManager::GetClient: cannot create client request");
        delete request;
        return fail(TRV_ERR_NO_MEMORY);
    }
    request->SetAbsTime(TRV_GetAbsTime());
    if (!m_RequestQueue.PushItem(request)) {
        TRV_REPORT(5, "TRV_TikaClientManager::GetClient: request queue overflow");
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
        TRV_REPORT(5, "TRV_TikaClientManager::GetClient: invalid request process status - %" PRIu32, status);
        delete request;
        return fail(TRV_ERR_INVALID);
    }
    TRV_TikaDataClient* lent = request->GetClient();
    delete request;
    if (lent->GetNumberOfUsers() != 1) {
        TRV_REPORT(5, "TRV_TikaClientManager::GetClient: Internal error, Tika client user count - %" PRIu32,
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
            TRV_REPORT(5, "TRV_TikaClientManager::ReleaseClient: client queue overflow");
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
            TRV_REPORT(5,
                       "TRV_TikaClientManager::DoProcessClientRelease: cannot reconnect to Tiak server on - %s:%d "
                       "(ERR:%" PRIu32 ")",
                       client->GetServerName(), client->GetPortNumber(), m_StatusCode);
            DoDeleteClient(client);
            return 1;
        }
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
        TRV_REPORT(5, "TRV_TikaClientManager::DoProcessClientRelease: cannot add client %" PRIu32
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
            TRV_REPORT(5, "TRV_TikaClientManager::%s: invalid service ID - %" PRIu32, name, serviceId);
            if (error)
                *error = TRV_ERR_INVALID;
            return 0;
        }
    }
    auto* request = new (std::nothrow) TRV_TikaServiceRequest(opCode);
    if (!request) {
        TRV_REPORT(5, "TRV_TikaClientManager::%s: cannot create service request", name);
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    request->SetServiceId(serviceId);
    request->SetPortNumber(port);
    request->SetClientId(clientId);
    if (!m_ServiceQueue.PushItem(request)) {
        TRV_REPORT(5, "TRV_TikaClientManager::%s: service queue overflow", name);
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
        return DoCheckConnectedServices(&error);
    case TRV_TIKA_OP_UPDATE_SERVICE:
        return DoUpdateService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_DISCONNECT_SERVICE:
    case TRV_TIKA_OP_RESTART_SERVERS:
        return DoDisconnectService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_DELETE_SERVICE:
        return DoDeleteService(request->GetServiceId(), &error);
    case TRV_TIKA_OP_CONNECT_CLIENT:
        return DoConnectClient(request->GetServiceId(), request->GetPortNumber(), &error);
    case TRV_TIKA_OP_DELETE_CLIENT:
        return DoDeleteClient(request->GetClientId());
    default:
        TRV_REPORT(5, "TRV_TikaClientWorker::DoManageServices: invalid request op code - %" PRIu32,
                   request->GetOpCode());
        return 0;
    }
}

int TRV_TikaDataClientManager::HasClientOnPort(uint32_t serviceId, uint16_t port)
{
    for (auto* node = m_AllClients.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetServiceId() == serviceId && node->m_Item->GetPortNumber() == port)
            return 1;
    }
    return 0;
}

uint32_t TRV_TikaDataClientManager::ConnectMissingClients(TRV_TikaService* service)
{
    uint32_t connected = 0;
    for (uint32_t i = 0; i < service->GetNumOfServers(); i++) {
        auto port = static_cast<uint16_t>(service->GetDataPort() + i);
        uint32_t error = 0;
        if (HasClientOnPort(service->GetServiceId(), port) ||
            DoConnectClient(service->GetServiceId(), port, &error))
            connected++;
    }
    return connected;
}

int TRV_TikaDataClientManager::DoConnectService(uint32_t serviceId, uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service)) {
        TRV_REPORT(5, "TRV_TikaClientManager::DoConnectService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (service->GetConnected())
        return 1;
    uint32_t connected = ConnectMissingClients(service);
    if (connected == 0) {
        *error = kNotConnected;
        m_StatusCode = kNotConnected;
        return 0;
    }
    service->SetConnected(1);
    service->SetProcessStatus(TRV_TIKA_SERVICE_CONNECTED);
    service->SetActiveServers(connected);
    service->SetErrorServers(service->GetNumOfServers() - connected);
    TRV_REPORT(3, "Connected to Tika service %" PRIu32 " @ %s:%d", serviceId, service->GetHostName(),
               service->GetDataPort());
    return 1;
}

int TRV_TikaDataClientManager::DoUpdateService(uint32_t serviceId, uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    // The settings may have changed anything: the service is connected
    // again from its new definition.
    TRV_TikaServiceList fresh;
    if (m_Config)
        fresh.Deserialize(m_Config->GetServices(), 0);
    TRV_TikaService* changed = nullptr;
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service) && !fresh.GetService(serviceId, &changed)) {
        TRV_REPORT(5, "TRV_TikaClientManager::DoUpdateService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (service)
        DoDisconnectService(serviceId, error);
    if (fresh.GetService(serviceId, &changed)) {
        if (service) {
            service->SetContent(changed, 0);
        } else {
            auto* copy = new (std::nothrow) TRV_TikaService(*changed);
            if (!copy || !m_Services.AddItemToTail(copy, copy->GetHostName(), copy->GetServiceId())) {
                delete copy;
                *error = TRV_ERR_NO_MEMORY;
                return 0;
            }
            service = copy;
        }
    } else {
        return DoDeleteService(serviceId, error);
    }
    if (!service->GetEnabled())
        return 1;
    return DoConnectService(serviceId, error);
}

int TRV_TikaDataClientManager::DoDeleteTikaClients(uint32_t serviceId)
{
    for (auto* node = m_AllClients.GetHead(); node;) {
        auto* next = node->m_Next;
        TRV_TikaDataClient* client = node->m_Item;
        if (client->GetServiceId() == serviceId) {
            if (client->GetNumberOfUsers() != 0)
                client->SetDoDelete(1);
            else
                DoDeleteClient(client);
        }
        node = next;
    }
    return 1;
}

int TRV_TikaDataClientManager::DoDisconnectService(uint32_t serviceId, uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service)) {
        TRV_REPORT(5, "TRV_TikaClientManager::DoDisonnectService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    DoDeleteTikaClients(serviceId);
    if (service->GetConnected()) {
        service->SetConnected(0);
        service->SetProcessStatus(TRV_TIKA_SERVICE_DISCONNECTED);
        service->SetErrorServers(0);
        service->SetActiveServers(0);
        service->SetMemoryUsage(0);
        service->SetUpTime(0);
        TRV_REPORT(3, "Disconnect Tika service %" PRIu32 " @ %s:%d", serviceId, service->GetHostName(),
                   service->GetDataPort());
    }
    return 1;
}

int TRV_TikaDataClientManager::DoDeleteService(uint32_t serviceId, uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service)) {
        TRV_REPORT(5, "TRV_TikaClientManager::DoDeleteService: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    TRV_REPORT(3, "Delete Tika service %" PRIu32 " @ %s:%d", serviceId, service->GetHostName(),
               service->GetDataPort());
    DoDisconnectService(serviceId, error);
    m_Services.DeleteService(serviceId);
    return 1;
}

int TRV_TikaDataClientManager::DoConnectClient(uint32_t serviceId, uint16_t port, uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    TRV_TikaService* service = nullptr;
    if (!m_Services.GetService(serviceId, &service)) {
        TRV_REPORT(5, "TRV_TikaClientManager::DoConnectClient: invalid service ID - %" PRIu32, serviceId);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (HasClientOnPort(serviceId, port))
        return 1;
    auto* client = new (std::nothrow) TRV_TikaDataClient(m_Config, service->GetHostName(), port);
    if (!client) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!client->Connect(m_ConnectTimeout, error) || !client->InitDataBuffer()) {
        delete client;
        if (*error == 0)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    client->SetServiceId(serviceId);
    client->SetClientId(m_NextClientId++);
    m_AllClients.AddClient(client, client->GetClientId());
    m_ReadyClients.AddClient(client, client->GetClientId());
    return 1;
}

int TRV_TikaDataClientManager::DoCheckConnectedServices(uint32_t* /*error*/)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        TRV_TikaService* service = node->m_Item;
        if (!service->GetConnected())
            continue;
        uint32_t connected = ConnectMissingClients(service);
        service->SetActiveServers(connected);
        service->SetErrorServers(service->GetNumOfServers() - connected);
        // A service none of whose servers answers is disconnected and
        // tried again later.
        if (connected == 0)
            DisconnectService(service->GetServiceId());
    }
    return 1;
}

int TRV_TikaDataClientManager::DoCheckDisconnectedServices(uint32_t* error)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next) {
        TRV_TikaService* service = node->m_Item;
        if (!service->GetEnabled() || service->GetConnected())
            continue;
        if (!ConnectService(service->GetServiceId(), &m_StatusCode)) {
            *error = m_StatusCode;
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- status

int TRV_TikaDataClientManager::GetStatus(TRV_ConfigObj* object)
{
    std::lock_guard<std::recursive_mutex> lock(m_ServiceLock);
    uint32_t active = 0;
    for (auto* node = m_Services.GetHead(); node; node = node->m_Next)
        active += node->m_Item->GetConnected() ? 1 : 0;
    char sent[TRV_TIKA_NAME_SIZE];
    char recv[TRV_TIKA_NAME_SIZE];
    TRV_FormatSize(m_SentData, sent, sizeof(sent));
    TRV_FormatSize(m_RecvData, recv, sizeof(recv));
    object->AddField("Tika Mode", m_Config ? m_Config->GetMode() : 0u, 1);
    object->AddField("Tika Extensions", m_Config ? m_Config->GetFileExtensions() : "", 1);
    object->AddField("Total Services", m_Services.Count(), 1);
    object->AddField("Enabled Services", m_Services.GetEnabledServices(), 1);
    object->AddField("Active Services", active, 1);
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
