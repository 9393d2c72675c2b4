#include "dup/export/TRV_DupExporterXls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorksheet.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportSummary.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kSummarySheet = "Summary";
constexpr const char* kSetsSheet = "Duplicate File Sets";
constexpr const char* kFilesSheet = "Duplicate Files";
constexpr const char* kCategory = "Duplicate Files";

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

TRV_DupExporterXls::TRV_DupExporterXls(TRV_DupReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr), m_Row(0), m_Formats()
{
    m_Valid = 1;
}

TRV_DupExporterXls::~TRV_DupExporterXls() = default;

uint32_t TRV_DupExporterXls::GetMaxRow() const
{
    // The sheet's own last row bounds any setting.
    const uint32_t setting = m_UserConfig ? m_UserConfig->GetExcelReportsMaxRow() : TRV_XLS_MAX_ROWS;
    return std::min(setting, TRV_XLS_MAX_ROWS - 1);
}

int TRV_DupExporterXls::DoExport(TRV_DupReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupExporterXls::DoExport: cannot create Excel workbook file - %s", path);
        return 0;
    }
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(), config ? config->GetProductName() : "",
                           kCategory, kCategory);
    if (!InitFormats(&workbook) || !ExportReport(report, &workbook)) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupExporterXls::DoExport: cannot close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_DupExporterXls::InitFormats(TRV_XlsWorkbook* workbook)
{
    return workbook->AddReportFormats(&m_Formats);
}

int TRV_DupExporterXls::AddWorksheet(TRV_DupReport* report, const char* name, TRV_XlsWorkbook* workbook,
                                     TRV_XlsWorksheet** worksheet)
{
    *worksheet = TRV_ExportSummary::AddTitledSheet(workbook, name, m_Formats, m_Reporter->GetConfig(),
                                                   report->GetReportTitle(), "TRV_DupExporterXls", &m_Row, 3);
    return *worksheet ? 1 : 0;
}

int TRV_DupExporterXls::ExportReport(TRV_DupReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    TRV_XlsWorksheet* summary = nullptr;
    if (!AddWorksheet(report, kSummarySheet, workbook, &summary))
        return 0;
    summary->SetColumn(0, 0, 3);
    summary->SetColumn(1, 1, 40);
    summary->SetColumn(2, 4, 20);
    ExportSummary(report, summary);
    // A category table that cannot be made is left out.
    if (frame.HasCategories())
        ExportCategories(report, workbook, summary);

    TRV_XlsWorksheet* sets = nullptr;
    if (!AddWorksheet(report, kSetsSheet, workbook, &sets))
        return 0;
    sets->SetColumn(0, 0, 3);
    sets->SetColumn(1, 1, 60);
    sets->SetColumn(2, 4, 20);
    ExportSetList(report, sets);

    if (m_Reporter->GetReportMode() != TRV_DUP_MODE_DETAILED)
        return 1;
    TRV_XlsWorksheet* files = nullptr;
    if (!AddWorksheet(report, kFilesSheet, workbook, &files))
        return 0;
    files->SetColumn(0, 0, 3);
    files->SetColumn(1, 1, 60);
    files->SetColumn(2, 4, 20);
    return ExportFileList(report, TRV_DUP_XLS_SET_LIMIT, TRV_DUP_XLS_ROW_BUDGET, files);
}

int TRV_DupExporterXls::ExportSummary(TRV_DupReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report, m_Reporter->IsFilterActive());
    return 1;
}

int TRV_DupExporterXls::ExportCategories(TRV_DupReport* report, TRV_XlsWorkbook* workbook,
                                         TRV_XlsWorksheet* worksheet)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "TRV_DupExporterXls::ExportCategories: Cannot alloc category list"))
        return 0;
    return categories->WriteXls(workbook, worksheet, kSummarySheet, m_Formats, &m_Row, "Duplicate Files", 3);
}

