/*
 * Collects the stored reports of one host, input signature and label, and turns them into a
 * chart's title, footer and series of values. The three keys are set first, since each report
 * offered is compared with them at that moment. Once the reports are in, Init writes the texts
 * from the last one added, and BuildValueList reads the numbers in the order of adding. Nothing
 * here sorts the reports, so the caller's order is the chart's order.
 */
#include "reports/TRV_HbkHistoryChart.h"

#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_HbkHistoryChart::TRV_HbkHistoryChart(const char* hostName, const char* inputSignature,
                                         const char* inputDescription, const char* reportLabel)
    : m_ChartId(TRV_NO_ID),
      m_Selected(1),
      m_Name{},
      m_Title{},
      m_Footer{},
      m_HostName{},
      m_InputSignature{},
      m_InputDescription{},
      m_InputId(TRV_NO_ID),
      m_ReportLabel{},
      m_ReportLabelId(TRV_NO_ID)
{
    // The setters run after the initializer list has zeroed the fields, and each copy is bounded
    // by its field's size.
    SetHostName(hostName);
    SetInputSignature(inputSignature);
    SetInputDescription(inputDescription);
    SetReportLabel(reportLabel);
    SetObjectValid(m_Reports.IsObjectValid());
}

TRV_HbkHistoryChart::~TRV_HbkHistoryChart() = default;

int TRV_HbkHistoryChart::SetName(const char* name)
{
    return TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

int TRV_HbkHistoryChart::SetTitle(const char* title)
{
    return TRV_StrnCpy(m_Title, title, sizeof(m_Title));
}

int TRV_HbkHistoryChart::SetFooter(const char* footer)
{
    return TRV_StrnCpy(m_Footer, footer, sizeof(m_Footer));
}

int TRV_HbkHistoryChart::SetHostName(const char* hostName)
{
    return TRV_StrnCpy(m_HostName, hostName, sizeof(m_HostName));
}

int TRV_HbkHistoryChart::SetInputSignature(const char* inputSignature)
{
    return TRV_StrnCpy(m_InputSignature, inputSignature, sizeof(m_InputSignature));
}

// The description is not part of the match in ProcessReport; reports with different descriptions
// can share a chart.
int TRV_HbkHistoryChart::SetInputDescription(const char* inputDescription)
{
    return TRV_StrnCpy(m_InputDescription, inputDescription, sizeof(m_InputDescription));
}

int TRV_HbkHistoryChart::SetReportLabel(const char* reportLabel)
{
    return TRV_StrnCpy(m_ReportLabel, reportLabel, sizeof(m_ReportLabel));
}

int TRV_HbkHistoryChart::ProcessReport(TRV_HbkReportInfo* info)
{
    // All three keys must be equal, letter case included. A 0 therefore also means that the report
    // belongs to another chart, not only that something failed. Changing a key later does not
    // recheck the reports already listed.
    if (!info || strcmp(info->GetHostName(), m_HostName) != 0 ||
        strcmp(info->GetInputSignature(), m_InputSignature) != 0 || strcmp(info->GetLabel(), m_ReportLabel) != 0)
        return 0;
    return m_Reports.AddItemToTail(info, info->GetReportId());
}

int TRV_HbkHistoryChart::InitTitle()
{
    TRV_HbkReportInfo* last = nullptr;
    if (m_Reports.GetTailItem(&last)) {
        // The whole title, then cut to the field's room.
        char title[TRV_MAX_NAME + 32];
        // The suffix takes 16 characters and the zero one more, so the 32 spare bytes hold it
        // after a title of TRV_MAX_NAME characters; snprintf cuts anything longer.
        snprintf(title, sizeof(title), "%s - History Chart", last->GetReportTitle());
        TRV_StrnCpy(m_Title, title, sizeof(m_Title));
    } else
        TRV_StrnCpy(m_Title, "History Chart", sizeof(m_Title));
    return 1;
}

int TRV_HbkHistoryChart::Init()
{
    TRV_HbkReportInfo* last = nullptr;
    // Without a report there is nothing to describe: the title and footer keep their former
    // content and the result is 0.
    if (!m_Reports.GetTailItem(&last))
        return 0;
    InitTitle();
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    char dateText[64] = {};
    char timeText[64] = {};
    // The footer shows when Init ran, not the date of the last report.
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    TRV_HbkFormatDateString(&date, TRV_REPORT_DATE_FORMAT, dateText, sizeof(dateText));
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    // A footer too long for its field is cut at the end, so the label is lost first.
    snprintf(m_Footer, sizeof(m_Footer), "Date: %s | Time: %s | Host: %s | Dirs: %s | Label: %s", dateText, timeText,
             last->GetHostName(), last->GetInputDescription(), last->GetLabel());
    return 1;
}

int TRV_HbkHistoryChart::BuildValueList(int files, TRV_List<uint64_t>* values) const
{
    if (!values)
        return 0;
    // Old values go first, so a list can be reused. Reports with 10, 12 and 9 files give 10, 12, 9
    // when files is set; otherwise the values are their total space. A chart without reports gives
    // an empty list and 1.
    values->Clear();
    for (const TRV_ListItem<TRV_HbkReportInfo*>* node = m_Reports.GetHead(); node; node = node->m_Next) {
        uint64_t value = files ? node->m_Item->GetTotalFiles() : node->m_Item->GetTotalSpace();
        values->AddItemToTail(value);
    }
    return 1;
}

int TRV_HbkHistoryChart::ClearAll()
{
    // Only the reports go; the keys and texts stay, so the same chart can be filled again and
    // needs a new Init for its title and footer.
    m_Reports.Clear();
    return 1;
}
