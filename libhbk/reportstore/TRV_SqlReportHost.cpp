/*
 * Sorts the report rows of one host into inputs by signature, in the order the rows arrive. A row
 * goes to the input whose signature matches exactly, or to a new one built from that row's
 * signature, description and title. The inputs are owned and deleted here; the rows are only
 * passed on.
 */
#include "reportstore/TRV_SqlReportHost.h"

#include <cstring>
#include <new>

#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_SqlReportHost::TRV_SqlReportHost(const char* hostName)
{
    TRV_StrnCpy(m_HostName, hostName ? hostName : "", sizeof(m_HostName));
    TRV_StrnCpy(m_DisplayName, m_HostName, sizeof(m_DisplayName));
    SetObjectValid(m_InputList.IsObjectValid());
}

TRV_SqlReportHost::~TRV_SqlReportHost()
{
    // Clear only drops the list's nodes, so the inputs are deleted first.
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_InputList.Clear();
}

void TRV_SqlReportHost::SetDisplayName(const char* name)
{
    TRV_StrnCpy(m_DisplayName, name ? name : "", sizeof(m_DisplayName));
}

int TRV_SqlReportHost::AnalyzeReport(TRV_SqlReportInfo* row)
{
    TRV_SqlReportInput* input = nullptr;
    // Under one host, rows with an empty signature share one input.
    for (auto* node = m_InputList.GetHead(); node && !input; node = node->m_Next)
        if (strcmp(node->m_Item->GetInputSignature(), row->GetInputSignature()) == 0)
            input = node->m_Item;
    if (!input) {
        input = new (std::nothrow) TRV_SqlReportInput(row->GetInputSignature(), row->GetInputDescription(),
                                                      row->GetReportTitle());
        if (!input || !input->IsObjectValid()) {
            delete input;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SQL report input object");
            return 0;
        }
        const char* name = row->GetInputSignature();
        // The empty signature gets no item name; the search above still finds that input because
        // it compares the signatures themselves.
        if (!(*name ? m_InputList.AddItemToTail(input, name) : m_InputList.AddItemToTail(input))) {
            delete input;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add SQL report input object");
            return 0;
        }
    }
    return input->AddReport(row);
}
