#include "monitor/export/TRV_MonExporterSmr.h"

#include <cinttypes>
#include <string>

#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportPdf.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueSection.h"
#include "engine/TRV_ReportExportFrame.h"
#include "monitor/TRV_MonClassifier.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

using Frame = TRV_ReportExportFrame;

constexpr const char* kSmrClass = "TRV_MonExporterSmr";
constexpr const char* kSmrSheet = "Summary";
// The document's own description (its keywords).
constexpr const char* kSmrDescription = "Disk Change Monitor";
constexpr uint32_t kSmrRuleLength = 79;

struct SmrChart {
    uint32_t Mode;
    const char* Title;
};
constexpr SmrChart kSmrCharts[] = {{0, "File Extension"}, {1, "File Category"}, {14, "Change Type"},
                                   {23, "Change Hour"},    {17, "Top Directory"}, {3, "User Name"},
                                   {16, "File Attribute"}, {2, "File Size"}};

std::string SmrCsv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

}  // namespace

int TRV_MonExporterSmr::InitMonCharts(TRV_MonReport*)
{
    ClearCharts();
    for (const SmrChart& chart : kSmrCharts) {
        if (!AddChart(chart.Mode, chart.Title))
            return 0;
    }
    return 1;
}

int TRV_MonExporterSmr::ClassifyReport(TRV_MonReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    ResetCategories(spaceList, filesList, totalSpace, totalFiles);
    TRV_MonClassifier classifier(m_Config, m_UserConfig, m_Params);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonExporterSmr::ClassifyReport: cannot init mon classifier");
        return 0;
    }
    if (!classifier.DoClassify(report, mode))
        return 0;
    return TakeCategories(classifier, spaceList, filesList, totalSpace, totalFiles,
                          "TRV_MonExporterSmr::ClassifyReport: Cannot alloc category list");
}

// ---- HTML

int TRV_MonExporterSmr::DoExportHtml(TRV_MonReport* report)
{
    return Frame::WriteCompactPageHead(&m_Sink, report->GetReportTitle(), TRV_MonExportFrame::PageRules()) &&
           Frame::WritePageHeader(&m_Sink, m_Config, 1) &&
           WriteString("<div class='caption'>" + Frame::Html(report->GetReportTitle()) + "</div>") &&
           Frame::WriteCompactSummary(&m_Sink, Frame::ResultRows(report), 1) && ExportResultsHtml(report) &&
           ExportCharts(report, TRV_MON_SMR_LIMIT, 1,
                        [this](const char* caption, const char* title, uint32_t kind, uint64_t base,
                               TRV_List<uint64_t>* values) {
                            return TRV_ExportValueSection::WriteHtml(&m_Sink, "changes", caption, title, kind, base,
                                                                     values);
                        }) &&
           Frame::WritePageTail(&m_Sink, 1);
}

int TRV_MonExporterSmr::ExportResultsHtml(TRV_MonReport* report)
{
    if (!WriteString("<div class='caption'>" +
                     Frame::Html(TRV_MonExportFrame::Caption(report, TRV_MON_SMR_CHANGES).c_str()) + "</div>") ||
        !WriteString("<table class='changes' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !WriteString("<tr><th width='10px' style='padding-right: 0px;'></th><th width='84px'>Date</th><th "
                     "width='72px'>Time</th><th width='80px'>Operation</th><th width='84px'>Size</th><th>Owner</th>"
                     "<th>Name</th></tr>"))
        return 0;
    const uint32_t dateFormat = m_Reporter->GetDateFormatA();
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, TRV_MON_SMR_CHANGES,
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t row) {
                return WriteString(TRV_FormatString(
                    "<tr%s><td class='c%" PRIu32 "'><div></div></td><td>%s</td><td>%s</td><td>%s</td><td>%s</td>"
                    "<td>%s</td><td>%s</td></tr>",
                    row % 2 == 0 ? " class='er'" : "", change->ChangeType,
                    Frame::Html(TRV_MonExportFrame::DateText(change, dateFormat).c_str()).c_str(),
                    TRV_MonExportFrame::TimeText(change).c_str(), TRV_MonReport::GetChangeDescription(change),
                    TRV_MonExportFrame::SizeText(change, "---").c_str(),
                    Frame::Html(TRV_MonExportFrame::OwnerText(change, "---")).c_str(),
                    Frame::Html(fullName.c_str()).c_str()));
            }))
        return 0;
    return WriteString("</table>");
}

// ---- text and CSV

