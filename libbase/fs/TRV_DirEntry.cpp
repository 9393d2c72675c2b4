/*
 * Fills fixed-size name and path buffers through shared field helpers, whose result each setter
 * returns unchanged; a new object starts out valid.
 */
#include "fs/TRV_DirEntry.h"

#include "configobj/TRV_TextField.h"

TRV_DirEntry::TRV_DirEntry()
{
    SetObjectValid(1);
}

TRV_DirEntry::~TRV_DirEntry() = default;

int TRV_DirEntry::SetName(const char* name)
{
    return TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_DirEntry::SetName");
}

int TRV_DirEntry::SetFullPath(const char* path)
{
    return TRV_SetPathField(m_FullPath, sizeof(m_FullPath), path, "TRV_DirEntry::SetFullPath");
}
