/*
 * Builds the page from top to bottom through one sink: head with styles, summary, category table,
 * result table and tail. The shared frame supplies the page parts and the HTML escaping, while the
 * reporter supplies categories, rows and times. Each write is checked, and the first failure
 * returns 0 through WriteLines, leaving the remaining markup unwritten.
 */
#include "zip/TRV_PZipReporterHtml.h"

#include <cinttypes>

#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

namespace {

constexpr const char* kAttributes = "border=0 margin=0 padding=0 cellpadding=0 cellspacing=0";

tagTRV_HTML_PAGE_RULES PageRules(int longLayout)
{
    // The results table is 1600 pixels wide for the seven columns of the long layout and 1200 for
    // the five of the short one. The category table keeps 1200 in both.
    tagTRV_HTML_PAGE_RULES rules;
    rules.TableRules = {
        TRV_FormatString("table.results { width: %lupx; border: 1px solid #c0c0c0; background: #f0f0f0; "
                         "margin-bottom: 10px;}",
                         longLayout ? 1600ul : 1200ul),
        "table.results th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.results td { padding: 2px 10px; color: #202020; text-align: left; }",
        "table.group { width: 1200px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.group th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.group td { padding: 2px 10px; color: #202020; text-align: left; }",
    };
    rules.SelectedRow = 1;
    rules.BarWithoutBlank = 1;
    return rules;
}

// Returns a string because the text buffer ends with the call. Callers pass c_str() of the
// temporary directly to WriteFormat, where it lives until that call returns.
std::string Size(uint64_t bytes)
{
    char text[TRV_MAX_NAME];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

int TRV_PZipReporterHtml::WriteDocument(TRV_PZipReport* report)
{
    using Frame = TRV_ReportExportFrame;
    const int longLayout = m_Reporter->IsLongLayout();
    auto rows = Frame::ResultRows(report);
    // The filter state belongs to the reporter, not the report, so its row is added to the
    // report's own summary here.
    rows.emplace_back("File Filter Active", m_Reporter->IsFilterActive() ? "Yes" : "No");
    if (!Frame::WriteCompactPageHead(&m_Sink, report->GetReportTitle(), PageRules(longLayout)) ||
        !Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 1) ||
        !m_Sink.WriteFormat("<div class='caption'>%s</div>", Frame::Html(report->GetReportTitle()).c_str()) ||
        !Frame::WriteCompactSummary(&m_Sink, rows, 1))
        return 0;
    // Without files both tables are left out, but the tail below still completes the page.
    if (report->GetFileCount()) {
        // Null means there are no categories or they could not be gathered; the page then goes on
        // without this section instead of failing.
        if (auto categories = m_Reporter->GatherCategories("TRV_PZipReporterHtml::ExportCategories: Cannot alloc category list")) {
            uint32_t index = 0;
            // ok carries the first failed write through the loop condition, so no further row is
            // tried and the test after the loop ends the export.
            int ok = m_Sink.WriteFormat("<div class='caption'>%s</div>", Frame::Html(categories->GetCaption()).c_str()) &&
                     m_Sink.WriteFormat("<table class='group' %s>", kAttributes) &&
                     m_Sink.WriteString("<tr><th>Category</th><th width='92px'>Files</th><th width='92px'>Space</th>"
                                        "<th width='92px'>Space (%)</th><th width='104px'></th></tr>");
            for (auto* node = categories->GetList()->GetHead(); ok && node; node = node->m_Next, ++index) {
                const tagTRV_CLS_CATEGORY* category = node->m_Item;
                const double percent = categories->Percent(category);
                // The bar is one pixel wide per percent, cut to a whole number: 37.8 gives 37px,
                // and a full 100px fits the 104px column. The name is escaped because it is free
                // text.
                ok = m_Sink.WriteFormat(
                    "<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: %ldpx;'>"
                    "</div></td></tr>",
                    index % 2 == 0 ? " class='er'" : "", Frame::Html(category->Name).c_str(),
                    TRV_ExportCategories::FilesText(category).c_str(), TRV_ExportCategories::SpaceText(category).c_str(),
                    categories->PercentText(category).c_str(), static_cast<long>(percent));
            }
            if (!ok || !m_Sink.WriteString("</table>"))
                return 0;
        }
        // The caption counts all files of the report, not the rows below it. With 500 files and a
        // MaxResult of 100 it says 500 above at most 100 rows.
        if (!m_Sink.WriteFormat("<div class='caption'>%" PRIu32 " - %s</div>", report->GetFileCount(),
                                TRV_PZIP_RESULTS_CAPTION) ||
            !m_Sink.WriteFormat("<table class='results' %s>", kAttributes) ||
            !m_Sink.WriteString(longLayout ? "<tr><th>File Name</th><th width='160px'>Created</th>"
                                             "<th width='160px'>Last Modified</th><th width='160px'>Last Accessed</th>"
                                             "<th width='92px'>File Size</th><th width='92px'>Compressed</th>"
                                             "<th width='92px'>Saved</th></tr>"
                                           : "<tr><th>File Name</th><th width='160px'>Last Modified</th>"
                                             "<th width='92px'>File Size</th><th width='92px'>Compressed</th>"
                                             "<th width='92px'>Saved</th></tr>"))
            return 0;
        const int walked = m_Reporter->ForEachResult(TRV_INFINITE, [&](const tagTRV_PZIP_FILE* f, uint32_t row, int) {
            // The row number counts written rows only, so the shading keeps alternating when the
            // filter skips entries: the first and third entries of the list become rows 0 and 1.
            const char* css = row % 2 == 0 ? " class='er'" : "";
            const std::string path = Frame::Html(f->Path);
            // The cells must follow the order of the headings written above for the same layout:
            // the path first, then three times or one, then the three sizes.
            if (longLayout)
                return m_Sink.WriteFormat(
                    "<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>", css,
                    path.c_str(), m_Reporter->DateTimeText(f->CreationTime).c_str(),
                    m_Reporter->DateTimeText(f->ModificationTime).c_str(),
                    m_Reporter->DateTimeText(f->LastAccessTime).c_str(), Size(f->FileSize).c_str(),
                    Size(f->CompressedSize).c_str(), Size(f->SavedSize).c_str());
            return m_Sink.WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>", css,
                                      path.c_str(), m_Reporter->DateTimeText(f->ModificationTime).c_str(),
                                      Size(f->FileSize).c_str(), Size(f->CompressedSize).c_str(),
                                      Size(f->SavedSize).c_str());
        });
        // A stop request also arrives here as 0, so a canceled walk ends the export without
        // closing the table.
        if (!walked || !m_Sink.WriteString("</table>"))
            return 0;
    }
    return Frame::WritePageTail(&m_Sink, 1);
}

int TRV_PZipReporterHtml::DoExport(TRV_PZipReport* report, const char* /*fileName*/)
{
    // The file name parameter is not needed, since WriteLines uses the reporter's own. Passing 0
    // means the user's byte-order mark option is not consulted for HTML.
    return m_Reporter->WriteLines(&m_Sink, "TRV_PZipReporterHtml", 0, [&] { return WriteDocument(report); });
}
