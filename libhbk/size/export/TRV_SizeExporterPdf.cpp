/*
 * Lays a disk space report out as a PDF, either with one table per directory or with a single
 * table of all entries. Both exports set up the document, write the summary and then run a walk
 * that calls back a visitor, which turns each entry into a table row. The visitors hold borrowed
 * pointers to the exporter, the report and the document, so those must outlive the walk. Callbacks
 * return 0 to fail, and the exports pass that on. The document is saved as the last step, after
 * the last table has been closed.
 */
#include "size/export/TRV_SizeExporterPdf.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfStatusFrame.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportPdf.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

using TableMessages = tagTRV_PDF_TABLE_MESSAGES;
using Column = tagTRV_PDF_COLUMN;

constexpr const char* kKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";
// Bar width handed to AddDataProgress for the "Size (%)" cells. It has to stay below the 80 given
// to that column in TreeTables::BeginDirectory, so change the two together.
constexpr uint32_t kBarWidth = 68;

// The texts follow the member order of the struct: open header, close header, open row, close row,
// close table.
const TableMessages kSummaryMessages = {
    "TRV_SizeExporterPdf::ExportSummary: Cannot open PDF table header.",
    "TRV_SizeExporterPdf::ExportSummary: Cannot close PDF table header.",
    "TRV_SizeExporterPdf::ExportSummary: Cannot open PDF table row.",
    "TRV_SizeExporterPdf::ExportSummary: Cannot close PDF table row.",
    "TRV_SizeExporterPdf::ExportSummary: Cannot close PDF table."};
const TableMessages kCompactMessages = {
    "TRV_SizeExporterPdf::ExportSizeTreeCompact: Cannot open PDF table header.",
    "Cannot close PDF table header.",
    "TRV_SizeExporterPdf::ExportSizeTreeCompact: Cannot open PDF table row.",
    "TRV_SizeExporterPdf::ExportSizeTreeCompact: Cannot close PDF table row.",
    "TRV_SizeExporterPdf::ExportSizeTreeCompact: Cannot close PDF table."};
const TableMessages kFullMessages = {
    "TRV_SizeExporterPdf::ExportSizeTreeFull: Cannot open PDF table header.",
    "TRV_SizeExporterPdf::ExportSizeTreeFull: Cannot close PDF table header.",
    "TRV_SizeExporterPdf::ExportSizeTreeFull: Cannot open PDF table row.",
    "TRV_SizeExporterPdf::ExportSizeTreeFull: Cannot close PDF table row.",
    "TRV_SizeExporterPdf::ExportSizeTreeFull: Cannot close PDF table."};
// The row texts are null because FlatRows reports row failures with kFullMessages or
// kCompactMessages. DoExportFlat itself uses this table for the header and for closing.
const TableMessages kFlatMessages = {
    "TRV_SizeExporterPdf::DoExportFlat: Cannot open PDF table header.",
    "TRV_SizeExporterPdf::DoExportFlat: Cannot close PDF table header.",
    nullptr, nullptr,
    "TRV_SizeExporterPdf::DoExportFlat: Cannot close PDF table."};

