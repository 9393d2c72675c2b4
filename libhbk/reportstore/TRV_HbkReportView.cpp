/*
 * Groups report headers by host, file owner, input and label, and turns the selected part into
 * text lists, chart values and PDF files. An analysis or Deserialize has to fill the groups before
 * there is anything to sum. Host and user totals are worked out afresh at each request, so a
 * changed selection shows in the next list or chart, and lists, pie charts and PDF files share
 * that summing code. The view owns its reports and groups; the hosts point into the reports, which
 * fixes the order of clearing.
 */
#include "reportstore/TRV_HbkReportView.h"

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Fonts of a document made without a user configuration.
constexpr const char* kDefaultFont = "DejaVu Sans";

// For records made with calloc, which must be released with free and so must not go through
// DeleteObjects. The items go before Clear, since the list holds only their addresses.
template <typename Record>
void FreeRecords(TRV_List<Record*>* list)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    list->Clear();
}

// For lists whose items were made with new. The emptied list can be filled again.
template <typename Object>
void DeleteObjects(TRV_List<Object*>* list)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    list->Clear();
}

std::string FormatCount(uint64_t value)
{
    return std::to_string(value);
}

// The row whose title and keywords a view of the type takes: its own for a
// kind views are made of, else the disk space analysis's.
const TRV_ReportKind* ViewKind(uint32_t type)
{
    if (!TRV_ReportKindHas(type, TRV_RK_VIEW))
        type = TRV_REPORT_TYPE_DISK_SPACE;
    return TRV_FindReportKind(type);
}

}  // namespace

// The view is valid when its report list is; the other lists are not looked at. The manager may be
// null: AnalyzeUsers then fails, and PDF files take the default fonts.
TRV_HbkReportView::TRV_HbkReportView(TRV_HbkReportManager* manager, uint32_t reportType)
    : m_ReportManager(manager), m_ReportType(reportType)
{
    SetObjectValid(m_Reports.IsObjectValid());
}

// ClearAll leaves the history charts alone, so they are deleted separately here.
TRV_HbkReportView::~TRV_HbkReportView()
{
    ClearAll();
    DeleteObjects(&m_HistoryCharts);
}

// Drops what an analysis builds but keeps the reports, so that the next analysis can start from
// them. The selections made on hosts, users, inputs and labels are lost with the groups.
int TRV_HbkReportView::ClearState()
{
    DeleteObjects(&m_Hosts);
    DeleteObjects(&m_Users);
    FreeRecords(&m_Inputs);
    FreeRecords(&m_Labels);
    return 1;
}

int TRV_HbkReportView::ClearAll()
{
    // The hosts' inputs point at the report headers: they go first.
    ClearState();
    DeleteObjects(&m_Reports);
    return 1;
}

// ---- analysis

int TRV_HbkReportView::AnalyzeReports(uint32_t analysisType)
{
    // Both kinds build hosts, inputs and labels; the users kind also reads the owner lists. An
    // unknown kind returns before anything is cleared, so the earlier groups remain.
    switch (analysisType) {
    case TRV_REPORT_VIEW_HOSTS:
        return AnalyzeHosts();
    case TRV_REPORT_VIEW_USERS:
        return AnalyzeUsers();
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::AnalyzeReports: Invalid reports analysis type - %lu",
                   static_cast<unsigned long>(analysisType));
        return 0;
    }
}

// Without the clearing a second run would count each report again in its input and label. The user
// list stays empty afterwards, so user lists and charts have nothing to show until AnalyzeUsers
// runs.
int TRV_HbkReportView::AnalyzeHosts()
{
    ClearState();
    return BuildUniqueHostList();
}

// The manager is checked before the clearing, so a view without one keeps its earlier groups. The
// user step walks the inputs of the hosts and therefore has to follow the host step.
int TRV_HbkReportView::AnalyzeUsers()
{
    if (!m_ReportManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::AnalyzeUsers: the view has no report manager");
        return 0;
    }
    ClearState();
    return BuildUniqueHostList() && BuildUniqueUserList();
}

// One pass over the reports enters each matching header under its host, its input and its label. A
// failure returns at once and leaves the groups built so far in place until the next ClearState.
int TRV_HbkReportView::BuildUniqueHostList()
{
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* report = node->m_Item;
        // In a view of a single type, a header of another type adds to no host, no input and no
        // label.
        if (m_ReportType != TRV_REPORT_VIEW_ALL_TYPES && report->GetReportType() != m_ReportType)
            continue;
        TRV_HbkReportHost* host = nullptr;
        const char* name = report->GetHostName();
        // A report without a host name gets a host of its own, because an empty name is not used
        // as a key. Reports from "a", "", "a" and "" give three hosts: "a" with two reports and
        // two unnamed ones with one each.
        if (!*name || !m_Hosts.GetItem(name, &host) || !host) {
            host = new (std::nothrow) TRV_HbkReportHost(name);
            uint32_t id = 0;
            // Until the list has taken the host it belongs to this method, hence the delete below,
            // which also accepts null. The id the list hands back becomes the host id.
            if (!host || !host->IsObjectValid() || !m_Hosts.AddItemToTail(host, &id)) {
                delete host;
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report host object");
                return 0;
            }
            // The lookup above finds the host for later reports by this name; without it each
            // report would start a new host.
            if (*name)
                m_Hosts.SetItemName(id, name);
            host->SetHostId(id);
        }
        if (!host->AnalyzeReport(report) || !AddInput(report) || !AddLabel(report))
            return 0;
    }
    return 1;
}

