// One quantity the system monitor samples (CPU, memory, disk activity or
// disk space), named by its type bit, with the history of its last 60
// samples. The n-th sample taken (from 0) lies at index n mod 60, so the
// i-th newest lies at (total - i - 1) mod 60. Written by the monitor's
// thread under the report's lock.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

constexpr uint32_t TRV_SYSMON_CPU_USAGE = 0x1;
constexpr uint32_t TRV_SYSMON_USER_CPU_USAGE = 0x2;
constexpr uint32_t TRV_SYSMON_KERNEL_CPU_USAGE = 0x4;
constexpr uint32_t TRV_SYSMON_TOTAL_MEMORY = 0x8;
constexpr uint32_t TRV_SYSMON_MEMORY_USAGE = 0x10;
constexpr uint32_t TRV_SYSMON_USED_MEMORY = 0x20;
constexpr uint32_t TRV_SYSMON_FREE_MEMORY = 0x40;
constexpr uint32_t TRV_SYSMON_DISK_ACTIVITY = 0x80;
constexpr uint32_t TRV_SYSMON_DISK_READ_ACTIVITY = 0x100;
constexpr uint32_t TRV_SYSMON_DISK_WRITE_ACTIVITY = 0x200;
constexpr uint32_t TRV_SYSMON_DISK_TRANSFER = 0x400;
constexpr uint32_t TRV_SYSMON_DISK_READ_RATE = 0x800;
constexpr uint32_t TRV_SYSMON_DISK_WRITE_RATE = 0x1000;
constexpr uint32_t TRV_SYSMON_DISK_IOPS = 0x2000;
constexpr uint32_t TRV_SYSMON_DISK_READ_IOPS = 0x4000;
constexpr uint32_t TRV_SYSMON_DISK_WRITE_IOPS = 0x8000;
constexpr uint32_t TRV_SYSMON_TOTAL_DISK_SPACE = 0x10000;
constexpr uint32_t TRV_SYSMON_DISK_SPACE_USAGE = 0x20000;
constexpr uint32_t TRV_SYSMON_USED_DISK_SPACE = 0x40000;
constexpr uint32_t TRV_SYSMON_FREE_DISK_SPACE = 0x80000;

struct tagTRV_SYSTEM_COUNTER_VALUE {
    uint64_t Time;  // when it was taken (TRV_GetAbsTime)
    double Value;
    uint64_t Sequence;  // its number since the start
};

class TRV_SystemMonitorCounter : public TRV_Object {
public:
    static constexpr uint32_t kMaxValues = 60;

    explicit TRV_SystemMonitorCounter(uint32_t counterType = 0);
    void Destroy() override { delete this; }

    uint32_t GetCounterType() const { return m_CounterType; }
    void SetCounterType(uint32_t type) { m_CounterType = type; }
    uint32_t GetValueCount() const { return m_ValueCount; }
    void SerValueCount(uint32_t count) { m_ValueCount = count < kMaxValues ? count : kMaxValues; }
    uint64_t GetTotalValues() const { return m_TotalValues; }
    void SetTotalValues(uint64_t total) { m_TotalValues = total; }
    uint32_t GetRepStatus() const { return m_RepStatus; }
    void SetRepStatus(uint32_t status) { m_RepStatus = status; }
    double GetMinValue() const { return m_MinValue; }
    void SetMinValue(double value) { m_MinValue = value; }
    double GetMaxValue() const { return m_MaxValue; }
    void SetMaxValue(double value) { m_MaxValue = value; }
    double GetDefaultMaxValue() const { return m_DefaultMaxValue; }
    void SetDefaultMaxValue(double value) { m_DefaultMaxValue = value; }
    // Sets the fixed maximum and its flag; nothing clears the flag.
    void SetFixedMaxValue(double value)
    {
        m_FixedMaxValue = value;
        m_HasFixedMax = 1;
    }

    uint32_t GetMaxValueCount() const { return kMaxValues; }
    // The sample at that index (below 60).
    const tagTRV_SYSTEM_COUNTER_VALUE* GetValue(uint32_t index) const { return &m_Values[index % kMaxValues]; }
    // The newest sample's value; 0.0 before the first.
    double GetLastValue() const;
    // 0 before the first sample.
    int GetLastValue(const tagTRV_SYSTEM_COUNTER_VALUE** value) const;
    // The fixed maximum when set, else the maximum when not 0, else the
    // default maximum.
    double GetNormalizedMaxValue() const;
    // Records a sample: the history, count, minimum and maximum.
    void AddValue(double value, uint64_t time);

    const char* GetName() const { return GetName(m_CounterType); }
    const char* GetIconName() const { return GetIconName(m_CounterType); }
    // "CPU Usage" ... "Free Disk Space"; "INV" for another bit.
    static const char* GetName(uint32_t counterType);
    static const char* GetIconName(uint32_t counterType);

private:
    uint32_t m_CounterType;
    uint32_t m_ValueCount = 0;
    uint64_t m_TotalValues = 0;
    uint32_t m_LastIndex = 0;
    uint32_t m_RepStatus = 0;
    double m_MinValue = 0.0;
    double m_MaxValue = 0.0;
    double m_DefaultMaxValue = 100.0;
    double m_FixedMaxValue = 0.0;
    int m_HasFixedMax = 0;
    tagTRV_SYSTEM_COUNTER_VALUE m_Values[kMaxValues] = {};
};
