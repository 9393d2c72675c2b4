// TRV_TikaDataClientManager: the client side of text extraction inside the
// server. It keeps data clients connected to the extraction servers of the
// configured services, lends one to a caller that wants a document's text
// (GetClient) and takes it back (ReleaseClient). No network work happens on
// a caller's thread: three workers (TRV_TikaClientWorker) match queued
// requests with free clients, take released clients back, and connect,
// check and disconnect services; callers and workers meet only through
// three bounded queues and each request's ready event.
//
// A service is a host running the text-extraction service host program: the
// manager connects to its control port, has it run one extraction server
// per data port DataPort .. DataPort+NumOfServers-1 and opens one data
// client per port. Services not connected are tried again about every
// three seconds, connected ones checked every second; a check that cannot
// reach the host disconnects the service until it answers again.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "containers/TRV_FastDataQueue.h"
#include "manager/TRV_TikaClientWorker.h"
#include "manager/TRV_TikaStatusList.h"
#include "pool/TRV_TikaClientList.h"
#include "pool/TRV_TikaRequestList.h"
#include "settings/TRV_TikaServiceList.h"
#include "tika/TRV_TikaClientManager.h"

class TRV_ConfigObj;
class TRV_TikaClientRequest;
class TRV_TikaDataClient;
class TRV_TikaServer;
class TRV_TikaServiceRequest;

constexpr uint32_t TRV_TIKA_QUEUE_SIZE = 64;
constexpr uint32_t TRV_TIKA_CONNECT_TIMEOUT = 1000;

class TRV_TikaDataClientManager : public TRV_TikaClientManager {
public:
    // The settings stay the caller's and must outlive the manager; the
    // services are read from them by StartProcess of a stopped manager
    // (the caller keeps the settings unchanged meanwhile) and by the
    // service worker's updates.
    explicit TRV_TikaDataClientManager(TRV_TikaConfigHbk* config);
    ~TRV_TikaDataClientManager() override;
    TRV_TikaDataClientManager(const TRV_TikaDataClientManager&) = delete;
    TRV_TikaDataClientManager& operator=(const TRV_TikaDataClientManager&) = delete;

    // ---- lifecycle
    int StartProcess();
    int StopAll();
    int InitServiceList();
    // Reads the services of the settings again and queues an update of
    // each.
    int UpdateConfig(uint32_t* error);
    int ClearAll();

    // ---- borrowers
    TRV_TikaConfigHbk* GetTikaConfig() override { return m_Config; }
    int GetClient(const char* extension, const char* poolName, TRV_Event* abortEvent, TRV_TikaClient** client,
                  uint32_t* error) override;
    int ReleaseClient(TRV_TikaClient* client, int success, uint32_t error) override;

    // ---- service operations, queued for the service worker
    int ConnectService(uint32_t serviceId, uint32_t* error);
    int UpdateService(uint32_t serviceId);
    int DisconnectService(uint32_t serviceId);
    int RestartServers(uint32_t serviceId);
    int DeleteService(uint32_t serviceId);
    int ConnectClient(uint32_t serviceId, uint16_t port, uint32_t* error);
    int DeleteClient(uint32_t clientId);

    // ---- status
    int GetStatus(TRV_ConfigObj* object);
    int GetClients(TRV_ConfigObj* object) { return m_AllClients.GetStatus(object); }
    int GetRequests(TRV_ConfigObj* object) { return m_Pending.GetStatus(object); }
    // A copy of the services with their status fields.
    int GetServices(TRV_TikaServiceList* services);
    static int IsTikaError(uint32_t code) { return code >= 100185 && code <= 100190 ? 1 : 0; }

