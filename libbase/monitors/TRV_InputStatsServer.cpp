/*
 * Saves and loads the record of one server as named fields of a configuration object. Serialize
 * and Deserialize share the same key texts, so a key renamed in one must be renamed in the other.
 */
#include "monitors/TRV_InputStatsServer.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

TRV_InputStatsServer::TRV_InputStatsServer()
{
    SetObjectValid(1);
}

TRV_InputStatsServer::~TRV_InputStatsServer() = default;

int TRV_InputStatsServer::SetServerName(const char* name)
{
    return TRV_SetTextField(m_ServerName, sizeof(m_ServerName), name, "TRV_InputStatsServer::SetServerName");
}

int TRV_InputStatsServer::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // The chain stops at the first field that cannot be added, so after a 0 the object may already
    // hold the earlier ones.
    return object->AddField("ServerId", m_ServerId, 0) && object->AddField("ServerName", m_ServerName, 0) &&
                   object->AddField("TotalShares", m_TotalShares, 0) &&
                   object->AddField("TotalTasks", m_TotalTasks, 0) &&
                   object->AddField("FirstTaskTime", m_FirstTaskTime, 0) &&
                   object->AddField("LastTaskTime", m_LastTaskTime, 0)
               ? 1
               : 0;
}

int TRV_InputStatsServer::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("ServerId", &m_ServerId);
    std::string text;
    // Goes through the setter so that a stored name too long for the array is cut: of 70 bytes, 63
    // are kept.
    if (object->GetField("ServerName", &text))
        SetServerName(text.c_str());
    object->GetField("TotalShares", &m_TotalShares);
    object->GetField("TotalTasks", &m_TotalTasks);
    object->GetField("FirstTaskTime", &m_FirstTaskTime);
    object->GetField("LastTaskTime", &m_LastTaskTime);
    return 1;
}
