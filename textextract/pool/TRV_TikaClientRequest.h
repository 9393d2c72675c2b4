// TRV_TikaClientRequest: one caller's wait for a data client: the file
// extension and pool it needs, the services that may serve it, the event set
// when a client has been assigned, and the outcome. The client manager's
// workers write Client and ProcessStatus, then set the event; the waiter
// reads them after the event. The status is exchanged atomically so that a
// waiter giving up and a worker assigning a client never both keep it.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "threads/TRV_Event.h"

class TRV_TikaDataClient;

// Request states.
constexpr uint32_t TRV_TIKA_REQUEST_FAILED = 0;
constexpr uint32_t TRV_TIKA_REQUEST_ASSIGNED = 1;
constexpr uint32_t TRV_TIKA_REQUEST_CREATED = 10;
constexpr uint32_t TRV_TIKA_REQUEST_SERVING = 11;
constexpr uint32_t TRV_TIKA_REQUEST_ABANDONED = 17;

class TRV_TikaClientRequest : public TRV_Object {
public:
    TRV_TikaClientRequest(const char* fileExt, const char* poolName);
    // A copy takes the plain fields; its candidate list is empty and its
    // event its own.
    TRV_TikaClientRequest(const TRV_TikaClientRequest& other);
    TRV_TikaClientRequest& operator=(const TRV_TikaClientRequest& other);
    ~TRV_TikaClientRequest() override;

    int IsValid() const { return m_Valid; }
    int MatchServiceId(uint32_t serviceId) const;

    uint32_t GetRequestId() const { return m_RequestId; }
    void SetRequestId(uint32_t id) { m_RequestId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    // Changes the status only from the expected one; 1 when it did.
    int ExchangeProcessStatus(uint32_t expected, uint32_t status)
    {
        return m_ProcessStatus.compare_exchange_strong(expected, status) ? 1 : 0;
    }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint64_t GetAbsTime() const { return m_AbsTime; }
    void SetAbsTime(uint64_t time) { m_AbsTime = time; }
    TRV_TikaDataClient* GetClient() const { return m_Client; }
    void SetClient(TRV_TikaDataClient* client) { m_Client = client; }
    const char* GetFileExt() const { return m_FileExt; }
    void SetFileExt(const char* ext);
    const char* GetPoolName() const { return m_PoolName; }
    void SetPoolName(const char* name);
    TRV_Event* GetReady() { return &m_Ready; }
    TRV_List<uint32_t>* GetServiceList() { return &m_Services; }

private:
    int m_Valid = 0;
    uint32_t m_RequestId = 0;
    std::atomic<uint32_t> m_ProcessStatus{TRV_TIKA_REQUEST_CREATED};
    uint32_t m_StatusCode = 0;
    uint64_t m_AbsTime = 0;
    TRV_Event m_Ready{0, 0};
    TRV_TikaDataClient* m_Client = nullptr;
    char m_FileExt[260] = {};
    char m_PoolName[260] = {};
    TRV_List<uint32_t> m_Services;
};
