#include "reportstore/TRV_HbkReportView.h"

TRV_HbkReportView::TRV_HbkReportView(TRV_HbkReportManager* manager, uint32_t reportType)
    : m_ReportManager(manager), m_ReportType(reportType)
{
    SetObjectValid(m_Reports.IsObjectValid());
}

TRV_HbkReportView::~TRV_HbkReportView()
{
    ClearAll();
}

int TRV_HbkReportView::ClearAll()
{
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Reports.Clear();
    return 1;
}
