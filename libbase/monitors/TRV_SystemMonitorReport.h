// What the system monitor has measured: one counter per quantity, each
// with its last 60 samples, and the monitor's state as a report status.
// The monitor's thread writes under the report's lock; readers take it too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/TRV_Object.h"
#include "monitors/TRV_SystemMonitorCounter.h"

class TRV_SystemMonitorReport : public TRV_Object {
public:
    TRV_SystemMonitorReport();
    void Destroy() override { delete this; }

    std::mutex& GetLock() const { return m_Lock; }
    // The counter of that type bit; null for a bit the monitor does not keep.
    TRV_SystemMonitorCounter* GetCounter(uint32_t counterType) const;

    TRV_SystemMonitorCounter* GetCpuUsage() const { return GetCounter(TRV_SYSMON_CPU_USAGE); }
    TRV_SystemMonitorCounter* GetMemoryUsage() const { return GetCounter(TRV_SYSMON_MEMORY_USAGE); }
    TRV_SystemMonitorCounter* GetFreeMemory() const { return GetCounter(TRV_SYSMON_FREE_MEMORY); }
    TRV_SystemMonitorCounter* GetDiskActivity() const { return GetCounter(TRV_SYSMON_DISK_ACTIVITY); }
    TRV_SystemMonitorCounter* GetDiskReadActivity() const { return GetCounter(TRV_SYSMON_DISK_READ_ACTIVITY); }
    TRV_SystemMonitorCounter* GetDiskWriteActivity() const { return GetCounter(TRV_SYSMON_DISK_WRITE_ACTIVITY); }
    TRV_SystemMonitorCounter* GetDiskRate() const { return GetCounter(TRV_SYSMON_DISK_TRANSFER); }
    TRV_SystemMonitorCounter* GetDiskReadRate() const { return GetCounter(TRV_SYSMON_DISK_READ_RATE); }
    TRV_SystemMonitorCounter* GetDiskWriteRate() const { return GetCounter(TRV_SYSMON_DISK_WRITE_RATE); }
    TRV_SystemMonitorCounter* GetDiskIops() const { return GetCounter(TRV_SYSMON_DISK_IOPS); }
    TRV_SystemMonitorCounter* GetDiskReadIops() const { return GetCounter(TRV_SYSMON_DISK_READ_IOPS); }
    TRV_SystemMonitorCounter* GetDiskWriteIops() const { return GetCounter(TRV_SYSMON_DISK_WRITE_IOPS); }

    // The monitor's process status (10 idle, 11 running, 1 stopped, 0
    // failed) and its display class: 1 done, 3 idle, 4 running, 5 error.
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    uint32_t GetRepStatus() const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<TRV_SystemMonitorCounter>> m_Counters;
    std::atomic<uint32_t> m_ProcessStatus{10};
};
