/*
 * Writes the synchronization plan as one HTML page through the sink. DoExport hands WriteReport to
 * the sink as a callback; WriteReport puts out the page head, the summary and the opened actions
 * table, then lets the exporter's ForEachAction call back once per listed action for a row. A
 * failed write or a stop request comes back as 0 through the same chain.
 */
#include "sync/export/TRV_SyncExporterHtml.h"

#include "engine/TRV_ReportExportFrame.h"
#include "sync/export/TRV_SyncExporter.h"
#include "text/TRV_String.h"

namespace {

const tagTRV_HTML_PAGE_RULES& SyncPageRules()
{
    static const tagTRV_HTML_PAGE_RULES rules = {
        {"table.actions { width: 1024px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
         "table.actions th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
         "table.actions td { padding: 2px 10px; color: #202020; text-align: left; }"},
        0,
        1,
    };
    return rules;
}

}  // namespace

int TRV_SyncExporterHtml::DoExport(TRV_SyncReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Exporter->GetFileFlags(), 0, "TRV_SyncExporterHtml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}

int TRV_SyncExporterHtml::WriteReport(TRV_SyncReport* report)
{
    using Frame = TRV_ReportExportFrame;
    // The chain of || keeps the parts in page order and stops at the first write that fails.
    if (!Frame::WriteCompactPageHead(&m_Sink, report->GetReportTitle(), SyncPageRules()) ||
        !Frame::WritePageHeader(&m_Sink, m_Exporter->GetConfig(), 1) ||
        !m_Sink.WriteString("<div class='caption'>" + Frame::Html(report->GetReportTitle()) + "</div>") ||
        !Frame::WriteCompactSummary(&m_Sink, Frame::ResultRows(report), 1) ||
        !m_Sink.WriteString("<div class='caption'>File Synchronization Actions</div>") ||
        !m_Sink.WriteString("<table class='actions' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString("<tr><th>Action</th><th>Source</th><th>Direction</th><th>Destination</th><th>Note</th></tr>"))
        return 0;
    if (!m_Exporter->ForEachAction([&](const TRV_SyncExporter::Entry& entry) {
            // The direction already holds character references and the verb is a literal from
            // MakeEntry, so neither goes through Frame::Html; escaping the direction again would
            // show the reference's own text. Paths and note can hold file names and must be
            // escaped.
            const char* direction = entry.Direction == 1 ? "--&#062;" : entry.Direction == 2 ? "--&#060;" : "";
            return m_Sink.WriteString(
                TRV_FormatString("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                                 entry.Index % 2 == 0 ? " class='er'" : "", entry.Verb,
                                 Frame::Html(entry.Source.c_str()).c_str(), direction,
                                 Frame::Html(entry.Dest.c_str()).c_str(), Frame::Html(entry.Note.c_str()).c_str()));
        }))
        return 0;
    // Closes the table opened before the walk, so it is reached just when every row was written.
    return m_Sink.WriteString("</table>") && Frame::WritePageTail(&m_Sink, 1);
}