// Counts reports per input signature. Reports without a signature are not merged: signatures A, A
// and "" give a record for A with Reports 2 and an unnamed record with Reports 1.
int TRV_HbkReportView::AddInput(const TRV_HbkReportInfo* report)
{
    tagTRV_HBK_INPUT_INFO* record = nullptr;
    const char* signature = report->GetInputSignature();
    if (*signature && m_Inputs.GetItem(signature, &record) && record) {
        ++record->Reports;
        return 1;
    }
    record = static_cast<tagTRV_HBK_INPUT_INFO*>(calloc(1, sizeof(tagTRV_HBK_INPUT_INFO)));
    uint32_t id = 0;
    if (!record || !m_Inputs.AddItemToTail(record, &id)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::AddInput: Cannot create input info structure");
        return 0;
    }
    TRV_StrnCpy(record->Signature, signature, sizeof(record->Signature));
    TRV_StrnCpy(record->Description, report->GetInputDescription(), sizeof(record->Description));
    // A new record starts with one report and selected, so every input counts until a client
    // deselects it.
    record->Reports = 1;
    record->Selected = 1;
    record->Id = id;
    if (*signature)
        m_Inputs.SetItemName(id, signature);
    return 1;
}

// Compares the values one by one instead of looking up by item name, since the record of the empty
// label has no item name. Null is taken as the empty label.
tagTRV_HBK_LABEL_INFO* TRV_HbkReportView::FindLabel(const char* value) const
{
    for (auto* node = m_Labels.GetHead(); node; node = node->m_Next)
        if (strcmp(node->m_Item->Value, value ? value : "") == 0)
            return node->m_Item;
    return nullptr;
}

// Counts reports per label. Labels "x", "" and "" end as two records, with Reports 1 and 2, unlike
// empty input signatures, which are kept apart.
int TRV_HbkReportView::AddLabel(const TRV_HbkReportInfo* report)
{
    // The empty label is a label like any other here, so reports without
    // one still count in the totals.
    if (tagTRV_HBK_LABEL_INFO* found = FindLabel(report->GetLabel())) {
        ++found->Reports;
        return 1;
    }
    auto* record = static_cast<tagTRV_HBK_LABEL_INFO*>(calloc(1, sizeof(tagTRV_HBK_LABEL_INFO)));
    uint32_t id = 0;
    if (!record || !m_Labels.AddItemToTail(record, &id)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::AddLabel: Cannot create Label info structure");
        return 0;
    }
    TRV_StrnCpy(record->Value, report->GetLabel(), sizeof(record->Value));
    record->Reports = 1;
    record->Selected = 1;
    record->Id = id;
    if (*record->Value)
        m_Labels.SetItemName(id, record->Value);
    return 1;
}

// Merges the owners of all hosts and inputs into users by name: an owner with 10 files on one host
// and 5 on another becomes one user with 15. One owner list that cannot be loaded fails the whole
// build.
int TRV_HbkReportView::BuildUniqueUserList()
{
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next) {
            TRV_HbkReportInput* input = inputNode->m_Item;
            // The owner lists must be loaded before GetNewestUsers is asked for one. It may still
            // return null, in which case the input adds no users.
            if (!input->LoadUsers(m_ReportManager))
                return 0;
            const TRV_UserList* users = input->GetNewestUsers();
            for (auto* userNode = users ? users->GetHead() : nullptr; userNode; userNode = userNode->m_Next) {
                const TRV_UserInfo* owner = userNode->m_Item;
                // An owner without files creates no user, so a name that has none anywhere does
                // not appear in the view.
                if (owner->GetTotalFiles() == 0)
                    continue;
                TRV_HbkReportUser* user = nullptr;
                const char* name = owner->GetUserName();
                // As with hosts, an owner without a name is not merged but gets a separate user
                // each time.
                if (!*name || !m_Users.GetItem(name, &user) || !user) {
                    user = new (std::nothrow) TRV_HbkReportUser(name);
                    uint32_t id = 0;
                    if (!user || !m_Users.AddItemToTail(user, &id)) {
                        delete user;
                        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report user object");
                        return 0;
                    }
                    if (*name)
                        m_Users.SetItemName(id, name);
                    user->SetUserId(id);
                }
                // These totals cover every input whatever is selected; the selected part is worked
                // out by ComputeUserSelection.
                user->AddTotals(owner->GetTotalFiles(), owner->GetTotalSpace());
            }
        }
    }
    return 1;
}

