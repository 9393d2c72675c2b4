/*
 * Builds one workbook: Export() creates the file and the cell formats, lets ExportReport or
 * ExportReportFlat fill the sheets, then closes or discards it. Summary and category tables are
 * written directly; directory entries come from a TRV_SizeExportWalk that calls back into
 * TreeBlocks or FlatRows. All share m_Row, the zero-based next row of the current sheet, which
 * AddWorksheet resets, so sheets must be filled one after the other. m_Formats must be set before
 * the first sheet is added. The visitors return 1 to go on, 0 for a failure and TRV_SIZE_WALK_END
 * at the row cap.
 */
#include "size/export/TRV_SizeExporterXls.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The pie chart finds its data by this name, so AddWorksheet and the AddSeries call in
// ExportCategories have to use the same constant.
constexpr const char* kSummarySheet = "Summary";
constexpr const char* kResultsSheet = "Results";
constexpr const char* kCategory = "Disk Space Analysis";

// The index of an item in its directory's (sorted) entry list, counted on
// from a known earlier item so that a directory is walked once.
class EntryCounter {
public:
    // Must be called when a new directory starts; IndexOf would otherwise go on from an item of
    // the previous list.
    void Reset(TRV_SizeTree* node)
    {
        m_Node = node;
        m_Last = nullptr;
        m_Index = 0;
    }
    // Steps forward from the item of the last call, so items have to be asked for in list order,
    // and not twice. Items that were not asked for still count: after index 4, asking for the item
    // three links further gives 7. An item that is not found runs to the end of the list and gets
    // the number of items as its index.
    uint32_t IndexOf(const tagTRV_SIZE_LIST_ITEM* item)
    {
        const tagTRV_SIZE_LIST_ITEM* at = m_Last ? m_Last->Next : m_Node->GetItemList();
        uint32_t index = m_Last ? m_Index + 1 : 0;
        while (at && at != item) {
            at = at->Next;
            ++index;
        }
        m_Last = item;
        m_Index = index;
        return index;
    }

private:
    TRV_SizeTree* m_Node = nullptr;
    const tagTRV_SIZE_LIST_ITEM* m_Last = nullptr;
    uint32_t m_Index = 0;
};

}  // namespace

// Tree layouts: one block per directory on the "Results" sheet. The empty
// row that ends a block is counted when the next block starts.
class TRV_SizeExporterXls::TreeBlocks : public TRV_SizeExportWalk::Visitor {
public:
    TreeBlocks(TRV_SizeExporterXls* writer, TRV_SizeReport* report, TRV_XlsWorkbook* workbook,
               TRV_XlsWorksheet* sheet, int detailed)
        : m_Writer(writer), m_Report(report), m_Workbook(workbook), m_Sheet(sheet), m_Detailed(detailed)
    {
    }

