// TRV_HbkStats: statistics over a list of stored report records
// (TRV_HbkReportInfo) by host, input signature and report type, and the
// labels they carry: for each input the newest report, so that a summary
// can list the "servers" with their current disk usage.
//
// Use: AddReportList with the document's records, UpdateStats (null: no
// label filter), SortHosts (TRV_STATS_SORT_SPACE_DOWN: largest first), then
// walk GetHostList and ask each TRV_HbkStatsHost for GetLastReport. The
// statistics hold pointers to the caller's records and never copy or free
// them: the caller's list must outlive the statistics. Names, signatures
// and labels are compared byte by byte. The totals are sums over hosts of
// each input's newest report; both are 64-bit. Built, read and destroyed by
// one thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_HbkReportInfo;
class TRV_HbkStatsHost;
class TRV_HbkStatsLabel;

// Sort orders of SortHosts.
constexpr uint32_t TRV_STATS_SORT_NAME_UP = 0;
constexpr uint32_t TRV_STATS_SORT_NAME_DOWN = 1;
constexpr uint32_t TRV_STATS_SORT_SPACE_UP = 2;
constexpr uint32_t TRV_STATS_SORT_SPACE_DOWN = 3;
constexpr uint32_t TRV_STATS_SORT_FILES_UP = 4;
constexpr uint32_t TRV_STATS_SORT_FILES_DOWN = 5;

class TRV_HbkStats : public TRV_Object {
public:
    TRV_HbkStats();
    // Copies every host and label (the records stay borrowed).
    TRV_HbkStats(const TRV_HbkStats& other);
    TRV_HbkStats& operator=(const TRV_HbkStats& other);
    ~TRV_HbkStats() override;

    // Adds the record to its host (made when absent) and notes its label.
    // 0 (reported) when an object cannot be made or added.
    int AddReport(TRV_HbkReportInfo* info);
    // AddReport for each record in order; 0 at the first failure (the
    // records before it stay added).
    int AddReportList(TRV_List<TRV_HbkReportInfo*>* list);
    // Updates every host and adds up their totals (label: only reports
    // carrying it; null: all). 1 or 0.
    int UpdateStats(const char* label);
    // Orders the hosts (TRV_STATS_SORT_*; ties in no defined order). 1, or
    // 0 (reported) for another mode.
    int SortHosts(uint32_t mode);
    // Hosts whose totals have files and space.
    uint32_t CalcDataHostCount() const;
    // The reports with data of those hosts.
    uint32_t CalcDataReportCount() const;
    // Destroys the hosts and labels; the counters keep their values. 1.
    int ClearAll();

    TRV_List<TRV_HbkStatsHost*>* GetHostList() { return &m_HostList; }
    uint32_t GetHostCount() const { return m_HostList.Count(); }
    TRV_List<TRV_HbkStatsLabel*>* GetLabelList() { return &m_LabelList; }
    uint32_t GetLabelCount() const { return m_LabelList.Count(); }
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t count) { m_ReportCount = count; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }

private:
    TRV_List<TRV_HbkStatsHost*> m_HostList;
    TRV_List<TRV_HbkStatsLabel*> m_LabelList;
    uint32_t m_ReportCount = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
};
