// TRV_SqlAnalyzer: runs the analyses of the report database on a worker
// thread of its own: per-host and per-user totals of the stored reports,
// history charts over them, and the loading of the newest disk space report
// of every input for the top directories. The report database browser
// makes one analyzer per window action on its configuration objects and its
// open SQL manager, starts one operation, polls progress, status and status
// text, calls StopAll, and then reads the results: the operation list (one
// TRV_SqlReportListEx per report type), the history charts, or the disk
// space reports of the type-202 list.
//
// The charts point into the rows of the operation list's report lists, so
// every run that replaces the operation list also deletes the charts. The
// caller reads results only after StopAll; no lock guards them.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ProgressObjEx.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlHistoryChart;
class TRV_SqlManager;
class TRV_SqlReportListEx;
struct tagTRV_SQL_INPUT_INFO;

// Process modes.
constexpr int32_t TRV_SQL_ANALYZE_USERS = 0;
constexpr int32_t TRV_SQL_ANALYZE_HOSTS = 1;
constexpr int32_t TRV_SQL_ANALYZE_HISTORY = 2;
constexpr int32_t TRV_SQL_ANALYZE_CATEGORY = 3;
constexpr int32_t TRV_SQL_ANALYZE_DIRS = 4;

class TRV_SqlAnalyzer : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SqlAnalyzer(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                    TRV_SqlManager* manager);
    TRV_SqlAnalyzer(const TRV_SqlAnalyzer&) = delete;
    TRV_SqlAnalyzer& operator=(const TRV_SqlAnalyzer&) = delete;
    ~TRV_SqlAnalyzer() override;

    // ---- start operations (report type 201, 202, 203 or -1 for all)
    int AnalyzeUsers(uint32_t reportType);
    int AnalyzeHosts(uint32_t reportType);
    int BuildHistoryCharts(uint32_t reportType);
    // 1 without starting when the category is loaded already.
    int LoadChartCategory(uint32_t chartId, uint32_t categoryId);
    int AnalyzeDirectories();

    // Stops and joins the worker; the status goes back to idle (10). 1.
    int StopAll();

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) override { m_Progress.store(progress); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus.store(status); }
    const char* GetStatusString() override { return m_Text.GetStatusString(); }
    void SetStatusString(const char*) override {}
    void Destroy() override { delete this; }
    // The status text, printf-style (the worker's lists write it too).
    void SetStatusText(const char* format, ...) __attribute__((format(printf, 2, 3)));

    TRV_List<TRV_SqlReportListEx*>* GetOpList() { return &m_OpList; }
    TRV_List<TRV_SqlHistoryChart*>* GetHistoryCharts() { return &m_HistoryCharts; }
    TRV_SqlManager* GetSqlManager() const { return m_SqlManager; }
    uint32_t GetDirsReportCount() const { return m_DirsReportCount; }
    void SetDirsReportCount(uint32_t count) { m_DirsReportCount = count; }
    int GetInputList(uint32_t reportType, TRV_List<tagTRV_SQL_INPUT_INFO*>** list);
    uint32_t GetMaxHostCount();
    uint32_t GetMaxUserCount();

protected:
    uint32_t ThreadFunc() override;
    int StartProcess();
    int ClearOpList();
    int ClearHistoryCharts();
    int DoLoadReports(uint32_t reportType);
    int DoAnalyze(int users);
    int DoBuildHistoryCharts();
    int DoLoadChartCategory();
    int DoAnalyzeDirectories();

private:
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{10};
    TRV_ProgressObjEx m_Text;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SqlManager* m_SqlManager;
    int32_t m_ProcessMode = -1;
    uint32_t m_ReportType = 0xFFFFFFFFu;
    uint32_t m_DirsReportCount = 0;
    uint32_t m_ChartId = 0xFFFFFFFFu;
    uint32_t m_CategoryId = 0xFFFFFFFFu;
    TRV_List<TRV_SqlReportListEx*> m_OpList;
    TRV_List<TRV_SqlHistoryChart*> m_HistoryCharts;
};
