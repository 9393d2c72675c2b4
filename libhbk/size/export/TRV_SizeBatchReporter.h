// TRV_SizeBatchReporter: saves one filtered disk space report per rule list
// of a custom rule set ("Disk Analysis Report <list>.<ext>" in a target
// directory), each through a TRV_SizeFilter pass over the whole tree and a
// TRV_SizeReporter export in the detailed tree layout, on its own thread.
// The result window's batch export starts it and polls its status and
// progress. The report and rule set are borrowed and must not change while
// it runs; the report's filter marks are those of the last list afterwards,
// its title is restored.
//
// Status: 10 idle, 11 running, 1 completed, 0 failed, 17 canceled (a stop:
// the reports saved before it stay). A finished run is returned to 10 by
// StopAll before the next SaveReports.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;
class TRV_SizeReport;

// Batch modes: levels and files per directory of each report.
constexpr uint32_t TRV_SIZE_BATCH_SMALL = 0;   // 3 levels, 10 files
constexpr uint32_t TRV_SIZE_BATCH_MEDIUM = 1;  // 5 levels, 20 files
constexpr uint32_t TRV_SIZE_BATCH_LARGE = 5;   // 1000000 and 1000000

class TRV_SizeBatchReporter : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SizeBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Copies every setting; the copy is idle and has no thread.
    TRV_SizeBatchReporter(const TRV_SizeBatchReporter& other);
    TRV_SizeBatchReporter& operator=(const TRV_SizeBatchReporter& other);
    ~TRV_SizeBatchReporter() override;

    // Saves one report per list of the set into the directory; 0 when it
    // is not idle or the thread cannot start.
    int SaveReports(TRV_SizeReport* report, uint32_t format, uint32_t batchMode, TRV_SearchRuleSet* ruleSet,
                    const char* targetDirectory);
    // Stops a running thread; then idle (10). 1.
    int StopAll();

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    const char* GetStatusString() override { return m_StatusString; }
    void SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));

    TRV_SizeReport* GetReport() const { return m_Report; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    uint32_t GetBatchMode() const { return m_BatchMode; }
    const char* GetTargetDirectory() const { return m_TargetDirectory; }

protected:
    int StartProcess();
    int DoSaveReports();
    int DoSaveReport(const char* path, TRV_SearchRuleList* rules);

private:
    void CopySettings(const TRV_SizeBatchReporter& other);
    // Waits on the stop event while the worker runs; 0 when a stop came.
    template <typename Worker>
    int WaitFor(Worker* worker);

    std::atomic<uint32_t> m_Progress;
    std::atomic<uint32_t> m_ProcessStatus;
    char m_StatusString[TRV_MAX_NAME];
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SizeReport* m_Report;
    uint32_t m_ReportFormat;
    uint32_t m_BatchMode;
    char m_TargetDirectory[TRV_MAX_PATH];
    TRV_SearchRuleSet* m_RuleSet;
};
