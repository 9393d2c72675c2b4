#include "monitors/TRV_Disk.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

TRV_Disk::TRV_Disk()
{
    SetObjectValid(1);
}

TRV_Disk::~TRV_Disk() = default;

int TRV_Disk::SetRootPath(const char* path)
{
    return TRV_SetPathField(m_RootPath, sizeof(m_RootPath), path, "TRV_Disk::SetRootPath");
}

int TRV_Disk::SetLabel(const char* label)
{
    return TRV_SetTextField(m_Label, sizeof(m_Label), label, "TRV_Disk::SetLabel");
}

int TRV_Disk::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return object->AddField("DiskId", m_DiskId, 0) && object->AddField("DiskType", m_DiskType, 0) &&
                   object->AddField("Status", m_Status, 0) && object->AddField("RootPath", m_RootPath, 0) &&
                   object->AddField("Label", m_Label, 0) &&
                   object->AddField("TotalDiskSpace", m_TotalDiskSpace, 0) &&
                   object->AddField("FreeDiskSpace", m_FreeDiskSpace, 0)
               ? 1
               : 0;
}

int TRV_Disk::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("DiskId", &m_DiskId);
    object->GetField("DiskType", &m_DiskType);
    object->GetField("Status", &m_Status);
    std::string text;
    if (object->GetField("RootPath", &text))
        SetRootPath(text.c_str());
    if (object->GetField("Label", &text))
        SetLabel(text.c_str());
    object->GetField("TotalDiskSpace", &m_TotalDiskSpace);
    object->GetField("FreeDiskSpace", &m_FreeDiskSpace);
    return 1;
}