int TRV_MonExporterSmr::DoExportText(TRV_MonReport* report, int csv)
{
    tagTRV_EXPORT_TEXT_LAYOUT layout;
    layout.RuleLength = kSmrRuleLength;
    layout.LabelWidth = 48;
    layout.CsvCommasAsBlanks = 1;
    return TRV_ExportSummary::WriteTextSummary(&m_Sink, m_Config, report, csv) && ExportResultsText(report, csv) &&
           ExportCharts(report, TRV_MON_SMR_LIMIT, 1,
                        [&](const char* caption, const char*, uint32_t kind, uint64_t base,
                            TRV_List<uint64_t>* values) {
                            return TRV_ExportValueSection::WriteText(&m_Sink, csv, caption, kind, base, values,
                                                                     layout);
                        });
}

int TRV_MonExporterSmr::ExportResultsText(TRV_MonReport* report, int csv)
{
    const std::string caption = TRV_MonExportFrame::Caption(report, TRV_MON_SMR_CHANGES);
    if (!csv && (!WriteString(std::string(kSmrRuleLength, '-')) || !WriteString("")))
        return 0;
    if (!WriteString(csv ? SmrCsv(caption.c_str()) : caption) || !WriteString(""))
        return 0;
    const uint32_t dateFormat = m_Reporter->GetDateFormatA();
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, TRV_MON_SMR_CHANGES,
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
                const std::string when =
                    TRV_MonExportFrame::DateText(change, dateFormat) + " " + TRV_MonExportFrame::TimeText(change);
                const char* type = TRV_MonReport::GetChangeDescription(change);
                const std::string size = TRV_MonExportFrame::SizeText(change, "---");
                const char* owner = TRV_MonExportFrame::OwnerText(change, "---");
                if (csv)
                    return WriteString(SmrCsv(when.c_str()) + "," + SmrCsv(type) + "," + SmrCsv(size.c_str()) + "," +
                                       SmrCsv(owner) + "," + SmrCsv(fullName.c_str()));
                return WriteString(TRV_FormatString("%s %-12s%-12s%-16s", when.c_str(), type, size.c_str(),
                                                    TRV_ExportHeader::Plain(owner).c_str()) +
                                   TRV_ExportHeader::Plain(fullName.c_str()));
            }))
        return 0;
    return WriteString("");
}

// ---- XML

int TRV_MonExporterSmr::DoExportXml(TRV_MonReport* report)
{
    return TRV_ExportSummary::WriteXmlHead(&m_Sink, m_Config, report) &&
           TRV_ExportSummary::WriteXmlFields(&m_Sink, report, TRV_MAX_NAME) && WriteString("</summary>") &&
           WriteString("") && ExportResultsXml(report) &&
           ExportCharts(report, TRV_MON_SMR_LIMIT, 1,
                        [this](const char* caption, const char*, uint32_t kind, uint64_t base,
                               TRV_List<uint64_t>* values) {
                            return TRV_ExportValueSection::WriteXml(&m_Sink, caption, kind, base, values);
                        }) &&
           WriteString("</report>");
}

int TRV_MonExporterSmr::ExportResultsXml(TRV_MonReport* report)
{
    const std::string caption = TRV_MonExportFrame::Caption(report, TRV_MON_SMR_CHANGES);
    if (!WriteString("<changes description='" + TRV_FormatXmlString(caption.c_str()) + "'>") || !WriteString(""))
        return 0;
    const uint32_t dateFormat = m_Reporter->GetDateFormatA();
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, TRV_MON_SMR_CHANGES,
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
                const std::string size = change->Size == TRV_MON_SIZE_UNKNOWN
                                             ? std::string("NA")
                                             : TRV_FormatString("%" PRIu64, change->Size);
                return WriteString("\t<change>") &&
                       WriteString("\t\t<date>" +
                                   TRV_FormatXmlString(TRV_MonExportFrame::DateText(change, dateFormat).c_str()) +
                                   "</date>") &&
                       WriteString("\t\t<time>" + TRV_MonExportFrame::TimeText(change) + "</time>") &&
                       WriteString(std::string("\t\t<type>") + TRV_MonReport::GetChangeDescription(change) +
                                   "</type>") &&
                       WriteString("\t\t<size>" + size + "</size>") &&
                       WriteString("\t\t<owner>" + TRV_FormatXmlString(TRV_MonExportFrame::OwnerText(change, "NA")) +
                                   "</owner>") &&
                       WriteString("\t\t<name>" + TRV_FormatXmlString(fullName.c_str()) + "</name>") &&
                       WriteString("\t</change>");
            }))
        return 0;
    return WriteString("</changes>") && WriteString("");
}

