// Report type numbers handed to functions other than a row's look-up (the
// first argument and a middle one), beside widgets' sizes, a last argument
// and a comment that are not.
#include "reports/TRV_HbkReport.h"

int Hand(TRV_HbkReport* report, TRV_SqlReportList& list, TRV_SqlManager& sql)
{
    report->SetType(201);
    // report->SetType(203) stands in a comment.
    TRV_FixComboSize(m_Mode, 210, 24);
    EXPECT_EQ(report->GetAllocated(), 204u);
    return list.Load(&sql, 202, TRV_SQL_ANY, 0);
}
