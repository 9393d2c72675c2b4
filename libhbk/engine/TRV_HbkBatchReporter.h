// TRV_HbkBatchReporter: the frame of the batch exports of a result window
// ("Export Reports"): one report file per rule list of a rule set, each the
// window's report filtered by that list and exported by the report type's
// reporter, named "<directory>/<file prefix> <list name>.<ext>" (the list
// name made safe for a file name), with the report's title set to
// "<title prefix><list name>" while it is written. The frame holds the
// progress, status and status text, the thread, the loop over the lists
// and the polling of the filter and the reporter; a report type's batch
// reporter (disk space, duplicates, classification) adds its report and
// its filter and export step (DoSaveReport).
//
// Status: 10 idle, 11 running, then 1 completed or 0 failed; a reporter
// whose texts say so ends 17 canceled after a stop, otherwise a stop
// between two lists ends it completed with the files written so far and a
// stop during a filter or an export fails it. A finished batch returns to
// 10 only through StopAll. The caller polls the progress-object interface
// from its own thread; the report and rule set are borrowed and must not
// change while it runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;

// The texts and choices of one batch reporter.
struct tagTRV_BATCH_TEXTS {
    const char* ClassName;   // names the messages ("TRV_SizeBatchReporter")
    const char* InitFailed;  // after "<class>::DoSaveReports: ", with the list name
    const char* FilePrefix;  // "Disk Analysis Report"
    const char* TitlePrefix; // "Disk Analysis Report - "
    int StopCancels;         // 1: a stop ends the batch canceled (17)
    int RestoresTitle;       // 1: the report's title is put back at the end
};

class TRV_HbkBatchReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    ~TRV_HbkBatchReporter() override;

    // Stops a running thread; then idle (10). 1.
    int StopAll();

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    // The text as it stands, also when set through the progress interface.
    void SetStatusString(const char* text) override { SetStatusString("%s", text ? text : ""); }
    void SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Status 1 gives 1, 10 gives 3, 11 gives 4, any other 5.
    uint32_t GetRepStatus() override;
    // Set and read by callers only (the GUI's failure message).
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }

    uint32_t GetReportFormat() const { return m_ReportFormat; }
    uint32_t GetBatchMode() const { return m_BatchMode; }
    const char* GetTargetDirectory() const { return m_TargetDirectory; }
    TRV_SearchRuleSet* GetRuleSet() const { return m_RuleSet; }

protected:
    TRV_HbkBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                         const tagTRV_BATCH_TEXTS& texts);
    // Copies the settings; the copy is idle and has no thread.
    TRV_HbkBatchReporter(const TRV_HbkBatchReporter& other);
    void CopyBatch(const TRV_HbkBatchReporter& other);

    // Keeps the settings and starts the thread: 0 when not idle ("already
    // running") or when the thread cannot start. The subclass has stored
    // its report when HasReport says so.
    int StartBatch(uint32_t format, uint32_t batchMode, TRV_SearchRuleSet* ruleSet, const char* targetDirectory);
    // 1 when the batch is idle; else reports "already running".
    int CheckIdle();
    int StartProcess();
    int DoSaveReports();

    // ---- the report type's part
    virtual int HasReport() const = 0;
    virtual std::string GetReportTitle() const = 0;
    virtual void SetReportTitle(const char* title) = 0;
    // Filters the report by the list and exports it to the path; 0 on
    // failure or a stop.
    virtual int DoSaveReport(const char* path, TRV_SearchRuleList* rules) = 0;

    // Waits on the stop event while the worker's status is 11; 0 when the
    // stop came first.
    template <typename Worker>
    int WaitFor(Worker* worker)
    {
        return WaitWhileRunning([worker] { return worker->GetProcessStatus(); });
    }
    int WaitWhileRunning(const std::function<uint32_t()>& status);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;

private:
    const tagTRV_BATCH_TEXTS* m_Texts;
    std::atomic<uint32_t> m_Progress;
    std::atomic<uint32_t> m_ProcessStatus;
    uint32_t m_StatusCode = 0;
    char m_StatusString[TRV_MAX_NAME];
    uint32_t m_ReportFormat;
    uint32_t m_BatchMode;
    char m_TargetDirectory[TRV_MAX_PATH];
    TRV_SearchRuleSet* m_RuleSet;
};
