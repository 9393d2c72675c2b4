#include "monitor/TRV_ReportTask.h"

#include <algorithm>

namespace {

constexpr uint64_t kLongestRetry = 300ull * 1000000;

}  // namespace

TRV_ReportTask::TRV_ReportTask(uint32_t reportId, const char* destination)
    : m_ReportId(reportId), m_Destination(destination ? destination : ""), m_Attempts(0), m_NextTry(0)
{
}

void TRV_ReportTask::Postpone(uint64_t now, uint32_t firstRetry)
{
    const uint32_t doublings = std::min<uint32_t>(m_Attempts, 16);
    m_NextTry = now + std::min(kLongestRetry, (static_cast<uint64_t>(firstRetry) * 1000) << doublings);
    ++m_Attempts;
}
