/*
 * Keeps borrowed report records in the order added and picks one of them as the last report.
 * AddReport leaves the choice and the totals alone; UpdateStats resets them and works them out
 * again from the whole list, so it has to run after records are added or the filter changes.
 */
#include "reportdocs/TRV_HbkStatsOperation.h"

#include <cstring>

#include "reports/TRV_HbkReportInfo.h"

namespace {

int LabelMatches(const TRV_HbkReportInfo* info, const char* label)
{
    // A null filter matches every record, whereas an empty one matches only records whose label is
    // empty.
    return !label || strcmp(info->GetLabel(), label) == 0 ? 1 : 0;
}

}  // namespace

TRV_HbkStatsOperation::TRV_HbkStatsOperation(uint32_t reportType) : m_ReportType(reportType)
{
    SetObjectValid(1);
}

TRV_HbkStatsOperation::TRV_HbkStatsOperation(const TRV_HbkStatsOperation& other)
    : TRV_Object(other), m_ReportType(other.m_ReportType)
{
    *this = other;
}

TRV_HbkStatsOperation& TRV_HbkStatsOperation::operator=(const TRV_HbkStatsOperation& other)
{
    if (this == &other)
        return *this;
    m_ReportList.Clear();
    int valid = 1;
    for (auto* node = other.m_ReportList.GetHead(); node; node = node->m_Next)
        valid &= m_ReportList.AddItemToTail(node->m_Item, node->m_Id);
    m_LastReport = other.m_LastReport;
    m_ReportType = other.m_ReportType;
    m_TotalFiles = other.m_TotalFiles;
    m_TotalSpace = other.m_TotalSpace;
    SetObjectValid(valid && other.IsObjectValid() ? 1 : 0);
    return *this;
}

TRV_HbkStatsOperation::~TRV_HbkStatsOperation()
{
    ClearAll();
}

int TRV_HbkStatsOperation::AddReport(TRV_HbkReportInfo* info)
{
    if (!info)
        return 0;
    return m_ReportList.AddItemToTail(info, info->GetReportId());
}

int TRV_HbkStatsOperation::UpdateStats(const char* label)
{
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_LastReport = nullptr;
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        // A time of 0 counts as no time, so such a record can win only in the fallback below.
        if (!LabelMatches(info, label) || info->GetAbsTime() == 0)
            continue;
        if (!m_LastReport || info->GetAbsTime() > m_LastReport->GetAbsTime())
            m_LastReport = info;
    }
    if (!m_LastReport) {
        // Walking back from the tail finds the newest addition first: for matching records A and
        // B, both with time 0 and added in that order, B is taken.
        for (auto* node = m_ReportList.GetTail(); node; node = node->m_Prev) {
            if (LabelMatches(node->m_Item, label)) {
                m_LastReport = node->m_Item;
                break;
            }
        }
    }
    if (m_LastReport) {
        m_TotalFiles = m_LastReport->GetTotalFiles();
        m_TotalSpace = m_LastReport->GetTotalSpace();
    }
    return 1;
}

int TRV_HbkStatsOperation::ClearAll()
{
    // The records belong to the caller, so only the list is emptied and no record is deleted.
    m_ReportList.Clear();
    m_LastReport = nullptr;
    return 1;
}
