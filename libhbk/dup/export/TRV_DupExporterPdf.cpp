/*
 * Builds a duplicate files report in a TRV_PdfDocument and saves it to a path. DoExport sets up
 * the document, has the summary and then the set list added in page order, and saves last, so a
 * step that returns 0 ends the export before Save is reached. The set list draws the category
 * chart first, then the table of sets, then one table per set in the detailed mode.
 * TRV_DupExportFrame walks the sets, and the page limit, asked after each row, ends the output
 * early as a success.
 */
#include "dup/export/TRV_DupExporterPdf.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfStatusFrame.h"
#include "docs/TRV_PdfStatusRow.h"
#include "docs/TRV_PdfTable.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportPdf.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

using TableMessages = tagTRV_PDF_TABLE_MESSAGES;
using Column = tagTRV_PDF_COLUMN;

constexpr const char* kKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";
// Width of the share bar, kept below the 80 given to the column that holds it.
constexpr uint32_t kBarWidth = 68;

// Filled by position, so the texts must stay in the order of the struct's fields: open header,
// close header, open row, close row, close table.
const TableMessages kSummaryMessages = {"Cannot open PDF table header.",
                                        "TRV_DupExporterPdf::ExportSummary: Cannot close PDF table header.",
                                        "TRV_DupExporterPdf::ExportSummary: Cannot open PDF table row.",
                                        "TRV_DupExporterPdf::ExportSummary: Cannot close PDF table row.",
                                        "TRV_DupExporterPdf::ExportSummary: Cannot close PDF table."};
// Shared by the table of sets and the file tables of the detailed mode, so a change of wording
// here shows up for both.
const TableMessages kSetMessages = {"TRV_DupExporterPdf::ExportSetList: Cannot open PDF table header.",
                                    "TRV_DupExporterPdf::ExportSetList: Cannot close PDF table header.",
                                    "TRV_DupExporterPdf::ExportSetList: Cannot open PDF table row.",
                                    "TRV_DupExporterPdf::ExportSetList: Cannot close PDF table row.",
                                    "TRV_DupExporterPdf::ExportSetList: Cannot close PDF table."};

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

// Gives part as a percentage of whole: 30 of 120 is 25.0. A zero on either side gives 0.0, so a
// report without duplicate space does not divide by zero.
double Share(uint64_t part, uint64_t whole)
{
    if (!part || !whole)
        return 0.0;
    return static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

}  // namespace

// A null reporter is accepted here and leaves the user settings null as well; DoExport then
// returns 0. Both pointers are borrowed, so the reporter must outlive the exporter.
TRV_DupExporterPdf::TRV_DupExporterPdf(TRV_DupReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr)
{
    m_Valid = 1;
}

TRV_DupExporterPdf::~TRV_DupExporterPdf() = default;

uint32_t TRV_DupExporterPdf::GetDateFormat() const
{
    // One date form on a page: the header's and the summary's.
    return TRV_PDF_DATE_FORMAT;
}

// Reaching the limit is enough: with a maximum of 20 pages the answer turns true at page 20, not
// 21. Without user settings there is no limit. Callers ask after a row is closed, so the row that
// meets the limit stays in the document.
int TRV_DupExporterPdf::IsPageLimitReached(TRV_PdfDocument* document) const
{
    return m_UserConfig && document->GetTotalPageCount() >= m_UserConfig->GetPdfReportsMaxPage();
}

