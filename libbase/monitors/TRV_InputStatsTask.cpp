/*
 * Saves and loads the record of one finished task as named fields of a configuration object. The
 * counts and times go in and out directly, while the signature is text and passes through its
 * setter on the way in. Both directions must use the same key texts.
 */
#include "monitors/TRV_InputStatsTask.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

TRV_InputStatsTask::TRV_InputStatsTask()
{
    SetObjectValid(1);
}

TRV_InputStatsTask::~TRV_InputStatsTask() = default;

int TRV_InputStatsTask::SetInputSignature(const char* signature)
{
    return TRV_SetTextField(m_InputSignature, sizeof(m_InputSignature), signature,
                            "TRV_InputStatsTask::SetInputSignature");
}

int TRV_InputStatsTask::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // One failed field ends the chain and gives 0, with the earlier fields left in the object.
    return object->AddField("TaskId", m_TaskId, 0) && object->AddField("AbsTime", m_AbsTime, 0) &&
                   object->AddField("InputServers", m_InputServers, 0) &&
                   object->AddField("InputShares", m_InputShares, 0) &&
                   object->AddField("InputDirs", m_InputDirs, 0) &&
                   object->AddField("InputSignature", m_InputSignature, 0) &&
                   object->AddField("NewServers", m_NewServers, 0) &&
                   object->AddField("NewShares", m_NewShares, 0) &&
                   object->AddField("TotalFiles", m_TotalFiles, 0) &&
                   object->AddField("TotalSpace", m_TotalSpace, 0)
               ? 1
               : 0;
}

int TRV_InputStatsTask::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("TaskId", &m_TaskId);
    object->GetField("AbsTime", &m_AbsTime);
    object->GetField("InputServers", &m_InputServers);
    object->GetField("InputShares", &m_InputShares);
    object->GetField("InputDirs", &m_InputDirs);
    std::string text;
    // The setter keeps a stored signature within the fixed array, whatever its length in the
    // configuration.
    if (object->GetField("InputSignature", &text))
        SetInputSignature(text.c_str());
    object->GetField("NewServers", &m_NewServers);
    object->GetField("NewShares", &m_NewShares);
    object->GetField("TotalFiles", &m_TotalFiles);
    object->GetField("TotalSpace", &m_TotalSpace);
    // Missing keys do not count as a failure, so a record that lacks some of them still loads;
    // only a null object gives 0.
    return 1;
}