// Returns an owned copy, since the local buffer dies with the call. Callers that pass
// SizeText(...).c_str() straight into a cell call are fine, because the temporary lives until the
// end of that full expression.
std::string SizeText(uint64_t bytes)
{
    char text[64];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

// ---- the walk visitors

// Tree layouts: one table per directory. A directory's table is closed when
// the next one starts (or after the walk), which draws the same sequence of
// blocks as closing it before its subdirectories.
class TRV_SizeExporterPdf::TreeTables : public TRV_SizeExportWalk::Visitor {
public:
    // The flag picks the column set and the message texts together. m_Messages binds to one of two
    // namespace constants, so the reference stays valid for the life of the visitor.
    TreeTables(TRV_SizeExporterPdf* writer, TRV_SizeReport* report, TRV_PdfDocument* document, int detailed)
        : m_Writer(writer),
          m_Report(report),
          m_Document(document),
          m_Detailed(detailed),
          m_Messages(detailed ? kFullMessages : kCompactMessages)
    {
    }

    // Runs once per directory, and the order of steps matters: the page limit first, then the
    // category chart, then closing the previous table, then opening the new one. The chart is
    // drawn when the first directory arrives, while no table is open yet, so it lands between the
    // summary and the first directory table.
    int BeginDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* path) override
    {
        // Checked before anything is drawn for this directory, so a document already at the limit
        // gets neither a chart nor a new table. The previous directory's table is still open at
        // this point and is closed by the Finish call in DoExport.
        if (m_Writer->IsPageLimitReached(m_Document))
            return TRV_SIZE_WALK_END;
        if (IsFirstDirectory() && TRV_SizeExportCategories::HasCategories(m_Writer->m_Reporter) &&
            !m_Writer->ExportCategories(m_Report, m_Document))
            return 0;
        if (!Finish())
            return 0;
        // Restarted with every table, so that the note in EntriesCut counts the files of this
        // directory's rows alone.
        m_ShownFiles = 0;
        // path must not be null. An empty one gets the fixed title instead of a blank heading.
        m_Table = std::make_unique<TRV_PdfTable>(m_Document, *path ? path : "Disk Space Usage", 1);
        // The width is derived from the same format that ExportEntry uses for its date cells, so
        // column and text stay matched if GetDateFormat changes.
        const uint32_t date = TRV_GetPdfDateColWidth(m_Writer->GetDateFormat());
        std::vector<Column> columns = {{32, "Type"}, {0, "Name"}};
        if (m_Detailed) {
            columns.push_back({date, "Created"});
            columns.push_back({date, "Last Modified"});
            // Owner takes the place of "Last Accessed" instead of being added, so the detailed
            // table has nine columns either way. EntriesCut relies on that count.
            columns.push_back(m_Report->GetShowUsers() ? Column{100, "Owner"} : Column{date, "Last Accessed"});
        } else {
            columns.push_back({date, "Last Modified"});
        }
        columns.insert(columns.end(), {{60, "Dirs"}, {60, "Files"}, {70, "Size"}, {80, "Size (%)"}});
        return TRV_ExportPdf::MakeHeader(m_Table.get(), columns, m_Messages);
    }

    // Cells must be added in the column order set up by BeginDirectory. The ok chain
    // short-circuits, so after a failed cell no further cell is added to the row.
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* /*directoryPath*/, uint32_t /*depth*/) override
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        const uint32_t format = m_Writer->GetDateFormat();
        TRV_PdfTable* table = m_Table.get();
        if (!table->OpenRow())
            return TRV_ExportPdf::Fail(m_Messages.OpenRow);
        int ok = table->AddDataText(entry.IsDir ? "Dir" : "File") && table->AddDataText(item->Name);
        if (m_Detailed) {
            ok = ok && table->AddDataText(TRV_SizeExportEntry::FormatDate(item->CreationDate, format).c_str()) &&
                 table->AddDataText(TRV_SizeExportEntry::FormatDate(item->ModificationDate, format).c_str());
            if (m_Report->GetShowUsers())
                ok = ok && table->AddDataText(
                               TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA));
            else
                ok = ok && table->AddDataText(TRV_SizeExportEntry::FormatDate(item->LastAccessDate, format).c_str());
        } else {
            ok = ok && table->AddDataText(TRV_SizeExportEntry::FormatDate(item->ModificationDate, format).c_str());
        }
        ok = ok && table->AddDataString("%" PRIu32, entry.Dirs) && table->AddDataString("%" PRIu32, entry.Files) &&
             table->AddDataText(SizeText(entry.Space).c_str()) && table->AddDataProgress(kBarWidth, entry.Percent);
        // A failed cell and a failed close end here alike, so the close-row text can also mean
        // that a cell could not be added.
        if (!ok || !table->CloseRow())
            return TRV_ExportPdf::Fail(m_Messages.CloseRow);
        // Counted only once the row is complete. Rows holding 3, 10 and 1 files leave 14 here,
        // which EntriesCut hands to CutNote.
        m_ShownFiles += entry.Files;
        return 1;
    }

    // A table cut by the entries per directory ends with a row that says
    // so (in its Name column).
    int EntriesCut(TRV_SizeTree* node, const char* /*path*/, uint32_t /*depth*/, uint32_t shown,
                   uint32_t total) override
    {
        TRV_PdfTable* table = m_Table.get();
        // Without an open table there is nowhere to put the note, and that is not treated as an
        // error.
        if (!table)
            return 1;
        const int filterActive = m_Writer->m_Reporter && m_Writer->m_Reporter->IsFilterActive();
        const std::string note = TRV_SizeExportEntry::CutNote(node, filterActive, shown, total, m_ShownFiles);
        if (!table->OpenRow())
            return TRV_ExportPdf::Fail(m_Messages.OpenRow);
        // The Type cell stays empty, which puts the note in the second column, Name.
        int ok = table->AddDataText("") && table->AddDataText(note.c_str());
        // The date columns, then Dirs, Files, Size and Size (%) stay empty.
        for (int column = 0; ok && column < (m_Detailed ? 3 : 1) + 4; ++column)
            ok = table->AddDataText("");
        if (!ok || !table->CloseRow())
            return TRV_ExportPdf::Fail(m_Messages.CloseRow);
        return 1;
    }

    // Closes the open table.
    int Finish()
    {
        // Makes the call harmless before the first directory and after a walk that opened no
        // table, so callers need not check.
        if (!m_Table)
            return 1;
        // Ownership moves to a local first, so m_Table is null even when Close fails. A second
        // Finish then does nothing instead of closing the same table twice, and the table is
        // destroyed on return.
        std::unique_ptr<TRV_PdfTable> table = std::move(m_Table);
        return table->Close() ? 1 : TRV_ExportPdf::Fail(m_Messages.Close);
    }

