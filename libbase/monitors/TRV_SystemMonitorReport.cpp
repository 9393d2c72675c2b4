/*
 * Builds the fixed set of counters once and finds them by type, and maps the process status to the
 * status shown.
 */
#include "monitors/TRV_SystemMonitorReport.h"

TRV_SystemMonitorReport::TRV_SystemMonitorReport()
{
    // Doubling walks the type bits from 0x1 to 0x80000, which makes 20 counters; a type above the
    // upper bound gets none, and GetCounter returns null for it.
    for (uint32_t type = TRV_SYSMON_CPU_USAGE; type <= TRV_SYSMON_FREE_DISK_SPACE; type <<= 1) {
        auto counter = std::make_unique<TRV_SystemMonitorCounter>(type);
        // Percentages are drawn against 100 whatever they reach.
        const bool percent = type == TRV_SYSMON_CPU_USAGE || type == TRV_SYSMON_USER_CPU_USAGE ||
                             type == TRV_SYSMON_KERNEL_CPU_USAGE || type == TRV_SYSMON_MEMORY_USAGE ||
                             type == TRV_SYSMON_DISK_ACTIVITY || type == TRV_SYSMON_DISK_READ_ACTIVITY ||
                             type == TRV_SYSMON_DISK_WRITE_ACTIVITY || type == TRV_SYSMON_DISK_SPACE_USAGE;
        if (percent)
            counter->SetFixedMaxValue(100.0);
        m_Counters.push_back(std::move(counter));
    }
    SetObjectValid(1);
}

// The report keeps ownership, so the pointer is valid only as long as the report.
TRV_SystemMonitorCounter* TRV_SystemMonitorReport::GetCounter(uint32_t counterType) const
{
    for (const auto& counter : m_Counters) {
        if (counter->GetCounterType() == counterType)
            return counter.get();
    }
    return nullptr;
}

uint32_t TRV_SystemMonitorReport::GetRepStatus() const
{
    switch (m_ProcessStatus.load()) {
    case 1:
        return 1;
    case 10:
        return 3;
    case 11:
    case 17:
    case 22:
        return 4;
    // Covers status 0, set when the thread could not start.
    default:
        return 5;
    }
}
