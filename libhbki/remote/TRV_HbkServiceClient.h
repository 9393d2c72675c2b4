// The client proxy of the service protocol: each command becomes one request
// named after it, sent over the transport; the reply's fields become the
// out-arguments, an out object passing to the caller. Owns its transport and
// messages; one thread uses it at a time.
#pragma once

#include <cstdint>

#include "net/TRV_NetMessage.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HbkServiceVirtual.h"

class TRV_HbkServiceClient : public TRV_HbkServiceVirtual {
public:
    TRV_HbkServiceClient();
    explicit TRV_HbkServiceClient(const TRV_NetSettings& settings);

    int Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error);
    const char* GetName() const { return m_HostName; }
    const char* GetFullName() const { return m_FullName; }
    uint16_t GetPort() const { return m_Port; }
    TRV_NetTransport* GetNetTransport() { return &m_Transport; }
    uint32_t GetLastStatusCode() const { return m_LastStatusCode; }
    void SetLastStatusCode(uint32_t code) { m_LastStatusCode = code; }

    int IsLocalInterface() override { return 0; }
    int IsCommandSupported(const char* command, uint32_t* status) override;
    int ExecuteSpecialCommand(const char* command, const char* params, char* result) override;
    int GetVersionInfo(char* versionInfo) override;
    int GetDebugLog(uint32_t count, TRV_ConfigObj** debugLogObj) override;
    int GetStatus(uint32_t* status) override;
    int StopServer() override;
    int Suspend() override;
    int GetSmartReportObj(TRV_ConfigObj** reportObj) override;

private:
    template <typename... A>
    int Invoke(uint32_t operation, A... args);

    TRV_NetTransport m_Transport;
    uint32_t m_LastStatusCode = 0;
    TRV_NetMessage m_Request;
    TRV_NetMessage m_Reply;
    char m_HostName[32] = {};
    char m_FullName[260] = {};
    uint16_t m_Port = 0xFFFF;
};
