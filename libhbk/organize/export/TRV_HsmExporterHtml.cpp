/*
 * Writes the report as one HTML page. DoExport gives WriteReport to the sink as a callback, and
 * WriteReport writes the page head, the summary and the table in document order, with the
 * exporter's walk supplying a row for each action. Any failed write ends the export with 0.
 */
#include "organize/export/TRV_HsmExporterHtml.h"

#include "engine/TRV_ReportExportFrame.h"
#include "organize/TRV_HsmReport.h"
#include "organize/export/TRV_HsmExporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kPageTitle = "Harbrook File Organizing Preview Report";

// Built on the first call and kept, so the returned reference stays valid for later exports.
const tagTRV_HTML_PAGE_RULES& PageRules()
{
    static const tagTRV_HTML_PAGE_RULES rules = {
        {"table.actions { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
         "table.actions th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
         "table.actions td { padding: 2px 10px; color: #202020; text-align: left; }"},
        0,
        1,
    };
    return rules;
}

}  // namespace

int TRV_HsmExporterHtml::WriteReport(TRV_HsmReport* report)
{
    using Frame = TRV_ReportExportFrame;
    // The || chain fixes the order of the page and stops at the first failed write. The report
    // title goes through Html before it is put into the markup; the fixed captions need no
    // escaping.
    if (!Frame::WriteCompactPageHead(&m_Sink, kPageTitle, PageRules()) ||
        !Frame::WritePageHeader(&m_Sink, m_Exporter->GetConfig(), 1) ||
        !m_Sink.WriteString(TRV_FormatString("<div class='caption'>%s</div>",
                                             Frame::Html(report->GetReportTitle()).c_str())) ||
        !Frame::WriteCompactSummary(&m_Sink, Frame::ResultRows(report), 1) ||
        !m_Sink.WriteString("<div class='caption'>File Organizing Actions</div>") ||
        !m_Sink.WriteString("<table class='actions' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString("<tr><th>Action</th><th>File Name</th></tr>"))
        return 0;
    if (!m_Exporter->ForEachAction([&](const tagTRV_HSM_PREVIEW_ACTION* action, uint32_t index) {
            // Rows 0, 2, 4 and so on get the class 'er', the others none.
            return m_Sink.WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td></tr>", index % 2 == 0 ? " class='er'" : "",
                Frame::Html(TRV_HsmExporter::Description(action).c_str()).c_str(),
                Frame::Html(m_Exporter->SourcePath(action).c_str()).c_str()));
        }))
        return 0;
    return m_Sink.WriteString("</table>") && Frame::WritePageTail(&m_Sink, 1);
}

int TRV_HsmExporterHtml::DoExport(TRV_HsmReport* report, const char* path)
{
    // The third argument is fixed at 0 here, where the text and CSV writers take it from the user
    // configuration.
    return m_Sink.ExportPlain(path, m_Exporter->GetFileFlags(), 0, "TRV_HsmExporterHtml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}
