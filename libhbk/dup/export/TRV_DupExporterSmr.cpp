/*
 * Writes a short form of a duplicate files report as HTML, text, CSV, XML, PDF or an XLSX sheet.
 * Each format follows one sequence: the summary, the top sets, then the value lists that
 * ExportCharts hands to a callback for that format. ChooseSets picks the sets by the same rules
 * for them all. HTML, text, CSV and XML go through m_Sink in call order, the PDF parts add to one
 * document, and the sheet's parts share m_Formats and m_Row, which moves down as they write.
 * ClassifyReport fills category totals from a classifier run.
 */
#include "dup/export/TRV_DupExporterSmr.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorksheet.h"
#include "dup/TRV_DupClassifier.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueList.h"
#include "engine/TRV_ExportValueSection.h"
#include "fs/TRV_File.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterSmr";
// Length handed to the path shortener for HTML, text, CSV and PDF. XML and XLSX write the full
// path.
constexpr uint32_t kShortPath = 80;
// Used both to create the sheet and to name it to the value lists, so the two uses must stay
// equal.
constexpr const char* kSheet = "Summary";
// The class names here are used by the markup below: "dir" for the tables, "er" for striped rows,
// "bar" for the share bars, whose 10px width is replaced inline. The parentheses hold two adjacent
// literals that join into one entry; a comma between them would split the rule.
constexpr const char* kHtmlStyle[] = {
    "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
    "a { color: #305070; font-weight: bold;}",
    "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    "table.dir { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.dir th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.dir td { padding: 2px 0px 2px 10px; color: #202020; text-align: left; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "tr.selected { background: #ffffa0;}",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8; }",
    "td.org { padding: 0px; }",
    ("td.org div { width: 10px; height: 10px; border: 1px solid #80A0C0; background: #C8D8E8; margin-left: auto; "
    "margin-right: auto; }"),
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }"};

// Null becomes an empty text, here and in Xml and Csv below, so the escaping functions get a valid
// string.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// The separator given here must match the commas in the CSV line that ExportSetListText builds.
std::string Csv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "", ',');
}

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string PercentText(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

// Percentage of value in base, from the helper that belongs to the value lists, so the set rows
// follow its rule.
double Share(uint64_t value, uint64_t base)
{
    return TRV_ExportValueSection::Share(value, base);
}

// Shortens for display, so the result may no longer name a real file and must not be used to open
// one.
std::string ShortPath(const std::string& path)
{
    char text[TRV_MAX_PATH] = {};
    TRV_BuildShortName(path.c_str(), kShortPath, text, sizeof(text));
    return text;
}

}  // namespace

// The sets of the top-set section: at most the format's limit, in list
// order, with the filter's rule; the caption and the share base.
struct TRV_DupExporterSmr::TopSets {
    // Set is borrowed from the report, which must outlive the rows; Path is an own copy of the
    // full name.
    struct Row {
        TRV_DupSet* Set;
        std::string Path;
    };
    // Empty when there is nothing to show; each writer then leaves its section out and returns 1.
    std::vector<Row> Rows;
    std::string Caption;
    // Disk space that counts as 100 percent. It stays 0 when the list has no head set to take it
    // from.
    uint64_t Base = 0;
};

// Collects the rows once, so the writers need to handle just the layout of their format. The limit
// caps the number of rows and differs for XLSX.
TRV_DupExporterSmr::TopSets TRV_DupExporterSmr::ChooseSets(TRV_DupReport* report, uint32_t limit) const
{
    TopSets top;
    TRV_DupExportFrame frame(m_Reporter, report);
    const uint32_t shown = frame.GetShown(limit);
    if (!shown)
        return top;
    // Singular or plural goes by the number shown: one set shown out of fifty still reads "Set".
    top.Caption = TRV_FormatString("%s Duplicate File Set%s",
                                   TRV_DupExportFrame::SetCount(shown, frame.GetTotal()).c_str(), shown == 1 ? "" : "s");
    auto* head = report->GetSetList()->GetHead();
    // Shares are relative to one set, not to the report's total: with a head set of 800 MB, a set
    // of 200 MB gets 25 percent. Under an active filter the head itself may be hidden, so the
    // largest filtered space is the base instead.
    top.Base = m_Reporter && m_Reporter->IsFilterActive() ? m_Reporter->GetMaxFilteredSpace()
                                                          : (head && head->m_Item ? head->m_Item->GetDiskSpace() : 0);
    // The visitor has no failing step and returns 1 each time, so the result of the walk is not
    // needed.
    frame.ForEachSet(
        limit,
        [&](TRV_DupSet* set, uint32_t, uint32_t) {
            top.Rows.push_back({set, frame.FullName(TRV_DupExportFrame::StandsFor(set))});
            return 1;
        },
        0);
    return top;
}

