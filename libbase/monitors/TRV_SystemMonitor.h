// Samples the machine's CPU, memory and the activity and space of one disk
// once a second (the interval can be set) into a TRV_SystemMonitorReport,
// on a thread of its own: CPU times from /proc/stat, memory from
// /proc/meminfo, the disk's I/O counters from /sys/dev/block/<major:minor>/stat
// of the block device that holds the disk's path, its space from statvfs.
// Rates need two readings, so they start with the second sample. A disk
// with no block device of its own (an overlay, a tmpfs) has space figures
// but no activity samples.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "monitors/TRV_SystemMonitorReport.h"
#include "threads/TRV_ThreadObj.h"

// One reading of the kernel's counters.
struct tagTRV_SYSMON_READING {
    // /proc/stat "cpu" line, in clock ticks.
    uint64_t CpuUser = 0;
    uint64_t CpuKernel = 0;
    uint64_t CpuIdle = 0;
    uint64_t CpuTotal = 0;
    int HasCpu = 0;
    // /proc/meminfo, bytes.
    uint64_t MemTotal = 0;
    uint64_t MemAvailable = 0;
    int HasMemory = 0;
    // The disk's block statistics.
    uint64_t Reads = 0;
    uint64_t ReadSectors = 0;
    uint64_t ReadMs = 0;
    uint64_t Writes = 0;
    uint64_t WriteSectors = 0;
    uint64_t WriteMs = 0;
    uint64_t IoMs = 0;
    int HasDisk = 0;
    // statvfs of the disk's path, bytes.
    uint64_t DiskTotal = 0;
    uint64_t DiskFree = 0;
    int HasSpace = 0;
    uint64_t TimeUs = 0;  // monotonic
};

class TRV_SystemMonitor : public TRV_ThreadObj {
public:
    TRV_SystemMonitor();
    ~TRV_SystemMonitor() override;

    // Starts sampling the machine and the disk that holds the path; 0 with
    // the error when the path cannot be read or the thread cannot start.
    int StartProcess(uint32_t flags, const char* disk, uint32_t* error);
    int StopProcess();
    uint32_t GetProcessStatus() const { return m_Report.GetProcessStatus(); }
    TRV_SystemMonitorReport* GetReport() { return &m_Report; }
    void SetInterval(uint32_t milliseconds) { m_Interval = milliseconds ? milliseconds : 1; }
    // Waits until at least that many samples were taken since the start; 0
    // when the time ran out or the monitor is not running.
    int WaitForSamples(uint64_t count, uint32_t milliseconds);

    uint32_t ThreadFunc() override;

    // Readers of the kernel's texts (0 when the text holds no such data).
    static int ParseProcStat(const std::string& text, tagTRV_SYSMON_READING* reading);
    static int ParseMemInfo(const std::string& text, tagTRV_SYSMON_READING* reading);
    static int ParseBlockStat(const std::string& text, tagTRV_SYSMON_READING* reading);
    // Adds the samples two readings give to the report (the caller holds
    // its lock); the first reading only gives the levels.
    static void AddSamples(const tagTRV_SYSMON_READING* previous, const tagTRV_SYSMON_READING& current,
                           uint64_t time, TRV_SystemMonitorReport* report);

private:
    int Read(tagTRV_SYSMON_READING* reading) const;

    TRV_SystemMonitorReport m_Report;
    std::string m_Disk;
    std::string m_BlockStat;  // the disk's statistics file, or empty
    uint32_t m_Interval = 1000;
    std::mutex m_SampleLock;
    std::condition_variable m_Sampled;
    uint64_t m_Samples = 0;
};
