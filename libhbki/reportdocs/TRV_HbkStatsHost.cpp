/*
 * Keeps one host's records grouped by input signature and sums the inputs' figures. AddReport
 * passes a record to the input with its signature, made on first sight. UpdateStats refreshes the
 * inputs and adds up their totals, and CalcDataReportCount reads the inputs as that call left
 * them. GetLastReport compares the last report of each input and hands out a borrowed pointer.
 */
#include "reportdocs/TRV_HbkStatsHost.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_HbkStatsInput.h"
#include "reports/TRV_HbkReportInfo.h"
#include "text/TRV_String.h"

TRV_HbkStatsHost::TRV_HbkStatsHost(const char* hostName)
{
    SetHostName(hostName);
    SetObjectValid(1);
}

TRV_HbkStatsHost::TRV_HbkStatsHost(const TRV_HbkStatsHost& other) : TRV_Object(other)
{
    *this = other;
}

TRV_HbkStatsHost& TRV_HbkStatsHost::operator=(const TRV_HbkStatsHost& other)
{
    if (this == &other)
        return *this;
    ClearAll();
    SetHostName(other.m_HostName);
    m_ReportCount = other.m_ReportCount;
    m_TotalFiles = other.m_TotalFiles;
    m_TotalSpace = other.m_TotalSpace;
    int valid = other.IsObjectValid() ? 1 : 0;
    for (auto* node = other.m_InputList.GetHead(); node; node = node->m_Next) {
        auto* copy = new (std::nothrow) TRV_HbkStatsInput(*node->m_Item);
        if (!copy || !m_InputList.AddItemToTail(copy, node->m_Name)) {
            delete copy;
            valid = 0;
        }
    }
    SetObjectValid(valid);
    return *this;
}

TRV_HbkStatsHost::~TRV_HbkStatsHost()
{
    ClearAll();
}

void TRV_HbkStatsHost::SetHostName(const char* name)
{
    TRV_StrnCpy(m_HostName, name ? name : "", sizeof(m_HostName));
}

int TRV_HbkStatsHost::AddReport(TRV_HbkReportInfo* info)
{
    if (!info)
        return 0;
    TRV_HbkStatsInput* input = nullptr;
    // The description is taken from the first record with this signature; later records join the
    // same input whatever description they carry.
    if (!m_InputList.GetItem(info->GetInputSignature(), &input)) {
        input = new (std::nothrow) TRV_HbkStatsInput(info->GetInputSignature(), info->GetInputDescription());
        if (!input) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStatsHost::AddReport: cannot create input object");
            return 0;
        }
        if (!m_InputList.AddItemToTail(input, info->GetInputSignature())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStatsHost::AddReport: cannot add input object");
            delete input;
            return 0;
        }
    }
    if (!input->AddReport(info))
        return 0;
    ++m_ReportCount;
    return 1;
}

int TRV_HbkStatsHost::UpdateStats(const char* label)
{
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->UpdateStats(label))
            return 0;
        m_TotalFiles += node->m_Item->GetTotalFiles();
        m_TotalSpace += node->m_Item->GetTotalSpace();
    }
    return 1;
}

int TRV_HbkStatsHost::GetLastReport(TRV_HbkReportInfo** info) const
{
    if (!info)
        return 0;
    TRV_HbkReportInfo* newest = nullptr;
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* last = nullptr;
        // The time of last is read only when the input gave a report. On equal times the later
        // input in the list wins: 100, 250, 250 picks the third. If no input gives one, the caller
        // gets null and 0.
        if (node->m_Item->GetLastReport(&last) && (!newest || last->GetAbsTime() >= newest->GetAbsTime()))
            newest = last;
    }
    *info = newest;
    return newest ? 1 : 0;
}

uint32_t TRV_HbkStatsHost::CalcDataReportCount() const
{
    uint32_t count = 0;
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        const TRV_HbkStatsInput* input = node->m_Item;
        // An input with no files or no space adds nothing, even if it holds reports.
        if (input->GetTotalFiles() && input->GetTotalSpace())
            count += input->CalcDataReportCount();
    }
    return count;
}

int TRV_HbkStatsHost::ClearAll()
{
    // The inputs are deleted before Clear, since the nodes are the only way to reach them.
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_InputList.Clear();
    return 1;
}
