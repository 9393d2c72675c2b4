// TRV_HbkStatsOperation: the reports of one report type (one operation) of
// one input of one host in a TRV_HbkStats: the caller's report records in
// the order added (not owned; the caller's list must outlive the
// statistics), and after UpdateStats the newest of them with its totals.
// Owned by its TRV_HbkStatsInput; one thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_HbkReportInfo;

class TRV_HbkStatsOperation : public TRV_Object {
public:
    explicit TRV_HbkStatsOperation(uint32_t reportType);
    // A copy holds the same (borrowed) records.
    TRV_HbkStatsOperation(const TRV_HbkStatsOperation& other);
    TRV_HbkStatsOperation& operator=(const TRV_HbkStatsOperation& other);
    ~TRV_HbkStatsOperation() override;

    // Appends the record keyed by its report id; 0 when it cannot be added.
    int AddReport(TRV_HbkReportInfo* info);
    // The last report: the greatest AbsTime among the records whose label
    // equals the filter (all with a null filter), the earlier one on equal
    // times; when no such record has a time, the most recently added one
    // that matches. Its TotalFiles and TotalSpace become the totals. 1.
    int UpdateStats(const char* label);
    // Empties the report list (the records are the caller's). 1.
    int ClearAll();

    TRV_List<TRV_HbkReportInfo*>* GetReportList() { return &m_ReportList; }
    uint32_t GetReportCount() const { return m_ReportList.Count(); }
    TRV_HbkReportInfo* GetLastReport() const { return m_LastReport; }
    void SetLastReport(TRV_HbkReportInfo* info) { m_LastReport = info; }
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t type) { m_ReportType = type; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }

private:
    TRV_List<TRV_HbkReportInfo*> m_ReportList;
    TRV_HbkReportInfo* m_LastReport = nullptr;
    uint32_t m_ReportType;
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
};