    // Opens the block of a directory: heading, empty row, column titles. With m_Row at 10 the
    // heading goes to row 10, the titles to row 12 and the first entry to row 13; after three
    // entries m_Row is 16, and the next call moves on to 17, which leaves row 16 empty.
    int BeginDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* path) override
    {
        uint32_t& row = m_Writer->m_Row;
        // The flag is cleared with the step, so a run of empty directories after a block adds just
        // one gap row.
        if (m_BlockOpen) {
            ++row;
            m_BlockOpen = 0;
        }
        if (row >= m_Writer->GetRowCap())
            return TRV_SIZE_WALK_END;
        // An empty directory gets no heading, and m_BlockOpen stays 0 so that EntriesCut writes no
        // note for it.
        if (node->GetItemCount() == 0)
            return 1;
        const tagTRV_XLS_REPORT_FORMATS& f = m_Writer->m_Formats;
        if (!m_Sheet->WriteString(row, 1, *path ? path : "Disk Space Analysis Results", f.Heading))
            return m_Writer->WriteFailed(m_Workbook);
        row += 2;
        // The order of the titles has to match the column numbers in ExportEntry, and the counts
        // 10 and 7 below have to match the lengths of these arrays.
        static const char* const kCompact[] = {"Type", "Name", "Dirs", "Files", "Size", "Size (%)", "Last Modified"};
        static const char* const kDetailed[] = {"Type",  "Name",    "Dirs",          "Files",        "Size",
                                                "Size (%)", "Owner", "Created", "Last Modified", "Last Accessed"};
        const char* const* titles = m_Detailed ? kDetailed : kCompact;
        const uint16_t count = m_Detailed ? 10 : 7;
        for (uint16_t i = 0; i < count; ++i) {
            if (!m_Sheet->WriteString(row, static_cast<uint16_t>(1 + i), titles[i], f.ColumnTitle))
                return m_Writer->WriteFailed(m_Workbook);
        }
        ++row;
        m_BlockOpen = 1;
        m_Entries.Reset(node);
        return 1;
    }

    // Writes one entry as a row of the open block. The && chain stops at the first cell that
    // fails, and m_Row moves on only after a complete row.
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* /*directoryPath*/, uint32_t /*depth*/) override
    {
        uint32_t& row = m_Writer->m_Row;
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        const tagTRV_XLS_REPORT_FORMATS& f = m_Writer->m_Formats;
        // The last row of a block gets the closing formats. It is either the end of the list or
        // the entry at which the limit cuts it: with a limit of 100 that is index 99, as 99 + 1 >=
        // 100. This needs the same GetEntryLimit() that the walk was given, or the closing row
        // would land in the wrong place.
        const int last = !item->Next || m_Entries.IndexOf(item) + 1 >= m_Writer->GetEntryLimit();
        TRV_XlsFormat* text = last ? f.TextLast : f.Text;
        TRV_XlsFormat* number = last ? f.NumberLast : f.Number;
        TRV_XlsFormat* date = last ? f.DateLast : f.Date;
        const char* type = entry.IsDir ? (m_Detailed ? "Directory" : "Dir") : "File";
        // Sizes go in as double, the number type of a worksheet cell, which is exact for whole
        // numbers up to 2^53.
        int ok = m_Sheet->WriteString(row, 1, type, text) && m_Sheet->WriteString(row, 2, item->Name, text) &&
                 m_Sheet->WriteNumber(row, 3, entry.Dirs, number) && m_Sheet->WriteNumber(row, 4, entry.Files, number) &&
                 m_Sheet->WriteNumber(row, 5, static_cast<double>(entry.Space), number) &&
                 m_Sheet->WriteNumber(row, 6, entry.Percent, last ? f.DecimalLast : f.Decimal);
        if (m_Detailed) {
            ok = ok &&
                 m_Sheet->WriteString(row, 7, TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA),
                                      text) &&
                 m_Sheet->WriteAbsTime(row, 8, item->CreationDate, date) &&
                 m_Sheet->WriteAbsTime(row, 9, item->ModificationDate, date) &&
                 m_Sheet->WriteAbsTime(row, 10, item->LastAccessDate, date);
        } else {
            ok = ok && m_Sheet->WriteAbsTime(row, 7, item->ModificationDate, date);
        }
        if (!ok)
            return m_Writer->WriteFailed(m_Workbook);
        ++row;
        // Tested after the write, so the first entry of a block is written even when its heading
        // and titles have already passed the cap.
        return row >= m_Writer->GetRowCap() ? TRV_SIZE_WALK_END : 1;
    }

    // A block cut by the entries per directory says so in the row below it.
    int EntriesCut(TRV_SizeTree* /*node*/, const char* /*path*/, uint32_t /*depth*/, uint32_t shown,
                   uint32_t total) override
    {
        uint32_t& row = m_Writer->m_Row;
        // Without an open block there is no heading the note could belong to; at the cap the note
        // is dropped rather than written past the limit.
        if (!m_BlockOpen || row >= m_Writer->GetRowCap())
            return 1;
        const std::string note = TRV_FormatString("%lu of %lu entries", static_cast<unsigned long>(shown),
                                                  static_cast<unsigned long>(total));
        if (!m_Sheet->WriteString(row, 1, note.c_str(), m_Writer->m_Formats.Text))
            return m_Writer->WriteFailed(m_Workbook);
        ++row;
        return row >= m_Writer->GetRowCap() ? TRV_SIZE_WALK_END : 1;
    }