private:
    TRV_SizeExporterPdf* m_Writer;
    TRV_SizeReport* m_Report;
    TRV_PdfDocument* m_Document;
    int m_Detailed;
    const TableMessages& m_Messages;
    // Null whenever no directory table is open.
    std::unique_ptr<TRV_PdfTable> m_Table;
    uint64_t m_ShownFiles = 0;  // the files of the open table's rows
};

// Flat layouts: the rows of every directory in one table.
class TRV_SizeExporterPdf::FlatRows : public TRV_SizeExportWalk::Visitor {
public:
    FlatRows(TRV_SizeExporterPdf* writer, TRV_SizeReport* report, TRV_PdfDocument* document, TRV_PdfTable* table,
             int detailed)
        : m_Writer(writer),
          m_Report(report),
          m_Document(document),
          m_Table(table),
          m_Detailed(detailed),
          m_Messages(detailed ? kFullMessages : kCompactMessages)
    {
    }

    // Draws nothing, as all directories share one table. It only gives the page limit a chance to
    // stop the walk; DoExportFlat closes the table afterwards.
    int BeginDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* /*path*/) override
    {
        return m_Writer->IsPageLimitReached(m_Document) ? TRV_SIZE_WALK_END : 1;
    }

    // Cell order must match the columns built in DoExportFlat. With owners shown, the detailed row
    // has nine cells, without them eight, and the compact row six.
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t /*depth*/) override
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        const uint32_t format = m_Writer->GetDateFormat();
        if (!m_Table->OpenRow())
            return TRV_ExportPdf::Fail(m_Messages.OpenRow);
        int ok = m_Table->AddDataText(entry.IsDir ? "Dir" : "File") &&
                 m_Table->AddDataString("%" PRIu32, entry.Dirs) && m_Table->AddDataString("%" PRIu32, entry.Files) &&
                 m_Table->AddDataText(SizeText(entry.Space).c_str());
        if (m_Detailed) {
            ok = ok && m_Table->AddDataText(TRV_SizeExportEntry::FormatDate(item->CreationDate, format).c_str()) &&
                 m_Table->AddDataText(TRV_SizeExportEntry::FormatDate(item->ModificationDate, format).c_str()) &&
                 m_Table->AddDataText(TRV_SizeExportEntry::FormatDate(item->LastAccessDate, format).c_str());
            // Unlike in the tree layout, Owner is an extra cell here and "Last Accessed" is kept.
            if (m_Report->GetShowUsers())
                ok = ok && m_Table->AddDataText(
                               TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA));
        } else {
            ok = ok && m_Table->AddDataText(TRV_SizeExportEntry::FormatDate(item->ModificationDate, format).c_str());
        }
        // No directory heading tells the reader where a row belongs, so the Name cell carries the
        // directory path joined with the entry name.
        ok = ok && m_Table->AddDataText(TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name).c_str());
        if (!ok || !m_Table->CloseRow())
            return TRV_ExportPdf::Fail(m_Messages.CloseRow);
        return 1;
    }

