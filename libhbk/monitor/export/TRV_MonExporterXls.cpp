#include "monitor/export/TRV_MonExporterXls.h"

#include <string>

#include "docs/TRV_XlsFormat.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSummary.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"

namespace {

constexpr const char* kMonXlsClass = "TRV_MonExporterXls";
constexpr const char* kMonXlsSummary = "Summary";
constexpr const char* kMonXlsChanges = "Changes";
// The change times to the second, whatever the user's date format.
constexpr const char* kMonXlsDateFormat = "dd/mm/yyyy hh:mm:ss";

void SetMonXlsColumns(TRV_XlsWorksheet* sheet, std::initializer_list<double> widths)
{
    uint16_t column = 0;
    for (double width : widths) {
        sheet->SetColumn(column, column, width);
        ++column;
    }
}

}  // namespace

int TRV_MonExporterXls::DoExport(TRV_MonReport* report, const char* path)
{
    return TRV_ExportSummary::ExportWorkbook(path, m_Reporter->GetConfig(), report->GetReportTitle(),
                                             "Disk Change Monitoring Report",
                                             "Disk Change Monitor, File System Monitor", &m_Formats, kMonXlsClass,
                                             [&](TRV_XlsWorkbook* workbook) {
                                                 m_Formats.Date->SetNumFormat(kMonXlsDateFormat);
                                                 m_Formats.DateLast->SetNumFormat(kMonXlsDateFormat);
                                                 return ExportWorksheets(report, workbook);
                                             });
}

TRV_XlsWorksheet* TRV_MonExporterXls::AddWorksheet(TRV_MonReport* report, const char* name,
                                                   TRV_XlsWorkbook* workbook)
{
    return TRV_ExportSummary::AddTitledSheet(workbook, name, m_Formats, m_Reporter->GetConfig(),
                                             report->GetReportTitle(), kMonXlsClass, &m_Row, 3);
}

int TRV_MonExporterXls::ExportWorksheets(TRV_MonReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_XlsWorksheet* summary = AddWorksheet(report, kMonXlsSummary, workbook);
    if (!summary)
        return 0;
    SetMonXlsColumns(summary, {3, 40, 20, 20, 20});
    TRV_ExportSummary::WriteXlsSummary(summary, m_Formats, &m_Row, report, m_Reporter->IsFilterActive());
    // The category block does not decide the export.
    ExportCategories(workbook, summary);
    TRV_XlsWorksheet* changes = AddWorksheet(report, kMonXlsChanges, workbook);
    if (!changes)
        return 0;
    SetMonXlsColumns(changes, {3, 24, 60, 20, 20, 20});
    return ExportResultList(report, changes);
}

int TRV_MonExporterXls::ExportCategories(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet)
{
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_SPACE);
    return categories && categories->WriteXls(workbook, worksheet, kMonXlsSummary, m_Formats, &m_Row, "Changes", 0);
}

int TRV_MonExporterXls::ExportResultList(TRV_MonReport* report, TRV_XlsWorksheet* worksheet)
{
    const uint32_t limit = m_Reporter->GetMaxChange();
    const int detailed = m_Reporter->GetReportMode() == TRV_MON_MODE_DETAILED;
    worksheet->WriteString(m_Row, 1, TRV_MonExportFrame::Caption(report, limit).c_str(), m_Formats.Heading);
    m_Row += 2;
    const char* titles[] = {"Change Date", "Change Name", "Operation", "Size", "Owner"};
    for (uint16_t column = 0; column < (detailed ? 5 : 3); ++column)
        worksheet->WriteString(m_Row, static_cast<uint16_t>(column + 1), titles[column], m_Formats.ColumnTitle);
    ++m_Row;
    const tagTRV_MONITOR_CHANGE* newest = report->GetChangeList()->Last;
    return TRV_MonExportFrame::ForEachListedChange(
        m_Reporter, report, limit, [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
            const bool last = change == newest;
            TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
            worksheet->WriteAbsTime(m_Row, 1, change->ChangeTime, last ? m_Formats.DateLast : m_Formats.Date);
            worksheet->WriteString(m_Row, 2, fullName.c_str(), text);
            worksheet->WriteString(m_Row, 3, TRV_MonReport::GetChangeDescription(change), text);
            if (detailed) {
                if (change->Size == TRV_MON_SIZE_UNKNOWN)
                    worksheet->WriteString(m_Row, 4, "---", text);
                else
                    worksheet->WriteNumber(m_Row, 4, static_cast<double>(change->Size),
                                           last ? m_Formats.NumberLast : m_Formats.Number);
                worksheet->WriteString(m_Row, 5, TRV_MonExportFrame::OwnerText(change, "---"), text);
            }
            ++m_Row;
            return 1;
        });
}
