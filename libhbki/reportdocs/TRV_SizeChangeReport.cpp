/*
 * Gathers the outcome of a disk-usage comparison and prepares it for output. UpdateResults copies
 * the data of both source reports and rebuilds the summary fields, AddChange then appends the
 * differences, and BuildChangeRows and GetDocStyle supply the table rows and layout values for a
 * document. SaveReport hands the report to the writer class for the chosen format. The changes
 * live in m_ChangeList, which owns them, while the configuration pointers are only kept and never
 * freed here.
 */
#include "reportdocs/TRV_SizeChangeReport.h"

#include <cinttypes>
#include <cstdio>

#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_SizeChangeReportCsv.h"
#include "reportdocs/TRV_SizeChangeReportExcel.h"
#include "reportdocs/TRV_SizeChangeReportHtml.h"
#include "reportdocs/TRV_SizeChangeReportPdf.h"
#include "reportdocs/TRV_SizeChangeReportText.h"
#include "reportdocs/TRV_SizeChangeReportXml.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The longest input text the summary shows.
constexpr uint32_t kInputTextLength = 28;

std::string AbsTimeText(uint64_t absTime)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(absTime, text, sizeof(text));
    return text;
}

}  // namespace

TRV_SizeChangeReport::TRV_SizeChangeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Results("Results", nullptr)
{
    TRV_StrnCpy(m_ReportTitle, TRV_SIZE_CHANGE_REPORT_TITLE, sizeof(m_ReportTitle));
    SetObjectValid(1);
}

TRV_SizeChangeReport::~TRV_SizeChangeReport()
{
    m_ChangeList.ClearAll();
}

int TRV_SizeChangeReport::ClearAll()
{
    return m_ChangeList.ClearAll();
}

void TRV_SizeChangeReport::SetReportTitle(const char* title)
{
    TRV_StrnCpy(m_ReportTitle, title, sizeof(m_ReportTitle));
}

void TRV_SizeChangeReport::SetCommandName(const char* name)
{
    TRV_StrnCpy(m_CommandName, name, sizeof(m_CommandName));
}

// A null report leaves the values of its side as they were. Command, host, user and input text
// come from the first report alone; the second adds just its time and totals.
int TRV_SizeChangeReport::UpdateResults(TRV_SizeReport* first, TRV_SizeReport* second)
{
    m_CompareTime = TRV_GetAbsTime();
    if (first) {
        m_ReportTime1 = first->GetAbsTime();
        m_TotalSpace1 = first->GetTotalSpace();
        m_TotalFiles1 = first->GetTotalFiles();
        m_TotalDirs1 = first->GetTotalDirs();
    }
    if (second) {
        m_ReportTime2 = second->GetAbsTime();
        m_TotalSpace2 = second->GetTotalSpace();
        m_TotalFiles2 = second->GetTotalFiles();
        m_TotalDirs2 = second->GetTotalDirs();
    }
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    TRV_GetCurrentDate(&today);
    TRV_GetCurrentTime(&now);
    TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, m_DateText, sizeof(m_DateText));
    // Each part is padded to two digits, so 9:05:07 becomes "09:05:07".
    snprintf(m_TimeText, sizeof(m_TimeText), "%02u:%02u:%02u", now.Hour, now.Minute, now.Second);
    if (first) {
        TRV_StrnCpy(m_CommandName, first->GetCommandName(), sizeof(m_CommandName));
        TRV_StrnCpy(m_HostName, first->GetHostName(), sizeof(m_HostName));
        TRV_StrnCpy(m_UserName, first->GetUserName(), sizeof(m_UserName));
        TRV_StrnCpy(m_InputText, first->GetInputDescription(), sizeof(m_InputText));
    }
    char inputs[TRV_MAX_NAME] = {};
    // Only the summary gets the shortened input text; m_InputText keeps the longer one for
    // GetInputText.
    TRV_BuildShortName(m_InputText, kInputTextLength, inputs, sizeof(inputs));
    // Cleared first, so that a second call replaces the summary fields instead of adding to them.
    // The buffers used below must be filled by now.
    m_Results.Clear();
    m_Results.AddField("First Report Date", AbsTimeText(m_ReportTime1).c_str(), 0);
    m_Results.AddField("Second Report Date", AbsTimeText(m_ReportTime2).c_str(), 0);
    m_Results.AddField("Command Name", m_CommandName, 0);
    m_Results.AddField("Host Name", m_HostName, 0);
    m_Results.AddField("User Name", m_UserName, 0);
    m_Results.AddField("Input Dirs", inputs, 0);
    return 1;
}

// The change enters the list before its values are set, so nothing may read the list at the same
// time. A null or empty name, as the totals use, leaves the name of the new change untouched.
int TRV_SizeChangeReport::AddChange(uint32_t type, const char* name, uint64_t value1, uint64_t value2)
{
    TRV_SizeChange* change = nullptr;
    if (!m_ChangeList.AddChange(&change))
        return 0;
    change->SetChangeType(type);
    change->SetValue1(value1);
    change->SetValue2(value2);
    // Called after the type and both values are set, and given this report, so the totals from
    // UpdateResults should be in place before changes are added.
    change->SetChangePercent(this);
    if (name && *name)
        change->SetName(name);
    return 1;
}

int TRV_SizeChangeReport::SaveReport(uint32_t format, const char* fileName)
{
    return TRV_SaveChangeDocument<TRV_SizeChangeReportHtml, TRV_SizeChangeReportText, TRV_SizeChangeReportCsv, TRV_SizeChangeReportXml, TRV_SizeChangeReportPdf, TRV_SizeChangeReportExcel>(
        this, m_Config, m_UserConfig, m_Params, format, fileName, "TRV_SizeChangeReport");
}

// Takes changes from the head of the list until maxRows is reached: 10 changes with maxRows 3 give
// the first three, and 0 gives no rows. The texts are moved out of a local copy, so the changes
// themselves are not altered.
std::vector<tagTRV_CHANGE_ROW> TRV_SizeChangeReport::BuildChangeRows(uint32_t maxRows) const
{
    std::vector<tagTRV_CHANGE_ROW> rows;
    for (auto* node = m_ChangeList.GetHead(); node && rows.size() < maxRows; node = node->m_Next) {
        tagTRV_SIZE_CHANGE_TEXTS texts = node->m_Item->BuildTexts();
        rows.push_back({std::move(texts.Description), std::move(texts.Change), std::move(texts.Percent),
                        node->m_Item->GetRepStatus()});
    }
    return rows;
}

const tagTRV_CHANGE_DOC_STYLE& TRV_SizeChangeReport::GetDocStyle() const
{
    // Built once and shared by all reports, so the returned reference stays valid. The values are
    // matched to the struct's fields by position, and their order must follow it. The first text
    // is a format taking one uint32_t, and the three header cells match the description, change
    // and percent texts of BuildChangeRows.
    static const tagTRV_CHANGE_DOC_STYLE style = {
        "%" PRIu32 " Disk Usage Changes Detected",
        1180,
        "<tr><th>Description</th><th width=100>Change</th><th width=100>Percent</th></tr>",
        1,
        0,
        "Disk Space Analysis",
        1,
        120,
        200,
    };
    return style;
}

int TRV_SizeChangeReport::Show() const
{
    for (auto* node = m_ChangeList.GetHead(); node; node = node->m_Next)
        node->m_Item->Show();
    return 1;
}
