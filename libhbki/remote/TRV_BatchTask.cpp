#include "remote/TRV_BatchTask.h"

#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_BatchTask::TRV_BatchTask()
{
    SetObjectValid(1);
}

TRV_BatchTask::TRV_BatchTask(const TRV_BatchTask& other) : TRV_Object()
{
    TRV_ConfigObj object("BatchTask", nullptr);
    SetObjectValid(other.Serialize(&object, 1) && Deserialize(&object) ? 1 : 0);
}

TRV_BatchTask& TRV_BatchTask::operator=(const TRV_BatchTask& other)
{
    if (this != &other) {
        TRV_ConfigObj object("BatchTask", nullptr);
        if (other.Serialize(&object, 1))
            Deserialize(&object);
    }
    return *this;
}

TRV_BatchTask::~TRV_BatchTask() = default;

int TRV_BatchTask::AddShare(const char* path, uint32_t* number)
{
    if (path) {
        if (auto* node = m_ShareList.GetListItem(path)) {
            if (number)
                *number = node->m_Item;
            return 1;
        }
    }
    if (!path || !*path || !m_ShareList.AddItemToTail(m_NextShareNumber, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchTask::AddShare: cannot add share - %s", path ? path : "");
        return 0;
    }
    if (number)
        *number = m_NextShareNumber;
    ++m_NextShareNumber;
    m_ShareCount = m_ShareList.Count();
    return 1;
}

int TRV_BatchTask::IsCompleted() const
{
    switch (m_ProcessStatus) {
    case 0:
    case 1:
    case 17:
    case 22:
    case 24:
        return 1;
    default:
        return 0;
    }
}

int TRV_BatchTask::ClearAll()
{
    m_ShareList.Clear();
    m_NextShareNumber = 0;
    m_ShareCount = 0;
    return 1;
}

int TRV_BatchTask::Serialize(TRV_ConfigObj* object, int withShares) const
{
    if (!object)
        return 0;
    int ok = object->AddField("BatchTaskId", m_BatchTaskId, 1) && object->AddField("ProcessTaskId", m_ProcessTaskId, 1) &&
             object->AddField("BatchCommandId", m_BatchCommandId, 1) &&
             object->AddField("CommandGroupId", m_CommandGroupId, 1) &&
             object->AddField("ParentCommandId", m_ParentCommandId, 1) &&
             object->AddField("ParentCommandName", m_ParentCommandName.c_str(), 1) &&
             object->AddField("ProcessCommandId", m_ProcessCommandId, 1) &&
             object->AddField("ProcessStatus", m_ProcessStatus, 1) && object->AddField("ReportId", m_ReportId, 1) &&
             object->AddField("HostId", m_HostId, 1) && object->AddField("HostName", m_HostName.c_str(), 1) &&
             object->AddField("ShareCount", m_ShareCount, 1);
    if (!ok || !withShares)
        return ok;
    TRV_ConfigObj* shares = object->AddConfigObj("ShareList");
    if (!shares)
        return 0;
    for (auto* node = m_ShareList.GetHead(); node; node = node->m_Next) {
        if (!shares->AddField(node->m_Name, node->m_Item, 0))
            return 0;
    }
    return 1;
}

int TRV_BatchTask::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("BatchTaskId", &m_BatchTaskId);
    object->GetField("ProcessTaskId", &m_ProcessTaskId);
    object->GetField("BatchCommandId", &m_BatchCommandId);
    object->GetField("CommandGroupId", &m_CommandGroupId);
    object->GetField("ParentCommandId", &m_ParentCommandId);
    std::string text;
    if (object->GetField("ParentCommandName", &text))
        m_ParentCommandName = text;
    object->GetField("ProcessCommandId", &m_ProcessCommandId);
    object->GetField("ProcessStatus", &m_ProcessStatus);
    object->GetField("ReportId", &m_ReportId);
    object->GetField("HostId", &m_HostId);
    if (object->GetField("HostName", &text))
        m_HostName = text;
    object->GetField("ShareCount", &m_ShareCount);
    const TRV_ConfigObj* shares = object->GetConfigObj("ShareList");
    if (!shares)
        return 1;
    ClearAll();
    for (uint32_t index = 0; index < shares->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!shares->GetFieldByIndex(index, &field) || !field || !field->GetName() || !*field->GetName())
            continue;
        const char* value = field->GetValue();
        const uint32_t number = value ? static_cast<uint32_t>(strtoul(value, nullptr, 10)) : 0;
        if (!m_ShareList.AddItemToTail(number, field->GetName()))
            return 0;
        if (number + 1 > m_NextShareNumber)
            m_NextShareNumber = number + 1;
    }
    m_ShareCount = m_ShareList.Count();
    return 1;
}
