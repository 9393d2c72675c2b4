// TRV_HbkStatsInput: the reports of one input (one input signature) of one
// host in a TRV_HbkStats, by report type (one TRV_HbkStatsOperation each,
// owned). After UpdateStats the last operation is the one whose latest
// report is the newest, and the input's totals are that report's. Owned by
// its TRV_HbkStatsHost; one thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_HbkReportInfo;
class TRV_HbkStatsOperation;

class TRV_HbkStatsInput : public TRV_Object {
public:
    TRV_HbkStatsInput(const char* signature, const char* description);
    // Copies every operation (the records stay borrowed).
    TRV_HbkStatsInput(const TRV_HbkStatsInput& other);
    TRV_HbkStatsInput& operator=(const TRV_HbkStatsInput& other);
    ~TRV_HbkStatsInput() override;

    // Adds the record to the operation of its report type (made when
    // absent); 0 when it cannot be added.
    int AddReport(TRV_HbkReportInfo* info);
    // Updates every operation; the last operation is the one whose last
    // report has the greatest AbsTime (the earlier one on equal times),
    // without a filter the most recently made one when none has a report.
    // 1, or 0 when an operation fails.
    int UpdateStats(const char* label);
    // The last operation's last report; 0 (out value untouched) when there
    // is none.
    int GetLastReport(TRV_HbkReportInfo** info) const;
    // 1 per operation whose last report has files and space.
    uint32_t CalcDataReportCount() const;
    // Destroys the operations. 1.
    int ClearAll();

    const char* GetInputSignature() const { return m_InputSignature; }
    void SetInputSignature(const char* signature);
    const char* GetInputDescription() const { return m_InputDescription; }
    void SetInputDescription(const char* description);
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t count) { m_ReportCount = count; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    TRV_HbkStatsOperation* GetLastOperation() const { return m_LastOperation; }
    TRV_List<TRV_HbkStatsOperation*>* GetOperationList() { return &m_OperationList; }
    uint32_t GetOperationCount() const { return m_OperationList.Count(); }

private:
    char m_InputSignature[TRV_MAX_NAME] = {};
    char m_InputDescription[TRV_MAX_NAME] = {};
    uint32_t m_ReportCount = 0;
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    TRV_HbkStatsOperation* m_LastOperation = nullptr;
    TRV_List<TRV_HbkStatsOperation*> m_OperationList;
};
