/*
 * Holds one report label in a fixed buffer, with a null label stored as empty text, and a report
 * count that changes only through SetReportCount or assignment, since AddReport ignores its record
 * and still returns 1.
 */
#include "reportdocs/TRV_HbkStatsLabel.h"

#include "text/TRV_String.h"

TRV_HbkStatsLabel::TRV_HbkStatsLabel(const char* label)
{
    SetReportLabel(label);
    SetObjectValid(1);
}

TRV_HbkStatsLabel::TRV_HbkStatsLabel(const TRV_HbkStatsLabel& other) : TRV_Object(other)
{
    *this = other;
}

TRV_HbkStatsLabel& TRV_HbkStatsLabel::operator=(const TRV_HbkStatsLabel& other)
{
    if (this != &other) {
        SetReportLabel(other.m_ReportLabel);
        m_ReportCount = other.m_ReportCount;
        SetObjectValid(other.IsObjectValid());
    }
    return *this;
}

int TRV_HbkStatsLabel::AddReport(TRV_HbkReportInfo* /*info*/)
{
    return 1;
}

void TRV_HbkStatsLabel::SetReportLabel(const char* label)
{
    TRV_StrnCpy(m_ReportLabel, label ? label : "", sizeof(m_ReportLabel));
}
