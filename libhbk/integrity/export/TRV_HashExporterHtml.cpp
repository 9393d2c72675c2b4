/*
 * Renders a hash signatures report as one HTML file. DoExport gives the sink a callback that
 * writes head, summary, signature table and page tail in that order, and a part that fails stops
 * the ones after it. The records come from the reporter's ForEachRecord, which selects them,
 * builds their full names and watches for a stop request; the visitor here turns each into a table
 * row.
 */
#include "integrity/export/TRV_HashExporterHtml.h"

#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/export/TRV_HashReporter.h"
#include "text/TRV_String.h"

namespace {

using Frame = TRV_ReportExportFrame;

constexpr const char* kHashPageTitle = "Harbrook Hash Signatures Report";

const tagTRV_HTML_PAGE_RULES& HashPageRules()
{
    // These selectors have to match the class of the table written in ExportResultList, or the
    // rules do not apply to it.
    static const tagTRV_HTML_PAGE_RULES rules = {
        {"table.signatures { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
         "table.signatures th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
         "table.signatures td { padding: 2px 10px; color: #202020; text-align: left; }"},
        1,
        1,
    };
    return rules;
}

}  // namespace

int TRV_HashExporterHtml::DoExport(const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_HashExporterHtml", "DoExportPlain", [&] {
        return ExportHeader() && ExportSummary() && ExportResultList() && Frame::WritePageTail(&m_Sink, 1);
    });
}

int TRV_HashExporterHtml::ExportHeader()
{
    return Frame::WriteCompactPageHead(&m_Sink, kHashPageTitle, HashPageRules()) &&
           Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 1);
}

int TRV_HashExporterHtml::ExportSummary()
{
    TRV_HashReport* report = m_Reporter->GetReport();
    return m_Sink.WriteString("<div class='caption'>" + Frame::Html(report->GetReportTitle()) + "</div>") &&
           Frame::WriteFilterSummary(&m_Sink, Frame::ResultRows(report), m_Reporter->IsFilterActive());
}

int TRV_HashExporterHtml::ExportResultList()
{
    const char* name = m_Reporter->SignatureName();
    // A plural s is added to the signature name: Digest would give Digests, or Selected Digests
    // when the report exports its selected records.
    const std::string caption =
        TRV_FormatString("%s%ss", m_Reporter->GetReport()->GetExportSelected() ? "Selected " : "", name);
    if (!m_Sink.WriteString("<div class='caption'>" + Frame::Html(caption.c_str()) + "</div>") ||
        !m_Sink.WriteString("<table class='signatures' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString("<tr><th width='448px'>File Name</th><th>" + Frame::Html(name) + "</th></tr>"))
        return 0;
    // The message is a format string that ForEachRecord fills with the record's index as a long,
    // so it must keep its single %ld.
    if (!m_Reporter->ForEachRecord(
            "Cannot get signature - %ld",
            [&](const tagTRV_HASH_SIGNATURE* record, const std::string& fullName, uint32_t row) {
                // row counts written rows, not record indexes, so the er class alternates without
                // gaps even when records are left out.
                return m_Sink.WriteString(TRV_FormatString(
                    "<tr%s><td>%s</td><td>%s</td></tr>", row % 2 == 0 ? " class='er'" : "",
                    Frame::Html(fullName.c_str()).c_str(), Frame::Html(m_Reporter->SignatureText(record).c_str()).c_str()));
            }))
        return 0;
    return m_Sink.WriteString("</table>");
}
