#include "cleanup/TRV_ClupTask.h"

#include "text/TRV_String.h"

TRV_ClupTask::TRV_ClupTask(const char* name, uint32_t level)
    : m_Valid(1), m_Selected(0), m_Level(level), m_Name{}, m_FileCount(0), m_Space(0)
{
    TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
    m_Valid = m_PathHash.IsObjectValid() ? 1 : 0;
}

int TRV_ClupTask::AddFile(const char* directory, const char* name, uint64_t size, uint32_t attributes,
                          uint64_t device, uint64_t inode)
{
    const uint32_t pathId = m_PathHash.GetPathId(directory);
    if (pathId == TRV_NO_ID)
        return 0;
    m_Files.push_back({size, name ? name : "", pathId, attributes, device, inode});
    ++m_FileCount;
    m_Space += size;
    return 1;
}

void TRV_ClupTask::ClearFiles()
{
    m_Files.clear();
    m_PathHash.ClearAll();
    m_FileCount = 0;
    m_Space = 0;
}
