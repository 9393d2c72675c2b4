// TRV_HbkStatsHost: the reports of one host (one host name, compared byte
// by byte) in a TRV_HbkStats, by input signature (one TRV_HbkStatsInput
// each, owned). After UpdateStats its totals are the sums over its inputs,
// each input counting its newest report once. The file total is 64-bit: a
// host's inputs together may hold more than 2^32 files. Owned by the
// statistics' host list; one thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_HbkReportInfo;
class TRV_HbkStatsInput;

class TRV_HbkStatsHost : public TRV_Object {
public:
    explicit TRV_HbkStatsHost(const char* hostName);
    // Copies every input (the records stay borrowed).
    TRV_HbkStatsHost(const TRV_HbkStatsHost& other);
    TRV_HbkStatsHost& operator=(const TRV_HbkStatsHost& other);
    ~TRV_HbkStatsHost() override;

    // Adds the record to the input of its signature (made, with the
    // record's input description, when absent). 1 or 0.
    int AddReport(TRV_HbkReportInfo* info);
    // Updates every input and adds up their totals. 1, or 0 when an input
    // fails.
    int UpdateStats(const char* label);
    // Over the inputs, the last report with the greatest AbsTime (a later
    // input wins a tie). 1, or 0 with *info null when there is none.
    int GetLastReport(TRV_HbkReportInfo** info) const;
    // The reports with data over the inputs that have files and space.
    uint32_t CalcDataReportCount() const;
    // Destroys the inputs. 1.
    int ClearAll();

    const char* GetHostName() const { return m_HostName; }
    void SetHostName(const char* name);
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t count) { m_ReportCount = count; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    TRV_List<TRV_HbkStatsInput*>* GetInputList() { return &m_InputList; }
    uint32_t GetInputCount() const { return m_InputList.Count(); }

private:
    char m_HostName[TRV_MAX_NAME] = {};
    uint32_t m_ReportCount = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    TRV_List<TRV_HbkStatsInput*> m_InputList;
};
