// TRV_HbkStatsLabel: one report label met by a TRV_HbkStats - it only says
// that the label occurs among the statistics' reports (AddReport records
// nothing). Owned by the statistics' label list; one thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_HbkReportInfo;

class TRV_HbkStatsLabel : public TRV_Object {
public:
    explicit TRV_HbkStatsLabel(const char* label);
    TRV_HbkStatsLabel(const TRV_HbkStatsLabel& other);
    TRV_HbkStatsLabel& operator=(const TRV_HbkStatsLabel& other);
    ~TRV_HbkStatsLabel() override = default;

    // Records nothing. 1.
    int AddReport(TRV_HbkReportInfo* info);

    const char* GetReportLabel() const { return m_ReportLabel; }
    void SetReportLabel(const char* label);
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t count) { m_ReportCount = count; }

private:
    char m_ReportLabel[TRV_MAX_NAME] = {};
    uint32_t m_ReportCount = 0;
};
