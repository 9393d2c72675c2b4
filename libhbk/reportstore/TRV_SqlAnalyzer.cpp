/*
 * Each public start method notes a mode and its ids in members and calls StartProcess, which marks
 * the object running and starts the thread; ThreadFunc then picks the Do method for that mode and
 * turns its result into the final status. Except for a category load, a run first empties the
 * operation list and refills it through DoLoadReports. The members carry the request to the worker
 * without a lock, so they are written only while the status is idle. A finished or failed run
 * keeps its status, so StopAll has to come before the next start.
 */
#include "reportstore/TRV_SqlAnalyzer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "reportstore/TRV_SqlReportTransfer.h"

TRV_SqlAnalyzer::TRV_SqlAnalyzer(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                 TRV_SqlManager* manager)
    : TRV_ThreadObj(0), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_SqlManager(manager)
{
}

// The worker uses the lists and the members of this class, so it must be stopped before any of
// them goes away. Leaving this to a base class destructor would be too late, because the members
// are destroyed by then.
TRV_SqlAnalyzer::~TRV_SqlAnalyzer()
{
    StopAll();
    ClearOpList();
}

// Formats into a fixed buffer, so a longer text is cut to TRV_MAX_NAME - 1 characters. The result
// goes to m_Text, which GetStatusString reads; this class's own SetStatusString ignores its
// argument.
void TRV_SqlAnalyzer::SetStatusText(const char* format, ...)
{
    char text[TRV_MAX_NAME];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_Text.SetStatusString(text);
}

int TRV_SqlAnalyzer::StopAll()
{
    // The worker has to be gone before the status is reset: ThreadFunc ends by storing completed
    // or failed, which would otherwise overwrite idle and make the next start fail. Results stay
    // in place, since nothing is cleared here.
    Unlock(__FILE__);
    SetProcessStatus(TRV_STATUS_IDLE);
    return 1;
}

int TRV_SqlAnalyzer::ClearHistoryCharts()
{
    for (auto* node = m_HistoryCharts.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_HistoryCharts.Clear();
    return 1;
}

int TRV_SqlAnalyzer::ClearOpList()
{
    // The charts point into the lists' rows: they go with them.
    ClearHistoryCharts();
    for (auto* node = m_OpList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_OpList.Clear();
    return 1;
}

// Looks the list up by report type, which DoLoadReports uses as the item id. On 0 the caller's
// pointer is left untouched; a type that DoAnalyze dropped for having no results also ends here.
int TRV_SqlAnalyzer::GetInputList(uint32_t reportType, TRV_List<tagTRV_SQL_INPUT_INFO*>** list)
{
    TRV_SqlReportListEx* reports = nullptr;
    if (!m_OpList.GetItem(reportType, &reports) || !reports)
        return 0;
    *list = reports->GetInputList();
    return 1;
}

// The largest count of a single report list, not a sum or a count of distinct hosts: lists with 3
// and 7 hosts give 7. An empty operation list gives 0.
uint32_t TRV_SqlAnalyzer::GetMaxHostCount()
{
    uint32_t most = 0;
    for (auto* node = m_OpList.GetHead(); node; node = node->m_Next)
        most = std::max(most, node->m_Item->GetHosts()->Count());
    return most;
}

uint32_t TRV_SqlAnalyzer::GetMaxUserCount()
{
    uint32_t most = 0;
    for (auto* node = m_OpList.GetHead(); node; node = node->m_Next)
        most = std::max(most, node->m_Item->GetUsers()->Count());
    return most;
}

int TRV_SqlAnalyzer::AnalyzeUsers(uint32_t reportType)
{
    // Mode and type are what the running worker reads, so they change only when idle. In any other
    // state the request is dropped here and StartProcess reports it and returns 0.
    if (GetProcessStatus() == TRV_STATUS_IDLE) {
        m_ProcessMode = TRV_SQL_ANALYZE_USERS;
        m_ReportType = reportType;
    }
    return StartProcess();
}

int TRV_SqlAnalyzer::AnalyzeHosts(uint32_t reportType)
{
    if (GetProcessStatus() == TRV_STATUS_IDLE) {
        m_ProcessMode = TRV_SQL_ANALYZE_HOSTS;
        m_ReportType = reportType;
    }
    return StartProcess();
}

int TRV_SqlAnalyzer::BuildHistoryCharts(uint32_t reportType)
{
    if (GetProcessStatus() == TRV_STATUS_IDLE) {
        m_ProcessMode = TRV_SQL_ANALYZE_HISTORY;
        m_ReportType = reportType;
    }
    return StartProcess();
}

int TRV_SqlAnalyzer::AnalyzeDirectories()
{
    if (GetProcessStatus() == TRV_STATUS_IDLE) {
        m_ProcessMode = TRV_SQL_ANALYZE_DIRS;
        // The type is only a placeholder in this mode: DoAnalyzeDirectories loads the disk space
        // type by itself.
        m_ReportType = TRV_NO_ID;
    }
    return StartProcess();
}

// Needs the charts of an earlier BuildHistoryCharts run, which survive StopAll. Both ids are
// checked on the calling thread, so a wrong one gives 0 at once and the status does not change.
int TRV_SqlAnalyzer::LoadChartCategory(uint32_t chartId, uint32_t categoryId)
{
    TRV_SqlHistoryChart* chart = nullptr;
    if (!m_HistoryCharts.GetItem(chartId, &chart) || !chart) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::DoLoadChartCategory: invalid chart id - %ld",
                   static_cast<long>(static_cast<int32_t>(chartId)));
        return 0;
    }
    TRV_SqlChartCategory* category = nullptr;
    if (!chart->GetCategory(categoryId, &category)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::DoLoadChartCategory: invalid category id - %ld",
                   static_cast<long>(static_cast<int32_t>(categoryId)));
        return 0;
    }
    if (category->IsLoaded())
        return 1;
    if (GetProcessStatus() == TRV_STATUS_IDLE) {
        m_ProcessMode = TRV_SQL_ANALYZE_CATEGORY;
        m_ChartId = chartId;
        m_CategoryId = categoryId;
    }
    return StartProcess();
}

