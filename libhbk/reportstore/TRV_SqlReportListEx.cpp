/*
 * Turns the flat row list of the base class into the structures the analyses read.
 * BuildUniqueHostList comes first: it files the rows under host and input and fills the two
 * catalogues. The owner, disk space and classification steps then walk those hosts and take the
 * newest row of an input, or for owners the newest with owner data. History charts are grouped
 * straight from the rows and need none of this.
 */
#include "reportstore/TRV_SqlReportListEx.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "text/TRV_String.h"

namespace {

// Appends a record under the next item id, named by the text when it is not
// empty; the id goes into the record.
template <typename Record>
int AppendRecord(TRV_List<Record*>* list, Record* record, const char* name)
{
    uint32_t id = 0;
    // The id is known only once the list has taken the record. On failure the record is untouched
    // and remains the caller's to free.
    const int added = *name ? list->AddItemToTail(record, name, &id) : list->AddItemToTail(record, &id);
    if (added)
        record->Id = id;
    return added;
}

// Deletes the report objects of a type's list (made by its hooks) and
// empties the list.
template <typename Report>
void FreeReports(uint32_t reportType, TRV_List<Report*>* list)
{
    if (list->Count() == 0)
        return;
    const TRV_HbkReportHooks* hooks = TRV_HbkFindReportHooks(reportType);
    // Reports are freed by the hooks of the type that created them, so reportType must match the
    // list's contents.
    for (auto* node = list->GetHead(); node && hooks; node = node->m_Next)
        hooks->Free(node->m_Item);
    list->Clear();
}

void SetLoopProgress(TRV_SqlAnalyzer* analyzer, uint32_t done, uint32_t total)
{
    // A null analyzer is allowed, and a zero total is skipped to avoid dividing by it. The cast
    // drops the fraction: 3 of 8 is 37.5 and shows as 37.
    if (analyzer && total)
        analyzer->SetProgress(static_cast<uint32_t>(static_cast<double>(done) / total * 100.0));
}

}  // namespace

TRV_SqlReportListEx::TRV_SqlReportListEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, uint32_t reportType)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_ReportType(reportType)
{
}

TRV_SqlReportListEx::~TRV_SqlReportListEx()
{
    // Deleting a host deletes its inputs and their owner lists, but not the rows, which belong to
    // the base class and outlive this destructor body.
    ClearHostList();
    ClearUserList();
    ClearInputList();
    ClearLabelList();
    ClearSizeReports();
    ClearClsReports();
}

