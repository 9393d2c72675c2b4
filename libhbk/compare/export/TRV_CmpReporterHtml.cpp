#include "compare/export/TRV_CmpReporterHtml.h"

#include <cinttypes>
#include <string>
#include <utility>
#include <vector>

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"

namespace {

const tagTRV_HTML_PAGE_RULES& CmpPageRules()
{
    static const tagTRV_HTML_PAGE_RULES rules = [] {
        // The marker colours of change types 0 to 7 (type 8 has none).
        static constexpr const char* kColours[][2] = {
            {"#FFB0B0", "#B05050"}, {"#FFFFA0", "#B08040"}, {"#FFD0B0", "#A06020"}, {"#FFFFA0", "#B08040"},
            {"#FFFFA0", "#B08040"}, {"#C0E0F0", "#6080A0"}, {"#FFFFA0", "#B08040"}, {"#FFD0B0", "#A06020"},
        };
        tagTRV_HTML_PAGE_RULES made;
        made.TableRules = {
            "table.changes { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
            "table.changes th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
            "table.changes td { padding: 2px 10px; color: #202020; text-align: left; }"};
        for (size_t i = 0; i < std::size(kColours); ++i)
            made.TableRules.push_back(TRV_FormatString(
                "td.c%zu div { margin-left: auto; margin-right: auto; background: %s; border: 1px solid %s; "
                "width: 12px; height: 12px; }",
                i, kColours[i][0], kColours[i][1]));
        return made;
    }();
    return rules;
}

}  // namespace

int TRV_CmpReporterHtml::WriteReport(TRV_CmpReport* report)
{
    using Frame = TRV_ReportExportFrame;
    std::vector<std::pair<std::string, std::string>> rows = {{"Command Name", report->GetCommandName()}};
    for (auto& row : Frame::ResultRows(report))
        rows.push_back(std::move(row));
    if (!Frame::WriteCompactPageHead(&m_Sink, report->GetReportTitle(), CmpPageRules()) ||
        !Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 1) ||
        !m_Sink.WriteString(
            TRV_FormatString("<div class='caption'>%s</div>", Frame::Html(report->GetReportTitle()).c_str())) ||
        !Frame::WriteCompactSummary(&m_Sink, rows, 1))
        return 0;
    if (report->GetChangeCount()) {
        const std::string caption =
            m_Reporter->IsCut() ? TRV_FormatString("<div class='caption'>First %lu File System Changes</div>",
                                                   static_cast<unsigned long>(m_Reporter->GetMaxChange()))
                                : std::string("<div class='caption'>File System Changes</div>");
        if (!m_Sink.WriteString(caption) ||
            !m_Sink.WriteString("<table class='changes' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !m_Sink.WriteString("<tr><th width='10px' style='padding-right: 0px;'></th><th>Description</th>"
                                "<th>Name</th></tr>"))
            return 0;
        if (!m_Reporter->ForEachChange(0, [&](const tagTRV_CMP_CHANGE* change, uint32_t index) {
                return m_Sink.WriteString(TRV_FormatString(
                    "<tr%s><td class='c%ld'><div></div></td><td>%s</td><td>%s</td></tr>",
                    index % 2 == 0 ? " class='er'" : "", static_cast<long>(change->ChangeType),
                    Frame::Html(change->Description).c_str(), Frame::Html(change->ObjectName).c_str()));
            }))
            return 0;
        if (!m_Sink.WriteString("</table>"))
            return 0;
    }
    return Frame::WritePageTail(&m_Sink, 1);
}

int TRV_CmpReporterHtml::DoExport(TRV_CmpReport* report, const char* path)
{
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_CmpReporterHtml", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_CmpReporterHtml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}

int TRV_CmpReporterHtml::DoExport(TRV_CmpReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return WriteReport(report); });
}