// ---- PDF

int TRV_MonExporterSmr::DoExportPdf(TRV_MonReport* report, const char* path)
{
    return TRV_ExportSummary::ExportPdf(
        path, m_Config, m_UserConfig, report->GetReportTitle(), kSmrDescription, "TRV_MonExporterSmr::DoExportPdf: ",
        [&](TRV_PdfDocument* document) {
            if (!TRV_ExportSummary::WritePdfSummary(document, report, 120, 200, kSmrClass) ||
                !ExportResultsPdf(document, report))
                return 0;
            return ExportPdfPieCharts(report, document);
        });
}

int TRV_MonExporterSmr::ExportResultsPdf(TRV_PdfDocument* document, TRV_MonReport* report)
{
    static const tagTRV_PDF_TABLE_MESSAGES messages = {
        "TRV_MonExporterSmr::ExportResultsPdf: Cannot open PDF table header.",
        "TRV_MonExporterSmr::ExportResultsPdf: Cannot close PDF table header.",
        "TRV_MonExporterSmr::ExportResultsPdf: Cannot open PDF table row.",
        "TRV_MonExporterSmr::ExportResultsPdf: Cannot close PDF table row.",
        "TRV_MonExporterSmr::ExportResultsPdf: Cannot close PDF table.",
    };
    return TRV_MonExportFrame::WritePdfChanges(document, m_Reporter, report,
                                               TRV_MonExportFrame::Caption(report, TRV_MON_SMR_CHANGES).c_str(),
                                               TRV_MON_SMR_CHANGES, "Operation", 1, messages);
}

// ---- XLSX

int TRV_MonExporterSmr::DoExportXls(TRV_MonReport* report, const char* path)
{
    return TRV_ExportSummary::ExportWorkbook(path, m_Config, report->GetReportTitle(), kSmrDescription,
                                             kSmrDescription, &m_Formats, kSmrClass,
                                             [&](TRV_XlsWorkbook* workbook) { return ExportWorkbook(report, workbook); });
}

int TRV_MonExporterSmr::ExportWorkbook(TRV_MonReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_XlsWorksheet* sheet = TRV_ExportSummary::AddTitledSheet(workbook, kSmrSheet, m_Formats, m_Config,
                                                                report->GetReportTitle(), kSmrClass, &m_Row, 2);
    if (!sheet)
        return 0;
    const double widths[] = {3, 52, 24, 24};
    for (uint16_t column = 0; column < 4; ++column)
        sheet->SetColumn(column, column, widths[column]);
    TRV_ExportSummary::WriteXlsSummary(sheet, m_Formats, &m_Row, report, m_Reporter->IsFilterActive());
    if (!ExportResultsXls(report, sheet))
        return 0;
    return ExportCharts(report, TRV_MON_SMR_LIMIT_XLSX, 1,
                        [&](const char* caption, const char* title, uint32_t kind, uint64_t base,
                            TRV_List<uint64_t>* values) {
                            return TRV_ExportValueSection::WriteXls(
                                workbook, sheet, kSmrSheet, m_Formats, &m_Row, caption, title, kind, base, values,
                                kind == TRV_EXPORT_VALUES_FILES ? "Changes" : "Disk Space");
                        });
}

int TRV_MonExporterSmr::ExportResultsXls(TRV_MonReport* report, TRV_XlsWorksheet* worksheet)
{
    worksheet->WriteString(m_Row, 1, TRV_MonExportFrame::Caption(report, TRV_MON_SMR_CHANGES).c_str(),
                           m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, "Name", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, "Operation", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 3, "Date", m_Formats.ColumnTitle);
    ++m_Row;
    const tagTRV_MONITOR_CHANGE* newest = report->GetChangeList()->Last;
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, TRV_MON_SMR_CHANGES,
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
                const bool last = change == newest;
                worksheet->WriteString(m_Row, 1, fullName.c_str(), last ? m_Formats.TextLast : m_Formats.Text);
                worksheet->WriteString(m_Row, 2, TRV_MonReport::GetChangeDescription(change),
                                       last ? m_Formats.TextLast : m_Formats.Text);
                worksheet->WriteAbsTime(m_Row, 3, change->ChangeTime, last ? m_Formats.DateLast : m_Formats.Date);
                ++m_Row;
                return 1;
            }))
        return 0;
    ++m_Row;
    return 1;
}