int TRV_SqlReportListEx::ClearHostList()
{
    for (auto* node = m_Hosts.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Hosts.Clear();
    return 1;
}

int TRV_SqlReportListEx::ClearUserList()
{
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Users.Clear();
    return 1;
}

int TRV_SqlReportListEx::ClearInputList()
{
    // These are plain records from calloc, so they go back with free, not delete.
    for (auto* node = m_Inputs.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Inputs.Clear();
    return 1;
}

int TRV_SqlReportListEx::ClearLabelList()
{
    for (auto* node = m_Labels.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Labels.Clear();
    return 1;
}

int TRV_SqlReportListEx::ClearSizeReports()
{
    FreeReports(TRV_REPORT_TYPE_DISK_SPACE, &m_SizeReports);
    return 1;
}

int TRV_SqlReportListEx::ClearClsReports()
{
    FreeReports(TRV_REPORT_TYPE_CLASSIFICATION, &m_ClsReports);
    return 1;
}

const char* TRV_SqlReportListEx::GetDescription() const
{
    return TRV_ReportKindHas(m_ReportType, TRV_RK_VIEW) ? TRV_ReportKindDescr(m_ReportType) : "All Command Types";
}

const char* TRV_SqlReportListEx::GetIconName() const
{
    return TRV_ReportKindHas(m_ReportType, TRV_RK_VIEW) ? TRV_FindReportKind(m_ReportType)->Icon
                                                        : ":/images/harbrook_16px.png";
}

uint32_t TRV_SqlReportListEx::GetSelectedInputs() const
{
    uint32_t count = 0;
    for (auto* node = m_Inputs.GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}

uint32_t TRV_SqlReportListEx::GetSelectedLabels() const
{
    uint32_t count = 0;
    for (auto* node = m_Labels.GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}

int TRV_SqlReportListEx::AnalyzeHosts(TRV_SqlAnalyzer* analyzer)
{
    if (!BuildUniqueHostList(analyzer))
        return 0;
    return m_ReportType == TRV_REPORT_TYPE_CLASSIFICATION ? BuildClsReportList(analyzer) : 1;
}

int TRV_SqlReportListEx::AnalyzeUsers(TRV_SqlAnalyzer* analyzer)
{
    // Rebuilding the hosts drops the inputs with the owner lists they had loaded, so the owners
    // are summed last, from fresh inputs.
    if (!BuildUniqueHostList(analyzer))
        return 0;
    if (m_ReportType == TRV_REPORT_TYPE_CLASSIFICATION && !BuildClsReportList(analyzer))
        return 0;
    return BuildUniqueUserList(analyzer);
}

int TRV_SqlReportListEx::AddInput(const TRV_SqlReportInfo* row)
{
    tagTRV_SQL_INPUT_INFO* record = nullptr;
    // The catalogue spans all hosts: a signature seen twice on one host and once on another gives
    // one record with Reports 3, though both hosts have an input of their own. An empty signature
    // skips the search, so its row gets a new record.
    if (*row->GetInputSignature() && m_Inputs.GetItem(row->GetInputSignature(), &record)) {
        ++record->Reports;
        return 1;
    }
    record = static_cast<tagTRV_SQL_INPUT_INFO*>(calloc(1, sizeof(tagTRV_SQL_INPUT_INFO)));
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create input info structure");
        return 0;
    }
    TRV_StrnCpy(record->Signature, row->GetInputSignature(), sizeof(record->Signature));
    TRV_StrnCpy(record->Description, row->GetInputDescription(), sizeof(record->Description));
    record->Reports = 1;
    record->Selected = 1;
    if (!AppendRecord(&m_Inputs, record, record->Signature)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create input info structure");
        return 0;
    }
    return 1;
}

int TRV_SqlReportListEx::AddLabel(const TRV_SqlReportInfo* row)
{
    tagTRV_SQL_LABEL_INFO* record = nullptr;
    if (*row->GetLabel() && m_Labels.GetItem(row->GetLabel(), &record)) {
        ++record->Reports;
        return 1;
    }
    record = static_cast<tagTRV_SQL_LABEL_INFO*>(calloc(1, sizeof(tagTRV_SQL_LABEL_INFO)));
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Label info structure");
        return 0;
    }
    TRV_StrnCpy(record->Value, row->GetLabel(), sizeof(record->Value));
    record->Reports = 1;
    // New entries start selected, so a rebuild also resets what the user had chosen.
    record->Selected = 1;
    if (!AppendRecord(&m_Labels, record, record->Value)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Label info structure");
        return 0;
    }
    return 1;
}

int TRV_SqlReportListEx::BuildUniqueHostList(TRV_SqlAnalyzer* analyzer)
{
    const uint32_t total = Count();
    // Clearing the hosts also frees their inputs, so pointers taken from GetHosts before this call
    // are no longer valid. The owner and report lists are left as they were.
    ClearHostList();
    ClearInputList();
    ClearLabelList();
    if (analyzer)
        analyzer->SetStatusText("Loading %s Reports ...", GetDescription());
    uint32_t done = 0;
    // The rows come newest first and are appended in that order, which makes the head row of an
    // input its newest report; the load steps below depend on it.
    for (auto* node = GetHead(); node; node = node->m_Next) {
        TRV_SqlReportInfo* row = node->m_Item;
        TRV_SqlReportHost* host = nullptr;
        // An empty host name skips the search, so two rows without a host name make two hosts.
        if (!*row->GetHostName() || !m_Hosts.GetItem(row->GetHostName(), &host)) {
            host = new (std::nothrow) TRV_SqlReportHost(row->GetHostName());
            if (!host || !host->IsObjectValid()) {
                delete host;
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report host object");
                return 0;
            }
            uint32_t id = 0;
            const int added = *row->GetHostName() ? m_Hosts.AddItemToTail(host, row->GetHostName(), &id)
                                                  : m_Hosts.AddItemToTail(host, &id);
            if (!added) {
                delete host;
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report host object");
                return 0;
            }
            host->SetHostId(id);
        }
        // The host is already listed here, so a failure leaves partial lists that the next build
        // or the destructor frees.
        if (!host->AnalyzeReport(row) || !AddInput(row) || !AddLabel(row))
            return 0;
        SetLoopProgress(analyzer, ++done, total);
    }
    return 1;
}

int TRV_SqlReportListEx::BuildUniqueUserList(TRV_SqlAnalyzer* analyzer)
{
    ClearUserList();
    TRV_SqlManager* manager = analyzer ? analyzer->GetSqlManager() : nullptr;
    // The owner tables are read through the analyzer's manager, so this step fails without one,
    // unlike the host grouping, which accepts a null analyzer.
    if (!manager)
        return 0;
    // One catalogue query for all the owner tables.
    std::vector<std::string> names;
    if (!manager->GetTableList(TRV_SQL_TABLE_PREFIX, &names))
        return 0;
    const std::set<std::string> tables(names.begin(), names.end());
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next) {
            TRV_SqlReportInput* input = inputNode->m_Item;
            if (!input->LoadUsers(manager, &tables))
                return 0;
            TRV_UserList* users = nullptr;
            // LoadUsers keeps at most one owner list per input, so the head is all there is; an
            // input without owner data adds nothing.
            if (!input->GetUsers()->GetHeadItem(&users))
                continue;
            for (auto* userNode = users->GetHead(); userNode; userNode = userNode->m_Next) {
                const TRV_UserInfo* owner = userNode->m_Item;
                // Owners without files get no entry at all, whatever space they carry.
                if (owner->GetTotalFiles() == 0)
                    continue;
                TRV_SqlReportUser* user = nullptr;
                // Owners are matched by name across hosts and inputs: 10 files on one input and 5
                // on another make one entry of 15. An empty name gets a new entry each time.
                if (!*owner->GetUserName() || !m_Users.GetItem(owner->GetUserName(), &user)) {
                    user = new (std::nothrow) TRV_SqlReportUser(owner->GetUserName());
                    uint32_t id = 0;
                    const int added =
                        user && (*owner->GetUserName() ? m_Users.AddItemToTail(user, owner->GetUserName(), &id)
                                                       : m_Users.AddItemToTail(user, &id));
                    if (!added) {
                        delete user;
                        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report user object");
                        return 0;
                    }
                    user->SetUserId(id);
                }
                user->AddTotals(owner->GetTotalFiles(), owner->GetTotalSpace());
            }
        }
    }
    return 1;
}

int TRV_SqlReportListEx::CountInputs(uint32_t* count) const
{
    uint32_t total = 0;
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next) {
            // Callers read the head row of an input without a test of their own, so an input
            // without rows has to stop them here.
            if (inputNode->m_Item->GetReports()->Count() == 0) {
                TRV_REPORT(TRV_LEVEL_ERROR, "No reports in input - %s", inputNode->m_Item->GetInputDescription());
                return 0;
            }
            // An input is counted once per host: one non-empty signature on two hosts counts 2
            // here but has one entry in m_Inputs.
            ++total;
        }
    }
    *count = total;
    return 1;
}

