#include "classify/TRV_ClsStatusValues.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Types.h"
#include "engine/TRV_HbkCounters.h"
#include "logs/TRV_ProcessLog.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* const kLineNames[TRV_CLS_STATUS_LINES] = {
    "Total Dirs",    "Total Files",    "Total Space",    "Process Time", "Performance",
    "Excluded Dirs", "Excluded Files", "Excluded Space", "Errors",
};
// Name and value buffers of the status lines.
constexpr uint32_t kStatusText = 260;

}  // namespace

TRV_ClsStatusValues::TRV_ClsStatusValues(TRV_ProcessLog* log) : m_Log(log), m_CounterLock(0, 0) {}

void TRV_ClsStatusValues::ResetAll()
{
    m_TotalDirs = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_ErrorFiles = 0;
    m_ExcludedDirs = 0;
    m_ExcludedFiles = 0;
    m_ExcludedSpace = 0;
    m_ReadSpace = 0;
    m_ProcessTime = 0;
    m_FilesPerSec = 0;
    m_TotalClasses = 0;
    m_UnknownFiles = 0;
}

int TRV_ClsStatusValues::GetStatusInfo(uint32_t line, char* name, char* value)
{
    if (line >= TRV_CLS_STATUS_LINES || !name || !value)
        return 0;
    TRV_StrnCpy(name, kLineNames[line], kStatusText);
    TRV_StrnCpy(value, "0", kStatusText);
    return 1;
}

int TRV_ClsStatusValues::GetStatusValue(uint32_t line, char* buffer, uint32_t length) const
{
    if (line >= TRV_CLS_STATUS_LINES || !buffer || !length)
        return 0;
    switch (line) {
    case 0:
        snprintf(buffer, length, "%" PRIu32, m_TotalDirs);
        break;
    case 1:
        snprintf(buffer, length, "%" PRIu32, m_TotalFiles);
        break;
    case 2:
        TRV_FormatSize(m_TotalSpace, buffer, length);
        break;
    case 3:
        TRV_FormatTime(m_ProcessTime, buffer, length);
        break;
    case 4:
        snprintf(buffer, length, "%.0f Files/Sec", m_FilesPerSec);
        break;
    case 5:
        snprintf(buffer, length, "%" PRIu32, m_ExcludedDirs);
        break;
    case 6:
        snprintf(buffer, length, "%" PRIu32, m_ExcludedFiles);
        break;
    case 7:
        TRV_FormatSize(m_ExcludedSpace, buffer, length);
        break;
    default:
        snprintf(buffer, length, "%" PRIu32, m_Log ? m_Log->GetErrorCount() : 0u);
        break;
    }
    return 1;
}

int TRV_ClsStatusValues::FormatStatusString(char* buffer, uint32_t length) const
{
    char space[kStatusText] = "";
    TRV_FormatSize(m_TotalSpace, space, sizeof(space));
    if (buffer && length)
        snprintf(buffer, length, "Total Files %" PRIu32 ", Total Space %s", m_TotalFiles, space);
    return 1;
}

int TRV_ClsStatusValues::UpdateCounters(tagTRV_HBK_COUNTERS* counters) const
{
    if (!counters)
        return 1;
    TRV_HbkClearCounters(counters);
    counters->TotalSpace = m_TotalSpace;
    counters->TotalFiles = m_TotalFiles;
    counters->ErrorFiles = m_ErrorFiles;
    counters->TotalClasses = m_TotalClasses;
    counters->UnknownFiles = m_UnknownFiles;
    return 1;
}

void TRV_ClsStatusValues::AddProcessSpace(uint64_t bytes)
{
    Lock();
    m_ReadSpace += bytes;
    Unlock();
}