// ---- totals

bool TRV_HbkReportView::InputCounts(const TRV_HbkReportInput* input) const
{
    // An input counts unless the record of its signature is deselected, so an empty signature, or
    // one without a record, counts. The const_cast only serves to call the getter on a const
    // input.
    tagTRV_HBK_INPUT_INFO* record = nullptr;
    const char* signature = const_cast<TRV_HbkReportInput*>(input)->GetInputSignature();
    return !(*signature && m_Inputs.GetItem(signature, &record) && record && !record->Selected);
}

// The default is the reverse of InputCounts: a report whose label has no record does not count.
bool TRV_HbkReportView::LabelCounts(const TRV_HbkReportInfo* report) const
{
    const tagTRV_HBK_LABEL_INFO* label = FindLabel(report->GetLabel());
    return label && label->Selected;
}

// Sums one report per input, the newest, so older reports on the same input are not added on top.
// If one input's newest report has 10 result files and another's has no result figures but 500
// analysed files, files becomes 510. The host's own selection is left to the callers.
void TRV_HbkReportView::HostTotals(TRV_HbkReportHost* host, uint32_t* files, uint64_t* space) const
{
    *files = 0;
    *space = 0;
    for (auto* node = host->GetInputList()->GetHead(); node; node = node->m_Next) {
        if (!InputCounts(node->m_Item))
            continue;
        // When the newest report carries a deselected label the input adds nothing; no older
        // report takes its place.
        const TRV_HbkReportInfo* report = node->m_Item->GetNewestReport();
        if (!report || !LabelCounts(report))
            continue;
        // Duplicates reports count their duplicates; disk space analyses
        // and classifications leave the result figures at zero and count
        // every analysed file.
        const bool result = TRV_ReportKindHas(report->GetReportType(), TRV_RK_SETS) || report->GetResultFiles() || report->GetResultSpace();
        *files += result ? report->GetResultFiles() : report->GetTotalFiles();
        *space += result ? report->GetResultSpace() : report->GetTotalSpace();
    }
}

// Works out the selected totals of all users from the current selection of hosts, inputs, labels
// and users. It has to run before GetSelectedFiles and GetSelectedSpace are read, as BuildUserList
// and BuildChartDataUsers do.
void TRV_HbkReportView::ComputeUserSelection()
{
    // Starting from 0 keeps repeated calls from piling up and leaves deselected users at 0.
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelectedTotals(0, 0);
    for (auto* hostNode = m_Hosts.GetHead(); hostNode; hostNode = hostNode->m_Next) {
        if (!hostNode->m_Item->GetSelected())
            continue;
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode;
             inputNode = inputNode->m_Next) {
            TRV_HbkReportInput* input = inputNode->m_Item;
            if (!InputCounts(input))
                continue;
            const TRV_UserList* users = input->GetNewestUsers();
            TRV_HbkReportInfo* report = nullptr;
            // The owner list carries the id of the report it was read from, and it is the label of
            // that report which decides, not that of GetNewestReport. An input without a loaded
            // owner list adds nothing.
            if (!users || !input->GetReports()->GetItem(users->GetReportId(), &report) || !report ||
                !LabelCounts(report))
                continue;
            for (auto* userNode = users->GetHead(); userNode; userNode = userNode->m_Next) {
                const char* name = userNode->m_Item->GetUserName();
                TRV_HbkReportUser* user = nullptr;
                // An owner without a name cannot be looked up, so its user keeps selected totals
                // of 0.
                if (!*name || !m_Users.GetItem(name, &user) || !user || !user->GetSelected())
                    continue;
                // SetSelectedTotals replaces the figures, so the sum is formed here: 10 files so
                // far and an owner with 5 store 15.
                user->SetSelectedTotals(user->GetSelectedFiles() + userNode->m_Item->GetTotalFiles(),
                                        user->GetSelectedSpace() + userNode->m_Item->GetTotalSpace());
            }
        }
    }
}

// A row needs both files and space: a selected host with 5 files of 0 bytes is left out. Rows
// follow the order of the host list and carry the display name, which may differ from the host
// name.
int TRV_HbkReportView::BuildHostList(TRV_HbkViewTotals* totals)
{
    totals->clear();
    for (auto* node = m_Hosts.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->GetSelected())
            continue;
        uint32_t files = 0;
        uint64_t space = 0;
        HostTotals(node->m_Item, &files, &space);
        if (files && space)
            totals->push_back({node->m_Item->GetDisplayName(), files, space});
    }
    return 1;
}

