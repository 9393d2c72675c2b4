// TRV_ClsStatusValues: the run counters of a classification run and what
// the hosts that poll it read of them - the nine status lines ("Total
// Dirs" ... "Errors"), the one-line status text, the counters record handed
// on with a finished task - and the locked addition of the bytes the
// workers read. The classification manager keeps one and forwards its
// GetStatusInfo, GetStatusValue, UpdateStatusString, UpdateCounters and
// AddProcessSpace to it.
//
// The workers update the counters under the counter lock (Lock/Unlock, an
// automatic-reset event used as a lock; EnableLock gives it out the first
// time once the manager's file tasks exist). The hosts read without the
// lock and may see a value from just before an update.
#pragma once

#include <cstdint>

#include "threads/TRV_Event.h"

class TRV_ProcessLog;
struct tagTRV_HBK_COUNTERS;

// Status lines of a classification run.
constexpr uint32_t TRV_CLS_STATUS_LINES = 9;

class TRV_ClsStatusValues {
public:
    // The process log whose error count is the "Errors" line; borrowed, may
    // be null (then "Errors" reads 0).
    explicit TRV_ClsStatusValues(TRV_ProcessLog* log);
    TRV_ClsStatusValues(const TRV_ClsStatusValues&) = delete;
    TRV_ClsStatusValues& operator=(const TRV_ClsStatusValues&) = delete;

    // Every counter 0.
    void ResetAll();

    // The name of a status line into name and "0" into value (buffers of
    // 260 characters); 0 for a line of 9 or above.
    static int GetStatusInfo(uint32_t line, char* name, char* value);
    // The value text of a line 0 to 8 into the buffer: 1. Any other line
    // writes nothing: 0.
    int GetStatusValue(uint32_t line, char* buffer, uint32_t length) const;
    // The icon of a status line; the default icon for a line of 9 or above.
    static const char* GetStatusIcon(uint32_t line);
    // The process log's error count (the "Errors" line); 0 without a log.
    uint32_t GetLoggedErrors() const;
    // "Total Files %ld, Total Space %s" into the buffer. 1.
    int FormatStatusString(char* buffer, uint32_t length) const;
    // Zeroes the record, then sets TotalSpace, TotalFiles, ErrorFiles,
    // TotalClasses and UnknownFiles. 1.
    int UpdateCounters(tagTRV_HBK_COUNTERS* counters) const;
    // Adds read bytes under the counter lock.
    void AddProcessSpace(uint64_t bytes);

    // The counter lock: the first EnableLock gives it out; Lock waits
    // without limit, Unlock gives it back.
    void EnableLock() { m_CounterLock.Set(); }
    void Lock() { m_CounterLock.Wait(TRV_INFINITE); }
    void Unlock() { m_CounterLock.Set(); }

    uint32_t GetTotalDirs() const { return m_TotalDirs; }
    void SetTotalDirs(uint32_t value) { m_TotalDirs = value; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint32_t GetProcessFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t value) { m_TotalFiles = value; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    uint64_t GetProcessSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t value) { m_TotalSpace = value; }
    uint32_t GetErrorFiles() const { return m_ErrorFiles; }
    void SetErrorFiles(uint32_t value) { m_ErrorFiles = value; }
    uint32_t GetExcludedDirs() const { return m_ExcludedDirs; }
    void SetExcludedDirs(uint32_t value) { m_ExcludedDirs = value; }
    uint32_t GetExcludedFiles() const { return m_ExcludedFiles; }
    void SetExcludedFiles(uint32_t value) { m_ExcludedFiles = value; }
    uint64_t GetExcludedSpace() const { return m_ExcludedSpace; }
    void SetExcludedSpace(uint64_t value) { m_ExcludedSpace = value; }
    // Bytes the workers read (no status line and no counters field).
    uint64_t GetReadSpace() const { return m_ReadSpace; }
    uint64_t GetProcessTime() const { return m_ProcessTime; }
    void SetProcessTime(uint64_t milliseconds) { m_ProcessTime = milliseconds; }
    double GetFilesPerSec() const { return m_FilesPerSec; }
    void SetFilesPerSec(double value) { m_FilesPerSec = value; }
    uint32_t GetTotalClasses() const { return m_TotalClasses; }
    void SetTotalClasses(uint32_t value) { m_TotalClasses = value; }
    uint32_t GetUnknownFiles() const { return m_UnknownFiles; }
    void SetUnknownFiles(uint32_t value) { m_UnknownFiles = value; }

private:
    TRV_ProcessLog* m_Log;
    TRV_Event m_CounterLock;
    uint32_t m_TotalDirs = 0;
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_ErrorFiles = 0;
    uint32_t m_ExcludedDirs = 0;
    uint32_t m_ExcludedFiles = 0;
    uint64_t m_ExcludedSpace = 0;
    uint64_t m_ReadSpace = 0;
    uint64_t m_ProcessTime = 0;
    double m_FilesPerSec = 0;
    uint32_t m_TotalClasses = 0;
    uint32_t m_UnknownFiles = 0;
};
