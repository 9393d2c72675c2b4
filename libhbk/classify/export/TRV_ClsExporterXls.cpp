#include "classify/export/TRV_ClsExporterXls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportSummary.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kSummarySheet = "Summary";
constexpr const char* kCategoriesSheet = "Categories";
constexpr const char* kFilesSheet = "Files";
constexpr const char* kCategory = "File Classification";
constexpr const char* kKeywords = "File Classification, Disk Space Analysis";
constexpr const char* kTableTitles[] = {"Category", "Files", "Size", "Size (%)"};
constexpr const char* kFileTitles[] = {"File Name", "File Size", "File Size (%)", "Owner",
                                       "Created",   "Last Modified", "Last Accessed"};

double Percent(uint64_t part, uint64_t whole)
{
    return part && whole ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
}

}  // namespace

TRV_ClsExporterXls::TRV_ClsExporterXls(TRV_ClsReporter* reporter)
    : m_Reporter(reporter),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_Filter(reporter ? reporter->IsFilterActive() : 0),
      m_Row(0),
      m_Formats()
{
    m_Valid = 1;
}

TRV_ClsExporterXls::~TRV_ClsExporterXls() = default;

uint32_t TRV_ClsExporterXls::GetMaxRow() const
{
    const uint32_t setting = m_UserConfig ? m_UserConfig->GetExcelReportsMaxRow() : TRV_XLS_MAX_ROWS;
    return std::min(setting, TRV_XLS_MAX_ROWS - 1);
}

uint32_t TRV_ClsExporterXls::Files(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterFiles() : group->GetFileCount();
}

uint64_t TRV_ClsExporterXls::Space(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterSpace() : group->GetTotalSize();
}

int TRV_ClsExporterXls::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    m_Row = 0;
    m_Classes.clear();
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterXls::DoExport: cannot create Excel workbook file - %s", path);
        return 0;
    }
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(), config ? config->GetProductName() : "",
                           kCategory, kKeywords);
    if (!workbook.AddReportFormats(&m_Formats) || !ExportReport(report, &workbook)) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterXls::DoExport: cannot close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_ClsExporterXls::AddWorksheet(TRV_ClsReport* report, const char* name, TRV_XlsWorkbook* workbook,
                                     TRV_XlsWorksheet** worksheet)
{
    *worksheet = TRV_ExportSummary::AddTitledSheet(workbook, name, m_Formats, m_Reporter->GetConfig(),
                                                   report->GetReportTitle(), "TRV_ClsExporterXls", &m_Row, 3);
    return *worksheet ? 1 : 0;
}

int TRV_ClsExporterXls::ExportReport(TRV_ClsReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_XlsWorksheet* summary = nullptr;
    if (!AddWorksheet(report, kSummarySheet, workbook, &summary))
        return 0;
    summary->SetColumn(0, 0, 3);
    summary->SetColumn(1, 1, 40);
    summary->SetColumn(2, 4, 20);
    ExportSummary(report, summary);
    if (TRV_ExportCategories::HasCategories(m_Reporter->GetCategories()) &&
        !ExportCategories(report, workbook, summary))
        return 0;

    TRV_XlsWorksheet* categories = nullptr;
    if (!AddWorksheet(report, kCategoriesSheet, workbook, &categories))
        return 0;
    categories->SetColumn(0, 0, 3);
    categories->SetColumn(1, 1, 48);
    categories->SetColumn(2, 4, 20);
    const int grouped = report->GetExportGroup() ? ExportGroup(report, report->GetExportGroup(), 0, categories)
                                                 : ExportGroups(report, categories);
    if (!grouped)
        return 0;

    if (m_Reporter->GetReportMode() != TRV_CLS_MODE_FULL_FILES)
        return 1;
    TRV_XlsWorksheet* files = nullptr;
    if (!AddWorksheet(report, kFilesSheet, workbook, &files))
        return 0;
    files->SetColumn(0, 0, 3);
    files->SetColumn(1, 1, 60);
    files->SetColumn(2, 4, 16);
    files->SetColumn(5, 7, 24);
    return ExportFiles(report, std::min(m_Reporter->GetFilesPerClass(), TRV_CLS_XLS_MAX_FILES), files);
}

int TRV_ClsExporterXls::ExportSummary(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report, m_Filter);
    return 1;
}

