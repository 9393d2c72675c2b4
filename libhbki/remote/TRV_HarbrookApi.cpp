// The exported C functions: each finds the API system (and the server of
// the id) and forwards to it.
#include "remote/TRV_HarbrookApi.h"

#include <cstdlib>
#include <new>

#include "net/TRV_NetSettings.h"
#include "remote/TRV_ApiServer.h"
#include "remote/TRV_ApiSystem.h"

namespace {

TRV_ApiSystem* g_ApiSystem = nullptr;

// How this process checks the servers' certificates: from the environment
// when it names a CA file or a fingerprint.
void LoadTransportSettings()
{
    TRV_NetSettings settings = TRV_NetSettings::GetDefaults();
    const char* caFile = getenv("HARBROOK_TLS_CA_FILE");
    const char* fingerprint = getenv("HARBROOK_TLS_FINGERPRINT");
    if ((!caFile || !*caFile) && (!fingerprint || !*fingerprint))
        return;
    if (caFile && *caFile)
        settings.CaFile = caFile;
    if (fingerprint && *fingerprint)
        settings.Fingerprint = fingerprint;
    TRV_NetSettings::SetDefaults(settings);
}

// Calls the server object's operation for the id: 304 without the API
// system, 307 without a server of that id.
template <typename Operation>
int32_t OnServer(uint32_t id, Operation operation)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    TRV_ApiServer* server = g_ApiSystem->FindServer(id);
    if (!server)
        return TRV_HARBROOK_API_INVALID_SERVER_ID;
    return operation(server);
}

}  // namespace

extern "C" {

int32_t TRV_HarbrookInit(uint32_t reserved)
{
    if (g_ApiSystem)
        return TRV_HARBROOK_API_OK;
    LoadTransportSettings();
    TRV_ApiSystem* system = new (std::nothrow) TRV_ApiSystem(reserved);
    if (!system)
        return TRV_HARBROOK_API_FAILED;
    if (!system->IsObjectValid()) {
        system->Destroy();
        return TRV_HARBROOK_API_FAILED;
    }
    g_ApiSystem = system;
    return TRV_HARBROOK_API_OK;
}

int32_t TRV_HarbrookFree(void)
{
    if (g_ApiSystem) {
        TRV_ApiSystem* system = g_ApiSystem;
        g_ApiSystem = nullptr;
        system->Destroy();
    }
    return TRV_HARBROOK_API_OK;
}

int32_t TRV_HarbrookSetErrorCallback(TRV_HARBROOK_ERROR_CALLBACK callback, void* data)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    return g_ApiSystem->SetErrorCallback(callback, data);
}

int32_t TRV_HarbrookConnect(const char* host, uint32_t port, uint32_t timeout, uint32_t* id)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    return g_ApiSystem->Connect(host, port, timeout, id);
}

int32_t TRV_HarbrookDisconnect(uint32_t id)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    return g_ApiSystem->Disconnect(id);
}

int32_t TRV_HarbrookGetParam(uint32_t id, uint32_t param, char* buffer, uint32_t size)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    if (!buffer || size == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API invalid parameter");
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    if (id == TRV_HARBROOK_API_SYSTEM_ID)
        return TRV_HARBROOK_API_OK;
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetParam(param, buffer, size); });
}

int32_t TRV_HarbrookSetParam(uint32_t id, uint32_t param, const char* value)
{
    if (!g_ApiSystem)
        return TRV_HARBROOK_API_NOT_INITIALIZED;
    if (!value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Harbrook API invalid parameter");
        return TRV_HARBROOK_API_INVALID_PARAM;
    }
    if (id == TRV_HARBROOK_API_SYSTEM_ID)
        return TRV_HARBROOK_API_OK;
    return OnServer(id, [&](TRV_ApiServer* server) { return server->SetParam(param, value); });
}

int32_t TRV_HarbrookServerLogin(uint32_t id, const char* userName, const char* password)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->ServerLogin(userName, password); });
}

int32_t TRV_HarbrookGetServerInfo(uint32_t id, tagTRV_API_SERVER_INFO* info)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetServerInfo(info); });
}

int32_t TRV_HarbrookGetConfig(uint32_t id, const char* xmlPath)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetConfig(xmlPath); });
}

int32_t TRV_HarbrookSetConfig(uint32_t id, const char* xmlPath)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->SetConfig(xmlPath); });
}

int32_t TRV_HarbrookAddCommand(uint32_t id, const char* xmlPath)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->AddCommand(xmlPath); });
}

int32_t TRV_HarbrookUpdateCommand(uint32_t id, const char* xmlPath)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->UpdateCommand(xmlPath); });
}

int32_t TRV_HarbrookGetCommand(uint32_t id, const char* commandName, const char* xmlPath)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetCommand(commandName, xmlPath); });
}

int32_t TRV_HarbrookGetCommandInfo(uint32_t id, const char* commandName, tagTRV_API_COMMAND_INFO* info)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetCommandInfo(commandName, info); });
}

int32_t TRV_HarbrookGetCommandInfoByIndex(uint32_t id, uint32_t index, tagTRV_API_COMMAND_INFO* info)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->GetCommandInfoByIndex(index, info); });
}

int32_t TRV_HarbrookCopyCommand(uint32_t id, const char* commandName, const char* newName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->CopyCommand(commandName, newName); });
}

int32_t TRV_HarbrookRenameCommand(uint32_t id, const char* commandName, const char* newName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->RenameCommand(commandName, newName); });
}

int32_t TRV_HarbrookDeleteCommand(uint32_t id, const char* commandName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->DeleteCommand(commandName); });
}

int32_t TRV_HarbrookStartCommand(uint32_t id, const char* commandName, uint32_t startMode)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->StartCommand(commandName, startMode); });
}

int32_t TRV_HarbrookWaitCommand(uint32_t id, const char* commandName, uint32_t timeout, int32_t* state)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->WaitCommand(commandName, timeout, state); });
}

int32_t TRV_HarbrookPauseCommand(uint32_t id, const char* commandName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->PauseCommand(commandName); });
}

int32_t TRV_HarbrookResumeCommand(uint32_t id, const char* commandName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->ResumeCommand(commandName); });
}

int32_t TRV_HarbrookStopCommand(uint32_t id, const char* commandName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->StopCommand(commandName); });
}

int32_t TRV_HarbrookStopAll(uint32_t id)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->StopAll(); });
}

int32_t TRV_HarbrookScheduleCommand(uint32_t id, const char* commandName, uint32_t timeUnits, uint32_t timeValue)
{
    return OnServer(id, [&](TRV_ApiServer* server) {
        return server->ScheduleCommand(commandName, timeUnits, timeValue);
    });
}

int32_t TRV_HarbrookUnscheduleCommand(uint32_t id, const char* commandName)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->UnscheduleCommand(commandName); });
}

int32_t TRV_HarbrookSaveReport(uint32_t id, const char* commandName, const char* reportPath, uint32_t format)
{
    return OnServer(id, [&](TRV_ApiServer* server) { return server->SaveReport(commandName, reportPath, format); });
}

int32_t TRV_HarbrookSaveToDatabase(uint32_t id, const char* commandName, const char* dataSource, const char* user,
                                   const char* password)
{
    return OnServer(id, [&](TRV_ApiServer* server) {
        return server->SaveToDatabase(commandName, dataSource, user, password);
    });
}

}  // extern "C"
