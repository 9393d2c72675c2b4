#include "manager/TRV_TikaClientWorker.h"

#include <cinttypes>

#include "client/TRV_TikaDataClient.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "manager/TRV_TikaDataClientManager.h"
#include "manager/TRV_TikaServiceRequest.h"
#include "pool/TRV_TikaClientRequest.h"
#include "text/TRV_Time.h"

namespace {

// Each round waits this long for its queue.
constexpr uint32_t kRoundWait = 100;

}  // namespace

TRV_TikaClientWorker::TRV_TikaClientWorker(TRV_TikaDataClientManager* manager, uint32_t mode)
    : m_Manager(manager), m_Mode(mode)
{
}

TRV_TikaClientWorker::~TRV_TikaClientWorker()
{
    StopAll();
}

int TRV_TikaClientWorker::StartProcess(uint32_t* error)
{
    if (m_ProcessStatus == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientWorker::StartProcess: the process thread is already running");
        if (error)
            *error = TRV_ERR_INVALID;
        return 0;
    }
    m_ProcessStatus = 11;
    if (!Lock("TRV_TikaClientWorker::StartProcess", &m_StatusCode)) {
        if (error)
            *error = m_StatusCode;
        m_ProcessStatus = 0;
        return 0;
    }
    return 1;
}

int TRV_TikaClientWorker::StopAll()
{
    if (m_ProcessStatus == 11) {
        Unlock(__FILE__);
        m_ProcessStatus = 1;
    }
    return 1;
}

bool TRV_TikaClientWorker::IsStopping()
{
    return GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT;
}

uint32_t TRV_TikaClientWorker::ThreadFunc()
{
    int result;
    switch (m_Mode) {
    case TRV_TIKA_WORKER_SERVICES:
        result = DoManageServices();
        break;
    case TRV_TIKA_WORKER_REQUESTS:
        result = DoProcessRequests();
        break;
    case TRV_TIKA_WORKER_CLIENTS:
        result = DoProcessClients();
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientWorker::ThreadFunc: invalid process mode - %" PRIu32, m_Mode);
        m_ProcessStatus = 0;
        return 0;
    }
    m_ProcessStatus = result ? 1 : 0;
    return 1;
}

int TRV_TikaClientWorker::DoProcessRequests()
{
    do {
        TRV_TikaClientRequest* request = nullptr;
        if (m_Manager->GetRequestQueue()->PopItem(&request, kRoundWait))
            m_Manager->DoProcessClientRequest(request);
        if (m_Manager->GetPendingRequestCount() > 0 && m_Manager->GetReadyClientCount() > 0)
            m_Manager->DoProcessPendingRequests();
    } while (!IsStopping());
    return 1;
}

int TRV_TikaClientWorker::DoProcessClients()
{
    do {
        TRV_TikaDataClient* client = nullptr;
        if (m_Manager->GetClientQueue()->PopItem(&client, kRoundWait))
            m_Manager->DoProcessClientRelease(client);
    } while (!IsStopping());
    return 1;
}

int TRV_TikaClientWorker::DoManageServices()
{
    TRV_REPORT(TRV_LEVEL_INFO, "Harbrook Tika service manager started ...");
    uint64_t checkTime = TRV_GetAbsTime();
    uint32_t checks = 0;
    do {
        TRV_TikaServiceRequest* request = nullptr;
        if (m_Manager->GetServiceQueue()->PopItem(&request, kRoundWait)) {
            m_Manager->DoServiceRequest(request);
            request->Destroy();
        }
        uint64_t now = TRV_GetAbsTime();
        // Absolute time counts 100 ns: 10000 to the millisecond.
        if (now / 10000 > checkTime / 10000 + 999) {
            uint32_t error = 0;
            m_Manager->DoCheckConnectedServices(&error);
            if (checks % 3 == 0)
                m_Manager->DoCheckDisconnectedServices(&error);
            checkTime = now;
            checks++;
        }
    } while (!IsStopping());
    TRV_REPORT(TRV_LEVEL_INFO, "Tika service manager stopped ...");
    return 1;
}
