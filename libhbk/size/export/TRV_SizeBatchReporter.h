// TRV_SizeBatchReporter: saves one filtered disk space report per rule list
// of a custom rule set ("Disk Analysis Report <list>.<ext>" in a target
// directory), each through a TRV_SizeFilter pass over the whole tree and a
// TRV_SizeReporter export in the detailed tree layout, on its own thread
// (the batch frame of TRV_HbkBatchReporter). The result window's batch
// export starts it and polls its status and progress. The report and rule
// set are borrowed and must not change while it runs; the report's filter
// marks are those of the last list afterwards, its title is restored.
//
// Status: 10 idle, 11 running, 1 completed, 0 failed, 17 canceled (a stop:
// the reports saved before it stay). A finished run is returned to 10 by
// StopAll before the next SaveReports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TRV_HbkBatchReporter.h"

class TRV_SizeReport;

// Batch modes: levels and files per directory of each report.
constexpr uint32_t TRV_SIZE_BATCH_SMALL = 0;   // 3 levels, 10 files
constexpr uint32_t TRV_SIZE_BATCH_MEDIUM = 1;  // 5 levels, 20 files
constexpr uint32_t TRV_SIZE_BATCH_LARGE = 5;   // 1000000 and 1000000

class TRV_SizeBatchReporter : public TRV_HbkBatchReporter {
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

    TRV_SizeReport* GetReport() const { return m_Report; }

protected:
    int HasReport() const override { return m_Report ? 1 : 0; }
    std::string GetReportTitle() const override;
    void SetReportTitle(const char* title) override;
    int DoSaveReport(const char* path, TRV_SearchRuleList* rules) override;

private:
    TRV_SizeReport* m_Report = nullptr;
};
