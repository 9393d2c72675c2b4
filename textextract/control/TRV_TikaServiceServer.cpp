/*
 * Receives control commands and answers each through the service object that belongs to the
 * connection. The factory creates that object when a connection opens and deletes it when it
 * closes, keyed by the agent's id. A handler reads its request fields, gets the object from
 * Target, calls the method matching the command, adds the results to the reply and calls Done.
 * Done comes last in every chain, so a reply is named "OK" only when all its results are in it.
 */
#include "control/TRV_TikaServiceServer.h"

#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "control/TRV_TikaServiceVirtual.h"
#include "control/TRV_TikaServiceVirtualFactory.h"
#include "core/TRV_Reporter.h"

// LoopbackByDefault is evaluated before the base is constructed, so it can work on the settings
// alone and not on this object.
TRV_TikaServiceServer::TRV_TikaServiceServer(TRV_TikaServiceVirtualFactory* factory, uint16_t port,
                                             const TRV_NetSettings& settings, uint32_t* error)
    : TRV_NetServer<TRV_TikaServiceServer>(this, TRV_TIKA_CONTROL_VERSION, port, LoopbackByDefault(settings), error)
{
    // When the base could not be set up, no command is registered and no connection accepted; the
    // caller has to look at IsObjectValid or *error after construction.
    if (!IsObjectValid())
        return;
    // Set before OpenForConnections, because the connection events and Target use it.
    m_Factory = factory;
    // The names must equal the texts the client passes to Begin. A new command needs an entry
    // here, a handler with the common signature and a client method that sends the same name.
    static const struct {
        const char* Name;
        Handler Call;
    } commands[] = {
        {"GetVersionInfo", &TRV_TikaServiceServer::GetVersionInfo},
        {"GetDebugLog", &TRV_TikaServiceServer::GetDebugLog},
        {"ClearDebugLog", &TRV_TikaServiceServer::ClearDebugLog},
        {"GetStatus", &TRV_TikaServiceServer::GetStatus},
        {"GetStatusObj", &TRV_TikaServiceServer::GetStatusObj},
        {"GetServerInfo", &TRV_TikaServiceServer::GetServerInfo},
        {"GetServiceStatus", &TRV_TikaServiceServer::GetServiceStatus},
        {"GetServiceStatusEx", &TRV_TikaServiceServer::GetServiceStatusEx},
        {"StopServer", &TRV_TikaServiceServer::StopServer},
        {"Suspend", &TRV_TikaServiceServer::Suspend},
        {"GetServerList", &TRV_TikaServiceServer::GetServerList},
        {"GetServer", &TRV_TikaServiceServer::GetServer},
        {"GetServerStatusEx", &TRV_TikaServiceServer::GetServerStatusEx},
        {"SaveTikaLog", &TRV_TikaServiceServer::SaveTikaLog},
        {"GetServerLog", &TRV_TikaServiceServer::GetServerLog},
        {"ClearServerLog", &TRV_TikaServiceServer::ClearServerLog},
        {"AddServer", &TRV_TikaServiceServer::AddServer},
        {"StartServer", &TRV_TikaServiceServer::StartServer},
        {"DeleteServer", &TRV_TikaServiceServer::DeleteServer},
        {"DeleteAllServers", &TRV_TikaServiceServer::DeleteAllServers},
    };
    for (const auto& command : commands)
        RegisterCommand(command.Name, command.Call);
    // This must stay last: a connection may arrive from here on, and it needs the factory and the
    // whole command table.
    OpenForConnections();
}

TRV_TikaServiceServer::~TRV_TikaServiceServer()
{
    // Done here and not left to the base, whose destructor runs when this class's members are
    // already gone, while handlers and events still need m_Factory.
    StopAll();
}

TRV_NetSettings TRV_TikaServiceServer::LoopbackByDefault(TRV_NetSettings settings)
{
    if (settings.BindAddress.empty())
        settings.BindAddress = "127.0.0.1";
    return settings;
}

uint32_t TRV_TikaServiceServer::GetLoginMode()
{
    return m_Factory ? m_Factory->GetLoginMode() : 0;
}

int TRV_TikaServiceServer::ConnectEvent(TRV_NetServerAgent* agent)
{
    // The connection is accepted whatever CreateInterface yields; the handlers test the pointer
    // that Target returns instead.
    if (m_Factory)
        m_Factory->CreateInterface(agent);
    return 1;
}

int TRV_TikaServiceServer::DisconnectEvent(TRV_NetServerAgent* agent)
{
    // The id is the key Target looks up, so after this no handler may still use the connection's
    // object. Handlers therefore keep the pointer only for the length of one call.
    if (m_Factory)
        m_Factory->DeleteInterface(agent->GetId());
    return 1;
}

