/*
 * Groups report records twice, by host name and by label, and sums the hosts' figures. AddReport
 * hands a record first to its host object, then to its label object, making either on first sight.
 * Adding leaves the totals here alone: UpdateStats pulls them up from the hosts, so it has to run
 * before a sort by space or files and before the two CalcData counts. The hosts and labels belong
 * to this object and are deleted in ClearAll.
 */
#include "reportdocs/TRV_HbkStats.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>
#include <vector>

#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_HbkStatsLabel.h"
#include "reports/TRV_HbkReportInfo.h"

namespace {

// Name order by unsigned bytes (strcmp compares as unsigned char).
bool StatsNameBefore(const TRV_HbkStatsHost* a, const TRV_HbkStatsHost* b)
{
    return strcmp(a->GetHostName(), b->GetHostName()) < 0;
}

}  // namespace

TRV_HbkStats::TRV_HbkStats()
{
    SetObjectValid(1);
}

TRV_HbkStats::TRV_HbkStats(const TRV_HbkStats& other) : TRV_Object(other)
{
    *this = other;
}

TRV_HbkStats& TRV_HbkStats::operator=(const TRV_HbkStats& other)
{
    // Without this check ClearAll would delete the very hosts and labels that the loops below copy
    // from.
    if (this == &other)
        return *this;
    ClearAll();
    m_ReportCount = other.m_ReportCount;
    m_TotalFiles = other.m_TotalFiles;
    m_TotalSpace = other.m_TotalSpace;
    // The result is valid only when the source was and every host and label got copied. One
    // failure does not stop the loops: the rest is still copied.
    int valid = other.IsObjectValid() ? 1 : 0;
    for (auto* node = other.m_HostList.GetHead(); node; node = node->m_Next) {
        auto* copy = new (std::nothrow) TRV_HbkStatsHost(*node->m_Item);
        // Reusing the node's name keeps the key under which AddReport finds the host. A copy the
        // list refused is still owned here and is freed; deleting null does nothing.
        if (!copy || !m_HostList.AddItemToTail(copy, node->m_Name)) {
            delete copy;
            valid = 0;
        }
    }
    for (auto* node = other.m_LabelList.GetHead(); node; node = node->m_Next) {
        auto* copy = new (std::nothrow) TRV_HbkStatsLabel(*node->m_Item);
        if (!copy || !m_LabelList.AddItemToTail(copy, node->m_Name)) {
            delete copy;
            valid = 0;
        }
    }
    SetObjectValid(valid);
    return *this;
}

TRV_HbkStats::~TRV_HbkStats()
{
    ClearAll();
}

int TRV_HbkStats::AddReport(TRV_HbkReportInfo* info)
{
    if (!info)
        return 0;
    TRV_HbkStatsHost* host = nullptr;
    if (!m_HostList.GetItem(info->GetHostName(), &host)) {
        host = new (std::nothrow) TRV_HbkStatsHost(info->GetHostName());
        if (!host) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStats::AddReport: cannot create host object");
            return 0;
        }
        if (!m_HostList.AddItemToTail(host, info->GetHostName())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStats::AddReport: cannot add host object");
            delete host;
            return 0;
        }
    }
    if (!host->AddReport(info))
        return 0;
    TRV_HbkStatsLabel* label = nullptr;
    if (!m_LabelList.GetItem(info->GetLabel(), &label)) {
        label = new (std::nothrow) TRV_HbkStatsLabel(info->GetLabel());
        if (!label) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStats::AddReport: cannot create label object");
            return 0;
        }
        if (!m_LabelList.AddItemToTail(label, info->GetLabel())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStats::AddReport: cannot add label object");
            delete label;
            return 0;
        }
    }
    label->AddReport(info);
    ++m_ReportCount;
    return 1;
}

int TRV_HbkStats::AddReportList(TRV_List<TRV_HbkReportInfo*>* list)
{
    if (!list)
        return 0;
    // An empty list counts as success, while a null record ends the run with 0, as AddReport
    // refuses it.
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        if (!AddReport(node->m_Item))
            return 0;
    return 1;
}

int TRV_HbkStats::UpdateStats(const char* label)
{
    // Starting from zero lets this run again with another label without adding to the old sums.
    // Each host is updated before its totals are read: hosts with 10 and 5 files give 15.
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->UpdateStats(label))
            return 0;
        m_TotalFiles += node->m_Item->GetTotalFiles();
        m_TotalSpace += node->m_Item->GetTotalSpace();
    }
    return 1;
}

int TRV_HbkStats::SortHosts(uint32_t mode)
{
    // The mode is unsigned, so one upper bound is enough: 6 is refused, even for an empty list,
    // and the default case below can only be TRV_STATS_SORT_FILES_DOWN.
    if (mode > TRV_STATS_SORT_FILES_DOWN) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStats::SortHosts: invalid sorting mode - %" PRIu32, mode);
        return 0;
    }
    if (m_HostList.Count() < 2)
        return 1;
    // std::sort needs random access, which linked nodes lack, so it orders pointers. Moving each
    // host to the tail in that order rebuilds the list: spaces 5, 9, 7 sorted down give 9, 7, 5.
    std::vector<TRV_HbkStatsHost*> hosts;
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        hosts.push_back(node->m_Item);
    switch (mode) {
    case TRV_STATS_SORT_NAME_UP:
        std::sort(hosts.begin(), hosts.end(), StatsNameBefore);
        break;
    case TRV_STATS_SORT_NAME_DOWN:
        // Swapping the arguments keeps the comparison strict; negating it would put equal names
        // before each other, which std::sort does not allow.
        std::sort(hosts.begin(), hosts.end(), [](auto* a, auto* b) { return StatsNameBefore(b, a); });
        break;
    case TRV_STATS_SORT_SPACE_UP:
        std::sort(hosts.begin(), hosts.end(), [](auto* a, auto* b) { return a->GetTotalSpace() < b->GetTotalSpace(); });
        break;
    case TRV_STATS_SORT_SPACE_DOWN:
        std::sort(hosts.begin(), hosts.end(), [](auto* a, auto* b) { return a->GetTotalSpace() > b->GetTotalSpace(); });
        break;
    case TRV_STATS_SORT_FILES_UP:
        std::sort(hosts.begin(), hosts.end(), [](auto* a, auto* b) { return a->GetTotalFiles() < b->GetTotalFiles(); });
        break;
    default:
        std::sort(hosts.begin(), hosts.end(), [](auto* a, auto* b) { return a->GetTotalFiles() > b->GetTotalFiles(); });
        break;
    }
    // Relinking in the new order cannot fail: the nodes are moved, not made
    // (each host's name is its unique key).
    for (TRV_HbkStatsHost* host : hosts)
        m_HostList.MoveItemToTail(host->GetHostName());
    return 1;
}

uint32_t TRV_HbkStats::CalcDataHostCount() const
{
    uint32_t count = 0;
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        if (node->m_Item->GetTotalFiles() && node->m_Item->GetTotalSpace())
            ++count;
    return count;
}

uint32_t TRV_HbkStats::CalcDataReportCount() const
{
    uint32_t count = 0;
    // A host with files but zero space, or the reverse, is skipped with all its reports, matching
    // CalcDataHostCount.
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        if (node->m_Item->GetTotalFiles() && node->m_Item->GetTotalSpace())
            count += node->m_Item->CalcDataReportCount();
    return count;
}

int TRV_HbkStats::ClearAll()
{
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_HostList.Clear();
    for (auto* node = m_LabelList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_LabelList.Clear();
    return 1;
}
