// TRV_HbkReportRun: the frame of an operation over several stored reports
// that runs on a thread of its own while its caller polls it - the report
// worker (the local reports) and the report loader (a server's reports)
// derive from it. It holds what the caller reads (process status 10 idle,
// 11 running, 1 completed, 0 failed, 17 canceled; progress; the status
// text and the short status; the processed and skipped reports; the status
// code; the totals of the reports handled), starts one operation at a time
// and ends it: the derived class runs the operation's body in RunMode.
//
// A start is refused while an operation runs; StopAll ends a running one,
// which then ends canceled with what was done, and sets a finished one back
// to idle. Counters and the progress are atomic; the status texts are
// rewritten by the thread while the caller may read them. A derived class
// calls StopAll in its own destructor, before its members go.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "containers/TRV_List.h"

#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkConsReport;
class TRV_HbkReport;
class TRV_HbkReportInfo;
class TRV_SizeReport;

class TRV_HbkReportRun : public TRV_ThreadObj, public TRV_ProgressObj {
public:
    // className names the derived class in log lines.
    TRV_HbkReportRun(const char* className, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                     TRV_ConfigObj* params);
    TRV_HbkReportRun(const TRV_HbkReportRun&) = delete;
    TRV_HbkReportRun& operator=(const TRV_HbkReportRun&) = delete;
    ~TRV_HbkReportRun() override;

    // Stops a running operation (it ends canceled); then status 10. 1.
    int StopAll();
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t ThreadFunc() override;

    // ---- TRV_ProgressObj
    uint64_t GetStartTime() override { return m_StartTime; }
    const char* GetStatusStringEx() override { return m_StageString; }
    uint32_t GetTotalFiles() override { return m_TotalFiles; }
    uint64_t GetTotalSpace() override { return m_TotalSpace; }
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    uint32_t GetRepStatus() override;
    int IsReady() override { return m_ProcessStatus == 1 ? 1 : 0; }

    // A status text before or during an operation ("Importing Reports ...").
    int SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Progress from a byte count: done / total in per cent (0 for a total
    // of 0). 1.
    int ProgressCallback(uint64_t total, uint64_t done, uint64_t unused);

    uint32_t GetProcessedReports() const { return m_ProcessedReports; }
    void SetProcessedReports(uint32_t count) { m_ProcessedReports = count; }
    uint32_t GetSkippedReports() const { return m_SkippedReports; }
    void SetSkippedReports(uint32_t count) { m_SkippedReports = count; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    // Files whose owners were looked up by the last owner loading.
    uint64_t GetFilesHandled() const { return m_FilesHandled; }
    uint32_t GetProcessMode() const { return m_Mode; }

protected:
    // Starts the thread for the mode: 1, or 0 when one runs or the thread
    // cannot start.
    int StartProcess(uint32_t mode);
    // The body of the mode on the thread: 1 success, 0 failure.
    virtual int RunMode(uint32_t mode) = 0;
    // A new, empty report object of the type (the caller owns it); 0 for a
    // type without one.
    int CreateReportObject(uint32_t reportType, TRV_HbkReport** report);
    void SetStatusStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // 1 when a stop was asked for (waits up to the time).
    int IsStopped(uint32_t waitMs = 0) const;
    // Keeps the settings of a summary document for SaveSummary.
    void SetSummary(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName, const char* title, uint32_t format,
                    uint32_t chartFlags, uint32_t historyDays);
    // Writes the summary document of the kept reports (TRV_HbkReportSummary);
    // load gives each loaded report (the summary destroys it), or null to
    // fail. The status text, the processed reports and the progress follow
    // the reports. 1, or 0 with the failure logged for the method.
    int SaveSummary(const char* method, const std::function<TRV_HbkReport*(TRV_HbkReportInfo*)>& load);
    // Keeps the settings of a consolidated report (modes: classification
    // mode numbers as node items; none: no classification).
    void SetConsolidated(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes, const char* fileName,
                         uint32_t format, uint32_t maxCategories, const char* title);
    // Gives the consolidated report its title and category limit.
    void PrepareConsolidated(TRV_HbkConsReport* cons);
    // Adds one disk space report by every kept mode; 0 (logged) when one
    // cannot be added. A stop ends the modes of this report.
    int ConsolidateReport(const char* method, TRV_HbkConsReport* cons, TRV_HbkReportInfo* info, TRV_SizeReport* report);
    // Writes the consolidated report to the kept file; 0 (logged) on failure.
    int SaveConsolidated(const char* method, TRV_HbkConsReport* cons);
    // Logs "<class>::<method>: <text>" at the error level.
    void ReportError(const char* method, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;

    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_ProcessedReports{0};
    std::atomic<uint32_t> m_SkippedReports{0};
    std::atomic<uint32_t> m_StatusCode{0};
    std::atomic<uint32_t> m_TotalFiles{0};
    std::atomic<uint64_t> m_TotalSpace{0};
    std::atomic<uint64_t> m_FilesHandled{0};
    uint32_t m_Mode = 0xFFFFFFFF;
    TRV_List<TRV_HbkReportInfo*>* m_ReportList = nullptr;
    uint32_t m_ReportFormat = 0;

private:
    TRV_List<uint32_t>* m_ModeList = nullptr;
    uint32_t m_MaxCategories = 45;
    uint32_t m_ConsSteps = 0;
    std::string m_SummaryFile;
    std::string m_SummaryTitle;
    uint32_t m_ChartFlags = 0;
    uint32_t m_HistoryDays = 0;
    std::string m_ClassName;
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_StageString[TRV_MAX_NAME] = {};
    uint64_t m_StartTime = 0;
};