// Refreshes the selected totals first, since a selection may have changed after the last call. The
// same rule as for hosts applies: a user with no files or no space selected gets no row.
int TRV_HbkReportView::BuildUserList(TRV_HbkViewTotals* totals)
{
    totals->clear();
    ComputeUserSelection();
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportUser* user = node->m_Item;
        if (user->GetSelected() && user->GetSelectedFiles() && user->GetSelectedSpace())
            totals->push_back({user->GetDisplayName(), user->GetSelectedFiles(), user->GetSelectedSpace()});
    }
    return 1;
}

int TRV_HbkReportView::ShowHosts()
{
    TRV_HbkViewTotals totals;
    if (!BuildHostList(&totals))
        return 0;
    for (const auto& line : totals) {
        char size[64];
        TRV_FormatSize(line.Space, size, sizeof(size));
        // The name is padded to 40 columns, the count to 12 and the size to 16. A longer name is
        // not cut but pushes the rest of its line to the right.
        printf("%-40s %12" PRIu32 " %16s\n", line.Name.c_str(), line.Files, size);
    }
    return 1;
}

int TRV_HbkReportView::ShowUsers()
{
    TRV_HbkViewTotals totals;
    if (!BuildUserList(&totals))
        return 0;
    for (const auto& line : totals) {
        char size[64];
        TRV_FormatSize(line.Space, size, sizeof(size));
        printf("%-40s %12" PRIu32 " %16s\n", line.Name.c_str(), line.Files, size);
    }
    return 1;
}

// Valid means that at least two rows remain after BuildHostList has dropped the empty ones: three
// selected hosts of which two have no files leave one row, and the result is 0.
int TRV_HbkReportView::IsHostsReportValid()
{
    TRV_HbkViewTotals totals;
    return BuildHostList(&totals) && totals.size() >= 2 ? 1 : 0;
}

// The same threshold of two rows, for users. The call also recomputes the selected totals, through
// BuildUserList.
int TRV_HbkReportView::IsUsersReportValid()
{
    TRV_HbkViewTotals totals;
    return BuildUserList(&totals) && totals.size() >= 2 ? 1 : 0;
}

uint32_t TRV_HbkReportView::GetSelectedInputCount() const
{
    uint32_t count = 0;
    // Adds 1 per selected record and not the field itself, so any non-zero flag counts once.
    for (auto* node = m_Inputs.GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}

uint32_t TRV_HbkReportView::GetSelectedLabelCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Labels.GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}

// ---- chart data

int TRV_HbkReportView::BuildChartDataHosts(uint32_t kind, TRV_List<uint64_t>* list, uint64_t* sum)
{
    // Unlike BuildHostList this keeps selected hosts whose value is 0, so the list has an entry
    // for them too. The sum covers just the listed values and is the base of the percentages in
    // BuildChartData.
    list->Clear();
    *sum = 0;
    for (auto* node = m_Hosts.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->GetSelected())
            continue;
        uint32_t files = 0;
        uint64_t space = 0;
        HostTotals(node->m_Item, &files, &space);
        // Relies on the numeric order of the chart kinds: those up to TRV_CHART_SPACE_PERCENT
        // measure space, all later ones files. A new kind has to be numbered on the right side of
        // that border, here and in BuildChartDataUsers.
        const uint64_t value = kind <= TRV_CHART_SPACE_PERCENT ? space : files;
        list->AddItemToTail(value, node->m_Item->GetDisplayName(), TRV_NO_ID);
        *sum += value;
    }
    return 1;
}

int TRV_HbkReportView::BuildChartDataUsers(uint32_t kind, TRV_List<uint64_t>* list, uint64_t* sum)
{
    list->Clear();
    *sum = 0;
    // Must precede the loop, which reads the figures this call stores in the users.
    ComputeUserSelection();
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportUser* user = node->m_Item;
        if (!user->GetSelected())
            continue;
        const uint64_t value = kind <= TRV_CHART_SPACE_PERCENT ? user->GetSelectedSpace() : user->GetSelectedFiles();
        list->AddItemToTail(value, user->GetDisplayName(), TRV_NO_ID);
        *sum += value;
    }
    return 1;
}

// Puts the figure before the name, which is shortened with a limit of 42 so that long names leave
// room for it. The percent kinds use only percent, the others only value: one file reads "1 File -
// name" and two read "2 Files - name".
int TRV_HbkReportView::BuildChartLabel(const char* name, uint32_t kind, uint64_t value, double percent, char* text,
                                       uint32_t length)
{
    char shortName[TRV_MAX_NAME];
    TRV_BuildShortName(name ? name : "", 42, shortName, sizeof(shortName));
    char number[64];
    switch (kind) {
    case TRV_CHART_SPACE:
        TRV_FormatSize(value, number, sizeof(number));
        snprintf(text, length, "%s - %s", number, shortName);
        break;
    case TRV_CHART_SPACE_PERCENT:
        TRV_FormatPercent(percent, number, sizeof(number));
        snprintf(text, length, "%s of Disk Space - %s", number, shortName);
        break;
    case TRV_CHART_FILES:
        snprintf(text, length, "%s File%s - %s", FormatCount(value).c_str(), value == 1 ? "" : "s", shortName);
        break;
    case TRV_CHART_FILES_PERCENT:
        TRV_FormatPercent(percent, number, sizeof(number));
        snprintf(text, length, "%s of Files - %s", number, shortName);
        break;
    // An unknown kind is not an error; the label is then the name alone.
    default:
        snprintf(text, length, "%s", shortName);
        break;
    }
    return 1;
}

