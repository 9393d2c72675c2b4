// TRV_TikaClientWorker: one of the client manager's three threads, told
// apart by its mode: 0 supervises the services, 1 serves the queued client
// requests, 2 takes released clients back.
#pragma once

#include <cstdint>

#include "threads/TRV_ThreadObj.h"

class TRV_TikaDataClientManager;

constexpr uint32_t TRV_TIKA_WORKER_SERVICES = 0;
constexpr uint32_t TRV_TIKA_WORKER_REQUESTS = 1;
constexpr uint32_t TRV_TIKA_WORKER_CLIENTS = 2;

class TRV_TikaClientWorker : public TRV_ThreadObj {
public:
    TRV_TikaClientWorker(TRV_TikaDataClientManager* manager, uint32_t mode);
    ~TRV_TikaClientWorker() override;
    TRV_TikaClientWorker(const TRV_TikaClientWorker&) = delete;
    TRV_TikaClientWorker& operator=(const TRV_TikaClientWorker&) = delete;

    int StartProcess(uint32_t* error);
    int StopAll();
    uint32_t ThreadFunc() override;

    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }

private:
    int DoManageServices();
    int DoProcessRequests();
    int DoProcessClients();
    bool IsStopping();

    TRV_TikaDataClientManager* m_Manager;
    uint32_t m_Mode;
    uint32_t m_ProcessStatus = 10;
    uint32_t m_StatusCode = 0;
};