int TRV_SqlReportListEx::BuildSizeReportList(TRV_SqlAnalyzer* analyzer, uint32_t* count)
{
    ClearSizeReports();
    if (analyzer)
        analyzer->SetStatusText("Loading Disk Space Analysis Reports ...");
    uint32_t total = 0;
    if (!CountInputs(&total))
        return 0;
    const TRV_HbkReportHooks* hooks = TRV_HbkNeedReportHook(
        TRV_REPORT_TYPE_DISK_SPACE, &TRV_HbkReportHooks::LoadForAnalysis, "TRV_SqlReportListEx::BuildSizeReportList");
    if (!hooks)
        return 0;
    // The directory trees of all the newest reports come in a few queries.
    std::vector<const TRV_SqlReportInfo*> rows;
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next)
            rows.push_back(inputNode->m_Item->GetReports()->GetHead()->m_Item);
    }
    TRV_SqlManager* manager = analyzer ? analyzer->GetSqlManager() : nullptr;
    std::vector<void*> reports;
    if (!hooks->LoadForAnalysis(m_Config, m_UserConfig, m_Profile, manager, rows, &reports))
        return 0;
    // The hook's result must line up with rows, since a report is stored under the id of the row
    // at the same index.
    for (size_t i = 0; i < reports.size(); ++i) {
        if (!m_SizeReports.AddItemToTail(static_cast<TRV_SizeReport*>(reports[i]), rows[i]->GetReportId())) {
            // Reports already added belong to the list. If adding fails at index 2 of 5, reports 2
            // to 4 are freed here, and 0 and 1 when the list is next cleared.
            for (size_t j = i; j < reports.size(); ++j)
                hooks->Free(reports[j]);
            return 0;
        }
    }
    SetLoopProgress(analyzer, total, total);
    if (count)
        *count = total;
    return 1;
}

