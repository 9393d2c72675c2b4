#include "remote/TRV_HbkServiceClient.h"

#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "remote/TRV_HbkServiceProtocol.h"
#include "remote/private/TRV_RemoteCall.h"

TRV_HbkServiceClient::TRV_HbkServiceClient()
{
    SetObjectValid(1);
}

TRV_HbkServiceClient::TRV_HbkServiceClient(const TRV_NetSettings& settings) : m_Transport(settings)
{
    SetObjectValid(1);
}

int TRV_HbkServiceClient::Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error)
{
    return hbk_remote::ConnectClient(m_Transport, host, port, timeout, error, m_HostName, m_FullName, &m_Port);
}

template <typename... A>
int TRV_HbkServiceClient::Invoke(uint32_t operation, A... args)
{
    return hbk_remote::Invoke(m_Transport, m_Request, m_Reply, m_ReplyTimeout, &m_LastStatusCode,
                              TRV_GetHbkServiceOperation(operation), args...);
}

int TRV_HbkServiceClient::IsCommandSupported(const char* command, uint32_t* status)
{
    return Invoke(TRV_SVC_OP_IsCommandSupported, command, status);
}

int TRV_HbkServiceClient::ExecuteSpecialCommand(const char* command, const char* params, char* result)
{
    return Invoke(TRV_SVC_OP_ExecuteSpecialCommand, command, params, result);
}

int TRV_HbkServiceClient::GetVersionInfo(char* versionInfo)
{
    return Invoke(TRV_SVC_OP_GetVersionInfo, versionInfo);
}

int TRV_HbkServiceClient::GetDebugLog(uint32_t count, TRV_ConfigObj** debugLogObj)
{
    return Invoke(TRV_SVC_OP_GetDebugLog, count, debugLogObj);
}

int TRV_HbkServiceClient::GetStatus(uint32_t* status)
{
    return Invoke(TRV_SVC_OP_GetStatus, status);
}

int TRV_HbkServiceClient::StopServer()
{
    return Invoke(TRV_SVC_OP_StopServer);
}

int TRV_HbkServiceClient::Suspend()
{
    return Invoke(TRV_SVC_OP_Suspend);
}

int TRV_HbkServiceClient::GetSmartReportObj(TRV_ConfigObj** reportObj)
{
    return Invoke(TRV_SVC_OP_GetSmartReportObj, reportObj);
}
