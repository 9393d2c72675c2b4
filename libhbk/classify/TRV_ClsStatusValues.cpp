/*
 * Keeps the counters of a classification run and offers them as numbered status lines, as a
 * one-line text and as a counter structure. Labels, icons and values of the status lines all come
 * from one constant table, so a line number means the same row in each of them. The error line is
 * read from the process log, not from a counter kept here.
 */
#include "classify/TRV_ClsStatusValues.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Types.h"
#include "engine/TRV_HbkCounters.h"
#include "engine/TRV_HbkStatusTable.h"
#include "logs/TRV_ProcessLog.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

using StatusRow = TRV_HbkStatusRow<const TRV_ClsStatusValues>;
using Kind = TRV_HbkStatusKind;
using Values = const TRV_ClsStatusValues;
// The position in this array is the line number, from "Total Dirs" at index 0 to "Errors" at index
// 8. A new row therefore needs TRV_CLS_STATUS_LINES raised, and inserting one shifts those after
// it. The rate row leaves the integer getter null and supplies the floating-point one instead.
constexpr StatusRow kStatusRows[TRV_CLS_STATUS_LINES] = {
    {"Total Dirs", "folder_16px.png", Kind::Count, [](Values& v) -> uint64_t { return v.GetTotalDirs(); }},
    {"Total Files", "file_attr_16px.png", Kind::Count, [](Values& v) -> uint64_t { return v.GetTotalFiles(); }},
    {"Total Space", "hard_disk_16px.png", Kind::Size, [](Values& v) { return v.GetTotalSpace(); }},
    {"Process Time", "time_16px.png", Kind::Time, [](Values& v) { return v.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr, [](Values& v) { return v.GetFilesPerSec(); }},
    {"Excluded Dirs", "lock_center_16px.png", Kind::Count,
     [](Values& v) -> uint64_t { return v.GetExcludedDirs(); }},
    {"Excluded Files", "file_attr_16px.png", Kind::Count,
     [](Values& v) -> uint64_t { return v.GetExcludedFiles(); }},
    {"Excluded Space", "hard_disk_16px.png", Kind::Size, [](Values& v) { return v.GetExcludedSpace(); }},
    {"Errors", "file_action_16px.png", Kind::Count, [](Values& v) -> uint64_t { return v.GetLoggedErrors(); }},
};
constexpr TRV_HbkStatusTable<const TRV_ClsStatusValues> kStatusTable {kStatusRows};
// Buffers of the one-line status text.
constexpr uint32_t kStatusText = 260;

}  // namespace

TRV_ClsStatusValues::TRV_ClsStatusValues(TRV_ProcessLog* log) : m_Log(log), m_CounterLock(0, 0) {}

void TRV_ClsStatusValues::ResetAll()
{
    // The logged errors are not touched, since their count lives in the process log; the "Errors"
    // line keeps its number after a reset.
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
    // No counters are passed to the table here, so the text cannot reflect the state of a run;
    // GetStatusValue is the call that does.
    return kStatusTable.GetInfo(line, name, value);
}

int TRV_ClsStatusValues::GetStatusValue(uint32_t line, char* buffer, uint32_t length) const
{
    return kStatusTable.GetValue(*this, line, buffer, length);
}

const char* TRV_ClsStatusValues::GetStatusIcon(uint32_t line)
{
    return kStatusTable.GetIcon(line);
}

uint32_t TRV_ClsStatusValues::GetLoggedErrors() const
{
    // An object without a log reports 0 errors. This number is separate from m_ErrorFiles, which
    // goes out through UpdateCounters.
    return m_Log ? m_Log->GetErrorCount() : 0u;
}

int TRV_ClsStatusValues::FormatStatusString(char* buffer, uint32_t length) const
{
    char space[kStatusText] = "";
    TRV_FormatSize(m_TotalSpace, space, sizeof(space));
    // A null buffer or a length of 0 writes nothing and still returns 1. Text that does not fit is
    // cut off and stays terminated.
    if (buffer && length)
        snprintf(buffer, length, "Total Files %" PRIu32 ", Total Space %s", m_TotalFiles, space);
    return 1;
}

int TRV_ClsStatusValues::UpdateCounters(tagTRV_HBK_COUNTERS* counters) const
{
    if (!counters)
        return 1;
    // The caller's structure is cleared first, so fields that are not filled below carry nothing
    // over from an earlier use.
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
    // The addition reads, adds and writes back. Without the lock, two threads adding 50 and 70 to
    // 100 could end at 150 or 170 instead of 220.
    Lock();
    m_ReadSpace += bytes;
    Unlock();
}