private:
    TRV_SizeExporterPdf* m_Writer;
    TRV_SizeReport* m_Report;
    TRV_PdfDocument* m_Document;
    // Borrowed from DoExportFlat, which opens the header before the walk and closes the table
    // after it.
    TRV_PdfTable* m_Table;
    int m_Detailed;
    const TableMessages& m_Messages;
};

// ---- the writer

TRV_SizeExporterPdf::TRV_SizeExporterPdf(TRV_SizeReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr)
{
}

uint32_t TRV_SizeExporterPdf::GetDateFormat() const
{
    // One date form on a page: the header's and the summary's.
    return TRV_PDF_DATE_FORMAT;
}

// Without a user configuration there is no limit. The visitors ask only between directories, so
// with a limit of 5 a directory begun on page 4 is still written out in full, and the next one is
// not started once the document has 5 pages.
int TRV_SizeExporterPdf::IsPageLimitReached(TRV_PdfDocument* document) const
{
    return m_UserConfig && document->GetTotalPageCount() >= m_UserConfig->GetPdfReportsMaxPage();
}

// Needs a non-null m_Reporter, which both callers check first. method only names the caller in the
// error message.
int TRV_SizeExporterPdf::InitDocument(TRV_SizeReport* report, TRV_PdfDocument* document, uint32_t layout,
                                      const char* method)
{
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    char date[64];
    TRV_GetDateStringEx("-", date, sizeof(date));
    char footer[TRV_MAX_NAME];
    // The footer takes the product name from the configuration, while the generator below looks it
    // up by product type. Without a configuration the name is empty here and type 0 is used there.
    // snprintf cuts a name too long for the buffer.
    snprintf(footer, sizeof(footer), "%s v%s", config ? config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    document->SetHeaderLeft(report->GetReportTitle());
    document->SetHeaderRight(date);
    document->SetFooterLeft(footer);
    document->SetFooterRight(config ? config->GetProductUrl() : "");
    char generator[TRV_MAX_NAME];
    snprintf(generator, sizeof(generator), "%s v%s", TRV_HbkGetProductName(config ? config->GetProductType() : 0),
             TRV_HBK_PRODUCT_VERSION);
    if (!document->Init(layout, report->GetReportTitle(), generator, kKeywords,
                        m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                        m_UserConfig ? m_UserConfig->GetCaptionFont() : "")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterPdf::%s: Cannot init PDF document.", method);
        return 0;
    }
    return 1;
}

int TRV_SizeExporterPdf::DoExport(TRV_SizeReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    // Every mode other than the compact tree gets the detailed columns, so a mode added later
    // falls into that group.
    const int compact = m_Reporter->GetReportMode() == TRV_SIZE_MODE_COMPACT_TREE;
    // Declared before the visitor on purpose: locals are destroyed in reverse order, so on an
    // early return a table still held by tables goes away while its document exists.
    TRV_PdfDocument document;
    if (!InitDocument(report, &document, compact ? 0 : 1, "DoExport") || !ExportSummary(report, &document))
        return 0;
    TreeTables tables(this, report, &document, !compact);
    TRV_SizeExportWalk walk(m_Reporter, report, &tables, TRV_SIZE_WALK_COUNT_EXAMINED);
    // The walk leaves the last directory's table open, because a table is otherwise closed only
    // when the next directory begins. Finish must therefore run before the document is saved.
    if (!walk.Run() || !tables.Finish())
        return 0;
    // path is first used here, so a failure in an earlier step returns without this method having
    // saved anything.
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterPdf::DoExport: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

// Unlike DoExport it keeps one table open for the whole walk and draws no category chart.
int TRV_SizeExporterPdf::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    const int detailed = m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_FLAT;
    TRV_PdfDocument document;
    if (!InitDocument(report, &document, 1, "DoExportFlat") || !ExportSummary(report, &document))
        return 0;
    const std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
    // With roots "/data" the title reads "Disk Space Usage - /data"; without any root text the
    // dash is dropped too.
    const std::string title = root.empty() ? std::string("Disk Space Usage") : "Disk Space Usage - " + root;
    TRV_PdfTable table(&document, title.c_str(), 1);
    const uint32_t date = TRV_GetPdfDateColWidth(GetDateFormat());
    std::vector<Column> columns = {{32, "Type"}, {50, "Dirs"}, {50, "Files"}, {60, "Size"}};
    if (detailed) {
        columns.insert(columns.end(), {{date, "Created"}, {date, "Last Modified"}, {date, "Last Accessed"}});
        if (report->GetShowUsers())
            columns.push_back({60, "Owner"});
    } else {
        columns.push_back({date, "Last Modified"});
    }
    // Added last in both column sets, because FlatRows writes the path as its final cell.
    columns.push_back({0, "Name"});
    if (!TRV_ExportPdf::MakeHeader(&table, columns, kFlatMessages))
        return 0;
    FlatRows rows(this, report, &document, &table, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &rows, TRV_SIZE_WALK_COUNT_EXAMINED);
    if (!walk.Run())
        return 0;
    // Runs after the walk, whose rows all go into this table, and before saving.
    if (!table.Close())
        return TRV_ExportPdf::Fail(kFlatMessages.Close);
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterPdf::DoExportFlat: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

int TRV_SizeExporterPdf::ExportStatusFrame(TRV_SizeReport* report, TRV_PdfDocument* document)
{
    // Only the compact tree uses the narrower settings. The compact flat mode counts as wide here,
    // in line with DoExportFlat, which sets up the document with the same layout value as the
    // detailed tree.
    const int compact = m_Reporter->GetReportMode() == TRV_SIZE_MODE_COMPACT_TREE;
    char title[TRV_MAX_PATH];
    snprintf(title, sizeof(title), "%s - %s", report->GetCommandName(), report->GetReportTitle());
    TRV_PdfStatusFrame frame(document, title, 0);
    frame.SetColumnStretch(0, compact ? 0.82 : 0.9);

    auto number = [](uint32_t value) { return std::to_string(value); };
    char start[64] = "";
    char stop[64] = "";
    TRV_FormatAbsTime(report->GetStartTime(), start, sizeof(start));
    TRV_FormatAbsTime(report->GetStopTime(), stop, sizeof(stop));
    char inputs[TRV_MAX_PATH];
    TRV_BuildShortName(report->GetInputDescription(), compact ? 40 : 68, inputs, sizeof(inputs));
    // Each time is scaled down before the subtraction, so fractions are dropped per value: 1250000
    // and 1379999 become 125 and 137, which gives 12.
    const uint64_t startMs = report->GetStartTime() / 10000;
    const uint64_t stopMs = report->GetStopTime() / 10000;
    char processTime[64];
    // The values are unsigned, so a stop time before the start would wrap to a huge duration. The
    // comparison turns that case into 0.
    TRV_FormatTime(stopMs > startMs ? stopMs - startMs : 0, processTime, sizeof(processTime));
    char performance[64];
    snprintf(performance, sizeof(performance), "%.0f Files/Sec", report->GetFilesPerSec());
    // The scan counts a directory it walks, never one it leaves out
    // (excluded, a link not followed): every counted one was processed.
    const uint32_t processedDirs = report->GetTotalDirs();

    // Value owns its text because several rows are filled from temporaries, such as the results of
    // number and SizeText. Name merely points to string literals.
    struct Pair {
        const char* Name;
        std::string Value;
    };
    std::vector<std::pair<Pair, Pair>> rows = {
        {{"Command:", report->GetCommandName()}, {"Label:", report->GetLabel()}},
        {{"Start Time:", start}, {"Status:", report->GetStatusString()}},
        {{"Stop Time:", stop}, {"Report ID:", report->GetGlobalId()}},
        {{"Input Dirs:", inputs}, {"Input Signature:", report->GetInputSignature()}}};
    // The user name appears only together with a results signature, as both share this row. The
    // signature must be a non-null string, since its first character is read.
    if (*report->GetResultsSignature())
        rows.push_back({{"User Name:", report->GetUserName()}, {"Results Signature:", report->GetResultsSignature()}});
    rows.push_back({{"Total Dirs:", number(report->GetTotalDirs())}, {"Processed Dirs:", number(processedDirs)}});
    rows.push_back(
        {{"Total Files:", number(report->GetTotalFiles())}, {"Processed Files:", number(report->GetProcessedFiles())}});
    rows.push_back({{"Total Space:", SizeText(report->GetTotalSpace())},
                    {"Processed Space:", SizeText(report->GetProcessedSpace())}});
    rows.push_back({{"Process Time:", processTime}, {"Performance:", performance}});
    rows.push_back({{"Host Name:", report->GetHostName()}, {"Errors:", number(report->GetErrorCount())}});
    for (const auto& [left, right] : rows) {
        // Reset on every pass, so a pointer from the previous row can never be filled a second
        // time.
        TRV_PdfStatusRow* row = nullptr;
        // A line that cannot be added is left out.
        if (!frame.AddRow(&row) || !row)
            continue;
        row->AddField(left.Name, left.Value.c_str(), nullptr);
        row->AddField(right.Name, right.Value.c_str(), nullptr);
    }
    if (!frame.Close())
        return TRV_ExportPdf::Fail("TRV_SizeExporterPdf::ExportSummary: Cannot close PDF frame.");
    return 1;
}

int TRV_SizeExporterPdf::ExportSummary(TRV_SizeReport* report, TRV_PdfDocument* document)
{
    // A report missing either time gets no status frame, and the summary table is still written. A
    // frame that was started and failed stops the export.
    if (report->GetStartTime() && report->GetStopTime() && !ExportStatusFrame(report, document))
        return 0;
    return TRV_ExportPdf::WriteSummary(document, report, 140, 160, m_Reporter->IsFilterActive(),
                                       kSummaryMessages);
}

// Called from TreeTables::BeginDirectory before the first table, so returning 0 here ends the
// whole export.
int TRV_SizeExporterPdf::ExportCategories(TRV_SizeReport* /*report*/, TRV_PdfDocument* document)
{
    TRV_SizeExportCategories categories(m_Reporter);
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "TRV_SizeExporterPdf::ExportCategories: Cannot alloc category list",
                           1))
        return 0;
    char title[TRV_MAX_NAME];
    snprintf(title, sizeof(title), "%s Per %s", "Disk Space Usage",
             TRV_HbkGetClsModeDescription(m_Reporter->GetCatMode()));
    // The chart reads the list while categories, the local that provides it, is still alive. It
    // draws by space, matching the sort order requested above.
    return AddCategoryChart(document, categories.GetList(), title, TRV_PDF_CHART_SPACE);
}

// The same category list can be drawn by file count or by space; any valueKind other than
// TRV_PDF_CHART_FILES means space. The list is only read.
int TRV_SizeExporterPdf::AddCategoryChart(TRV_PdfDocument* document, TRV_List<tagTRV_CLS_CATEGORY*>* categories,
                                          const char* title, uint32_t valueKind)
{
    TRV_PdfPieChart chart(document, title, valueKind, 0, 0);
    for (auto* node = categories->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const double value = valueKind == TRV_PDF_CHART_FILES ? static_cast<double>(category->Files)
                                                              : static_cast<double>(category->Space);
        // Categories that hold nothing would add an empty slice. Comparing a double with 0 is
        // exact here, since the value was converted from an integer count.
        if (value == 0)
            continue;
        if (!chart.AddValue(category->Name, value, 0))
            return 0;
    }
    // Reached even when every category was skipped, so the result then depends on closing a chart
    // without values.
    return chart.Close();
}
