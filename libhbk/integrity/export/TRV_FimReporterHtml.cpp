/*
 * Renders an integrity report as one HTML page, passed piece by piece to m_Sink, which sends it to
 * a file or a string list. Both entry points run the same ExportReport, whose parts must go out in
 * page order: head, summary, change table, tail. A part returns 0 when a write fails, and the &&
 * chain then skips the parts after it. The style rules built at the top and the class names
 * written into the change table must agree.
 */
#include "integrity/export/TRV_FimReporterHtml.h"

#include <cinttypes>

#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimExportFrame.h"
#include "integrity/export/TRV_FimReporter.h"
#include "text/TRV_String.h"

namespace {

using Frame = TRV_ReportExportFrame;

// The selector matches the first cell of a change row: type 5 gives td.c5 div, and
// ExportChangeList writes a cell of class c5 around an empty div. That div holds no text, so its
// size and colour have to come from this rule.
std::string FimMarkerRule(int type, const char* background, const char* border)
{
    return TRV_FormatString("td.c%d div { margin-left: auto; margin-right: auto; background: %s; border: 1px solid "
                            "%s; width: 12px; height: 12px; }",
                            type, background, border);
}

// Types 0 to 7 have a marker rule here. A new change type needs a rule of its own, or its cell
// shows no coloured box.
const tagTRV_HTML_PAGE_RULES& FimPageRules()
{
    // Built on the first call and shared by later ones, because the local is static.
    static const tagTRV_HTML_PAGE_RULES rules = {
        {"table.changes { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
         "table.changes th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
         "table.changes td { padding: 2px 10px; color: #202020; text-align: left; }",
         FimMarkerRule(0, "#FFB0B0", "#B05050"), FimMarkerRule(1, "#FFFFA0", "#B08040"),
         FimMarkerRule(2, "#FFD0B0", "#A06020"), FimMarkerRule(3, "#FFFFA0", "#B08040"),
         FimMarkerRule(4, "#FFFFA0", "#B08040"), FimMarkerRule(5, "#C0E0F0", "#6080A0"),
         FimMarkerRule(6, "#FFFFA0", "#B08040"), FimMarkerRule(7, "#FFD0B0", "#A06020")},
        1,
        0,
    };
    return rules;
}

}  // namespace

int TRV_FimReporterHtml::DoExport(TRV_FimReport* report, const char* path)
{
    return TRV_FimExportFrame::WriteFile(&m_Sink, m_Reporter, path, "TRV_FimReporterHtml", 0,
                                         [&] { return ExportReport(report); });
}

int TRV_FimReporterHtml::DoExportList(TRV_FimReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_FimReporterHtml::ExportReport(TRV_FimReport* report)
{
    return report && ExportHeader(report) && ExportSummary(report) && ExportChangeList(report) &&
           Frame::WritePageTail(&m_Sink, 1);
}

int TRV_FimReporterHtml::ExportHeader(TRV_FimReport* report)
{
    return Frame::WriteCompactPageHead(&m_Sink, report->GetReportTitle(), FimPageRules()) &&
           Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 1);
}

int TRV_FimReporterHtml::ExportSummary(TRV_FimReport* report)
{
    auto rows = Frame::ResultRows(report);
    // Inserted in front so that the command name heads the summary. rows is a local copy, so the
    // report's own fields stay as they are. A null command name becomes an empty value.
    rows.insert(rows.begin(), {"Command Name", report->GetCommandName() ? report->GetCommandName() : ""});
    return m_Sink.WriteString("<div class='caption'>" + Frame::Html(report->GetReportTitle()) + "</div>") &&
           Frame::WriteCompactSummary(&m_Sink, rows, 1);
}

int TRV_FimReporterHtml::ExportChangeList(TRV_FimReport* report)
{
    const std::string heading = TRV_FimExportFrame::Heading(m_Reporter, report, "");
    if (!m_Sink.WriteString("<div class='caption'>" + Frame::Html(heading.c_str()) + "</div>") ||
        !m_Sink.WriteString("<table class='changes' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString("<tr><th width='10px' style='padding-right: 0px;'></th><th>File Name</th>"
                            "<th>Description</th></tr>"))
        return 0;
    // The 0 keeps the list within the reporter's max change. Rows with an even index (0, 2, 4) get
    // the class er. Both texts are escaped before they enter the markup.
    if (!TRV_FimExportFrame::ForEachChange(m_Reporter, report, 0, [&](const TRV_FimChange* change, uint32_t index) {
            return m_Sink.WriteString(TRV_FormatString(
                "<tr%s><td class='c%" PRIu32 "'><div></div></td><td>%s</td><td>%s</td></tr>",
                index % 2 == 0 ? " class='er'" : "", change->GetType(), Frame::Html(change->GetFileName()).c_str(),
                Frame::Html(change->GetDescription()).c_str()));
        }))
        return 0;
    return m_Sink.WriteString("</table>");
}