int TRV_DupExporterPdf::DoExport(TRV_DupReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    TRV_PdfDocument document;
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    // Without a config the name is empty and the header keeps just the version part.
    const std::string product = TRV_FormatString("%s v%s", config ? config->GetProductName() : "",
                                                 TRV_HBK_PRODUCT_VERSION);
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    document.SetHeaderLeft(product.c_str());
    document.SetHeaderRight(date);
    document.SetFooterLeft(report->GetReportTitle());
    document.SetFooterRight(config ? config->GetProductUrl() : "");
    // The creator entry takes its name from the product type, unlike the page header, which takes
    // the configured product name. Type 0 stands in when there is no config.
    const std::string creator = TRV_FormatString(
        "%s v%s", TRV_HbkGetProductName(config ? config->GetProductType() : 0), TRV_HBK_PRODUCT_VERSION);
    if (!document.Init(0, report->GetReportTitle(), creator.c_str(), kKeywords,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : ""))
        return TRV_ExportPdf::Fail("TRV_DupExporterPdf::DoExport: Cannot init PDF document.");
    if (!ExportReportSummary(report, &document) || !ExportSetList(report, &document))
        return 0;
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupExporterPdf::DoExport: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

// The status frame prints both times and derives the process time from them, so it needs both to
// be non-zero. If either is missing, the property table is written instead.
int TRV_DupExporterPdf::ExportReportSummary(TRV_DupReport* report, TRV_PdfDocument* document)
{
    if (report->GetStartTime() && report->GetStopTime())
        return ExportStatusFrame(report, document);
    return ExportSummary(report, document);
}

int TRV_DupExporterPdf::ExportSummary(TRV_DupReport* report, TRV_PdfDocument* document)
{
    return TRV_ExportPdf::WriteSummary(document, report, 100, 240, m_Reporter->IsFilterActive(),
                                       kSummaryMessages);
}

// Lays the report's properties out as rows of two fields. All rows are collected first, so that
// further inputs can be slipped into the middle before anything is drawn.
int TRV_DupExporterPdf::ExportStatusFrame(TRV_DupReport* report, TRV_PdfDocument* document)
{
    TRV_PdfStatusFrame frame(document, report->GetReportTitle(), 0);
    frame.SetColumnStretch(0, 0.86);
    char start[TRV_MAX_NAME] = {};
    char stop[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(report->GetStartTime(), start, sizeof(start));
    TRV_FormatAbsTime(report->GetStopTime(), stop, sizeof(stop));
    // Every input, one a row.
    std::vector<std::string> inputs;
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next)
        inputs.push_back(node->m_Name ? node->m_Name : "");
    // Keeps at least one entry in the list, since inputs.front() below is undefined on an empty
    // vector.
    if (inputs.empty())
        inputs.push_back(report->GetInputDescription() ? report->GetInputDescription() : "");
    // Both times are cut to milliseconds before the subtraction: 50000000 and 80000000 become 5000
    // and 8000, a process time of 3000. A stop that is not after the start gives 0, where the
    // unsigned difference would wrap to a huge number.
    const uint64_t startMs = report->GetStartTime() / 10000;
    const uint64_t stopMs = report->GetStopTime() / 10000;
    char processTime[TRV_MAX_NAME] = {};
    TRV_FormatTime(stopMs > startMs ? stopMs - startMs : 0, processTime, sizeof(processTime));
    // A null or empty id counts as none, and the label then takes its field in the frame.
    const bool hasId = report->GetGlobalId() && *report->GetGlobalId();

    // Value owns its text because several values are temporaries, such as the results of
    // std::to_string and SizeText. Name just points to a literal.
    struct Pair {
        const char* Name;
        std::string Value;
    };
    std::vector<std::pair<Pair, Pair>> rows = {
        {{"Start Time:", start}, {"Stop Time:", stop}},
        {{"Command:", report->GetCommandName()},
         hasId ? Pair{"Report ID:", report->GetGlobalId()} : Pair{"Report Label:", report->GetLabel()}},
        {{"Input Dirs:", inputs.front()}, {"Signature:", report->GetInputSignature()}},
        {{"Total Dirs:", std::to_string(report->GetTotalDirs())},
         {"Duplicate Sets:", std::to_string(report->GetDupSets())}},
        {{"Total Files:", std::to_string(report->GetTotalFiles())},
         {"Duplicate Files:", std::to_string(report->GetDupFiles())}},
        {{"Total Space:", SizeText(report->GetTotalSpace())}, {"Duplicate Space:", SizeText(report->GetDupSpace())}},
        {{"Process Time:", processTime}, {"Performance:", TRV_FormatString("%.0f Files/Sec", report->GetFilesPerSec())}},
        {{"Host Name:", report->GetHostName()}, {"User Name:", report->GetUserName()}}};
    // The first input already sits in row 2, so input i goes to row 2 + i, right below the one
    // before it. With three inputs the second and third land in rows 3 and 4, and "Total Dirs:"
    // moves from row 3 to row 5.
    for (size_t i = 1; i < inputs.size(); ++i)
        rows.insert(rows.begin() + 2 + static_cast<long>(i), {{"", inputs[i]}, {"", ""}});
    for (const auto& [left, right] : rows) {
        TRV_PdfStatusRow* row = nullptr;
        // A row that cannot be added is left out.
        if (!frame.AddRow(&row) || !row)
            continue;
        row->AddField(left.Name, left.Value.c_str(), nullptr);
        row->AddField(right.Name, right.Value.c_str(), nullptr);
    }
    if (!frame.Close())
        return TRV_ExportPdf::Fail("TRV_DupExporterPdf::ExportStatusFrame: Cannot close PDF frame.");
    return 1;
}

// The categories are gathered unsorted because AddCategoryChart sorts them by the measure it
// draws. It sorts this local vector of pointers, and the gathered categories stay in scope until
// the chart is closed.
int TRV_DupExporterPdf::ExportCategories(TRV_DupReport* report, TRV_PdfDocument* document)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    if (!categories->Gather(TRV_EXPORT_CATS_NO_SORT, "TRV_DupExporterPdf::ExportCategories: Cannot alloc category list",
                            1))
        return 0;
    std::vector<tagTRV_CLS_CATEGORY*> all = categories->GetAll();
    return AddCategoryChart(document, all.data(), static_cast<uint32_t>(all.size()), TRV_PDF_CHART_SPACE);
}