TRV_DupExporterSmr::TRV_DupExporterSmr(TRV_DupReporter* reporter) : TRV_SummaryWriter(reporter) {}

TRV_DupExporterSmr::~TRV_DupExporterSmr() = default;

// ---- charts

int TRV_DupExporterSmr::ClassifyReport(TRV_DupReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    // The outputs are reset before anything can fail, so the early returns below do not hand back
    // values of an earlier run.
    ResetCategories(spaceList, filesList, totalSpace, totalFiles);
    TRV_DupClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupExporterSmr::ClassifyReport: cannot init size classifier");
        return 0;
    }
    // Every file of the report, whatever the display filter.
    if (!classifier.Classify(report, mode, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupExporterSmr::ClassifyReport: cannot start classification process");
        return 0;
    }
    // Classify just starts the work, so the results may be taken only after the wait has
    // succeeded; the && keeps that order. The classifier is a local object and must stay alive
    // until both are done.
    return WaitForClassifier(classifier) &&
           TakeCategories(classifier, spaceList, filesList, totalSpace, totalFiles,
                          "TRV_DupExporterSmr::ClassifyReport: Cannot alloc category list");
}

// ---- HTML

int TRV_DupExporterSmr::DoExportHtml(TRV_DupReport* report)
{
    // The chain stops at the first part that fails, so the closing part of the page is written
    // only after all the others.
    return AddHtmlHeader(report) && ExportSummaryHtml(report) && ExportSetListHtml(report, TRV_DUP_SMR_LIMIT) &&
           ExportCharts(report, TRV_DUP_SMR_LIMIT, 1,
                        [this](const char* caption, const char* title, uint32_t type, uint64_t base,
                               TRV_List<uint64_t>* values) {
                            return ExportValueListHtml(caption, title, type, base, values);
                        }) &&
           AddHtmlTailer();
}

int TRV_DupExporterSmr::AddHtmlHeader(TRV_DupReport* report)
{
    return TRV_ExportSummary::WriteHtmlHead(&m_Sink, m_Config, report->GetReportTitle(), kHtmlStyle);
}

int TRV_DupExporterSmr::ExportSummaryHtml(TRV_DupReport* report)
{
    return TRV_ExportHtml::WriteSummaryTable(&m_Sink, report);
}

// Writes the top sets as a table with a bar per row. An empty choice leaves out the caption and
// the table and is not an error.
int TRV_DupExporterSmr::ExportSetListHtml(TRV_DupReport* report, uint32_t limit)
{
    const TopSets top = ChooseSets(report, limit);
    if (top.Rows.empty())
        return 1;
    if (!WriteString("<div class='caption'>" + Html(top.Caption.c_str()) + "</div>") ||
        !WriteString("<table class='dir' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !WriteString("<tr><th>Original File</th><th width='100px'>Files</th><th width='100px'>Disk "
                     "Space</th><th width='104px'></th></tr>"))
        return 0;
    for (size_t i = 0; i < top.Rows.size(); ++i) {
        const TRV_DupSet* set = top.Rows[i].Set;
        // The path is shortened first and escaped afterwards; the other way round, the cut could
        // split an entity such as &amp;. The share serves directly as the bar's width in pixels,
        // with the fraction dropped: 33.9 gives 33px. A full bar of 100px and its two 1px borders
        // fit the 104px column.
        if (!WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%lu</td><td>%s</td><td><div class='bar' style='width: %ldpx;'></div></td></tr>",
                i % 2 == 0 ? " class='er'" : "", Html(ShortPath(top.Rows[i].Path).c_str()).c_str(),
                static_cast<unsigned long>(set->GetFileCount()), SizeText(set->GetDiskSpace()).c_str(),
                static_cast<long>(Share(set->GetDiskSpace(), top.Base)))))
            return 0;
    }
    return WriteString("</table>");
}

