#include "delete/export/TRV_DelReporterHtml.h"

#include <cinttypes>
#include <string>

#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

std::string DelHtml(const char* text)
{
    return TRV_ReportExportFrame::Html(text);
}

std::string DelHtmlTime(uint64_t absTime)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(absTime, text, sizeof(text));
    return text;
}

std::string DelHtmlSize(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

int TRV_DelReporterHtml::WriteReport(TRV_DelReport* report)
{
    using Frame = TRV_ReportExportFrame;
    char duration[TRV_MAX_NAME] = {};
    TRV_FormatTime(report->GetProcessTime(), duration, sizeof(duration));
    const char* rowForm = "<tr%s><td class='fname'>%s</td><td class='fvalue'>%s</td><td class='fname'>%s</td>"
                          "<td class='fvalue'>%s</td></tr>";
    auto row = [&](const char* cls, const char* n1, const std::string& v1, const char* n2, const std::string& v2) {
        return m_Sink.WriteString(TRV_FormatString(rowForm, cls, n1, DelHtml(v1.c_str()).c_str(), n2,
                                                   DelHtml(v2.c_str()).c_str()));
    };
    const char* results = report->GetResultsSignature();
    if (!Frame::WriteStatusPageHead(&m_Sink, report->GetReportTitle()) ||
        !Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 0) ||
        !m_Sink.WriteString(TRV_FormatString("<div class='caption'>%s</div>", DelHtml(report->GetReportTitle()).c_str())) ||
        !Frame::WriteStatusBox(&m_Sink, report->GetProcessStatus(), report->GetCommandName(), report->GetStatusString()) ||
        !m_Sink.WriteString("<table class='summary_ext' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !row(" class='fr'", "Command:", report->GetCommandName(), "Status:", report->GetStatusString()) ||
        !row("", "Start Time:", DelHtmlTime(report->GetStartTime()), "Stop Time:", DelHtmlTime(report->GetStopTime())) ||
        !row("", "Delete Method:", report->GetDeleteMethod(), "Report ID:", report->GetGlobalId()) ||
        !row("", "Input Dirs:", report->GetInputDescription(), "Inputs Signature:", report->GetInputSignature()) ||
        !row("", "Errors:", std::to_string(report->GetErrorCount()), "Results Signature:", *results ? results : "NA") ||
        !row("", "Total Files:", std::to_string(report->GetTotalFiles()), "Total Space:",
             DelHtmlSize(report->GetTotalSpace())) ||
        !row("", "Deleted Files:", std::to_string(report->GetDeletedFiles()), "Deleted Space:",
             DelHtmlSize(report->GetDeletedSpace())) ||
        !row("", "Excluded Files:", std::to_string(report->GetExcludedFiles()), "Excluded Space:",
             DelHtmlSize(report->GetExcludedSpace())) ||
        !row("", "Process Time:", duration, "Performance:",
             TRV_FormatString("%.0f Files/Sec", report->GetFilesPerSec())) ||
        !row(" class='lr'", "Host Name:", report->GetHostName(), "User Name:", report->GetUserName()) ||
        !m_Sink.WriteString("</table>"))
        return 0;
    if (report->GetDoWipe() && !report->GetWipeNote().empty() &&
        !m_Sink.WriteString(TRV_FormatString("<div class='caption'>%s</div>", DelHtml(report->GetWipeNote().c_str()).c_str())))
        return 0;
    if (report->GetProcessLog()->GetErrorCount()) {
        if (!m_Sink.WriteString("<div class='caption'>File Delete Errors</div>") ||
            !m_Sink.WriteString("<table class='errors' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !m_Sink.WriteString("<tr><th width=160>Time</th><th width=380>Description</th><th>Name</th></tr>"))
            return 0;
        if (!m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t index, uint32_t) {
                return m_Sink.WriteString(TRV_FormatString(
                    "<tr%s><td>%s</td><td>%s</td><td>%s</td></tr>", index % 2 == 0 ? " class='er'" : "",
                    DelHtml(TRV_DelReporter::ErrorTime(item).c_str()).c_str(), DelHtml(item->GetDescription()).c_str(),
                    DelHtml(item->GetName()).c_str()));
            }))
            return 0;
        if (!m_Sink.WriteString("</table>"))
            return 0;
    }
    return Frame::WritePageTail(&m_Sink, 0);
}

int TRV_DelReporterHtml::DoExport(TRV_DelReport* report, const char* path)
{
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_DelReporterHtml", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_DelReporterHtml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}
