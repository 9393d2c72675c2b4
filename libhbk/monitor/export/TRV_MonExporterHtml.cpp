#include "monitor/export/TRV_MonExporterHtml.h"

#include <cinttypes>

#include "engine/TRV_ReportExportFrame.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_String.h"

namespace {

using Frame = TRV_ReportExportFrame;

constexpr const char* kMonPageTitle = "Harbrook Disk Monitoring Report";
// Longest category name in the table.
constexpr uint32_t kMonShortName = 40;

}  // namespace

int TRV_MonExporterHtml::DoExport(TRV_MonReport* report, const char* path)
{
    return TRV_MonExportFrame::WriteFile(&m_Sink, m_Reporter, path, "TRV_MonExporterHtml", 0,
                                         [&] { return ExportReport(report); });
}

int TRV_MonExporterHtml::DoExport(TRV_MonReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_MonExporterHtml::ExportReport(TRV_MonReport* report)
{
    return report && AddHtmlHeader() && ExportSummary(report) && ExportResultList(report) &&
           Frame::WritePageTail(&m_Sink, 1);
}

int TRV_MonExporterHtml::AddHtmlHeader()
{
    return Frame::WriteCompactPageHead(&m_Sink, kMonPageTitle, TRV_MonExportFrame::PageRules()) &&
           Frame::WritePageHeader(&m_Sink, m_Reporter->GetConfig(), 1);
}

int TRV_MonExporterHtml::ExportSummary(TRV_MonReport* report)
{
    return m_Sink.WriteString("<div class='caption'>" + Frame::Html(report->GetReportTitle()) + "</div>") &&
           Frame::WriteFilterSummary(&m_Sink, Frame::ResultRows(report), m_Reporter->IsFilterActive());
}

int TRV_MonExporterHtml::ExportCategories()
{
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_FILES);
    if (!categories)
        return 1;
    if (!m_Sink.WriteString("<div class='caption'>" + Frame::Html(categories->GetCaption()) + "</div>") ||
        !m_Sink.WriteString("<table class='changes' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString("<tr><th>Category</th><th width='92px'>Space</th><th width='92px'>Files</th>"
                            "<th width='92px'>Files (%)</th><th width='104px'></th></tr>"))
        return 0;
    uint32_t index = 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next, ++index) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        char shortName[TRV_MAX_NAME] = {};
        TRV_BuildShortName(category->Name ? category->Name : "", kMonShortName, shortName, sizeof(shortName));
        const double percent = TRV_MonExportFrame::FilesPercent(m_Reporter, category);
        char percentText[TRV_MAX_NAME] = {};
        TRV_FormatPercent(percent, percentText, sizeof(percentText));
        if (!m_Sink.WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: %ldpx;'>"
                "</div></td></tr>",
                index % 2 == 0 ? " class='er'" : "", Frame::Html(shortName).c_str(),
                TRV_ExportCategories::SpaceText(category).c_str(), TRV_ExportCategories::FilesText(category).c_str(),
                percentText, static_cast<long>(percent))))
            return 0;
    }
    return m_Sink.WriteString("</table>");
}

int TRV_MonExporterHtml::ExportResultList(TRV_MonReport* report)
{
    // A category block that cannot be written leaves the rest as it is.
    ExportCategories();
    const uint32_t limit = m_Reporter->GetMaxChange();
    const int detailed = m_Reporter->GetReportMode() == TRV_MON_MODE_DETAILED;
    if (!m_Sink.WriteString("<div class='caption'>" + Frame::Html(TRV_MonExportFrame::Caption(report, limit).c_str()) +
                            "</div>") ||
        !m_Sink.WriteString("<table class='changes' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !m_Sink.WriteString(std::string("<tr><th width='10px' style='padding-right: 0px;'></th><th width='80px'>Date"
                                        "</th><th width='72px'>Time</th><th width='80px'>Operation</th>") +
                            (detailed ? "<th width='80px'>Size</th><th>Owner</th>" : "") + "<th>Name</th></tr>"))
        return 0;
    const uint32_t dateFormat = m_Reporter->GetDateFormatA();
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, limit,
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t row) {
                std::string line = TRV_FormatString(
                    "<tr%s><td class='c%" PRIu32 "'><div></div></td><td>%s</td><td>%s</td><td>%s</td>",
                    row % 2 == 0 ? " class='er'" : "",
                    change->ChangeType, Frame::Html(TRV_MonExportFrame::DateText(change, dateFormat).c_str()).c_str(),
                    TRV_MonExportFrame::TimeText(change).c_str(), TRV_MonReport::GetChangeDescription(change));
                if (detailed)
                    line += "<td>" + TRV_MonExportFrame::SizeText(change, "NA") + "</td><td>" +
                            Frame::Html(TRV_MonExportFrame::OwnerText(change, "NA")) + "</td>";
                return m_Sink.WriteString(line + "<td>" + Frame::Html(fullName.c_str()) + "</td></tr>");
            }))
        return 0;
    return m_Sink.WriteString("</table>");
}