private:
    TRV_SizeExporterXls* m_Writer;
    TRV_SizeReport* m_Report;
    TRV_XlsWorkbook* m_Workbook;
    TRV_XlsWorksheet* m_Sheet;
    int m_Detailed;
    // 1 from the column titles until the next BeginDirectory: a block whose gap row is not yet
    // counted.
    int m_BlockOpen = 0;
    EntryCounter m_Entries;
};

// Flat layouts: one row per entry, no blocks.
class TRV_SizeExporterXls::FlatRows : public TRV_SizeExportWalk::Visitor {
public:
    FlatRows(TRV_SizeExporterXls* writer, TRV_SizeReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* sheet,
             int detailed)
        : m_Writer(writer), m_Report(report), m_Workbook(workbook), m_Sheet(sheet), m_Detailed(detailed)
    {
    }

    int BeginDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* /*path*/) override
    {
        return m_Writer->m_Row >= m_Writer->GetRowCap() ? TRV_SIZE_WALK_END : 1;
    }

    // Column numbers follow the title arrays in ExportReportFlat, where the path comes last:
    // column 9 in the detailed layout, 6 in the compact one. Rows use the plain formats only, as
    // there is no block to close.
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t /*depth*/) override
    {
        uint32_t& row = m_Writer->m_Row;
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        const tagTRV_XLS_REPORT_FORMATS& f = m_Writer->m_Formats;
        const std::string path = TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name);
        int ok = m_Sheet->WriteString(row, 1, entry.IsDir ? "Directory" : "File", f.Text) &&
                 m_Sheet->WriteNumber(row, 2, entry.Dirs, f.Number) && m_Sheet->WriteNumber(row, 3, entry.Files, f.Number) &&
                 m_Sheet->WriteNumber(row, 4, static_cast<double>(entry.Space), f.Number);
        if (m_Detailed) {
            ok = ok && m_Sheet->WriteAbsTime(row, 5, item->CreationDate, f.Date) &&
                 m_Sheet->WriteAbsTime(row, 6, item->ModificationDate, f.Date) &&
                 m_Sheet->WriteAbsTime(row, 7, item->LastAccessDate, f.Date) &&
                 m_Sheet->WriteString(row, 8, TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA),
                                      f.Text) &&
                 m_Sheet->WriteString(row, 9, path.c_str(), f.Text);
        } else {
            ok = ok && m_Sheet->WriteAbsTime(row, 5, item->ModificationDate, f.Date) &&
                 m_Sheet->WriteString(row, 6, path.c_str(), f.Text);
        }
        if (!ok)
            return m_Writer->WriteFailed(m_Workbook);
        ++row;
        return row >= m_Writer->GetRowCap() ? TRV_SIZE_WALK_END : 1;
    }

private:
    TRV_SizeExporterXls* m_Writer;
    TRV_SizeReport* m_Report;
    TRV_XlsWorkbook* m_Workbook;
    TRV_XlsWorksheet* m_Sheet;
    int m_Detailed;
};

// ---- the writer

TRV_SizeExporterXls::TRV_SizeExporterXls(TRV_SizeReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr)
{
}

