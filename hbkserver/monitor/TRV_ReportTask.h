// TRV_ReportTask: one report waiting to be uploaded to another server -
// the local report id, the destination host, and when to try again after
// failed attempts. Owned by the report uploader's queue.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

// Milliseconds before the first retry of a failed upload.
constexpr uint32_t TRV_REPORT_TASK_FIRST_RETRY = 5000;

class TRV_ReportTask : public TRV_Object {
public:
    TRV_ReportTask(uint32_t reportId, const char* destination);
    ~TRV_ReportTask() override = default;

    uint32_t GetReportId() const { return m_ReportId; }
    const char* GetDestination() const { return m_Destination.c_str(); }
    uint32_t GetAttempts() const { return m_Attempts; }
    // Microseconds of the steady clock before which it is not tried again.
    uint64_t GetNextTry() const { return m_NextTry; }
    // One more failed attempt: the next try waits twice as long as the one
    // before (firstRetry milliseconds first), at most 5 minutes.
    void Postpone(uint64_t now, uint32_t firstRetry = TRV_REPORT_TASK_FIRST_RETRY);

private:
    uint32_t m_ReportId;
    std::string m_Destination;
    uint32_t m_Attempts;
    uint64_t m_NextTry;
};
