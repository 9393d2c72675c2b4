/*
 * Files borrowed report records into one owned operation per report type and reduces them to a
 * single newest report with its totals. AddReport only stores and counts a record; the last
 * operation and the totals are derived by UpdateStats and stay as they were until it runs again.
 * GetLastReport reads the pointer UpdateStats left, while CalcDataReportCount asks the operations
 * directly.
 */
#include "reportdocs/TRV_HbkStatsInput.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_HbkStatsOperation.h"
#include "reports/TRV_HbkReportInfo.h"
#include "text/TRV_String.h"

TRV_HbkStatsInput::TRV_HbkStatsInput(const char* signature, const char* description)
{
    SetInputSignature(signature);
    SetInputDescription(description);
    SetObjectValid(1);
}

TRV_HbkStatsInput::TRV_HbkStatsInput(const TRV_HbkStatsInput& other) : TRV_Object(other)
{
    *this = other;
}

TRV_HbkStatsInput& TRV_HbkStatsInput::operator=(const TRV_HbkStatsInput& other)
{
    if (this == &other)
        return *this;
    ClearAll();
    SetInputSignature(other.m_InputSignature);
    SetInputDescription(other.m_InputDescription);
    m_ReportCount = other.m_ReportCount;
    m_TotalFiles = other.m_TotalFiles;
    m_TotalSpace = other.m_TotalSpace;
    int valid = other.IsObjectValid() ? 1 : 0;
    for (auto* node = other.m_OperationList.GetHead(); node; node = node->m_Next) {
        auto* copy = new (std::nothrow) TRV_HbkStatsOperation(*node->m_Item);
        // The clone belongs to this object only once the list holds it, so a refused one is
        // deleted here. The loop goes on with the remaining operations, and the incomplete copy is
        // marked invalid at the end.
        if (!copy || !m_OperationList.AddItemToTail(copy, node->m_Id)) {
            delete copy;
            valid = 0;
            continue;
        }
        // The pointer has to move to our own clone, because the other input deletes its operations
        // when it is cleared or destroyed.
        if (node->m_Item == other.m_LastOperation)
            m_LastOperation = copy;
    }
    SetObjectValid(valid);
    return *this;
}

TRV_HbkStatsInput::~TRV_HbkStatsInput()
{
    ClearAll();
}

void TRV_HbkStatsInput::SetInputSignature(const char* signature)
{
    TRV_StrnCpy(m_InputSignature, signature ? signature : "", sizeof(m_InputSignature));
}

void TRV_HbkStatsInput::SetInputDescription(const char* description)
{
    TRV_StrnCpy(m_InputDescription, description ? description : "", sizeof(m_InputDescription));
}

int TRV_HbkStatsInput::AddReport(TRV_HbkReportInfo* info)
{
    if (!info)
        return 0;
    TRV_HbkStatsOperation* operation = nullptr;
    // The report type is the list key, so a second record of the same type joins the existing
    // operation.
    if (!m_OperationList.GetItem(info->GetReportType(), &operation)) {
        operation = new (std::nothrow) TRV_HbkStatsOperation(info->GetReportType());
        if (!operation) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStatsInput::AddReport: cannot create operation object");
            return 0;
        }
        if (!m_OperationList.AddItemToTail(operation, info->GetReportType())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkStatsInput::AddReport: cannot add operation object");
            delete operation;
            return 0;
        }
    }
    // The count rises only after the operation has taken the record. An operation made just above
    // stays in the list even when this fails.
    if (!operation->AddReport(info))
        return 0;
    ++m_ReportCount;
    return 1;
}

int TRV_HbkStatsInput::UpdateStats(const char* label)
{
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_LastOperation = nullptr;
    for (auto* node = m_OperationList.GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsOperation* operation = node->m_Item;
        if (!operation->UpdateStats(label))
            return 0;
        const TRV_HbkReportInfo* last = operation->GetLastReport();
        if (!last)
            continue;
        // Strictly greater keeps the earlier operation on a tie: with times 50, 70, 70 the second
        // one stays. Operations without a last report were skipped above, so the one held here has
        // a report to compare with.
        if (!m_LastOperation || last->GetAbsTime() > m_LastOperation->GetLastReport()->GetAbsTime())
            m_LastOperation = operation;
    }
    // With a filter that matches nothing the last operation stays null and the totals stay 0.
    if (!m_LastOperation && !label && m_OperationList.GetTail())
        m_LastOperation = m_OperationList.GetTail()->m_Item;
    if (m_LastOperation) {
        m_TotalFiles = m_LastOperation->GetTotalFiles();
        m_TotalSpace = m_LastOperation->GetTotalSpace();
    }
    return 1;
}

int TRV_HbkStatsInput::GetLastReport(TRV_HbkReportInfo** info) const
{
    if (!info || !m_LastOperation || !m_LastOperation->GetLastReport())
        return 0;
    *info = m_LastOperation->GetLastReport();
    return 1;
}

uint32_t TRV_HbkStatsInput::CalcDataReportCount() const
{
    uint32_t count = 0;
    for (auto* node = m_OperationList.GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportInfo* last = node->m_Item->GetLastReport();
        if (last && last->GetTotalFiles() && last->GetTotalSpace())
            ++count;
    }
    return count;
}

int TRV_HbkStatsInput::ClearAll()
{
    // Only the items are deleted here; the nodes stay linked until Clear, so m_Next can still be
    // read.
    for (auto* node = m_OperationList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_OperationList.Clear();
    m_LastOperation = nullptr;
    return 1;
}