// Without a user configuration the hard cap alone applies. With 1,048,576 rows and kBlockRows of 4
// it is 1,048,572: a block begun at row index 1,048,571 puts its first entry at 1,048,574, still
// inside the sheet. A setting of 50,000 stays as it is; one above the hard cap is cut to it.
uint32_t TRV_SizeExporterXls::GetRowCap() const
{
    // A block that starts just below the cap still writes its heading, an
    // empty row, its column titles and one entry: keep that inside the
    // sheet's last row.
    const uint32_t hardCap = TRV_XLS_MAX_ROWS - kBlockRows;
    const uint32_t setting = m_UserConfig ? m_UserConfig->GetExcelReportsMaxRow() : hardCap;
    return std::min(setting, hardCap);
}

uint32_t TRV_SizeExporterXls::GetLevelLimit() const
{
    return m_Reporter->GetExportLevels();
}

// The smaller of the reporter's setting and kMaxEntries: 20 stays 20, 1000 becomes 100.
uint32_t TRV_SizeExporterXls::GetEntryLimit() const
{
    return std::min(m_Reporter->GetFilesPerDir(), kMaxEntries);
}

// Returns 0 so that a caller can fail and report in one statement. The message carries the
// workbook's first error, and the flag is not cleared in this class, so one writer object reports
// at most one cell failure even when several callers pass it up.
int TRV_SizeExporterXls::WriteFailed(TRV_XlsWorkbook* workbook)
{
    if (!m_WriteFailureReported) {
        m_WriteFailureReported = 1;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterXls: cannot write worksheet cell - %s",
                   TRV_XlsWorkbook::GetErrorText(workbook->GetFirstError()));
    }
    return 0;
}

int TRV_SizeExporterXls::DoExport(TRV_SizeReport* report, const char* path)
{
    return Export(report, path, 0, "DoExport");
}

int TRV_SizeExporterXls::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    return Export(report, path, 1, "DoExportFlat");
}

// Runs a whole export. The null test matters for the helpers as well: the constructor accepts a
// missing reporter, but AddWorksheet, GetLevelLimit and GetEntryLimit use m_Reporter without a
// test.
int TRV_SizeExporterXls::Export(TRV_SizeReport* report, const char* path, int flat, const char* method)
{
    if (!m_Reporter || !report || !path)
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterXls::%s: cannot create Excel workbook file - %s", method, path);
        return 0;
    }
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(), config ? config->GetProductName() : "",
                           kCategory, kCategory);
    // Formats come first because AddWorksheet already writes cells with them. A failure in either
    // step discards the workbook, so a half-filled one is not closed into a finished file.
    if (!InitFormats(&workbook) || !(flat ? ExportReportFlat(report, &workbook) : ExportReport(report, &workbook))) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterXls::%s: cannot close Excel workbook file (ERR:%lu) - %s", method,
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_SizeExporterXls::InitFormats(TRV_XlsWorkbook* workbook)
{
    return workbook->AddReportFormats(&m_Formats);
}

// Adds a sheet and writes its title line in row 0: date and report title in column 1, product and
// version in column 4. On success m_Row is 2, so row 1 stays empty. The reset of m_Row means the
// previous sheet must be complete by now.
int TRV_SizeExporterXls::AddWorksheet(TRV_SizeReport* report, const char* name, TRV_XlsWorkbook* workbook,
                                      TRV_XlsWorksheet** worksheet)
{
    m_Row = 0;
    *worksheet = workbook->AddWorksheet(name);
    if (!*worksheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterXls::AddWorksheet: cannot add worksheet - %s", name);
        return 0;
    }
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    char date[64];
    TRV_GetDateStringEx("-", date, sizeof(date));
    char text[TRV_MAX_PATH];
    snprintf(text, sizeof(text), "%s - %s", date, report->GetReportTitle());
    char generator[TRV_MAX_NAME];
    snprintf(generator, sizeof(generator), "Generated By: %s v%s", config ? config->GetProductName() : "",
             TRV_HBK_PRODUCT_VERSION);
    if (!(*worksheet)->WriteString(0, 1, text, m_Formats.Title) ||
        !(*worksheet)->WriteString(0, 4, generator, m_Formats.Title))
        return WriteFailed(workbook);
    m_Row = 2;
    return 1;
}