// The one gate to the service object: all handlers go through it, so the peer is checked for every
// command and not once per connection. The command name is part of the question, which lets the
// factory allow some commands and refuse others to the same peer. Handlers answer null with 0,
// without telling the client whether the factory, the permission or the object was lacking.
TRV_TikaServiceVirtual* TRV_TikaServiceServer::Target(TRV_NetServerAgent* agent, TRV_NetMessage* request)
{
    if (!m_Factory)
        return nullptr;
    if (!m_Factory->IsPeerAllowed(agent, request->GetCommandName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: \"%s\" refused: the peer is not authenticated", agent->GetId(),
                   request->GetCommandName());
        return nullptr;
    }
    return m_Factory->GetInterface(agent->GetId());
}

// Takes ownership of the object in every case: on success the reply has it, on failure it is freed
// here. Callers must not touch or free it afterwards. A null object gives 0.
int TRV_TikaServiceServer::PutObject(TRV_NetMessage* reply, const char* name, TRV_ConfigObj* object)
{
    std::unique_ptr<TRV_ConfigObj> held(object);
    // The name is set before the object is added, since the client's TakeObject finds it by that
    // name.
    if (!object || !object->SetName(name) || !reply->AddField(object))
        return 0;
    // Released only after AddField succeeded, when the reply owns the object; otherwise it would
    // be freed twice.
    held.release();
    return 1;
}

// Returns the result of the renaming so that it can close a handler's chain of conditions.
int TRV_TikaServiceServer::Done(TRV_NetMessage* reply)
{
    return reply->SetCommandName("OK");
}

int TRV_TikaServiceServer::GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    // The target is not told a size, so TRV_TIKA_CONTROL_TEXT bytes is the room every
    // implementation has to keep to. The zero fill leaves an empty text if it writes nothing.
    char version[TRV_TIKA_CONTROL_TEXT] = {};
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->GetVersionInfo(version) && reply->AddField("VersionInfo", version) && Done(reply);
}

int TRV_TikaServiceServer::GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t lastId = 0;
    uint32_t count = 0;
    // Both fields are required; a request lacking one ends here, before Target is asked.
    if (!request->GetField("LastMessageId", &lastId) || !request->GetField("Count", &count))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* log = nullptr;
    // The order of the chain matters: log is read for PutObject only after GetDebugLog has set it.
    return target && target->GetDebugLog(lastId, count, &log) && PutObject(reply, "DebugLogObj", log) && Done(reply);
}

int TRV_TikaServiceServer::ClearDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->ClearDebugLog() && Done(reply);
}

int TRV_TikaServiceServer::GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t status = 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->GetStatus(&status) && reply->AddField("Status", status) && Done(reply);
}

int TRV_TikaServiceServer::GetStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* status = nullptr;
    return target && target->GetStatusObj(&status) && PutObject(reply, "StatusObj", status) && Done(reply);
}

int TRV_TikaServiceServer::GetServerInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    char version[TRV_TIKA_CONTROL_TEXT] = {};
    char host[TRV_TIKA_CONTROL_TEXT] = {};
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->GetServerInfo(version, host) && reply->AddField("ServerVersion", version) &&
           reply->AddField("ServerHostName", host) && Done(reply);
}

int TRV_TikaServiceServer::GetServiceStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                            TRV_NetMessage* reply)
{
    uint32_t status = 0;
    uint32_t errors = 0;
    uint32_t active = 0;
    uint64_t memory = 0;
    uint64_t upTime = 0;
    TRV_ConfigObj* servers = nullptr;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    if (!target || !target->GetServiceStatus(&status, &errors, &active, &memory, &upTime, &servers))
        return 0;
    // Holds the object while the plain fields are added, so that the early return below frees it.
    std::unique_ptr<TRV_ConfigObj> held(servers);
    TRV_ConfigObj* data = reply->GetData();
    if (!reply->AddField("ServiceStatus", status) || !reply->AddField("ErrorServers", errors) ||
        !reply->AddField("ActiveServers", active) || !data->AddField("MemoryUsage", memory, 0) ||
        !data->AddField("UpTime", upTime, 0))
        return 0;
    // release passes ownership on to PutObject, which frees the object itself if it cannot be
    // added.
    return PutObject(reply, "ServersStatusObj", held.release()) && Done(reply);
}

int TRV_TikaServiceServer::GetServiceStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                              TRV_NetMessage* reply)
{
    TRV_ConfigObj* service = nullptr;
    TRV_ConfigObj* servers = nullptr;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    if (!target || !target->GetServiceStatusEx(&service, &servers))
        return 0;
    // PutObject takes care of the first object at once, but the second needs a holder: if adding
    // the first fails, the second PutObject never runs and nothing else would free it.
    std::unique_ptr<TRV_ConfigObj> heldServers(servers);
    return PutObject(reply, "ServiceStatusObj", service) &&
           PutObject(reply, "ServersStatusObj", heldServers.release()) && Done(reply);
}