// Works in two steps, because no share can be computed before the sum is known. The items are
// percentages for every kind; the kind decides what is measured and how the label reads. Raw
// values 30 and 10 become 75 and 25, and with TRV_CHART_SPACE their labels still show the sizes.
int TRV_HbkReportView::BuildChartData(uint32_t analysisType, uint32_t kind, TRV_List<double>* list)
{
    list->Clear();
    TRV_List<uint64_t> raw;
    uint64_t sum = 0;
    if (analysisType == TRV_REPORT_VIEW_HOSTS) {
        BuildChartDataHosts(kind, &raw, &sum);
    } else if (analysisType == TRV_REPORT_VIEW_USERS) {
        BuildChartDataUsers(kind, &raw, &sum);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::BuildChartData: unsupported analysis type - %lu",
                   static_cast<unsigned long>(analysisType));
        return 0;
    }
    for (auto* node = raw.GetHead(); node; node = node->m_Next) {
        // The test on sum avoids a division by zero when every value is 0; the share is then 0.0.
        const double percent =
            node->m_Item && sum ? static_cast<double>(node->m_Item) / static_cast<double>(sum) * 100.0 : 0.0;
        char label[TRV_MAX_NAME];
        BuildChartLabel(node->m_Name, kind, node->m_Item, percent, label, sizeof(label));
        list->AddItemToTail(percent, label, TRV_NO_ID);
    }
    return 1;
}

// Charts the reports of one history chart: the one asked for if it exists and is selected, else
// the first selected one. The figures, the title and the list are reset before anything can fail,
// so the caller finds zeros and an empty list when the result is 0.
int TRV_HbkReportView::BuildChartDataHistory(uint32_t chartId, uint32_t fileCounts, TRV_List<double>* list,
                                             double* minimum, double* maximum, double* average, char* title,
                                             uint32_t titleLength)
{
    *minimum = 0;
    *maximum = 0;
    *average = 0;
    if (title && titleLength)
        title[0] = '\0';
    list->Clear();
    TRV_HbkHistoryChart* chart = nullptr;
    if (chartId != TRV_NO_ID && m_HistoryCharts.GetItem(chartId, &chart) && chart && chart->IsSelected()) {
    } else {
        // Forgets a chart that was found by id but is not selected; otherwise the loop, which runs
        // while chart is null, would not start.
        chart = nullptr;
        for (auto* node = m_HistoryCharts.GetHead(); node && !chart; node = node->m_Next)
            if (node->m_Item->IsSelected())
                chart = node->m_Item;
    }
    if (!chart) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::BuildChartDataHistory: no selected history chart found");
        return 0;
    }
    char host[TRV_MAX_NAME];
    TRV_StrCopyToUpper(chart->GetHostName(), host, sizeof(host));
    // Has room for two names and the fixed words, so the title is complete before it is shortened
    // with a limit of 80.
    char text[2 * TRV_MAX_NAME + 64];
    snprintf(text, sizeof(text), fileCounts ? "Number of Files History - %s - %s" : "Disk Space Usage History - %s - %s",
             host, chart->GetReportLabel());
    if (title && titleLength)
        TRV_BuildShortName(text, 80, title, titleLength);
    double sum = 0;
    // The largest double makes the first value replace it. The maximum can start at 0 because
    // counts and sizes are not negative.
    double low = DBL_MAX;
    double high = 0;
    for (auto* node = chart->GetReports()->GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportInfo* report = node->m_Item;
        // Takes the result figures as they are, without the fallback to the totals that HostTotals
        // has. Space is given in units of 1048576 bytes, so 3145728 bytes become 3.0.
        const double value = fileCounts ? static_cast<double>(report->GetResultFiles())
                                        : static_cast<double>(report->GetResultSpace()) / 1048576.0;
        char name[TRV_MAX_NAME];
        snprintf(name, sizeof(name), "%s %s", report->GetDate(), report->GetTime());
        list->AddItemToTail(value, name, TRV_NO_ID);
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // With no reports low is still DBL_MAX and the average would divide by zero, so the outputs
    // keep their 0. Values 10, 20 and 30 give minimum 10, maximum 30 and average 20.
    if (list->Count()) {
        *minimum = low;
        *maximum = high;
        *average = sum / list->Count();
    }
    return 1;
}

// ---- PDF reports

const char* TRV_HbkReportView::TypeName() const
{
    return ViewKind(m_ReportType)->Title;
}