int TRV_SqlAnalyzer::StartProcess()
{
    if (GetProcessStatus() != TRV_STATUS_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::StartProcess: already running.");
        return 0;
    }
    // Set before the thread starts. A short run could finish first, and setting it afterwards
    // would replace its completed or failed status with running for good.
    SetProcessStatus(TRV_STATUS_RUNNING);
    SetStatusText("Operation In Progress, Please Wait ...");
    uint32_t error = 0;
    if (!Lock("TRV_SqlAnalyzer::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start process thread");
        SetStatusText("Error");
        // The status is now failed, not idle, so even after a thread that never started the caller
        // must call StopAll before trying again.
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

uint32_t TRV_SqlAnalyzer::ThreadFunc()
{
    SetStatusText("Operation In Progress, Please Wait ...");
    // Stays 0 without a manager and for an unknown mode, so both end as a failed operation through
    // the common code below.
    int result = 0;
    if (!m_SqlManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::ThreadFunc: no report database");
    } else {
        switch (m_ProcessMode) {
        case TRV_SQL_ANALYZE_USERS:
            result = DoAnalyze(1);
            break;
        case TRV_SQL_ANALYZE_HOSTS:
            result = DoAnalyze(0);
            break;
        case TRV_SQL_ANALYZE_HISTORY:
            result = DoBuildHistoryCharts();
            break;
        case TRV_SQL_ANALYZE_CATEGORY:
            result = DoLoadChartCategory();
            break;
        case TRV_SQL_ANALYZE_DIRS:
            result = DoAnalyzeDirectories();
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::ThreadFunc: unsupported process mode - %ld",
                       static_cast<long>(m_ProcessMode));
            break;
        }
    }
    if (result) {
        SetProgress(100);
        SetProcessStatus(TRV_STATUS_COMPLETED);
        SetStatusText("Operation Successfully Completed");
        return 1;
    }
    SetStatusText("Operation Failed");
    SetProgress(0);
    SetProcessStatus(TRV_STATUS_FAILED);
    return 0;
}

// Loads the stored reports of one type into a new list and hands it to the operation list under
// the type as id. Until the add succeeds the unique_ptr owns the list, so each early return frees
// it.
int TRV_SqlAnalyzer::DoLoadReports(uint32_t reportType)
{
    auto list = std::make_unique<TRV_SqlReportListEx>(m_Config, m_UserConfig, m_Profile, reportType);
    if (!list->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create report list object");
        return 0;
    }
    if (!list->Load(m_SqlManager, reportType, TRV_SQL_ANY, 0))
        return 0;
    if (!m_OpList.AddItemToTail(list.get(), reportType))
        return 0;
    list.release();
    return 1;
}

// Works in two passes: first load the lists of the wanted types, then total each one by user or by
// host. A load that fails ends the run with 0, and the lists loaded so far stay until the next
// ClearOpList.
int TRV_SqlAnalyzer::DoAnalyze(int users)
{
    ClearOpList();
    if (m_ReportType == TRV_NO_ID) {
        // Every kind report views are made of, the last kind first.
        const auto kinds = TRV_ReportKinds();
        for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
            if ((kind->Flags & TRV_RK_VIEW) && !DoLoadReports(kind->Type))
                return 0;
        }
    } else if (!DoLoadReports(m_ReportType)) {
        return 0;
    }
    for (auto* node = m_OpList.GetHead(); node;) {
        // Taken before the body, because DeleteItem may remove the current node and its m_Next
        // could not be read afterwards.
        auto* next = node->m_Next;
        TRV_SqlReportListEx* list = node->m_Item;
        const int ok = users ? list->AnalyzeUsers(this) : list->AnalyzeHosts(this);
        // A type whose analysis fails or finds nobody is dropped instead of failing the run. With
        // three types loaded and one without users, two remain and the result is 1; the operation
        // list can even end up empty on success.
        if (!ok || (users ? list->GetUsers()->Count() : list->GetHosts()->Count()) == 0) {
            m_OpList.DeleteItem(node->m_Id);
            delete list;
        }
        node = next;
    }
    return 1;
}

