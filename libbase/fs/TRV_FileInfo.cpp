/*
 * Marks a new record as a valid object and stores its name and path through setters bounded by the
 * field sizes.
 */
#include "fs/TRV_FileInfo.h"

#include "configobj/TRV_TextField.h"

TRV_FileInfo::TRV_FileInfo()
{
    SetObjectValid(1);
}

TRV_FileInfo::~TRV_FileInfo() = default;

int TRV_FileInfo::SetName(const char* name)
{
    return TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_FileInfo::SetName");
}

int TRV_FileInfo::SetFullPath(const char* path)
{
    return TRV_SetPathField(m_FullPath, sizeof(m_FullPath), path, "TRV_FileInfo::SetFullPath");
}
