// The service protocol's operation set: eight commands of a service process
// (support check, special command, version, debug log, status, stop, suspend,
// disk-health report), each answering 1 or 0. Implemented by the client proxy
// TRV_HbkServiceClient and by the per-connection object of the program that
// hosts TRV_HbkServiceServer. One thread uses an object at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_HbkServiceVirtual : public TRV_Object {
public:
    // 0 for the client proxy, 1 for the hosting program's object.
    virtual int IsLocalInterface() = 0;
    virtual int IsCommandSupported(const char* command, uint32_t* status) = 0;
    // result: a buffer of at least 260 bytes.
    virtual int ExecuteSpecialCommand(const char* command, const char* params, char* result) = 0;
    virtual int GetVersionInfo(char* versionInfo) = 0;
    virtual int GetDebugLog(uint32_t count, TRV_ConfigObj** debugLogObj) = 0;
    virtual int GetStatus(uint32_t* status) = 0;
    virtual int StopServer() = 0;
    virtual int Suspend() = 0;
    virtual int GetSmartReportObj(TRV_ConfigObj** reportObj) = 0;

    uint32_t GetReplyTimeout() const { return m_ReplyTimeout; }
    void SetReplyTimeout(uint32_t milliseconds) { m_ReplyTimeout = milliseconds; }

protected:
    uint32_t m_ReplyTimeout = 60000;
};
