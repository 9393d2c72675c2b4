/*
 * Turns the raw configuration objects that the inherited fetch calls detach from a reply into the
 * caller's log, list and server objects. Each method calls the base overload of the same name,
 * takes ownership of what it yields and lets the target deserialize itself from it. A failed fetch
 * is reported and returns 0; a null target or a failed Deserialize also returns 0, without a
 * report from here.
 */
#include "control/TRV_TikaInterface.h"

#include <cinttypes>
#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "host/TRV_TikaLog.h"
#include "host/TRV_TikaServer.h"
#include "host/TRV_TikaServerList.h"

int TRV_TikaInterface::GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_TikaLog* log)
{
    TRV_ConfigObj* object = nullptr;
    if (!GetDebugLog(lastMessageId, count, &object)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaInterface::GetDebugLog: Cannot get remote debug log");
        return 0;
    }
    // TakeObject has detached the object from the reply, so it is freed here on every path. It is
    // gone when this returns: the log may keep no pointer into it.
    std::unique_ptr<TRV_ConfigObj> held(object);
    return log && log->Deserialize(object);
}

int TRV_TikaInterface::GetServerList(TRV_TikaServerList* servers)
{
    TRV_ConfigObj* object = nullptr;
    if (!GetServerList(&object)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaInterface::GetServerList: Cannot get server list");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> held(object);
    return servers && servers->Deserialize(object);
}

int TRV_TikaInterface::GetServer(uint32_t serverId, TRV_TikaServer* server)
{
    TRV_ConfigObj* object = nullptr;
    if (!GetServer(serverId, &object)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaInterface::GetServer: Cannot get server - %" PRIu32, serverId);
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> held(object);
    return server && server->Deserialize(object);
}

int TRV_TikaInterface::GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_TikaLog* log)
{
    TRV_ConfigObj* object = nullptr;
    if (!GetServerLog(serverId, lastMessageId, count, &object)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaInterface::GetDebugLog: Cannot the debug log for server - %" PRIu32, serverId);
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> held(object);
    return log && log->Deserialize(object);
}