// Draws one pie by file count or, for a valueType other than TRV_PDF_CHART_FILES, by space. The
// array is sorted in place, so the caller's order is lost; FillExpCats then turns it into the list
// whose entries become the slices.
int TRV_DupExporterPdf::AddCategoryChart(TRV_PdfDocument* document, tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                         uint32_t valueType)
{
    if (count > 1)
        TRV_SortCategories(categories, count, valueType == TRV_PDF_CHART_FILES ? TRV_CAT_SORT_FILES : TRV_CAT_SORT_SPACE);
    TRV_List<tagTRV_CLS_CATEGORY*> list;
    char caption[TRV_MAX_NAME] = {};
    if (!m_Reporter->FillExpCats(categories, count, &list, caption, sizeof(caption), 1))
        return 0;
    const std::string title =
        TRV_FormatString("%s Per %s", valueType == TRV_PDF_CHART_FILES ? "Duplicate Files" : "Duplicate Disk Space",
                         TRV_HbkGetClsModeDescription(m_Reporter->GetCatMode()));
    TRV_PdfPieChart chart(document, title.c_str(), valueType, 0, 0);
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const double value = valueType == TRV_PDF_CHART_FILES ? static_cast<double>(category->Files)
                                                              : static_cast<double>(category->Space);
        // A category with a zero value gets no slice, so one that has files but takes no space is
        // absent from the space chart.
        if (value == 0)
            continue;
        if (!chart.AddValue(category->Name, value, 0))
            return 0;
    }
    return chart.Close();
}