// Passes the table class "dir", so the value lists take the same style rules as the set table.
int TRV_DupExporterSmr::ExportValueListHtml(const char* caption, const char* chartTitle, uint32_t type,
                                            uint64_t base, TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::WriteHtml(&m_Sink, "dir", caption, chartTitle, type, base, values);
}

int TRV_DupExporterSmr::AddHtmlTailer()
{
    return TRV_ExportSummary::WriteHtmlTail(&m_Sink);
}

// ---- text and CSV

int TRV_DupExporterSmr::DoExportText(TRV_DupReport* report, int csv)
{
    // The csv flag goes through each part, so one method serves both formats. The chart title is
    // dropped, as the text form carries just the caption.
    return ExportSummaryText(report, csv) && ExportSetListText(report, csv, TRV_DUP_SMR_LIMIT) &&
           ExportCharts(report, TRV_DUP_SMR_LIMIT, 1,
                        [this, csv](const char* caption, const char*, uint32_t valueType, uint64_t base,
                                    TRV_List<uint64_t>* values) {
                            return ExportValueListText(caption, valueType, base, values, csv);
                        });
}

int TRV_DupExporterSmr::ExportSummaryText(TRV_DupReport* report, int csv)
{
    return TRV_ExportSummary::WriteTextSummary(&m_Sink, m_Config, report, csv);
}

