/*
 * Each counter keeps its newest samples in a ring, along with a running minimum and maximum, and
 * looks up its display name and icon in one table shared by all counters. The total number of
 * samples drives the ring: it picks the slot to write, numbers the sample and tells whether there
 * is one at all. Nothing here takes a lock, so callers must hold the report's.
 */
#include "monitors/TRV_SystemMonitorCounter.h"

namespace {

struct CounterName {
    uint32_t Type;
    const char* Name;
    const char* Icon;
};

// Searched by type, so the order of the rows does not matter; a new type without a row shows as
// "INV" with the fallback icon.
constexpr CounterName kCounterNames[] = {
    {TRV_SYSMON_CPU_USAGE, "CPU Usage", ":/images/cpu_usage_16px.png"},
    {TRV_SYSMON_USER_CPU_USAGE, "User CPU Usage", ":/images/cpu_usage_16px.png"},
    {TRV_SYSMON_KERNEL_CPU_USAGE, "Kernel CPU Usage", ":/images/cpu_usage_16px.png"},
    {TRV_SYSMON_TOTAL_MEMORY, "Total Memory", ":/images/mem_usage_16px.png"},
    {TRV_SYSMON_MEMORY_USAGE, "Memory Usage", ":/images/mem_usage_16px.png"},
    {TRV_SYSMON_USED_MEMORY, "Used Memory", ":/images/mem_usage_16px.png"},
    {TRV_SYSMON_FREE_MEMORY, "Free Memory", ":/images/mem_usage_16px.png"},
    {TRV_SYSMON_DISK_ACTIVITY, "Disk Activity", ":/images/disk_activity_16px.png"},
    {TRV_SYSMON_DISK_READ_ACTIVITY, "Disk Read Activity", ":/images/disk_activity_16px.png"},
    {TRV_SYSMON_DISK_WRITE_ACTIVITY, "Disk Write Activity", ":/images/disk_activity_16px.png"},
    {TRV_SYSMON_DISK_TRANSFER, "Disk Transfer", ":/images/disk_transfer_16px.png"},
    {TRV_SYSMON_DISK_READ_RATE, "Disk Read Rate", ":/images/disk_transfer_16px.png"},
    {TRV_SYSMON_DISK_WRITE_RATE, "Disk Write Rate", ":/images/disk_transfer_16px.png"},
    {TRV_SYSMON_DISK_IOPS, "Disk IOPS", ":/images/disk_iops_16px.png"},
    {TRV_SYSMON_DISK_READ_IOPS, "Disk Read IOPS", ":/images/disk_iops_16px.png"},
    {TRV_SYSMON_DISK_WRITE_IOPS, "Disk Write IOPS", ":/images/disk_iops_16px.png"},
    {TRV_SYSMON_TOTAL_DISK_SPACE, "Total Disk Space", ":/images/hard_disk_16px.png"},
    {TRV_SYSMON_DISK_SPACE_USAGE, "Disk Space Usage", ":/images/hard_disk_16px.png"},
    {TRV_SYSMON_USED_DISK_SPACE, "Used Disk Space", ":/images/hard_disk_16px.png"},
    {TRV_SYSMON_FREE_DISK_SPACE, "Free Disk Space", ":/images/hard_disk_16px.png"},
};

// Matches the whole value, not single bits: 0x3, two types combined, finds nothing.
const CounterName* FindCounterName(uint32_t type)
{
    for (const CounterName& name : kCounterNames) {
        if (name.Type == type)
            return &name;
    }
    return nullptr;
}

}  // namespace

TRV_SystemMonitorCounter::TRV_SystemMonitorCounter(uint32_t counterType) : m_CounterType(counterType)
{
    SetObjectValid(1);
}

double TRV_SystemMonitorCounter::GetLastValue() const
{
    return m_TotalValues ? m_Values[m_LastIndex].Value : 0.0;
}

// Leaves *value untouched when it returns 0. The pointer leads into the ring, where the slot is
// overwritten 60 samples later.
int TRV_SystemMonitorCounter::GetLastValue(const tagTRV_SYSTEM_COUNTER_VALUE** value) const
{
    if (!m_TotalValues)
        return 0;
    *value = &m_Values[m_LastIndex];
    return 1;
}

// The flag decides, not the value, so a fixed maximum of 0.0 would also be used.
double TRV_SystemMonitorCounter::GetNormalizedMaxValue() const
{
    if (m_HasFixedMax)
        return m_FixedMaxValue;
    return m_MaxValue != 0.0 ? m_MaxValue : m_DefaultMaxValue;
}

void TRV_SystemMonitorCounter::AddValue(double value, uint64_t time)
{
    // The index is taken before the total grows: the 61st sample sees a total of 60, lands in slot
    // 0 and replaces the oldest.
    m_LastIndex = static_cast<uint32_t>(m_TotalValues % kMaxValues);
    m_Values[m_LastIndex] = {time, value, m_TotalValues};
    // The first sample sets both bounds, or the initial 0.0 would remain the minimum of positive
    // values. Later the bounds cover all samples added, including those already pushed out of the
    // ring.
    if (!m_TotalValues || value < m_MinValue)
        m_MinValue = value;
    if (!m_TotalValues || value > m_MaxValue)
        m_MaxValue = value;
    ++m_TotalValues;
    if (m_ValueCount < kMaxValues)
        ++m_ValueCount;
}

const char* TRV_SystemMonitorCounter::GetName(uint32_t counterType)
{
    const CounterName* name = FindCounterName(counterType);
    return name ? name->Name : "INV";
}

const char* TRV_SystemMonitorCounter::GetIconName(uint32_t counterType)
{
    const CounterName* name = FindCounterName(counterType);
    return name ? name->Icon : ":/images/ram_disk_16px.png";
}
