/*
 * Writes the change report as an HTML page, or only its change table, into a file or a list of
 * lines. DoSaveReport runs the page from head to tail: head with style rules, summary table,
 * change table, closing part. Both functions that take a list pass a lambda to SaveToList, so the
 * same Add methods serve each kind of output. How the change table looks, from its caption to its
 * row classes, comes from the style of the document.
 */
#include "reportdocs/TRV_SizeChangeReportHtml.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "text/TRV_String.h"

namespace {

const char* const kChangeTableAttributes = "border=0 margin=0 padding=0 cellpadding=0 cellspacing=0";

std::string ChangeHtml(const char* text)
{
    return TRV_ReportExportFrame::Html(text);
}

}  // namespace

TRV_SizeChangeReportHtml::TRV_SizeChangeReportHtml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                   TRV_ConfigObj* params)
    : TRV_SizeChangeStream(config, userConfig, params)
{
}

int TRV_SizeChangeReportHtml::SaveReport(TRV_ChangeDocument* report, TRV_StringList* list)
{
    if (!report)
        return 0;
    // The report is checked before this call because DoSaveReport uses it without a check of its
    // own.
    return SaveToList(list, [&] { return DoSaveReport(report); });
}

int TRV_SizeChangeReportHtml::SaveChangeList(TRV_ChangeDocument* report, TRV_StringList* list, uint32_t maxRows)
{
    if (!report)
        return 0;
    // Head and tail are left out, so the lines can be put into another page. The style rules are
    // missing too: the classes 'caption' and 'changes' have an effect only if that page defines
    // them.
    return SaveToList(list, [&] { return AddChangeList(report, maxRows); });
}

int TRV_SizeChangeReportHtml::DoSaveReport(TRV_ChangeDocument* report)
{
    return AddHtmlHeader(report->GetReportTitle(), report->GetDocStyle().HtmlWidth) && AddSummary(report->GetReportTitle(), report->GetResults()) &&
                   AddChangeList(report, TRV_CHANGE_ALL_ROWS) && AddHtmlTailer()
               ? 1
               : 0;
}

int TRV_SizeChangeReportHtml::AddHtmlHeader(const char* title, uint32_t tableWidth)
{
    const std::vector<std::string> tableRules = {
        "table.summary { width: 400px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
        TRV_FormatString("table.changes { width: %lupx; border: 1px solid #c0c0c0; background: #f0f0f0; "
                         "margin-bottom: 10px;}",
                         static_cast<unsigned long>(tableWidth)),
        "table.changes th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.changes td { padding: 2px 10px; color: #202020; text-align: left; }",
    };
    const std::vector<std::string> closingRules = {
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "div.message { width: 380px; margin-top: 20px; text-align: center; border: 1px solid #c0c0c0; "
        "background: #f0f0f0; padding: 10px; }",
    };
    return TRV_ReportDocPage::WriteHtmlHead(GetSink(), title, tableRules, closingRules) &&
                   TRV_ReportDocPage::WritePageHeader(GetSink(), m_Config)
               ? 1
               : 0;
}

int TRV_SizeChangeReportHtml::AddSummary(const char* title, TRV_ConfigObj* results)
{
    return TRV_ReportDocPage::WriteSummaryTable(GetSink(), title, results);
}

int TRV_SizeChangeReportHtml::AddChangeList(TRV_ChangeDocument* report, uint32_t maxRows)
{
    const tagTRV_CHANGE_DOC_STYLE& style = report->GetDocStyle();
    // HtmlCaption serves as the format string, so it must hold one conversion that fits a
    // uint32_t. The count is that of the whole report, whatever maxRows is: with 50 changes and
    // maxRows 10, the caption is still given 50.
    const std::string caption = TRV_FormatString(style.HtmlCaption, report->GetChangeCount());
    // HtmlColumns is written as it is, without escaping, and so has to be finished markup for the
    // heading row.
    if (!WriteStringEx("<div class='caption'>%s</div>", caption.c_str()) ||
        !WriteStringEx("<table class='changes' %s>", kChangeTableAttributes) || !WriteString(style.HtmlColumns))
        return 0;
    size_t row = 0;
    for (const tagTRV_CHANGE_ROW& texts : report->BuildChangeRows(maxRows)) {
        // The class text follows "<tr" directly, so a non-empty one must bring its own leading
        // blank. The row counter moves only when the style asks for row classes. The three cell
        // texts are escaped before they go between the tags.
        if (!WriteStringEx("<tr%s><td>%s</td><td>%s</td><td>%s</td></tr>",
                           style.HtmlRowClasses ? TRV_ReportDocPage::RowClass(row++) : "",
                           ChangeHtml(texts.Description.c_str()).c_str(), ChangeHtml(texts.Change.c_str()).c_str(),
                           ChangeHtml(texts.Percent.c_str()).c_str()))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_SizeChangeReportHtml::AddHtmlTailer()
{
    // Has to be the last write of a page, after the change table is closed.
    return TRV_ReportDocPage::WritePageTail(GetSink());
}
