// TRV_ResultBatchExport: the batch export of a result window that carries
// the classification side panel - one report per selected category of the
// panel, restricted to that category by the panel's filter builder, in the
// format, type and directory of the batch save dialog, written by the
// engine's batch reporter under a progress dialog; a failure is logged and
// said ("Cannot export the reports."). The window's filter is
// cleared afterwards on every path, so it shows its unfiltered results
// again. One call per export, on the GUI thread; everything is borrowed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TRV_ClsSidePanel;
class TRV_HbkBatchReporter;
class TRV_ResultDlgFrame;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;

// What tells one window's batch export from another's.
struct tagTRV_BATCH_EXPORT {
    // The report's file count (nothing is exported without files).
    uint32_t TotalFiles;
    // Side-panel modes this window has no category builder for.
    std::vector<uint32_t> ExcludedModes;
    // "<class>::BatchExportReports: Cannot start export operation" and the
    // same with "Cannot export reports (ERR:%lu)".
    const char* StartFailure;
    const char* ExportFailure;
};

class TRV_ResultBatchExport {
public:
    // start: the reporter's SaveReports with (format, type, rule set,
    // directory); 1 when it started. 1 when the reports were written.
    static int Run(TRV_ResultDlgFrame* window, TRV_ClsSidePanel* panel, TRV_SearchRuleList* filter,
                   TRV_HbkBatchReporter* reporter, const tagTRV_BATCH_EXPORT& setup,
                   const std::function<int(uint32_t, uint32_t, TRV_SearchRuleSet*, const char*)>& start);

    // 1 when a mode has a category builder the batch export may use.
    static int IsBatchMode(uint32_t mode, const std::vector<uint32_t>& excluded);

    static constexpr const char* kNoCategory = "Please, select one or more file categories.\n";
};
