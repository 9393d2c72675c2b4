/*
 * Saves and loads the record of one network share as named fields of a configuration object,
 * including the id that ties the share to its server. The key texts must stay the same in
 * Serialize and Deserialize.
 */
#include "monitors/TRV_InputStatsShare.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

TRV_InputStatsShare::TRV_InputStatsShare()
{
    SetObjectValid(1);
}

TRV_InputStatsShare::~TRV_InputStatsShare() = default;

int TRV_InputStatsShare::SetShareName(const char* name)
{
    return TRV_SetTextField(m_ShareName, sizeof(m_ShareName), name, "TRV_InputStatsShare::SetShareName");
}

int TRV_InputStatsShare::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Stops at the first field that cannot be added; the fields before it stay in the object
    // although the result is 0.
    return object->AddField("ShareId", m_ShareId, 0) && object->AddField("ShareName", m_ShareName, 0) &&
                   object->AddField("ServerId", m_ServerId, 0) && object->AddField("TotalTasks", m_TotalTasks, 0) &&
                   object->AddField("FirstTaskTime", m_FirstTaskTime, 0) &&
                   object->AddField("LastTaskTime", m_LastTaskTime, 0)
               ? 1
               : 0;
}

int TRV_InputStatsShare::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("ShareId", &m_ShareId);
    std::string text;
    // The setter bounds the stored name to the array; without the key the present name stays.
    if (object->GetField("ShareName", &text))
        SetShareName(text.c_str());
    object->GetField("ServerId", &m_ServerId);
    object->GetField("TotalTasks", &m_TotalTasks);
    object->GetField("FirstTaskTime", &m_FirstTaskTime);
    object->GetField("LastTaskTime", &m_LastTaskTime);
    return 1;
}
