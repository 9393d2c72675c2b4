#include "reportdocs/TRV_HbkReportFinder.h"

#include "classify/TRV_ClsFinder.h"
#include "classify/TRV_ClsReport.h"
#include "dup/TRV_DupFinder.h"
#include "dup/TRV_DupReport.h"
#include "reports/TRV_HbkReport.h"
#include "settings/TRV_SearchOperation.h"
#include "size/TRV_SizeFinder.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_Event.h"

namespace {

// Waits for a finder's thread, stopping it when the caller is stopped.
template <typename Finder>
void WaitForReportFinder(Finder* finder, TRV_Event* stop)
{
    while (finder->GetProcessStatus() == 11) {
        if (stop && stop->Wait(100) == TRV_WAIT_OBJECT)
            break;
    }
    finder->StopAll();
}

}  // namespace

int TRV_HbkReportFinder::Search(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                TRV_HbkReport* report, TRV_SearchOperation* operation, TRV_SearchReport* results,
                                TRV_Event* stopEvent, uint64_t* processTime)
{
    switch (report->GetType()) {
    case TRV_REPORT_TYPE_DUPLICATES: {
        auto* dup = static_cast<TRV_DupReport*>(report);
        TRV_DupFinder finder(config, userConfig, params);
        if (!finder.StartSearch(dup, operation, results))
            return 0;
        WaitForReportFinder(&finder, stopEvent);
        operation->AddInputs(dup->GetInputs());
        *processTime += finder.GetProcessTime();
        return 1;
    }
    case TRV_REPORT_TYPE_DISK_SPACE: {
        auto* size = static_cast<TRV_SizeReport*>(report);
        TRV_SizeFinder finder(config, userConfig, params);
        TRV_List<TRV_SizeTree*> nodes;
        nodes.AddItemToTail(size->GetSizeTree());
        if (!finder.StartSearch(size, &nodes, operation, results))
            return 0;
        WaitForReportFinder(&finder, stopEvent);
        operation->AddInputs(size->GetInputs());
        *processTime += finder.GetElapsedMs();
        return 1;
    }
    case TRV_REPORT_TYPE_CLASSIFICATION: {
        auto* cls = static_cast<TRV_ClsReport*>(report);
        TRV_ClsFinder finder(config, userConfig, params);
        if (!finder.StartSearch(cls, nullptr, nullptr, operation, results))
            return 0;
        WaitForReportFinder(&finder, stopEvent);
        operation->AddInputs(cls->GetInputs());
        *processTime += finder.GetProcessTime();
        return 1;
    }
    default:
        return 0;  // nothing to search in it
    }
}

double TRV_HbkReportFinder::FilesPerSecond(uint32_t files, uint64_t processTimeMs)
{
    const double seconds = static_cast<double>(processTimeMs) / 1000.0;
    return seconds > 0 ? files / seconds : 0;
}