int TRV_SqlAnalyzer::DoBuildHistoryCharts()
{
    // This also deletes the earlier charts, so m_HistoryCharts is empty when the lists below add
    // theirs.
    ClearOpList();
    if (!DoLoadReports(m_ReportType))
        return 0;
    for (auto* node = m_OpList.GetHead(); node; node = node->m_Next)
        if (!node->m_Item->BuildHistoryCharts(m_SqlManager, &m_HistoryCharts))
            return 0;
    return 1;
}

// The one operation that leaves the operation list alone: the chart being extended points to rows
// in it, and clearing the list would delete the chart as well. The ids are looked up again here
// because the worker gets only the numbers, not the pointers LoadChartCategory found.
int TRV_SqlAnalyzer::DoLoadChartCategory()
{
    TRV_SqlHistoryChart* chart = nullptr;
    if (!m_HistoryCharts.GetItem(m_ChartId, &chart) || !chart) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::DoLoadChartCategory: invalid chart id - %ld",
                   static_cast<long>(static_cast<int32_t>(m_ChartId)));
        return 0;
    }
    TRV_SqlChartCategory* category = nullptr;
    if (!chart->GetCategory(m_CategoryId, &category)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::DoLoadChartCategory: invalid category id - %ld",
                   static_cast<long>(static_cast<int32_t>(m_CategoryId)));
        return 0;
    }
    if (category->IsLoaded())
        return 1;
    TRV_SqlCategoryLoad load = TRV_HbkFindSqlCategoryLoad(chart->GetReportType());
    if (!load) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlAnalyzer::DoLoadChartCategory: unsupported report type - %ld",
                   static_cast<long>(chart->GetReportType()));
        return 0;
    }
    // A category counts as not loaded when just one of its lists is empty, so the other may hold
    // values; both start empty to keep them in step.
    category->GetSpaceValues()->Clear();
    category->GetFileValues()->Clear();
    // Adds one value to each list per report, in chart order, so entry n of both belongs to report
    // n of the chart.
    for (auto* node = chart->GetReports()->GetHead(); node; node = node->m_Next) {
        uint64_t space = 0;
        uint64_t files = 0;
        if (!load(m_SqlManager, node->m_Item->GetReportId(), category->GetGroupName(), category->GetClassName(),
                  &space, &files)) {
            // IsLoaded only asks whether the lists hold entries. If the third of five reports
            // failed and two values stayed, the category would pass as loaded and never be read
            // again.
            category->GetSpaceValues()->Clear();
            category->GetFileValues()->Clear();
            return 0;
        }
        category->GetSpaceValues()->AddItemToTail(space);
        category->GetFileValues()->AddItemToTail(files);
    }
    return 1;
}

int TRV_SqlAnalyzer::DoAnalyzeDirectories()
{
    m_DirsReportCount = 0;
    ClearOpList();
    if (!DoLoadReports(TRV_REPORT_TYPE_DISK_SPACE))
        return 0;
    TRV_SqlReportListEx* list = nullptr;
    // The operation list was just cleared and refilled with one type, so its head is the disk
    // space list.
    if (!m_OpList.GetHeadItem(&list))
        return 0;
    if (list->BuildUniqueHostList(this) && list->GetHosts()->Count() > 0)
        return list->BuildSizeReportList(this, &m_DirsReportCount);
    // Without hosts the list is removed and the run still succeeds, so the caller must expect an
    // empty operation list and a report count of 0.
    m_OpList.DeleteItem(TRV_REPORT_TYPE_DISK_SPACE);
    delete list;
    return 1;
}