int TRV_TikaServiceServer::StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    TRV_TikaServiceVirtual* target = Target(agent, request);
    // The "OK" is set only after StopServer returns, so an implementation must return rather than
    // end the process itself if the client is to get its answer.
    return target && target->StopServer() && Done(reply);
}

int TRV_TikaServiceServer::Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->Suspend() && Done(reply);
}

int TRV_TikaServiceServer::GetServerList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* servers = nullptr;
    return target && target->GetServerList(&servers) && PutObject(reply, "ServerListObj", servers) && Done(reply);
}

int TRV_TikaServiceServer::GetServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t id = 0;
    if (!request->GetField("ServerId", &id))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* server = nullptr;
    return target && target->GetServer(id, &server) && PutObject(reply, "ServerObj", server) && Done(reply);
}

int TRV_TikaServiceServer::GetServerStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                             TRV_NetMessage* reply)
{
    uint32_t id = 0;
    if (!request->GetField("ServerId", &id))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* status = nullptr;
    // "StatusObj" is also the name GetStatusObj uses; the two do not clash, because a reply serves
    // a single command.
    return target && target->GetServerStatusEx(id, &status) && PutObject(reply, "StatusObj", status) && Done(reply);
}

int TRV_TikaServiceServer::SaveTikaLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t status = 0;
    char logDir[TRV_TIKA_CONTROL_TEXT] = {};
    // LogDir must be present but may be empty, which is what the client sends for a null
    // directory.
    if (!request->GetField("Status", &status) || !request->GetField("LogDir", logDir, sizeof(logDir)))
        return 0;
    uint32_t code = 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    // The code reaches the client only when SaveTikaLog returns nonzero; after a 0 the reply
    // carries no StatusCode.
    return target && target->SaveTikaLog(status, logDir, &code) && reply->AddField("StatusCode", code) &&
           Done(reply);
}

int TRV_TikaServiceServer::GetServerLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t id = 0;
    uint32_t lastId = 0;
    uint32_t count = 0;
    if (!request->GetField("ServerId", &id) || !request->GetField("LastMessageId", &lastId) ||
        !request->GetField("Count", &count))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    TRV_ConfigObj* log = nullptr;
    // A server's log travels as "LogObj", the host's own as "DebugLogObj"; the client asks for
    // exactly these names, so they cannot be swapped.
    return target && target->GetServerLog(id, lastId, count, &log) && PutObject(reply, "LogObj", log) &&
           Done(reply);
}

int TRV_TikaServiceServer::ClearServerLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t id = 0;
    if (!request->GetField("ServerId", &id))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->ClearServerLog(id) && Done(reply);
}

int TRV_TikaServiceServer::AddServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    char fileName[TRV_TIKA_CONTROL_TEXT] = {};
    char options[TRV_TIKA_CONTROL_TEXT] = {};
    uint16_t port = 0;
    uint32_t heap = 0;
    // Only the presence of the fields is tested here. Port, heap size and options go to the target
    // as they were sent, so judging their values is up to it.
    if (!request->GetField("FileName", fileName, sizeof(fileName)) ||
        !request->GetData()->GetField("PortNumber", &port) || !request->GetField("HeapSize", &heap) ||
        !request->GetField("JavaOptions", options, sizeof(options)))
        return 0;
    uint32_t id = 0;
    uint32_t status = 0;
    uint32_t code = 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    // The client requires all three results, so leaving one out of the reply would make its
    // AddServer return 0 although the server was added.
    return target && target->AddServer(fileName, port, heap, options, &id, &status, &code) &&
           reply->AddField("ServerId", id) && reply->AddField("ServerStatus", status) &&
           reply->AddField("StatusCode", code) && Done(reply);
}

int TRV_TikaServiceServer::StartServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t id = 0;
    if (!request->GetField("ServerId", &id))
        return 0;
    uint32_t status = 0;
    uint32_t code = 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    // Both values are needed by the client's StartServer; they are added only if the target's call
    // returned nonzero.
    return target && target->StartServer(id, &status, &code) && reply->AddField("ServerStatus", status) &&
           reply->AddField("StatusCode", code) && Done(reply);
}

int TRV_TikaServiceServer::DeleteServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    uint32_t id = 0;
    if (!request->GetField("ServerId", &id))
        return 0;
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->DeleteServer(id) && Done(reply);
}

int TRV_TikaServiceServer::DeleteAllServers(TRV_NetServerAgent* agent, TRV_NetMessage* request,
                                            TRV_NetMessage* reply)
{
    // The command has no fields, so Target's check of the peer is all that stands before the call.
    TRV_TikaServiceVirtual* target = Target(agent, request);
    return target && target->DeleteAllServers() && Done(reply);
}