// Writes the body of both PDF reports: a table of the totals, then a pie chart of the space and
// one of the file counts. Without rows the table is left out but both charts are still written.
// The first failing step returns 0 and leaves the document partly filled.
int TRV_HbkReportView::WriteTotalsBody(TRV_PdfDocument* document, bool users, const char* title)
{
    const char* method = users ? "TRV_HbkReportView::SaveUsersReport" : "TRV_HbkReportView::SaveHostsReport";
    const char* noun = users ? "users" : "hosts";
    TRV_HbkViewTotals totals;
    const int built = users ? BuildUserList(&totals) : BuildHostList(&totals);
    if (built && !totals.empty()) {
        TRV_PdfTable table(document, title, 1);
        if (!table.OpenHeader(18)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot open %s table header.", method, noun);
            return 0;
        }
        table.AddColumn(0, users ? "User Name" : "Host Name");
        table.AddColumn(100, "File Count");
        table.AddColumn(100, "Disk Space");
        if (!table.CloseHeader()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot close %s table header.", method, noun);
            return 0;
        }
        for (const auto& line : totals) {
            if (!table.OpenRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot open %s table row.", method, noun);
                return 0;
            }
            char size[64];
            TRV_FormatSize(line.Space, size, sizeof(size));
            // Cells carry no column name, so they have to be added in the order of the AddColumn
            // calls: name, count, size.
            table.AddDataText(line.Name.c_str());
            table.AddDataText(FormatCount(line.Files).c_str());
            table.AddDataText(size);
            if (!table.CloseRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot close %s table row.", method, noun);
                return 0;
            }
        }
        if (!table.Close()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot close %s table.", method, noun);
            return 0;
        }
    }
    // Title is a format string that receives TypeName, so each one must keep exactly one %s. Kind
    // selects the values to sum, ValueKind tells the pie chart what they are.
    struct Chart {
        uint32_t Kind;
        uint32_t ValueKind;
        const char* Title;
        const char* Failure;
    } charts[] = {
        {TRV_CHART_SPACE, TRV_PDF_CHART_SPACE, users ? "%s - Disk Space Per User" : "%s - Disk Space Per Host",
         users ? "Cannot close disk space chart" : "Cannot close PDF chart"},
        {TRV_CHART_FILES, TRV_PDF_CHART_FILES, users ? "%s - Number of Files Per User" : "%s - Number of Files Per Host",
         users ? "Cannot close files chart" : "Cannot close PDF chart"},
    };
    for (const Chart& c : charts) {
        TRV_List<uint64_t> values;
        uint64_t sum = 0;
        if (users)
            BuildChartDataUsers(c.Kind, &values, &sum);
        else
            BuildChartDataHosts(c.Kind, &values, &sum);
        char chartTitle[TRV_MAX_NAME];
        snprintf(chartTitle, sizeof(chartTitle), c.Title, TypeName());
        TRV_PdfPieChart pie(document, chartTitle, c.ValueKind, 0, 0);
        // The chart data keeps zero values; they are skipped here so that a host or user without
        // files or space gets no slice.
        for (auto* node = values.GetHead(); node; node = node->m_Next)
            if (node->m_Item && !pie.AddValue(node->m_Name ? node->m_Name : "", static_cast<double>(node->m_Item), 0))
                return 0;
        if (!pie.Close()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: %s", method, c.Failure);
            return 0;
        }
    }
    return 1;
}

// Writes into a document the caller has already initialised and leaves saving to the caller, which
// allows more content to be added to the same document.
int TRV_HbkReportView::SaveHostsReport(TRV_PdfDocument* document, const char* title)
{
    return WriteTotalsBody(document, false, title ? title : "");
}

int TRV_HbkReportView::SaveUsersReport(TRV_PdfDocument* document)
{
    char title[TRV_MAX_NAME];
    snprintf(title, sizeof(title), "%s - Users Analysis Report", TypeName());
    return WriteTotalsBody(document, true, title);
}

namespace {

const char* Keywords(uint32_t type)
{
    return ViewKind(type)->ViewKeywords;
}

}  // namespace

int TRV_HbkReportView::SaveHostsReport(TRV_HbkConfig* config, const char* fileName, const char* title)
{
    return SaveFile(config, fileName, title ? title : "", false);
}

int TRV_HbkReportView::SaveUsersReport(TRV_HbkConfig* config, const char* fileName)
{
    return SaveFile(config, fileName, "Users Analysis Report", true);
}