int TRV_ClsExporterXls::ExportCategories(TRV_ClsReport* report, TRV_XlsWorkbook* workbook,
                                         TRV_XlsWorksheet* worksheet)
{
    TRV_ClsReporter* reporter = m_Reporter;
    TRV_ExportCategories categories(
        reporter->GetCategories(), reporter->GetCatSpace(),
        [reporter](tagTRV_CLS_CATEGORY** array, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title,
                   uint32_t length, int all) { return reporter->FillExpCats(array, count, list, title, length, all); });
    if (!categories.Gather(report->GetSortingMode(), "TRV_ClsExporterXls::ExportCategories: Cannot alloc category list"))
        return 0;
    return categories.WriteXls(workbook, worksheet, kSummarySheet, m_Formats, &m_Row, kTableTitles[1], 3);
}

void TRV_ClsExporterXls::WriteRow(TRV_XlsWorksheet* worksheet, const char* name, uint32_t files, uint64_t space,
                                  uint64_t whole, int last)
{
    worksheet->WriteString(m_Row, 1, name, last ? m_Formats.TextLast : m_Formats.Text);
    worksheet->WriteNumber(m_Row, 2, files, last ? m_Formats.NumberLast : m_Formats.Number);
    worksheet->WriteNumber(m_Row, 3, static_cast<double>(space), last ? m_Formats.NumberLast : m_Formats.Number);
    worksheet->WriteNumber(m_Row, 4, Percent(space, whole), last ? m_Formats.DecimalLast : m_Formats.Decimal);
    ++m_Row;
}

int TRV_ClsExporterXls::ExportGroups(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_ClsResultsModule* results = report->GetResultsModule();
    TRV_ClsSortGroupList(results->GetGroupList(), report->GetSortingMode(), m_Filter);
    const uint64_t whole = m_Filter ? results->GetFilterSpace() : results->GetTotalSpace();
    worksheet->WriteString(m_Row, 1, "File Classification Results", m_Formats.Heading);
    ++m_Row;
    for (uint16_t i = 0; i < 4; ++i)
        worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), kTableTitles[i], m_Formats.ColumnTitle);
    ++m_Row;
    for (auto* node = results->GetGroupList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsGroup* group = node->m_Item;
        if (group && Files(group))
            WriteRow(worksheet, group->GetGroupName(), Files(group), Space(group), whole, node->m_Next == nullptr);
    }
    ++m_Row;
    const uint32_t levels = m_Reporter->GetExportLevels();
    if (levels == 0 || levels == 1)
        return 1;
    for (auto* node = results->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        if (node->m_Item && Files(node->m_Item) && !ExportGroup(report, node->m_Item, 0, worksheet))
            return 0;
    }
    return 1;
}

int TRV_ClsExporterXls::ExportGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint32_t level,
                                    TRV_XlsWorksheet* worksheet)
{
    if (level >= m_Reporter->GetExportLevels() || m_Row >= GetMaxRow() || !Files(group) ||
        (!group->GetGroupCount() && !group->GetClassCount()))
        return 1;
    const uint64_t whole = Space(group);
    worksheet->WriteString(m_Row, 1, group->GetGroupName(), m_Formats.Heading);
    m_Row += 2;
    for (uint16_t i = 0; i < 4; ++i)
        worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), kTableTitles[i], m_Formats.ColumnTitle);
    ++m_Row;
    if (group->GetGroupCount()) {
        group->SortGroupList(report->GetSortingMode(), m_Filter);
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsGroup* sub = node->m_Item;
            if (sub && Files(sub))
                WriteRow(worksheet, sub->GetGroupName(), Files(sub), Space(sub), whole,
                         node->m_Next == nullptr && !group->GetClassCount());
        }
    }
    if (group->GetClassCount()) {
        group->SortClassList(report->GetSortingMode(), m_Filter);
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsClass* cls = node->m_Item;
            const uint32_t files = cls ? (m_Filter ? cls->GetFilterFiles() : cls->GetFileCount()) : 0;
            if (!files)
                continue;
            WriteRow(worksheet, cls->GetClassName(), files, m_Filter ? cls->GetFilterSpace() : cls->GetTotalSize(),
                     whole, node->m_Next == nullptr);
            m_Classes.push_back(cls);
        }
    }
    ++m_Row;
    for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        if (node->m_Item && Files(node->m_Item) && !ExportGroup(report, node->m_Item, level + 1, worksheet))
            return 0;
    }
    return 1;
}