    TRV_FastDataQueue<TRV_TikaDataClient*>* GetClientQueue() { return &m_ClientQueue; }
    TRV_FastDataQueue<TRV_TikaClientRequest*>* GetRequestQueue() { return &m_RequestQueue; }
    TRV_FastDataQueue<TRV_TikaServiceRequest*>* GetServiceQueue() { return &m_ServiceQueue; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    uint32_t GetPendingRequestCount() { return m_Pending.GetRequestCount(); }
    uint32_t GetReadyClientCount() { return m_ReadyClients.GetNumOfClients(); }
    uint32_t GetTotalErrors() const { return m_TotalErrors; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint64_t GetSentData() const { return m_SentData; }
    uint64_t GetRecvData() const { return m_RecvData; }

    // ---- work steps of the workers
    int DoProcessClientRequest(TRV_TikaClientRequest* request);
    int DoProcessPendingRequests();
    int DoProcessClientRelease(TRV_TikaDataClient* client);
    int DoDeleteClient(TRV_TikaDataClient* client);
    int DoDeleteClient(uint32_t clientId);
    int BuildServiceList(const char* extension, const char* poolName, TRV_List<uint32_t>* list);
    int DoServiceRequest(TRV_TikaServiceRequest* request);
    int DoConnectService(uint32_t serviceId, uint32_t* error);
    int DoCheckService(uint32_t serviceId, uint32_t* error);
    int DoCheckService(TRV_TikaService* service, TRV_TikaServiceStatus* status, uint32_t* error);
    int DoUpdateService(uint32_t serviceId, uint32_t* error);
    int DoUpdateService(TRV_TikaServiceStatus* status, uint32_t* error);
    int DoDisableService(TRV_TikaServiceStatus* status, uint32_t* error);
    // Makes the host run one extraction server per data port of the
    // service, as configured, and no other.
    int DoValidateServers(TRV_TikaServiceStatus* status, TRV_ConfigObj* servers, uint32_t* error);
    int DoDisableServers(TRV_TikaServiceStatus* status, TRV_ConfigObj* servers, uint32_t* error);
    int DoDisconnectService(uint32_t serviceId, uint32_t* error);
    int DoRestartServers(uint32_t serviceId, uint32_t* error);
    int DoDeleteService(uint32_t serviceId, uint32_t* error);
    int DoConnectClient(uint32_t serviceId, uint16_t port, uint32_t* error);
    int DoConnectClient(const char* hostName, uint16_t port, TRV_TikaDataClient** client, uint32_t* error);
    int DoDeleteTikaClients(TRV_TikaServiceStatus* status);
    int DoCheckConnectedServices(uint32_t* error);
    int DoCheckDisconnectedServices(uint32_t* error);
    TRV_TikaStatusList* GetSattusList() { return &m_Statuses; }

private:
    int QueueServiceRequest(const char* name, uint32_t opCode, uint32_t serviceId, uint16_t port, uint32_t clientId,
                            int checkId, uint32_t* error);
    // Hands the client to the request, or takes both back when the waiter
    // gave up meanwhile.
    void AssignClient(TRV_TikaClientRequest* request, TRV_TikaDataClient* client);
    void FailRequest(TRV_TikaClientRequest* request, uint32_t code);
    // A copy of the configured service with its status; 0 when unknown.
    int CopyService(uint32_t serviceId, TRV_TikaService* copy);
    void SetServiceState(uint32_t serviceId, int connected);
    // Takes the service's settings from the configuration: 1 taken (or
    // added), 2 gone from it, 0 unknown.
    int SyncService(uint32_t serviceId);
    int IsServerAsConfigured(const TRV_TikaServer* server, const TRV_TikaService* service);
    void DeleteClientOnPort(TRV_TikaServiceStatus* status, uint16_t port);
    // Queues a client connection for every data port without a client.
    int QueueMissingClients(TRV_TikaServiceStatus* status, uint32_t* error);
    int DoServersStep(TRV_TikaServiceStatus* status, int enabled, uint32_t* error);

    TRV_TikaConfigHbk* m_Config;
    // The configured services, read by the request worker and changed by
    // the service worker, and the client lists' walks and changes: always
    // under m_ServiceLock, so that a client is never deleted while another
    // worker hands it out.
    TRV_TikaServiceList m_Services;
    std::recursive_mutex m_ServiceLock;
    TRV_TikaClientWorker m_ServiceWorker{this, TRV_TIKA_WORKER_SERVICES};
    TRV_TikaClientWorker m_RequestWorker{this, TRV_TIKA_WORKER_REQUESTS};
    TRV_TikaClientWorker m_ClientWorker{this, TRV_TIKA_WORKER_CLIENTS};
    TRV_TikaClientList m_AllClients;
    TRV_TikaClientList m_ReadyClients;
    TRV_TikaRequestList m_Pending;
    // Used by the service worker alone (and by ClearAll once the workers
    // stopped); the control calls are made without m_ServiceLock.
    TRV_TikaStatusList m_Statuses;
    TRV_FastDataQueue<TRV_TikaDataClient*> m_ClientQueue{TRV_TIKA_QUEUE_SIZE};
    TRV_FastDataQueue<TRV_TikaClientRequest*> m_RequestQueue;
    TRV_FastDataQueue<TRV_TikaServiceRequest*> m_ServiceQueue{TRV_TIKA_QUEUE_SIZE};
    std::atomic<uint32_t> m_ProcessStatus{10};
    uint32_t m_StatusCode = 0;
    uint32_t m_ConnectTimeout = TRV_TIKA_CONNECT_TIMEOUT;
    uint32_t m_NextClientId = 1;
    uint32_t m_TotalErrors = 0;
    uint32_t m_TotalFiles = 0;
    uint64_t m_SentData = 0;
    uint64_t m_RecvData = 0;
};
