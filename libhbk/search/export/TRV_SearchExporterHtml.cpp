/*
 * Builds the page from top to bottom as a run of sink lines: head and styles, summary table,
 * results table, closing tags. Export is overridden because the base order has no place for the
 * opening and closing parts. Elements opened in one step are closed in a later one, so the four
 * steps depend on their order and a page is complete only when they all return 1. The frame
 * supplies the results and their text forms, and this class adds the markup and the escaping.
 */
#include "search/export/TRV_SearchExporterHtml.h"

#include <cinttypes>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportHtml.h"
#include "fs/TRV_Users.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"
#include "search/export/TRV_SearchReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Used only when there is no user configuration to ask.
constexpr uint32_t kDefaultHtmlMaxResults = 10000;

// Written one string per line into the style element. The class names are tied to the markup
// below: results, pname, er, caption and header are set by the code that writes the rows and
// boxes, so a rename has to be made in both places.
const char* const kStyleRules[] = {
    "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
    "td { font-size: 12px; }",
    "th { font-size: 12px; }",
    "a { color: #305070; font-weight: bold;}",
    ("div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 1.1em; font-weight: bold; "
    "text-align: center;}"),
    // The table fills the window; a path wraps rather than widen it.
    "table.results { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.results th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.results td { padding: 2px 10px; color: #202020; text-align: left; white-space: nowrap; }",
    "table.results td.pname { white-space: normal; overflow-wrap: anywhere; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "tr.selected { background: #ffffa0;}",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
};

// Null becomes an empty string, so a missing title needs no test by the caller.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Html(const std::string& text)
{
    return TRV_FormatHtmlString(text.c_str());
}

}  // namespace

TRV_SearchExporterHtml::TRV_SearchExporterHtml(TRV_SearchReporter* reporter)
    : TRV_SearchExporter(reporter, "TRV_SearchExporterHtml"),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_RowCount(0)
{
}

// The header leaves body and center open, and the tailer closes them after the results.
int TRV_SearchExporterHtml::Export(TRV_SearchReport* report, TRV_SearchExportFrame* frame)
{
    return AddHtmlHeader(report, frame) && ExportSummary(report, frame) && ExportResults(report, frame) &&
           AddHtmlTailer();
}

int TRV_SearchExporterHtml::AddHtmlHeader(TRV_SearchReport* report, TRV_SearchExportFrame* /*frame*/)
{
    // The style element opens an HTML comment on the same line; the matching end is written after
    // the last style rule. Anything put between the two is read as style text.
    if (!WriteString("<!DOCTYPE html>") || !WriteString("<html>") || !WriteString("<head>") ||
        !WriteString("<title>" + Html(report->GetReportTitle()) + "</title>") ||
        !WriteString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">") ||
        !WriteString("<style type=\"text/css\"><!--"))
        return 0;
    for (const char* rule : kStyleRules) {
        if (!WriteString(rule))
            return 0;
    }
    // The shared summary rules follow the local ones, so where two rules of equal weight set the
    // same property, the shared one wins.
    for (const std::string& rule : TRV_ExportHtml::SummaryStyle()) {
        if (!WriteString(rule))
            return 0;
    }
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    return WriteString("--></style>") && WriteString("</head>") && WriteString("<body>") &&
           WriteString("<div class='header'>") &&
           WriteString("<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 "
                       "cellspacing=0><tr>") &&
           WriteString(TRV_ExportHtml::GeneratedByCell(config)) && WriteString(TRV_ExportHtml::DateCell()) &&
           WriteString("</tr></table></div>") && WriteString("<center>");
}

int TRV_SearchExporterHtml::ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* /*frame*/)
{
    // The result fields hold the inputs and the rules of the search whole.
    TRV_ExportHtml::Fields fields = TRV_ExportHtml::ResultFields(report);
    // Without a reporter the filter row reads "Off".
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    fields.push_back({"File Filter", filter ? "On" : "Off"});
    return TRV_ExportHtml::WriteSummary(&m_Sink, report->GetReportTitle() ? report->GetReportTitle() : "", fields);
}

