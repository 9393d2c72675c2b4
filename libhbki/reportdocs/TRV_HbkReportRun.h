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
#include <cinttypes>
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
    // The text as it stands, also when set through the progress interface.
    void SetStatusString(const char* text) override { SetStatusString("%s", text ? text : ""); }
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
    // Writes the summary document of the kept reports (TRV_HbkReportSummary),
    // each report loaded by LoadListed (the summary destroys it). The status
    // text, the processed reports and the progress follow the reports. 1, or
    // 0 with the failure logged for the method.
    int SaveSummary(const char* method);
    // Keeps the settings of a consolidated report (modes: classification
    // mode numbers as node items; none: no classification).
    void SetConsolidated(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes, const char* fileName,
                         uint32_t format, uint32_t maxCategories, const char* title);
    // Adds every listed disk space report by every kept mode to a
    // consolidated report and writes it to the kept file (a stop writes what
    // was added). 1, or 0 with the failure logged for the method.
    int SaveConsolidated(const char* method);

    // The checks of a start over a report list: 0, logged for the method,
    // for a missing or empty list (listMessage) or, when invalid is given,
    // another argument found invalid (invalid is its message); else 1.
    int CheckStart(const char* method, const TRV_List<TRV_HbkReportInfo*>* reports, const char* invalid = nullptr,
                   const char* listMessage = "report list is invalid") const;
    // The starts of a summary document and a consolidated report in the
    // mode (a file name is needed; see SetSummary and SetConsolidated).
    int StartSummary(uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName, const char* title,
                     uint32_t format, uint32_t chartFlags, uint32_t historyDays);
    int StartConsolidated(uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes,
                          const char* fileName, uint32_t format, uint32_t maxCategories, const char* title);
    // The frame of an operation over a list: "Processing Reports", then for
    // each node the status text "Please Wait, <verb> Report n of N ...", the
    // step with the node, the progress and the stop test (no pause: a long
    // list is not slowed down). A step that returns 0 ends the operation as
    // a failure: 0; else 1, also after a stop.
    template <typename Item, typename Step>
    int ForEachListed(const char* verb, TRV_List<Item>* list, Step step)
    {
        SetStatusStringEx("Processing Reports");
        const uint32_t total = list->Count();
        uint32_t n = 0;
        for (auto* node = list->GetHead(); node; node = node->m_Next) {
            ++n;
            SetStatusString("Please Wait, %s Report %" PRIu32 " of %" PRIu32 " ...", verb, n, total);
            if (!step(node))
                return 0;
            if (NextReport(n, total))
                break;
        }
        return 1;
    }
    // The same over the kept report list, each step given the record (an
    // empty node is passed over).
    int ForEachReport(const char* verb, const std::function<int(TRV_HbkReportInfo*)>& step);
    // For each listed report of the type (0: every type), under the verb:
    // its totals, the report loaded by LoadListed, the work with it
    // ("Processing Report"), the report destroyed. A report that cannot be
    // loaded or a false work fails the operation.
    int ForEachLoaded(const char* method, uint32_t onlyType,
                      const std::function<int(TRV_HbkReportInfo*, TRV_HbkReport*)>& work,
                      const char* verb = "Processing");
    // A listed report loaded into a new report object (the caller owns it);
    // null, with the failure logged for the method, when it cannot be.
    virtual TRV_HbkReport* LoadListed(const char* method, TRV_HbkReportInfo* info) = 0;
    // Adds the record's files and space to the totals of the run.
    void AddTotals(const TRV_HbkReportInfo* info);
    // Progress after the n-th report of total; 1 when a stop was asked for.
    int NextReport(uint32_t n, uint32_t total);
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
    // Adds one disk space report by every kept mode; 0 (logged) when one
    // cannot be added. A stop ends the modes of this report.
    int ConsolidateReport(const char* method, TRV_HbkConsReport* cons, TRV_HbkReportInfo* info, TRV_SizeReport* report,
                          uint32_t* steps);

    TRV_List<uint32_t>* m_ModeList = nullptr;
    uint32_t m_MaxCategories = 45;
    std::string m_SummaryFile;
    std::string m_SummaryTitle;
    uint32_t m_ChartFlags = 0;
    uint32_t m_HistoryDays = 0;
    std::string m_ClassName;
    char m_StatusString[TRV_MAX_NAME] = {};
    char m_StageString[TRV_MAX_NAME] = {};
    uint64_t m_StartTime = 0;
};