int TRV_DupExporterSmr::ExportSetListText(TRV_DupReport* report, int csv, uint32_t limit)
{
    const TopSets top = ChooseSets(report, limit);
    if (top.Rows.empty())
        return 1;
    // The dashed rule is for readers of the plain text; CSV output goes without it.
    if (!csv && (!WriteString(std::string(70, '-')) || !WriteString("")))
        return 0;
    if (!WriteString(top.Caption) || !WriteString(""))
        return 0;
    for (const TopSets::Row& row : top.Rows) {
        const TRV_DupSet* set = row.Set;
        const double share = Share(set->GetDiskSpace(), top.Base);
        const std::string path = ShortPath(row.Path);
        // CSV carries raw bytes and a share with two decimals, as in 25.00, while text gets
        // formatted sizes. The width in %-44s pads but does not cut, so a path longer than 44
        // characters pushes the later columns to the right.
        const std::string line =
            csv ? TRV_FormatString("%s,%lu,%" PRIu64 ",%.2f", Csv(path.c_str()).c_str(),
                                   static_cast<unsigned long>(set->GetFileCount()), set->GetDiskSpace(), share)
                : TRV_FormatString("%-44s %-4lu %-10s %s", TRV_ExportHeader::Plain(path.c_str()).c_str(),
                                   static_cast<unsigned long>(set->GetFileCount()),
                                   SizeText(set->GetDiskSpace()).c_str(), PercentText(share).c_str());
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

int TRV_DupExporterSmr::ExportValueListText(const char* caption, uint32_t type, uint64_t base,
                                            TRV_List<uint64_t>* values, int csv)
{
    return TRV_ExportValueSection::WriteText(&m_Sink, csv, caption, type, base, values);
}

// ---- XML

int TRV_DupExporterSmr::DoExportXml(TRV_DupReport* report)
{
    // The report element is closed here, after the charts, while its opening belongs to the head
    // written by ExportSummaryXml. A part that fails leaves it open.
    return ExportSummaryXml(report) && ExportSetListXml(report, TRV_DUP_SMR_LIMIT) &&
           ExportCharts(report, TRV_DUP_SMR_LIMIT, 1,
                        [this](const char* caption, const char*, uint32_t type, uint64_t base,
                               TRV_List<uint64_t>* values) { return ExportValueListXml(caption, type, base, values); }) &&
           WriteString("</report>");
}

int TRV_DupExporterSmr::ExportSummaryXml(TRV_DupReport* report)
{
    // The summary element is closed here by hand, so WriteXmlHead and WriteXmlFields must leave it
    // open.
    return TRV_ExportSummary::WriteXmlHead(&m_Sink, m_Config, report) &&
           TRV_ExportSummary::WriteXmlFields(&m_Sink, report) && WriteString("</summary>") && WriteString("");
}

int TRV_DupExporterSmr::ExportSetListXml(TRV_DupReport* report, uint32_t limit)
{
    const TopSets top = ChooseSets(report, limit);
    if (top.Rows.empty())
        return 1;
    // Opened only when there are rows, so the output holds no empty sets element.
    if (!WriteString("<sets description='" + Xml(top.Caption.c_str()) + "'>"))
        return 0;
    for (const TopSets::Row& row : top.Rows) {
        // The attributes hold plain numbers, the file count and the space in bytes, so that a
        // program can read them without parsing units.
        if (!WriteString(TRV_FormatString("\t<set duplicate-files='%lu' disk-space='%" PRIu64 "'>%s</set>",
                                          static_cast<unsigned long>(row.Set->GetFileCount()),
                                          row.Set->GetDiskSpace(), Xml(row.Path.c_str()).c_str())))
            return 0;
    }
    return WriteString("</sets>") && WriteString("");
}

int TRV_DupExporterSmr::ExportValueListXml(const char* caption, uint32_t type, uint64_t base,
                                           TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::WriteXml(&m_Sink, caption, type, base, values);
}

// ---- PDF

int TRV_DupExporterSmr::DoExportPdf(TRV_DupReport* report, const char* path)
{
    // The callback captures by reference, so ExportPdf must run it before it returns. Its result
    // tells whether the document was filled.
    return TRV_ExportSummary::ExportPdf(
        path, m_Config, m_UserConfig, report->GetReportTitle(), "Disk Space Analysis, Disk Space Usage",
        "TRV_DupExporterSmr::DoExportPdf: ", [&](TRV_PdfDocument* document) {
            if (!ExportSummary(document, report) || !ExportSetListPdf(document, report, TRV_DUP_SMR_LIMIT))
                return 0;
            // Starts the charts on a fresh page, apart from the set table.
            document->AddPage();
            // The charts are not folded, and a chart that fails does not stop
            // the document.
            return ExportCharts(report, 0, 0,
                                [&](const char* caption, const char*, uint32_t type, uint64_t,
                                    TRV_List<uint64_t>* values) {
                                    return AddPieChartPdf(document, caption, type, values);
                                });
        });
}

int TRV_DupExporterSmr::ExportSummary(TRV_PdfDocument* document, TRV_DupReport* report)
{
    return TRV_ExportSummary::WritePdfSummary(document, report, 120, 200, kClass);
}

// Follows the order the table needs: open the header, add the columns, close the header, write the
// rows, close the table. A failure at any step is logged and returns 0.
int TRV_DupExporterSmr::ExportSetListPdf(TRV_PdfDocument* document, TRV_DupReport* report, uint32_t limit)
{
    const TopSets top = ChooseSets(report, limit);
    if (top.Rows.empty())
        return 1;
    TRV_PdfTable table(document, top.Caption.c_str(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open PDF table header.");
        return 0;
    }
    // The cells of each row below must follow this column order.
    if (!table.AddColumn(400, "Original File") || !table.AddColumn(80, "Files") || !table.AddColumn(80, "Size") ||
        !table.AddColumn(80, "Size (%)") || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot close PDF table header.");
        return 0;
    }
    for (const TopSets::Row& row : top.Rows) {
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open PDF table row.");
            return 0;
        }
        // The bar shows the set's share of the base chosen in ChooseSets, the same measure as the
        // HTML bar. Its width of 68 stays below the column's 80.
        if (!table.AddDataText(ShortPath(row.Path).c_str()) ||
            !table.AddDataString("%lu", static_cast<unsigned long>(row.Set->GetFileCount())) ||
            !table.AddDataText(SizeText(row.Set->GetDiskSpace()).c_str()) ||
            !table.AddDataProgress(68, Share(row.Set->GetDiskSpace(), top.Base)) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// Takes no share base, unlike the value lists of the other formats; the callback in DoExportPdf
// drops it.
int TRV_DupExporterSmr::AddPieChartPdf(TRV_PdfDocument* document, const char* title, uint32_t type,
                                       TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::AddPdfPieChart(document, title, type, values,
                                                  "TRV_DupExporterSmr::AddPieChartPdf: cannot close PDF pie chart");
}

// ---- XLSX

int TRV_DupExporterSmr::DoExportWorkbook(TRV_DupReport* report, const char* path)
{
    // Fills m_Formats through the pointer; the callback then writes the cells with them, so the
    // formats must be ready before it runs.
    return TRV_ExportSummary::ExportWorkbook(path, m_Config, report->GetReportTitle(), "Duplicate Files",
                                             "Duplicate Files", &m_Formats, kClass,
                                             [&](TRV_XlsWorkbook* workbook) { return DoExportXls(report, workbook); });
}

int TRV_DupExporterSmr::DoExportXls(TRV_DupReport* report, TRV_XlsWorkbook* workbook)
{
    // AddSheet also gets m_Row, the row at which the next part starts writing.
    TRV_XlsWorksheet* sheet =
        TRV_ExportSummary::AddSheet(workbook, kSheet, m_Formats, m_Config, report->GetReportTitle(), kClass, &m_Row);
    if (!sheet)
        return 0;
    // The results of these two are not checked because both return 1 on every path. Their order
    // matters, as each starts at the row where the one before it stopped.
    ExportSummaryXls(report, sheet);
    ExportSetListXls(report, sheet, TRV_DUP_SMR_LIMIT_XLSX);
    return ExportCharts(report, TRV_DUP_SMR_LIMIT_XLSX, 1,
                        [&](const char* caption, const char* title, uint32_t type, uint64_t base,
                            TRV_List<uint64_t>* values) {
                            return ExportValueListXls(workbook, sheet, caption, title, type, base, values);
                        });
}

// Hands m_Row over by pointer so that the set list continues below the summary.
int TRV_DupExporterSmr::ExportSummaryXls(TRV_DupReport* report, TRV_XlsWorksheet* worksheet)
{
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report,
                                       m_Reporter && m_Reporter->IsFilterActive());
    return 1;
}

// Writes the caption, the column titles and one row per set from m_Row on. Starting at row 10 with
// three sets, the caption is in row 10, the titles in row 12 and the sets in rows 13 to 15; m_Row
// ends at 17, with row 16 left blank.
int TRV_DupExporterSmr::ExportSetListXls(TRV_DupReport* report, TRV_XlsWorksheet* worksheet, uint32_t limit)
{
    const TopSets top = ChooseSets(report, limit);
    if (top.Rows.empty())
        return 1;
    worksheet->WriteString(m_Row, 1, top.Caption.c_str(), m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, "Original File", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, "Files", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 3, "Disk Space", m_Formats.ColumnTitle);
    ++m_Row;
    auto* tail = report->GetSetList()->GetTail();
    for (size_t i = 0; i < top.Rows.size(); ++i) {
        const TRV_DupSet* set = top.Rows[i].Set;
        const bool last = (tail && tail->m_Item == set) || i + 1 == limit;
        worksheet->WriteString(m_Row, 1, top.Rows[i].Path.c_str(), last ? m_Formats.TextLast : m_Formats.Text);
        worksheet->WriteNumber(m_Row, 2, set->GetFileCount(), last ? m_Formats.NumberLast : m_Formats.Number);
        // Space is stored as a number in bytes, so the sheet can sort and add it. A double holds
        // whole numbers exactly up to 2^53.
        worksheet->WriteNumber(m_Row, 3, static_cast<double>(set->GetDiskSpace()),
                               last ? m_Formats.NumberLast : m_Formats.Number);
        ++m_Row;
    }
    ++m_Row;
    return 1;
}

// Needs the workbook as well as the sheet, and the sheet's name. Passing m_Row by pointer lets
// successive value lists follow one another down the sheet.
int TRV_DupExporterSmr::ExportValueListXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet,
                                           const char* caption, const char* chartTitle, uint32_t type, uint64_t base,
                                           TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::WriteXls(workbook, worksheet, kSheet, m_Formats, &m_Row, caption, chartTitle, type,
                                            base, values);
}
