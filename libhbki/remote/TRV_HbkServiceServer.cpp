#include "remote/TRV_HbkServiceServer.h"

#include "core/TRV_Reporter.h"
#include "remote/TRV_HarbrookServer.h"
#include "remote/TRV_HbkServiceProtocol.h"
#include "remote/TRV_HbkServiceVirtual.h"
#include "remote/TRV_HbkServiceVirtualFactory.h"
#include "remote/private/TRV_RemoteCall.h"

TRV_HbkServiceServer::TRV_HbkServiceServer(TRV_HbkServiceVirtualFactory* factory, uint16_t port, uint32_t* error)
    : TRV_HbkServiceServer(factory, port, TRV_NetSettings::GetDefaults(), error)
{
}

TRV_HbkServiceServer::TRV_HbkServiceServer(TRV_HbkServiceVirtualFactory* factory, uint16_t port,
                                           const TRV_NetSettings& settings, uint32_t* error)
    : TRV_NetServer<TRV_HbkServiceServer>(this, TRV_HBK_PROTOCOL_VERSION, port, LoopbackByDefault(settings), error)
{
    if (!IsObjectValid())
        return;
    m_Factory = factory;
    static const struct {
        const char* Name;
        Handler Call;
    } commands[] = {
        {"IsCommandSupported", &TRV_HbkServiceServer::IsCommandSupported},
        {"ExecuteSpecialCommand", &TRV_HbkServiceServer::ExecuteSpecialCommand},
        {"GetVersionInfo", &TRV_HbkServiceServer::GetVersionInfo},
        {"GetDebugLog", &TRV_HbkServiceServer::GetDebugLog},
        {"GetStatus", &TRV_HbkServiceServer::GetStatus},
        {"StopServer", &TRV_HbkServiceServer::StopServer},
        {"Suspend", &TRV_HbkServiceServer::Suspend},
        {"GetSmartReportObj", &TRV_HbkServiceServer::GetSmartReportObj},
    };
    for (const auto& command : commands)
        RegisterCommand(command.Name, command.Call);
    OpenForConnections();
}

TRV_HbkServiceServer::~TRV_HbkServiceServer()
{
    StopAll();
}

TRV_NetSettings TRV_HbkServiceServer::LoopbackByDefault(TRV_NetSettings settings)
{
    if (settings.BindAddress.empty())
        settings.BindAddress = "127.0.0.1";
    return settings;
}

uint32_t TRV_HbkServiceServer::GetLoginMode()
{
    return m_Factory ? m_Factory->GetLoginMode() : 2;
}

int TRV_HbkServiceServer::ConnectEvent(TRV_NetServerAgent* connection)
{
    if (m_Factory)
        m_Factory->CreateObject(connection);
    return 1;
}

int TRV_HbkServiceServer::DisconnectEvent(TRV_NetServerAgent* connection)
{
    if (m_Factory)
        m_Factory->ReleaseObject(connection->GetId());
    return 1;
}

template <typename... A>
int TRV_HbkServiceServer::Serve(uint32_t operation, int open, TRV_NetServerAgent* connection,
                                TRV_NetMessage* request, TRV_NetMessage* reply,
                                int (TRV_HbkServiceVirtual::*call)(A...))
{
    if (!open && !connection->IsLoggedIn() && !connection->IsCertificateVerified()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: \"%s\" refused before login", connection->GetId(), request->GetCommandName());
        return 0;
    }
    auto findObject = [&]() { return m_Factory ? m_Factory->GetObject(connection->GetId()) : nullptr; };
    return hbk_remote::Serve(TRV_GetHbkServiceOperation(operation), nullptr, request, reply, findObject, call);
}

int TRV_HbkServiceServer::IsCommandSupported(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                             TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_IsCommandSupported, 0, agent, request, reply, &TRV_HbkServiceVirtual::IsCommandSupported);
}

int TRV_HbkServiceServer::ExecuteSpecialCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                                TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_ExecuteSpecialCommand, 0, agent, request, reply,
                 &TRV_HbkServiceVirtual::ExecuteSpecialCommand);
}

int TRV_HbkServiceServer::GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_GetVersionInfo, 1, agent, request, reply, &TRV_HbkServiceVirtual::GetVersionInfo);
}

int TRV_HbkServiceServer::GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_GetDebugLog, 0, agent, request, reply, &TRV_HbkServiceVirtual::GetDebugLog);
}

int TRV_HbkServiceServer::GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_GetStatus, 1, agent, request, reply, &TRV_HbkServiceVirtual::GetStatus);
}

int TRV_HbkServiceServer::StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_StopServer, 0, agent, request, reply, &TRV_HbkServiceVirtual::StopServer);
}

int TRV_HbkServiceServer::Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_Suspend, 0, agent, request, reply, &TRV_HbkServiceVirtual::Suspend);
}

int TRV_HbkServiceServer::GetSmartReportObj(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                            TRV_NetMessage* reply)
{
    return Serve(TRV_SVC_OP_GetSmartReportObj, 0, agent, request, reply, &TRV_HbkServiceVirtual::GetSmartReportObj);
}
