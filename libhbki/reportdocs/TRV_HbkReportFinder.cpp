/*
 * Searches one loaded report with the finder made for its type. Search checks the type's
 * TRV_RK_FIND flag, packs its arguments into a Kit and calls the matching row of kKinds; that
 * function starts a finder, waits for its thread in WaitForReportFinder, then adds the report's
 * inputs and the time spent to the caller's totals. Matches go directly into the caller's results.
 * Nothing is kept between calls.
 */
#include "reportdocs/TRV_HbkReportFinder.h"

#include "classify/TRV_ClsFinder.h"
#include "classify/TRV_ClsReport.h"
#include "dup/TRV_DupFinder.h"
#include "dup/TRV_DupReport.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_ReportKinds.h"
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
    // Waiting on the stop event also paces the polling, so a stop is noticed at once rather than
    // at the next check.
    while (finder->GetProcessStatus() == 11) {
        if (stop && stop->Wait(100) == TRV_WAIT_OBJECT)
            break;
    }
    // Called after a normal end too, because the finder is a local object of the caller and its
    // thread must be finished before it goes out of scope.
    finder->StopAll();
}

}  // namespace

namespace {

// The search inside one loaded report of each kind, from the same arguments
// as Search.
struct Kit {
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Params;
    TRV_SearchOperation* Operation;
    TRV_SearchReport* Results;
    TRV_Event* StopEvent;
    uint64_t* ProcessTime;
};

int SearchDup(const Kit& kit, TRV_HbkReport* report)
{
    auto* dup = static_cast<TRV_DupReport*>(report);
    TRV_DupFinder finder(kit.Config, kit.UserConfig, kit.Params);
    // A finder that did not start leaves the operation's inputs and the time sum untouched.
    if (!finder.StartSearch(dup, kit.Operation, kit.Results))
        return 0;
    WaitForReportFinder(&finder, kit.StopEvent);
    // Reached after a stop as well, so the inputs and time of a partial search are counted.
    kit.Operation->AddInputs(dup->GetInputs());
    *kit.ProcessTime += finder.GetProcessTime();
    return 1;
}

int SearchSize(const Kit& kit, TRV_HbkReport* report)
{
    auto* size = static_cast<TRV_SizeReport*>(report);
    TRV_SizeFinder finder(kit.Config, kit.UserConfig, kit.Params);
    // The finder searches from the nodes in this list, here just the root. The list is local, so
    // the wait below must come before the return.
    TRV_List<TRV_SizeTree*> nodes;
    nodes.AddItemToTail(size->GetSizeTree());
    if (!finder.StartSearch(size, &nodes, kit.Operation, kit.Results))
        return 0;
    WaitForReportFinder(&finder, kit.StopEvent);
    kit.Operation->AddInputs(size->GetInputs());
    *kit.ProcessTime += finder.GetElapsedMs();
    return 1;
}

int SearchCls(const Kit& kit, TRV_HbkReport* report)
{
    auto* cls = static_cast<TRV_ClsReport*>(report);
    TRV_ClsFinder finder(kit.Config, kit.UserConfig, kit.Params);
    if (!finder.StartSearch(cls, nullptr, nullptr, kit.Operation, kit.Results))
        return 0;
    WaitForReportFinder(&finder, kit.StopEvent);
    kit.Operation->AddInputs(cls->GetInputs());
    *kit.ProcessTime += finder.GetProcessTime();
    return 1;
}

// A row for each kind whose report row has TRV_RK_FIND.
struct KindRow {
    uint32_t Type;
    int (*Search)(const Kit& kit, TRV_HbkReport* report);
};

// A type that has the TRV_RK_FIND flag but no row here is not searched, and Search returns 0 for
// it.
constexpr KindRow kKinds[] = {
    {TRV_REPORT_TYPE_DUPLICATES, &SearchDup},
    {TRV_REPORT_TYPE_DISK_SPACE, &SearchSize},
    {TRV_REPORT_TYPE_CLASSIFICATION, &SearchCls},
};

}  // namespace

int TRV_HbkReportFinder::Search(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                TRV_HbkReport* report, TRV_SearchOperation* operation, TRV_SearchReport* results,
                                TRV_Event* stopEvent, uint64_t* processTime)
{
    if (!TRV_ReportKindHas(report->GetType(), TRV_RK_FIND))
        return 0;  // nothing to search in it
    for (const KindRow& row : kKinds) {
        // The row's function casts the report to its own class without a check; the type
        // comparison above is what makes that cast valid.
        if (row.Type == report->GetType())
            return row.Search({config, userConfig, params, operation, results, stopEvent, processTime}, report);
    }
    return 0;
}

int TRV_HbkReportFinder::HasKindRow(uint32_t type)
{
    for (const KindRow& row : kKinds) {
        if (row.Type == type)
            return 1;
    }
    return 0;
}

// 500 files in 2000 ms are 2.0 seconds, so 250 per second. The test on the seconds also prevents a
// division by zero.
double TRV_HbkReportFinder::FilesPerSecond(uint32_t files, uint64_t processTimeMs)
{
    const double seconds = static_cast<double>(processTimeMs) / 1000.0;
    return seconds > 0 ? files / seconds : 0;
}
