/*
 * Holds the result of one comparison as a document that can be printed or saved. UpdateResults
 * fills the header texts and the summary, AddChange appends to the change list, and SaveReport
 * passes the document to the writer types. Title, summary, rows and layout are offered through the
 * TRV_ChangeDocument interface, with the rows built from the list on request.
 */
#include "reportdocs/TRV_ClsChangeReport.h"

#include <cinttypes>
#include <cstdio>

#include "classify/TRV_ClsReport.h"
#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_ClsChangeReportCsv.h"
#include "reportdocs/TRV_ClsChangeReportExcel.h"
#include "reportdocs/TRV_ClsChangeReportHtml.h"
#include "reportdocs/TRV_ClsChangeReportPdf.h"
#include "reportdocs/TRV_ClsChangeReportText.h"
#include "reportdocs/TRV_ClsChangeReportXml.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The longest input text the summary shows.
constexpr uint32_t kClsInputDirsLength = 28;

}  // namespace

TRV_ClsChangeReport::TRV_ClsChangeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Results("Results", nullptr)
{
    TRV_StrnCpy(m_ReportTitle, TRV_CLS_CHANGE_REPORT_TITLE, sizeof(m_ReportTitle));
    SetObjectValid(1);
}

TRV_ClsChangeReport::~TRV_ClsChangeReport()
{
    ClearAll();
}

int TRV_ClsChangeReport::ClearAll()
{
    // Only the changes go; the header texts, the summary and the compare time stay until the next
    // UpdateResults.
    return m_ChangeList.ClearAll();
}

void TRV_ClsChangeReport::SetReportTitle(const char* title)
{
    TRV_StrnCpy(m_ReportTitle, title ? title : "", sizeof(m_ReportTitle));
}

void TRV_ClsChangeReport::SetCommandName(const char* name)
{
    TRV_StrnCpy(m_CommandName, name ? name : "", sizeof(m_CommandName));
}

int TRV_ClsChangeReport::UpdateResults(TRV_ClsReport* first, TRV_ClsReport* /*second*/)
{
    m_CompareTime = TRV_GetAbsTime();
    // Without a first report the header texts keep their earlier values, while the date, the time
    // and the summary are still renewed.
    if (first) {
        TRV_StrnCpy(m_CommandName, first->GetCommandName(), sizeof(m_CommandName));
        TRV_StrnCpy(m_PluginName, first->GetPluginName(), sizeof(m_PluginName));
        TRV_StrnCpy(m_HostName, first->GetHostName(), sizeof(m_HostName));
        TRV_StrnCpy(m_UserName, first->GetUserName(), sizeof(m_UserName));
        TRV_StrnCpy(m_InputDirs, first->GetInputDescription(), sizeof(m_InputDirs));
    }
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    TRV_GetCurrentDate(&today);
    TRV_GetCurrentTime(&now);
    TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, m_DateText, sizeof(m_DateText));
    snprintf(m_TimeText, sizeof(m_TimeText), "%02u:%02u:%02u", now.Hour, now.Minute, now.Second);
    char inputs[TRV_MAX_NAME] = {};
    // Only the summary gets the shortened inputs; m_InputDirs keeps the longer text for
    // GetInputDirs.
    TRV_BuildShortName(m_InputDirs, kClsInputDirsLength, inputs, sizeof(inputs));
    // Cleared first so that no field of an earlier call stays in the summary.
    m_Results.Clear();
    m_Results.AddField("Date", m_DateText, 0);
    m_Results.AddField("Time", m_TimeText, 0);
    m_Results.AddField("Command Name", m_CommandName, 0);
    m_Results.AddField("Host Name", m_HostName, 0);
    m_Results.AddField("User Name", m_UserName, 0);
    m_Results.AddField("Input Dirs", inputs, 0);
    return 1;
}

int TRV_ClsChangeReport::AddChange(uint32_t valueType, uint64_t value1, uint64_t value2, const char* nameFormat, ...)
{
    char name[TRV_MAX_NAME] = {};
    // A null format leaves the name empty. A result that is too long is cut by vsnprintf, which
    // still ends it with a zero byte.
    if (nameFormat) {
        va_list args;
        va_start(args, nameFormat);
        vsnprintf(name, sizeof(name), nameFormat, args);
        va_end(args);
    }
    // The null says that the caller does not want the new change handed back.
    return m_ChangeList.AddChange(name, valueType, value1, value2, nullptr);
}

std::vector<tagTRV_CHANGE_ROW> TRV_ClsChangeReport::BuildChangeRows(uint32_t maxRows) const
{
    std::vector<tagTRV_CHANGE_ROW> rows;
    // The limit is tested before a row is made: 0 gives no rows, and 3 with five changes gives the
    // first three in list order.
    for (auto* node = m_ChangeList.GetHead(); node && rows.size() < maxRows; node = node->m_Next) {
        const TRV_ClsChange* change = node->m_Item;
        // The extra 64 bytes hold what BuildDescription puts after the name: two spaces, ten
        // letters and space for the type and nine for the direction, 21 bytes in all.
        char description[TRV_MAX_NAME + 64];
        char amount[TRV_MAX_NAME];
        char percent[64];
        change->BuildDescription(description, sizeof(description));
        change->BuildChangeString(amount, sizeof(amount));
        change->BuildPercentString(percent, sizeof(percent));
        // The level goes along because it cannot be told from the rounded text: 9.996 % prints as
        // 10.00 % but is still level 3.
        rows.push_back({description, amount, percent, change->GetRepStatus()});
    }
    return rows;
}

const tagTRV_CHANGE_DOC_STYLE& TRV_ClsChangeReport::GetDocStyle() const
{
    // The values are matched to the structure by position, so their order must follow its
    // declaration. The one static object serves all reports of this class, and the returned
    // reference outlives any of them.
    static const tagTRV_CHANGE_DOC_STYLE style = {
        "%" PRIu32 " Changes Detected",
        800,
        "<tr><th>Description</th><th>Change</th><th>Percent</th></tr>",
        0,
        1,
        "File Classification",
        0,
        140,
        160,
    };
    return style;
}

int TRV_ClsChangeReport::SaveReport(uint32_t format, const char* fileName)
{
    // The writer types are told apart by position, HTML, text, CSV, XML, PDF and XLSX, so their
    // order must match the template's parameters.
    return TRV_SaveChangeDocument<TRV_ClsChangeReportHtml, TRV_ClsChangeReportText, TRV_ClsChangeReportCsv, TRV_ClsChangeReportXml, TRV_ClsChangeReportPdf, TRV_ClsChangeReportExcel>(
        this, m_Config, m_UserConfig, m_Params, format, fileName, "TRV_ClsChangeReport");
}

int TRV_ClsChangeReport::Show() const
{
    // Prints the changes alone, without title, header or summary.
    for (auto* node = m_ChangeList.GetHead(); node; node = node->m_Next)
        node->m_Item->Show();
    return 1;
}