// Writes the report's result fields as name and value rows. A failed cell gives 0 without a
// message; the callers report it through WriteFailed. Starting at row 2, the titles are in row 4
// and the fields begin at row 5; ten fields end at 14, "File Filter" is row 15 and m_Row is left
// at 17.
int TRV_SizeExporterXls::ExportSummary(TRV_SizeReport* report, TRV_XlsWorksheet* worksheet)
{
    if (!worksheet->WriteString(m_Row, 1, report->GetReportTitle(), m_Formats.Heading))
        return 0;
    m_Row += 2;
    if (!worksheet->WriteString(m_Row, 1, "Status", m_Formats.ColumnTitle) ||
        !worksheet->WriteString(m_Row, 2, "Value", m_Formats.ColumnTitle))
        return 0;
    ++m_Row;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be read is skipped and leaves no empty row, as m_Row has not moved
        // yet.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!worksheet->WriteString(m_Row, 1, field->GetName(), m_Formats.Text) ||
            !worksheet->WriteString(m_Row, 2, field->GetValue(), m_Formats.Text))
            return 0;
        ++m_Row;
    }
    if (!worksheet->WriteString(m_Row, 1, "File Filter", m_Formats.TextLast) ||
        !worksheet->WriteString(m_Row, 2, m_Reporter->IsFilterActive() ? "On" : "Off", m_Formats.TextLast))
        return 0;
    m_Row += 2;
    return 1;
}

// Writes the category table from m_Row on, in the report's own sorting order, and a pie chart
// under it when there are two or more categories.
int TRV_SizeExporterXls::ExportCategories(TRV_SizeReport* report, TRV_XlsWorkbook* workbook,
                                          TRV_XlsWorksheet* worksheet)
{
    TRV_SizeExportCategories categories(m_Reporter);
    if (!categories.Gather(report->GetSortingMode(), "TRV_ClsExporterXls::ExportCategories: Cannot alloc category list"))
        return 0;
    if (!worksheet->WriteString(m_Row, 1, categories.GetCaption(), m_Formats.Heading))
        return 0;
    m_Row += 2;
    const char* titles[] = {"Category", "Files", "Size", "Size (%)"};
    for (uint16_t i = 0; i < 4; ++i) {
        if (!worksheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), titles[i], m_Formats.ColumnTitle))
            return 0;
    }
    ++m_Row;
    const uint32_t firstRow = m_Row;
    uint32_t listed = 0;
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const int last = node->m_Next == nullptr;
        if (!worksheet->WriteString(m_Row, 1, category->Name, last ? m_Formats.TextLast : m_Formats.Text) ||
            !worksheet->WriteNumber(m_Row, 2, category->Files, last ? m_Formats.NumberLast : m_Formats.Number) ||
            !worksheet->WriteNumber(m_Row, 3, static_cast<double>(category->Space),
                                    last ? m_Formats.NumberLast : m_Formats.Number) ||
            !worksheet->WriteNumber(m_Row, 4, categories.Percent(category),
                                    last ? m_Formats.DecimalLast : m_Formats.Decimal))
            return 0;
        ++m_Row;
        ++listed;
    }
    // With five categories from row 20, lastRow is 24 and the chart is placed at row 27. With an
    // empty list lastRow would lie before firstRow; the test on listed keeps that range from being
    // used.
    const uint32_t lastRow = m_Row - 1;
    ++m_Row;
    if (listed > 1) {
        TRV_XlsChart* chart = workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(categories.GetCaption());
        // Columns 1 and 3 are the category names and their sizes in the table above.
        if (!chart->AddSeries(kSummarySheet, firstRow, lastRow, 1, 3, categories.GetCaption()))
            return 0;
        chart->SetStyle(10);
        if (!worksheet->InsertChart(lastRow + 3, 1, chart, 0, 0, 1.5, 1.4))
            return 0;
    }
    return 1;
}