int TRV_DupExporterXls::ExportSetList(TRV_DupReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    const uint32_t maxSet = frame.GetMaxSet();
    const uint32_t shown = frame.GetShown(maxSet);
    if (shown == 0)
        return 1;
    const std::string caption =
        TRV_FormatString("%s Duplicate File Sets:", TRV_DupExportFrame::SetCount(shown, frame.GetTotal()).c_str());
    worksheet->WriteString(m_Row, 1, caption.c_str(), m_Formats.Heading);
    m_Row += 2;
    const char* titles[] = {"Original File", "Files", "File Size", "Disk Space"};
    for (uint16_t i = 0; i < 4; ++i)
        worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), titles[i], m_Formats.ColumnTitle);
    ++m_Row;
    const uint32_t maxRow = GetMaxRow();
    const auto* tail = report->GetSetList()->GetTail();
    return frame.ForEachSet(maxSet, [&](TRV_DupSet* set, uint32_t, uint32_t written) {
        const int last = (tail && set == tail->m_Item) || written + 1 == maxSet;
        TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
        TRV_XlsFormat* number = last ? m_Formats.NumberLast : m_Formats.Number;
        const std::string path = frame.FullName(TRV_DupExportFrame::StandsFor(set));
        worksheet->WriteString(m_Row, 1, path.c_str(), text);
        worksheet->WriteNumber(m_Row, 2, set->GetFileCount(), number);
        worksheet->WriteNumber(m_Row, 3, static_cast<double>(set->GetFileSize()), number);
        worksheet->WriteNumber(m_Row, 4, static_cast<double>(set->GetDiskSpace()), number);
        ++m_Row;
        return m_Row >= maxRow ? TRV_DUP_VISIT_STOP : 1;
    });
}

int TRV_DupExporterXls::ExportFileList(TRV_DupReport* report, uint32_t setLimit, uint32_t rowBudget,
                                       TRV_XlsWorksheet* worksheet)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    const uint32_t shown = frame.GetShown(setLimit);
    if (shown == 0)
        return 1;
    const uint32_t maxRow = GetMaxRow();
    const int filter = m_Reporter->IsFilterActive();
    uint32_t written = 0;
    for (auto* node = report->GetSetList()->GetHead(); node && written < setLimit; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        if (!set || (filter && !set->IsFiltered()))
            continue;
        // A block that would not fit in the budget ends the sheet before it.
        if (static_cast<uint64_t>(rowBudget) < static_cast<uint64_t>(set->GetFileCount()) + 3 + m_Row)
            break;
        ++written;
        const uint32_t count = set->GetFileCount();
        const std::string caption =
            TRV_FormatString("Set #%lu - %lu File%s, %s Disk Space", static_cast<unsigned long>(written),
                             static_cast<unsigned long>(count), count == 1 ? "" : "s",
                             SizeText(set->GetDiskSpace()).c_str());
        worksheet->WriteString(m_Row, 1, caption.c_str(), m_Formats.Heading);
        m_Row += 2;
        const char* titles[] = {"File Name", "Original File", "File Size", "Last Modified"};
        for (uint16_t i = 0; i < 4; ++i)
            worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), titles[i], m_Formats.ColumnTitle);
        ++m_Row;
        bool full = false;
        for (auto* f = set->GetFileList()->GetHead(); f; f = f->m_Next) {
            const TRV_DupFile* file = f->m_Item;
            const int last = f->m_Next == nullptr;
            const std::string path = frame.FullName(file);
            worksheet->WriteString(m_Row, 1, path.c_str(), last ? m_Formats.TextLast : m_Formats.Text);
            worksheet->WriteString(m_Row, 2, file == set->GetOriginalFile() ? "Yes" : "---",
                                   last ? m_Formats.TextLast : m_Formats.Text);
            worksheet->WriteNumber(m_Row, 3, static_cast<double>(set->GetFileSize()),
                                   last ? m_Formats.NumberLast : m_Formats.Number);
            worksheet->WriteAbsTime(m_Row, 4, file->GetModificationDate(), last ? m_Formats.DateLast : m_Formats.Date);
            ++m_Row;
            if (m_Row >= maxRow) {
                full = true;
                break;
            }
        }
        if (full)
            break;
        ++m_Row;
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<double>(written) / shown * 100.0));
    }
    return 1;
}
