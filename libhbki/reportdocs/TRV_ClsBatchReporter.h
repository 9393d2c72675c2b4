// TRV_ClsBatchReporter: exports one file classification report as a series
// of report files, one per rule list of a rule set ("File Classification
// Report <list>.<ext>" in a target directory): for each list a TRV_ClsFilter
// marks the report's files the list matches and a TRV_ClsReporter writes
// only those, on the batch's own thread (the frame of TRV_HbkBatchReporter).
// The report type sets the export levels and files per class: 0 (summary)
// 3 and 0, 1 (compact) 3 and 100, 5 (full) 1,000,000 and 1,000,000, another
// the reporter's own.
//
// Use (the classification window's "Export Reports"): construct,
// SaveReports, poll progress and status (StopAll to cancel), destroy. The
// report and rule set are borrowed and must not change while it runs;
// afterwards the report keeps the last list's file marks and title ("File
// Classification Report - <list>"), which the caller restores. A stop
// between two lists ends the batch completed with the files written so
// far; a stop during a filter or an export fails it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TRV_HbkBatchReporter.h"

class TRV_ClsReport;

// Report types of a batch.
constexpr uint32_t TRV_CLS_BATCH_SUMMARY = 0;
constexpr uint32_t TRV_CLS_BATCH_COMPACT = 1;
constexpr uint32_t TRV_CLS_BATCH_FULL = 5;

class TRV_ClsBatchReporter : public TRV_HbkBatchReporter {
public:
    TRV_ClsBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_ClsBatchReporter(const TRV_ClsBatchReporter&) = delete;
    TRV_ClsBatchReporter& operator=(const TRV_ClsBatchReporter&) = delete;
    ~TRV_ClsBatchReporter() override;

    // Saves one report per list of the set into the directory; 0 when it
    // is not idle (the running batch keeps its inputs) or the thread cannot
    // start.
    int SaveReports(TRV_ClsReport* report, uint32_t format, uint32_t reportType, TRV_SearchRuleSet* ruleSet,
                    const char* directory);

    TRV_ClsReport* GetReport() const { return m_Report; }
    uint32_t GetReportType() const { return GetBatchMode(); }

protected:
    int HasReport() const override { return m_Report ? 1 : 0; }
    std::string GetReportTitle() const override;
    void SetReportTitle(const char* title) override;
    int DoSaveReport(const char* path, TRV_SearchRuleList* rules) override;

private:
    TRV_ClsReport* m_Report = nullptr;
};