int TRV_SearchExporterHtml::ExportResults(TRV_SearchReport* report, TRV_SearchExportFrame* frame)
{
    // The page takes the smaller of two limits: with a reporter maximum of 50000 and a user
    // setting of 10000, at most 10000 results are considered. The caption count is worked out from
    // the reduced limit too, so both agree.
    const uint32_t htmlMax = m_UserConfig ? m_UserConfig->GetHtmlReportsMaxResults() : kDefaultHtmlMaxResults;
    uint32_t limit = frame->GetMaxResult();
    if (htmlMax < limit)
        limit = htmlMax;
    const uint32_t shown = frame->GetShown(limit);
    // With nothing to show, the page goes straight from the summary to the closing tags, with no
    // empty table.
    if (!shown)
        return 1;
    const uint32_t dateFormat = frame->GetDateFormat();
    // The date columns share one width taken from the date format, three of them in the detailed
    // layout and one in the compact one.
    const uint32_t w = TRV_GetHtmlDateColWidth(dateFormat);
    const int compact = frame->IsCompact();
    const int owners = report->GetShowUsers() != 0;
    if (!WriteString("<div class='caption'>" + Html(frame->Caption(shown)) + "</div>") ||
        !WriteString(TRV_ExportHtml::TableBoxOpen()) ||
        !WriteString("<table class='results' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>"))
        return 0;
    std::string header;
    if (compact) {
        header = TRV_FormatString("<tr><th width='30px'>Type</th><th width='92px'>Size</th><th width='%" PRIu32
                                  "px'>Last Modified</th><th>File Name</th></tr>",
                                  w);
    } else {
        header = TRV_FormatString("<tr><th width='30px'>Type</th><th width='92px'>Size</th><th width='%" PRIu32
                                  "px'>Created</th><th width='%" PRIu32 "px'>Last Modified</th><th width='%" PRIu32
                                  "px'>Last Accessed</th>",
                                  w, w, w);
        // The owner column has the same two conditions here and in the rows, detailed layout and
        // owners present; changing one place alone would shift the path under the wrong heading.
        if (owners)
            header += "<th width='120px'>Owner</th>";
        header += "<th>File Name</th></tr>";
    }
    if (!WriteString(header))
        return 0;
    const int ok = frame->ForEachResult(limit, [&](const tagTRV_FILE_FIND_RESULT* r, uint32_t written) {
        // Even values of the callback's counter get the lighter background: 0, 2 and 4 carry the
        // class, 1 and 3 do not.
        const char* rowClass = written % 2 == 0 ? " class='er'" : "";
        std::string row = TRV_FormatString("<tr%s><td>%s</td><td>%s</td>", rowClass,
                                           TRV_SearchExportFrame::TypeText(r),
                                           Html(TRV_SearchExportFrame::SizeText(r->Size)).c_str());
        // Cells follow the header's order: the creation time goes before the modification time,
        // which both layouts have, and the access time after it.
        if (!compact)
            row += "<td>" + Html(TRV_SearchExportFrame::DateText(r->CreationTime, dateFormat)) + "</td>";
        row += "<td>" + Html(TRV_SearchExportFrame::DateText(r->ModificationTime, dateFormat)) + "</td>";
        if (!compact) {
            row += "<td>" + Html(TRV_SearchExportFrame::DateText(r->AccessTime, dateFormat)) + "</td>";
            if (owners) {
                const char* owner = frame->OwnerName(r);
                // An owner that cannot be named still gets a cell, so the path stays in the last
                // column.
                row += "<td>" + Html(owner ? owner : TRV_UNKNOWN_OWNER_TEXT) + "</td>";
            }
        }
        row += "<td class='pname'>" + Html(frame->FullPath(r)) + "</td></tr>";
        if (!WriteString(row))
            return 0;
        // Counted after the line is written, so a row that failed is left out. The count starts at
        // 0 in the constructor and is not reset here, so a second export with the same object
        // would add to it.
        ++m_RowCount;
        return 1;
    });
    return ok && WriteString("</table>") && WriteString(TRV_ExportHtml::TableBoxClose());
}

// Closes what AddHtmlHeader left open, innermost element first.
int TRV_SearchExporterHtml::AddHtmlTailer()
{
    return WriteString("</center>") && WriteString("</body>") && WriteString("</html>");
}