int TRV_SizeExporterXls::ExportReport(TRV_SizeReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_XlsWorksheet* summary = nullptr;
    if (!AddWorksheet(report, kSummarySheet, workbook, &summary))
        return 0;
    if (!summary->SetColumn(0, 0, 3) || !summary->SetColumn(1, 1, 40) || !summary->SetColumn(2, 4, 20) ||
        !ExportSummary(report, summary))
        return WriteFailed(workbook);
    // A category block that cannot be made is left out; a failed cell write
    // still fails the workbook when it is closed.
    if (TRV_SizeExportCategories::HasCategories(m_Reporter))
        ExportCategories(report, workbook, summary);

    TRV_XlsWorksheet* results = nullptr;
    if (!AddWorksheet(report, kResultsSheet, workbook, &results))
        return 0;
    const int detailed = m_Reporter->GetReportMode() == TRV_SIZE_MODE_DETAILED_TREE;
    // Column 0 gets no cells and serves as a narrow margin. The wider date columns are 8 to 10 in
    // the detailed layout and 7 in the compact one.
    if (!results->SetColumn(0, 0, 3) || !results->SetColumn(1, 1, 10) || !results->SetColumn(2, 2, 40) ||
        !(detailed ? results->SetColumn(3, 7, 16) && results->SetColumn(8, 10, 20)
                   : results->SetColumn(3, 6, 16) && results->SetColumn(7, 7, 20)))
        return WriteFailed(workbook);
    TreeBlocks blocks(this, report, workbook, results, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &blocks, TRV_SIZE_WALK_COUNT_EXAMINED);
    // The walk has to use the capped limit, not the reporter's own, to agree with the closing row
    // that TreeBlocks works out.
    walk.SetLimits(GetLevelLimit(), GetEntryLimit());
    return walk.Run();
}

int TRV_SizeExporterXls::ExportReportFlat(TRV_SizeReport* report, TRV_XlsWorkbook* workbook)
{
    TRV_XlsWorksheet* sheet = nullptr;
    if (!AddWorksheet(report, kResultsSheet, workbook, &sheet))
        return 0;
    if (!ExportSummary(report, sheet))
        return WriteFailed(workbook);
    const int detailed = m_Reporter->GetReportMode() == TRV_SIZE_MODE_DETAILED_FLAT;
    const std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
    // The roots are named in the heading only when there are any, so an empty text leaves no
    // dangling " - ".
    const std::string title = root.empty() ? std::string("Disk Space Usage") : "Disk Space Usage - " + root;
    if (!sheet->WriteString(m_Row, 1, title.c_str(), m_Formats.Heading))
        return WriteFailed(workbook);
    m_Row += 2;
    if (!sheet->SetColumn(0, 0, 3) ||
        !(detailed ? sheet->SetColumn(1, 8, 20) && sheet->SetColumn(9, 9, 80)
                   : sheet->SetColumn(1, 5, 20) && sheet->SetColumn(6, 6, 80)))
        return WriteFailed(workbook);
    // FlatRows writes its cells in this order; a change here needs the same change there, in count
    // and in the column widths above.
    static const char* const kCompact[] = {"Type", "Dirs", "Files", "Size", "Last Modified", "Name"};
    static const char* const kDetailed[] = {"Type",          "Dirs",          "Files", "Size", "Created",
                                            "Last Modified", "Last Accessed", "Owner", "Name"};
    const char* const* titles = detailed ? kDetailed : kCompact;
    const uint16_t count = detailed ? 9 : 6;
    for (uint16_t i = 0; i < count; ++i) {
        if (!sheet->WriteString(m_Row, static_cast<uint16_t>(1 + i), titles[i], m_Formats.ColumnTitle))
            return WriteFailed(workbook);
    }
    ++m_Row;
    FlatRows rows(this, report, workbook, sheet, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &rows, TRV_SIZE_WALK_COUNT_EXAMINED);
    walk.SetLimits(GetLevelLimit(), GetEntryLimit());
    return walk.Run();
}