// Produces a whole file: header and footer texts, Init, body, save. The unique_ptr frees the
// document on each early return. A null config leaves the product and vendor texts empty.
int TRV_HbkReportView::SaveFile(TRV_HbkConfig* config, const char* fileName, const char* title, bool users)
{
    const char* method = users ? "TRV_HbkReportView::SaveUsersReport" : "TRV_HbkReportView::SaveHostsReport";
    auto document = std::make_unique<TRV_PdfDocument>();
    char date[64];
    TRV_GetDateStringEx("-", date, sizeof(date));
    const char* product = config ? config->GetProductName() : "";
    document->SetHeaderLeft(title);
    document->SetHeaderRight(date);
    document->SetFooterLeft(product);
    document->SetFooterRight(config ? config->GetReportVendorInfo() : "");
    char documentTitle[TRV_MAX_NAME];
    if (users)
        snprintf(documentTitle, sizeof(documentTitle), "%s - Disk Space Per User", TypeName());
    else
        snprintf(documentTitle, sizeof(documentTitle), "%s", title);
    // Each font falls back separately: without a manager or a user configuration, or with an empty
    // font name, kDefaultFont is used.
    const TRV_HbkConfigUser* userConfig = m_ReportManager ? m_ReportManager->GetUserConfig() : nullptr;
    const char* font = userConfig && *userConfig->GetDefaultFont() ? userConfig->GetDefaultFont() : kDefaultFont;
    const char* caption = userConfig && *userConfig->GetCaptionFont() ? userConfig->GetCaptionFont() : kDefaultFont;
    if (!document->Init(0, documentTitle, product, Keywords(m_ReportType), font, caption)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot init PDF document.", method);
        return 0;
    }
    // The argument types pick the overloads that take a document. Those only write the body, so
    // the call does not come back to SaveFile.
    if (!(users ? SaveUsersReport(document.get()) : SaveHostsReport(document.get(), title)))
        return 0;
    uint32_t error = 0;
    // A null file name is noticed only here, after the body has been built, and is treated as a
    // failed save.
    if (!fileName || !document->Save(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot save PDF document - %s", method, fileName ? fileName : "");
        return 0;
    }
    return 1;
}

// ---- configuration form

int TRV_HbkReportView::Serialize(TRV_ConfigObj* object) const
{
    // Writes two fields and five child objects, each with one child per item named by the item's
    // id, so report 42 becomes child "42" of "Reports". A failure returns 0 and leaves what was
    // already written in the object. The history charts are not written.
    if (!object || !object->AddField("ViewId", m_ViewId, 1) || !object->AddField("ReportType", m_ReportType, 1))
        return 0;
    TRV_ConfigObj* reports = object->AddConfigObj("Reports");
    if (!reports) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeReports: report list config object is invalid");
        return 0;
    }
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = reports->AddConfigObj(std::to_string(node->m_Item->GetReportId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeReports: Cannot create report info config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeReports: Cannot serialize report info object");
            return 0;
        }
    }
    TRV_ConfigObj* hosts = object->AddConfigObj("Hosts");
    if (!hosts) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeHosts: host list config object is invalid");
        return 0;
    }
    for (auto* node = m_Hosts.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = hosts->AddConfigObj(std::to_string(node->m_Item->GetHostId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeHosts: Cannot create report host config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeHosts: Cannot serialize report host object");
            return 0;
        }
    }
    TRV_ConfigObj* users = object->AddConfigObj("Users");
    if (!users) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeUsers: User list config object is invalid");
        return 0;
    }
    // The selected totals are written as last computed; ComputeUserSelection is not run here.
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = users->AddConfigObj(std::to_string(node->m_Item->GetUserId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeUsers: Cannot create report user config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeUsers: Cannot serialize report user object");
            return 0;
        }
    }
    TRV_ConfigObj* inputs = object->AddConfigObj("Inputs");
    if (!inputs) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeInputs: Input list config object is invalid");
        return 0;
    }
    for (auto* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        // Inputs and labels are plain records without a Serialize of their own, so their fields
        // are written here. The names must match those Deserialize reads.
        const tagTRV_HBK_INPUT_INFO* r = node->m_Item;
        TRV_ConfigObj* child = inputs->AddConfigObj(std::to_string(r->Id).c_str());
        if (!child || !child->AddField("Id", r->Id, 1) || !child->AddField("Reports", r->Reports, 1) ||
            !child->AddField("Selected", r->Selected, 1) || !child->AddField("Signature", r->Signature, 1) ||
            !child->AddField("Description", r->Description, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeInputs: Cannot create input info config object");
            return 0;
        }
    }
    TRV_ConfigObj* labels = object->AddConfigObj("Labels");
    if (!labels) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeLabels: Label list config object is invalid");
        return 0;
    }
    for (auto* node = m_Labels.GetHead(); node; node = node->m_Next) {
        const tagTRV_HBK_LABEL_INFO* r = node->m_Item;
        TRV_ConfigObj* child = labels->AddConfigObj(std::to_string(r->Id).c_str());
        if (!child || !child->AddField("Id", r->Id, 1) || !child->AddField("Reports", r->Reports, 1) ||
            !child->AddField("Selected", r->Selected, 1) || !child->AddField("Value", r->Value, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::SerializeLabels: Cannot create label info config object");
            return 0;
        }
    }
    return 1;
}

