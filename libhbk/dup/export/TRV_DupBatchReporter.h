// TRV_DupBatchReporter: saves one filtered duplicate files report per rule
// list of a rule set ("Duplicate Files Report <list>.<ext>" in a target
// directory): each list first filters the report's sets (TRV_DupFilter),
// then a TRV_DupReporter writes the matched sets in the detailed layout, on
// the batch's own thread (the frame of TRV_HbkBatchReporter). The batch
// mode sets the most sets per report: 0 gives 10, 1 gives 100, 5 gives
// 1,000,000, another the reporter's 1,000.
//
// The result window starts it (SaveReports), polls progress and status and
// stops or destroys it. The report and rule set are borrowed and must not
// change while it runs; afterwards the report keeps the last list's set
// marks and title ("Duplicate Files Report - <list>"). A stop between two
// lists ends the batch completed with the files written so far; a stop
// during a filter or an export fails it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TRV_HbkBatchReporter.h"

class TRV_DupReport;

class TRV_DupBatchReporter : public TRV_HbkBatchReporter {
public:
    TRV_DupBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_DupBatchReporter(const TRV_DupBatchReporter&) = delete;
    TRV_DupBatchReporter& operator=(const TRV_DupBatchReporter&) = delete;
    ~TRV_DupBatchReporter() override;

    // Saves one report per list of the set into the directory; 0 when it
    // is not idle or the thread cannot start.
    int SaveReports(TRV_DupReport* report, uint32_t format, uint32_t batchMode, TRV_SearchRuleSet* ruleSet,
                    const char* targetDirectory);

    TRV_DupReport* GetReport() const { return m_Report; }

protected:
    int HasReport() const override { return m_Report ? 1 : 0; }
    std::string GetReportTitle() const override;
    void SetReportTitle(const char* title) override;
    int DoSaveReport(const char* path, TRV_SearchRuleList* rules) override;

private:
    TRV_DupReport* m_Report = nullptr;
};
