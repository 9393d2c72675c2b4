// TRV_HbkReportFinder: a file search inside one loaded report with its
// engine's finder: a duplicates report (TRV_DupFinder), a disk space report
// (TRV_SizeFinder, from the report's root) or a classification report
// (TRV_ClsFinder, every group). The matches go to the caller's search
// report; the report's inputs are added to the operation's, and the
// finder's search time to the caller's sum. The caller's stop event ends
// the wait for the finder (which is then stopped). Used on the threads of
// the report worker and the report loader.
#pragma once

#include <cstdint>

class TRV_ConfigObj;
class TRV_Event;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SearchOperation;
class TRV_SearchReport;

class TRV_HbkReportFinder {
public:
    // 1 when a finder ran; 0 for a report of another type or a finder that
    // did not start (nothing is searched then).
    static int Search(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_HbkReport* report, TRV_SearchOperation* operation, TRV_SearchReport* results,
                      TRV_Event* stopEvent, uint64_t* processTime);
    // Files per second of a search: 0 when no time was measured.
    static double FilesPerSecond(uint32_t files, uint64_t processTimeMs);
    // 1 when the finder has a row for the report type (a stored report of
    // it can be searched), whatever the type's report row says.
    static int HasKindRow(uint32_t type);
};