// Returns 1 also when there are no sets to show or the page limit cuts the output short; 0 means
// that a part could not be written.
int TRV_DupExporterPdf::ExportSetList(TRV_DupReport* report, TRV_PdfDocument* document)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    if (frame.HasCategories() && !ExportCategories(report, document))
        return 0;
    const uint32_t shown = frame.GetShown(frame.GetMaxSet());
    if (shown == 0)
        return 1;
    // The plural follows the number of sets shown, not the total, so one set shown out of many
    // still reads "Set".
    const std::string title = TRV_FormatString("%s Duplicate File Set%s",
                                               TRV_DupExportFrame::SetCount(shown, frame.GetTotal()).c_str(),
                                               shown == 1 ? "" : "s");
    // Base of the share column: with 120 MB of duplicate space in the report, a set whose copies
    // take 30 MB gets a bar of 25 percent.
    const uint64_t dupSpace = report->GetDupSpace();
    {
        // The enclosing braces end this table's lifetime before the file tables below are built on
        // the same document.
        TRV_PdfTable table(document, title.c_str(), 1);
        if (!TRV_ExportPdf::MakeHeader(&table,
                                       {{0, "Original File"},
                                        {50, "Files"},
                                        {70, "Duplicates"},
                                        {90, "Duplicate Space"},
                                        {80, "Share (%)"}},
                                       kSetMessages))
            return 0;
        // The visitor answers 0 for a failure and TRV_DUP_VISIT_STOP once the page limit is met.
        // By then its row is closed, so the table can still be closed properly.
        const int done = frame.ForEachSet(
            frame.GetMaxSet(),
            [&](TRV_DupSet* set, uint32_t, uint32_t) {
                if (!table.OpenRow())
                    return TRV_ExportPdf::Fail(kSetMessages.OpenRow);
                const std::string path = frame.FullName(TRV_DupExportFrame::StandsFor(set));
                // A set's files count its original; its duplicates and their
                // share of the report's duplicate space, as the summary, do not.
                const uint64_t copiesSpace = TRV_DupExportFrame::DuplicateSpace(set);
                // The cells must be added in the order of the header's columns. The first one that
                // fails skips the rest and the CloseRow call.
                if (!table.AddDataText(path.c_str()) ||
                    !table.AddDataString("%lu", static_cast<unsigned long>(set->GetFileCount())) ||
                    !table.AddDataString("%lu", static_cast<unsigned long>(TRV_DupExportFrame::Duplicates(set))) ||
                    !table.AddDataText(SizeText(copiesSpace).c_str()) ||
                    !table.AddDataProgress(kBarWidth, Share(copiesSpace, dupSpace)) || !table.CloseRow())
                    return TRV_ExportPdf::Fail(kSetMessages.CloseRow);
                return IsPageLimitReached(document) ? TRV_DUP_VISIT_STOP : 1;
            },
            0);
        if (!done)
            return 0;
        if (!table.Close())
            return TRV_ExportPdf::Fail(kSetMessages.Close);
    }
    // Meeting the page limit in the table of sets also drops the file tables, and the export still
    // counts as done.
    if (m_Reporter->GetReportMode() != TRV_DUP_MODE_DETAILED || IsPageLimitReached(document))
        return 1;
    // The column width and the date texts below come from the same format, so they must be changed
    // together.
    const uint32_t dateWidth = TRV_GetPdfDateColWidth(GetDateFormat());
    return frame.ForEachSet(frame.GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t) {
        // This caption describes the whole set with its original, unlike the duplicate space in
        // the table above.
        const std::string caption = TRV_FormatString("%lu Files, %s Disk Space", static_cast<unsigned long>(set->GetFileCount()),
                                                     SizeText(set->GetDiskSpace()).c_str());
        TRV_PdfTable table(document, caption.c_str(), 1);
        if (!TRV_ExportPdf::MakeHeader(
                &table, {{18, ""}, {0, "File Name"}, {80, "Size"}, {dateWidth, "Last Modified"}}, kSetMessages))
            return 0;
        // The mark is set by comparing pointers, so it depends on StandsFor returning an entry of
        // this set's own file list, not a copy.
        const TRV_DupFile* standsFor = TRV_DupExportFrame::StandsFor(set);
        // Formatted once and repeated on each row, as the files of a set share one size.
        const std::string size = SizeText(set->GetFileSize());
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* file = node->m_Item;
            char date[TRV_MAX_NAME] = {};
            TRV_FormatDateTimeString(file->GetModificationDate(), GetDateFormat(), date, sizeof(date));
            if (!table.OpenRow())
                return TRV_ExportPdf::Fail(kSetMessages.OpenRow);
            if (!table.AddDataText(file == standsFor ? "O" : "") ||
                !table.AddDataText(frame.FullName(file).c_str()) || !table.AddDataText(size.c_str()) ||
                !table.AddDataText(date) || !table.CloseRow())
                return TRV_ExportPdf::Fail(kSetMessages.CloseRow);
            // Leaves just the file loop, so the partly filled table is still closed below.
            if (IsPageLimitReached(document))
                break;
        }
        if (!table.Close())
            return TRV_ExportPdf::Fail(kSetMessages.Close);
        // Asked again because the break above does not end the walk over the sets.
        return IsPageLimitReached(document) ? TRV_DUP_VISIT_STOP : 1;
    });
}