int TRV_ClsExporterXls::ExportFiles(TRV_ClsReport* report, uint32_t maxFiles, TRV_XlsWorksheet* worksheet)
{
    if (m_Row >= GetMaxRow() || m_Classes.empty() || m_Reporter->GetFilesPerClass() == 0)
        return 1;
    TRV_List<TRV_ClsResultsClass*> sorted;
    for (TRV_ClsResultsClass* cls : m_Classes)
        sorted.AddItemToTail(cls, cls->GetClassName());
    TRV_ClsSortClassList(&sorted, report->GetSortingMode(), m_Filter);
    const uint32_t total = static_cast<uint32_t>(m_Classes.size());
    uint32_t done = 0;
    for (auto* node = sorted.GetHead(); node; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        TRV_ClsResultsClass* cls = node->m_Item;
        const uint32_t files = m_Filter ? cls->GetFilterFiles() : cls->GetFileCount();
        if (files && !ExportClassFiles(report, cls, maxFiles, worksheet))
            return 0;
        ++done;
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(done) * 100 / total));
        if (m_Row >= GetMaxRow())
            break;
    }
    return 1;
}

int TRV_ClsExporterXls::ExportClassFiles(TRV_ClsReport* report, TRV_ClsResultsClass* cls, uint32_t maxFiles,
                                         TRV_XlsWorksheet* worksheet)
{
    TRV_HbkFilePool* pool = cls->GetFilePool();
    if (m_Row >= GetMaxRow() || !pool)
        return 1;
    const uint32_t n = m_Filter ? cls->GetFilterFiles() : pool->GetFileCount();
    const uint64_t space = m_Filter ? cls->GetFilterSpace() : cls->GetTotalSize();
    const uint32_t count = std::min(n, maxFiles);
    if (!count)
        return 1;
    pool->SortFileList();
    const std::string caption =
        TRV_FormatString("%s - %lu of %lu File%s", cls->GetClassName(), static_cast<unsigned long>(count),
                         static_cast<unsigned long>(n), n < 2 ? "" : "s");
    worksheet->WriteString(m_Row, 1, caption.c_str(), m_Formats.Heading);
    ++m_Row;
    for (uint16_t i = 0; i < 7; ++i)
        worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), kFileTitles[i], m_Formats.ColumnTitle);
    ++m_Row;
    const int showUsers = report->GetShowUsers();
    const TRV_UserList* users = report->GetUserList();
    const uint32_t maxRow = GetMaxRow();
    uint32_t written = 0;
    for (auto* node = pool->GetFileList()->GetHead(); node && written < count; node = node->m_Next) {
        if (m_Reporter->IsStopRequested() || m_Row + 1 >= maxRow)
            break;
        const tagTRV_HBK_FILE_EX* file = node->m_Item;
        if (!file || (m_Filter && !file->Filter))
            continue;
        const char* dir = report->GetPathHash()->GetPath(file->PathId);
        if (!dir) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid path id - %ld for file - %s", static_cast<long>(file->PathId),
                       file->FileName ? file->FileName : "");
            return 0;
        }
        char fullName[TRV_MAX_PATH];
        report->GetPathHash()->BuildFullName(file->PathId, file->FileName, fullName, sizeof(fullName));
        TRV_UserInfo* owner = nullptr;
        const bool withOwner = showUsers && file->UserId != 0 && file->UserId != TRV_HBK_NO_OWNER && users &&
                               users->GetUserInfo(file->UserId, &owner) && owner;
        const int last = node->m_Next == nullptr || written + 1 == count;
        TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
        TRV_XlsFormat* number = last ? m_Formats.NumberLast : m_Formats.Number;
        TRV_XlsFormat* date = last ? m_Formats.DateLast : m_Formats.Date;
        worksheet->WriteString(m_Row, 1, fullName, text);
        worksheet->WriteNumber(m_Row, 2, static_cast<double>(file->Size), number);
        worksheet->WriteNumber(m_Row, 3, Percent(file->Size, space), last ? m_Formats.DecimalLast : m_Formats.Decimal);
        worksheet->WriteString(m_Row, 4, withOwner ? owner->GetUserName() : "NA", text);
        worksheet->WriteAbsTime(m_Row, 5, file->FileDate.CreationDate, date);
        worksheet->WriteAbsTime(m_Row, 6, file->FileDate.ModificationDate, date);
        worksheet->WriteAbsTime(m_Row, 7, file->FileDate.LastAccessDate, date);
        ++m_Row;
        ++written;
    }
    ++m_Row;
    return 1;
}
