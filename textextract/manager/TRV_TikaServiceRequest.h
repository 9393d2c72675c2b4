// TRV_TikaServiceRequest: one service operation queued for the client
// manager's service worker: its op code and the ids it names.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

// Service operation codes.
constexpr uint32_t TRV_TIKA_OP_CONNECT_SERVICE = 100;
constexpr uint32_t TRV_TIKA_OP_CHECK_SERVICE = 101;
constexpr uint32_t TRV_TIKA_OP_UPDATE_SERVICE = 102;
constexpr uint32_t TRV_TIKA_OP_DISCONNECT_SERVICE = 103;
constexpr uint32_t TRV_TIKA_OP_RESTART_SERVERS = 104;
constexpr uint32_t TRV_TIKA_OP_DELETE_SERVICE = 105;
constexpr uint32_t TRV_TIKA_OP_CONNECT_CLIENT = 106;
constexpr uint32_t TRV_TIKA_OP_DELETE_CLIENT = 107;

class TRV_TikaServiceRequest : public TRV_Object {
public:
    explicit TRV_TikaServiceRequest(uint32_t opCode) : m_OpCode(opCode) { SetObjectValid(1); }

    uint32_t GetOpCode() const { return m_OpCode; }
    uint32_t GetServiceId() const { return m_ServiceId; }
    void SetServiceId(uint32_t id) { m_ServiceId = id; }
    uint32_t GetClientId() const { return m_ClientId; }
    void SetClientId(uint32_t id) { m_ClientId = id; }
    uint16_t GetPortNumber() const { return m_PortNumber; }
    void SetPortNumber(uint16_t port) { m_PortNumber = port; }

private:
    uint32_t m_OpCode;
    uint32_t m_ServiceId = 0;
    uint32_t m_ClientId = 0;
    uint16_t m_PortNumber = 0;
};
