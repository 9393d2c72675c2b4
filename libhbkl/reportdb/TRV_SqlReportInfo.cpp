/*
 * Holds one stored report as a self-contained record: the row constructor copies numbers, splits
 * the timestamp and passes each text through the matching setter into a fixed array, so the object
 * keeps nothing of the row buffer, which can then take the next row.
 */
#include "reportdb/TRV_SqlReportInfo.h"

#include "reports/TRV_ReportKinds.h"
#include "text/TRV_String.h"

TRV_SqlReportInfo::TRV_SqlReportInfo()
    : m_ReportId(0),
      m_ReportType(0),
      m_ReportStatus(0),
      m_Date{},
      m_Time{},
      m_HostName{},
      m_UserName{},
      m_ReportTitle{},
      m_Label{},
      m_InputSignature{},
      m_InputDescription{},
      m_TotalFiles(0),
      m_TotalSpace(0)
{
    SetObjectValid(1);
}

// The default constructor runs first, so every field is already zero or empty and the object
// marked valid before the row is copied in.
TRV_SqlReportInfo::TRV_SqlReportInfo(const tagTRV_SQL_REPORT_DATA& row) : TRV_SqlReportInfo()
{
    m_ReportId = row.id;
    m_ReportType = row.type;
    m_ReportStatus = row.status;
    m_Date.Year = static_cast<uint16_t>(row.dt.Year);
    m_Date.Month = row.dt.Month;
    m_Date.Day = row.dt.Day;
    m_Time.Hour = row.dt.Hour;
    m_Time.Minute = row.dt.Minute;
    m_Time.Second = row.dt.Second;
    // Scales the fraction down by a million to fit Milliseconds: 250000000 becomes 250.
    m_Time.Milliseconds = static_cast<uint16_t>(row.dt.Fraction / 1000000);
    // The setters' results are not checked; row fields and members share the size TRV_MAX_NAME, so
    // a terminated row text fits whole.
    SetHostName(row.hname);
    SetUserName(row.uname);
    SetReportTitle(row.title);
    SetLabel(row.label);
    SetInputSignature(row.isig);
    SetInputDescription(row.idescr);
    m_TotalFiles = row.files;
    m_TotalSpace = row.space;
}

TRV_SqlReportInfo::~TRV_SqlReportInfo() = default;

int TRV_SqlReportInfo::SetHostName(const char* text)
{
    return TRV_StrnCpy(m_HostName, text, sizeof(m_HostName));
}

int TRV_SqlReportInfo::SetUserName(const char* text)
{
    return TRV_StrnCpy(m_UserName, text, sizeof(m_UserName));
}

int TRV_SqlReportInfo::SetReportTitle(const char* text)
{
    return TRV_StrnCpy(m_ReportTitle, text, sizeof(m_ReportTitle));
}

int TRV_SqlReportInfo::SetLabel(const char* text)
{
    return TRV_StrnCpy(m_Label, text, sizeof(m_Label));
}

int TRV_SqlReportInfo::SetInputSignature(const char* text)
{
    return TRV_StrnCpy(m_InputSignature, text, sizeof(m_InputSignature));
}

int TRV_SqlReportInfo::SetInputDescription(const char* text)
{
    return TRV_StrnCpy(m_InputDescription, text, sizeof(m_InputDescription));
}

// A kind without the TRV_RK_HISTORY flag gets the invalid text even if the kind table describes
// it.
const char* TRV_SqlReportInfo::GetTypeDescription() const
{
    return TRV_ReportKindHas(m_ReportType, TRV_RK_HISTORY) ? TRV_ReportKindDescr(m_ReportType)
                                                          : "Invalid Report Type";
}