namespace {

// Calls the reader for each child object of the named child, if present.
template <typename Reader>
int ForEachChild(const TRV_ConfigObj* object, const char* name, Reader reader)
{
    // A missing list is not an error: the loop does not run and the result is 1. Fields that are
    // not objects are passed over, and the first reader that returns 0 ends the walk.
    const TRV_ConfigObj* list = object->GetConfigObj(name);
    for (uint32_t i = 0; list && i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        if (!reader(static_cast<const TRV_ConfigObj*>(field)))
            return 0;
    }
    return 1;
}

}  // namespace

// Empties the view before it looks at the object, so a null object leaves it empty. After the
// first failing list the remaining ones are not read, while the items read so far stay in the view
// until the next clearing.
int TRV_HbkReportView::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    object->GetField("ViewId", &m_ViewId);
    object->GetField("ReportType", &m_ReportType);
    int ok = ForEachChild(object, "Reports", [this](const TRV_ConfigObj* child) {
        auto* info = new (std::nothrow) TRV_HbkReportInfo();
        if (!info) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeReports: cannot create report info object");
            return 0;
        }
        // Each item goes back under its saved id and not under a new one, so an id still means the
        // same item after the round trip. Until the list accepts the object this function owns it
        // and deletes it on failure.
        if (!info->Deserialize(child) || !m_Reports.AddItemToTail(info, info->GetReportId())) {
            delete info;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeReports: Cannot deserialize report info object");
            return 0;
        }
        return 1;
    });
    ok = ok && ForEachChild(object, "Hosts", [this](const TRV_ConfigObj* child) {
        auto* host = new (std::nothrow) TRV_HbkReportHost("");
        if (!host) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeHosts: cannot create report host object");
            return 0;
        }
        if (!host->Deserialize(child) || !m_Hosts.AddItemToTail(host, host->GetHostId())) {
            delete host;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeHosts: Cannot deserialize report host object");
            return 0;
        }
        // The add stores only the id, so the name has to be set again for lookups by host name.
        if (*host->GetHostName())
            m_Hosts.SetItemName(host->GetHostId(), host->GetHostName());
        return 1;
    });
    ok = ok && ForEachChild(object, "Users", [this](const TRV_ConfigObj* child) {
        auto* user = new (std::nothrow) TRV_HbkReportUser("");
        if (!user) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeUsers: cannot create report user object");
            return 0;
        }
        if (!user->Deserialize(child) || !m_Users.AddItemToTail(user, user->GetUserId())) {
            delete user;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeUsers: Cannot deserialize report user object");
            return 0;
        }
        // ComputeUserSelection finds users by this name; without it restored users would keep
        // selected totals of 0.
        if (*user->GetUserName())
            m_Users.SetItemName(user->GetUserId(), user->GetUserName());
        return 1;
    });
    ok = ok && ForEachChild(object, "Inputs", [this](const TRV_ConfigObj* child) {
        // Zeroed, so a field that is not read stays 0 or an empty string. The record must come
        // from the malloc family, because FreeRecords releases it later.
        auto* r = static_cast<tagTRV_HBK_INPUT_INFO*>(calloc(1, sizeof(tagTRV_HBK_INPUT_INFO)));
        if (!r) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeInputs: Cannot alloc input info structure");
            return 0;
        }
        child->GetField("Id", &r->Id);
        child->GetField("Reports", &r->Reports);
        child->GetField("Selected", &r->Selected);
        child->GetField("Signature", r->Signature, sizeof(r->Signature));
        child->GetField("Description", r->Description, sizeof(r->Description));
        if (!m_Inputs.AddItemToTail(r, r->Id)) {
            free(r);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeInputs: Cannot alloc input info structure");
            return 0;
        }
        // InputCounts looks the record up by its signature; without the name a deselected input
        // would count again.
        if (*r->Signature)
            m_Inputs.SetItemName(r->Id, r->Signature);
        return 1;
    });
    ok = ok && ForEachChild(object, "Labels", [this](const TRV_ConfigObj* child) {
        auto* r = static_cast<tagTRV_HBK_LABEL_INFO*>(calloc(1, sizeof(tagTRV_HBK_LABEL_INFO)));
        if (!r) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeLabels: Cannot alloc label info structure");
            return 0;
        }
        child->GetField("Id", &r->Id);
        child->GetField("Reports", &r->Reports);
        child->GetField("Selected", &r->Selected);
        child->GetField("Value", r->Value, sizeof(r->Value));
        if (!m_Labels.AddItemToTail(r, r->Id)) {
            free(r);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportView::DeserializeLabels: Cannot alloc label info structure");
            return 0;
        }
        // Named as in AddLabel. The label tests do not depend on it, since FindLabel compares the
        // values.
        if (*r->Value)
            m_Labels.SetItemName(r->Id, r->Value);
        return 1;
    });
    return ok;
}