int TRV_SqlReportListEx::BuildClsReportList(TRV_SqlAnalyzer* analyzer)
{
    ClearClsReports();
    if (analyzer)
        analyzer->SetStatusText("Loading File Classification Reports ...");
    uint32_t total = 0;
    if (!CountInputs(&total))
        return 0;
    TRV_SqlManager* manager = analyzer ? analyzer->GetSqlManager() : nullptr;
    uint32_t done = 0;
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next) {
            // Loads one report per input, so progress moves with them, unlike the disk space
            // reports. The first failure ends the walk and leaves the reports loaded so far in the
            // list.
            if (!ProcessClsReport(manager, inputNode->m_Item->GetReports()->GetHead()->m_Item))
                return 0;
            SetLoopProgress(analyzer, ++done, total);
        }
    }
    return 1;
}

int TRV_SqlReportListEx::ProcessClsReport(TRV_SqlManager* manager, const TRV_SqlReportInfo* row)
{
    const TRV_HbkReportHooks* hooks = TRV_HbkNeedReportHook(
        TRV_REPORT_TYPE_CLASSIFICATION, &TRV_HbkReportHooks::LoadForAnalysis, "TRV_SqlReportListEx::ProcessClsReport");
    std::vector<void*> loaded;
    if (!hooks || !hooks->LoadForAnalysis(m_Config, m_UserConfig, m_Profile, manager, {row}, &loaded))
        return 0;
    // The guard frees the report on every way out, until release() hands it to the list.
    std::unique_ptr<void, void (*)(void*)> report(loaded.front(), hooks->Free);
    auto* typed = static_cast<TRV_ClsReport*>(report.get());
    // Reports of one plug-in are merged into the first one.
    const char* plugin = hooks->GroupName ? hooks->GroupName(typed) : "";
    TRV_ClsReport* master = nullptr;
    // Three inputs with plug-ins X, Y and X leave two items, the first holding both X results. The
    // merged report is freed on return, so Merge must not leave the master pointing into it.
    // Without a plug-in name a report stays separate.
    if (*plugin && m_ClsReports.GetItem(plugin, &master) && master)
        return hooks->Merge(master, typed);
    const int added = *plugin ? m_ClsReports.AddItemToTail(typed, plugin) : m_ClsReports.AddItemToTail(typed);
    if (!added) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add master CLS report");
        return 0;
    }
    report.release();
    return 1;
}

int TRV_SqlReportListEx::BuildHistoryCharts(TRV_SqlManager* manager, TRV_List<TRV_SqlHistoryChart*>* charts)
{
    for (auto* node = GetHead(); node; node = node->m_Next) {
        TRV_SqlReportInfo* row = node->m_Item;
        bool taken = false;
        // The first chart that accepts the row ends the search. Charts already in the caller's
        // list take part too, so rows of this list can extend them.
        for (auto* chartNode = charts->GetHead(); chartNode && !taken; chartNode = chartNode->m_Next)
            taken = chartNode->m_Item->ProcessReport(row) != 0;
        if (taken)
            continue;
        auto* chart = new (std::nothrow) TRV_SqlHistoryChart(row->GetReportType(), row->GetHostName(),
                                                             row->GetInputSignature(), row->GetInputDescription(),
                                                             row->GetLabel());
        uint32_t id = 0;
        if (!chart || !charts->AddItemToTail(chart, &id)) {
            delete chart;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_SqlHistoryChart");
            return 0;
        }
        chart->SetChartId(id);
        // The chart was made from this row's own keys, so it is expected to accept it. It is
        // already in the caller's list and therefore not deleted here.
        if (!chart->ProcessReport(row)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlReportListEx::BuildHistoryCharts: internal error (529)");
            return 0;
        }
    }
    for (auto* chartNode = charts->GetHead(); chartNode;) {
        // The next pointer is read before DeleteItem removes the node. A series of one report is
        // dropped; the remaining charts keep their ids, so the numbers can have gaps.
        auto* next = chartNode->m_Next;
        if (chartNode->m_Item->GetReports()->Count() < 2) {
            delete chartNode->m_Item;
            charts->DeleteItem(chartNode->m_Id);
        }
        chartNode = next;
    }
    // Init follows the pruning so that no classification results are loaded for dropped charts,
    // and it needs the complete series to find the oldest row. A chart whose Init returns 0 stays
    // in the list.
    for (auto* chartNode = charts->GetHead(); chartNode; chartNode = chartNode->m_Next)
        chartNode->m_Item->Init(manager);
    return 1;
}
