/*
 * Writes the summary form of a search report, a summary, a short list of results and a set of
 * category charts, as HTML, text, CSV, XML, PDF or XLSX. Each format has one DoExport method that
 * runs these three parts in that order, and shared engine helpers produce much of the markup.
 * ChooseResults picks the records for the list in all formats. For the charts, the inherited
 * ExportCharts gets a lambda that writes one section in the current format. In the workbook the
 * parts share the row cursor m_Row, so their order decides where they land on the sheet.
 */
#include "search/export/TRV_SearchExporterSmr.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueSection.h"
#include "engine/TRV_ExportValueList.h"
#include "fs/TRV_File.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "search/export/TRV_SearchResultRows.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_SearchExporterSmr";
// Used both to create the sheet and to name it to the value sections, so the two calls cannot
// drift apart.
constexpr const char* kSheet = "Summary";
// Length passed when a path is shortened for the HTML, plain text and PDF lists; CSV, XML and XLSX
// carry the path whole.
constexpr uint32_t kShortPath = 80;
// The dash line in the results section and the one in the chart sections share this length, so
// they match.
constexpr uint32_t kRuleLength = 79;
constexpr const char* kHtmlStyle[] = {
    "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
    "td { font-size: 12px; }",
    "th { font-size: 12px; }",
    "a { color: #305070; font-weight: bold;}",
    "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    "table.dir { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.dir th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.dir td { padding: 2px 0px 2px 10px; color: #202020; text-align: left; }",
    "table.results { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.results th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.results td { padding: 2px 10px; color: #202020; text-align: left; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "tr.selected { background: #ffffa0;}",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }"};

// This helper and the two after it accept null and treat it as an empty string, each escaping for
// its own format.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// The comma is fixed here, in line with the literal commas in the result lines of
// ExportResultsText; the user's delimiter setting is not consulted.
std::string Csv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "", ',');
}

// The result is a copy made from a local buffer, which starts zeroed and therefore reads as an
// empty string until it is filled.
std::string ShortPath(const std::string& path)
{
    char text[TRV_MAX_PATH] = {};
    TRV_BuildShortName(path.c_str(), kShortPath, text, sizeof(text));
    return text;
}

}  // namespace

// One result of the results section.
struct TRV_SearchExporterSmr::Row {
    // Points to the record handed out by the report's GetResult. The row does not free it, so rows
    // must not be used after the report is gone.
    const tagTRV_FILE_FIND_RESULT* Record;
    // Position in the report, not in the chosen rows: if index 1 is left out, the second row has
    // index 2. The XLSX list uses it to find the last result.
    uint32_t Index;
    // The full path, built once when the row is chosen; the formats that shorten it do so on a
    // copy.
    std::string Path;
};

TRV_SearchExporterSmr::TRV_SearchExporterSmr(TRV_SearchReporter* reporter) : TRV_SummaryWriter(reporter) {}

TRV_SearchExporterSmr::~TRV_SearchExporterSmr() = default;

uint32_t TRV_SearchExporterSmr::GetDateFormat() const
{
    // Without a user configuration, date format 0 is used.
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

std::vector<TRV_SearchExporterSmr::Row> TRV_SearchExporterSmr::ChooseResults(TRV_SearchReport* report,
                                                                             uint32_t limit, int filter) const
{
    // Collects up to limit results from the front of the report. The limit applies before the
    // records are tested: with a limit of 100 and 3 records turned down, 97 rows come back and no
    // later ones are fetched to replace them. The filter value goes unchanged to IsWritten; the
    // PDF list passes the reporter's filter state, the other formats pass 0.
    std::vector<Row> rows;
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    for (uint32_t index = 0; index < shown; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        // A record that cannot be read is skipped, so a single bad index does not end the export.
        if (report->GetResult(index, &record) && TRV_SearchResultRows::IsWritten(record, filter))
            rows.push_back({record, index, TRV_SearchResultRows::FullPath(report, record)});
    }
    return rows;
}

// ---- charts

int TRV_SearchExporterSmr::ClassifyReport(TRV_SearchReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                          TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    // Comes before the classifier is set up, so it takes place on the failing paths too.
    ResetCategories(spaceList, filesList, totalSpace, totalFiles);
    // The classifier lives only for this call, so its results have to be taken over into the
    // caller's lists before the return.
    TRV_SearchClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ClassifyReport: cannot init search classifier");
        return 0;
    }
    // One pass over every result on the classifier's thread, so that a stop
    // request of the reporter ends it.
    if (!classifier.StartProcess(report, mode, 1, 0))
        return 0;
    // Waiting comes first because the pass runs on another thread; if the wait returns 0, no
    // categories are taken.
    return WaitForClassifier(classifier) &&
           TakeCategories(classifier, spaceList, filesList, totalSpace, totalFiles,
                          "TRV_SearchExporterSmr::ClassifyReport: Cannot alloc category list");
}

// ---- HTML

int TRV_SearchExporterSmr::DoExportHtml(TRV_SearchReport* report)
{
    // The header leaves the page open and the tailer closes it, so the charts have to go in
    // between. The first part that returns 0 ends the chain.
    return AddHtmlHeader(report) && ExportSummaryHtml(report) && ExportResultsHtml(report) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this](const char* caption, const char* chartName, uint32_t kind, uint64_t total,
                               TRV_List<uint64_t>* values) {
                            return ExportCategoriesHtml(caption, chartName, kind, total, values);
                        }) &&
           AddHtmlTailer();
}

int TRV_SearchExporterSmr::AddHtmlHeader(TRV_SearchReport* report)
{
    return TRV_ExportSummary::WriteHtmlHead(&m_Sink, m_Config, report->GetReportTitle(), kHtmlStyle);
}

int TRV_SearchExporterSmr::ExportSummaryHtml(TRV_SearchReport* report)
{
    return TRV_ExportHtml::WriteSummaryTable(&m_Sink, report);
}

int TRV_SearchExporterSmr::ExportResultsHtml(TRV_SearchReport* report)
{
    const std::vector<Row> rows = ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0);
    // The caption needs the count before single records are tested, which can be higher than the
    // number of rows.
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    if (!WriteString("<div class='caption'>" + Html(caption.c_str()) + "</div>") ||
        !WriteString("<table class='results' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !WriteString("<tr><th>File Name</th><th width='100px'>File Size</th><th width='168px'>Last "
                     "Modified</th></tr>"))
        return 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are striped by their place in the chosen list, so a skipped record does not put two
        // rows of the same shade together.
        const tagTRV_FILE_FIND_RESULT* record = rows[i].Record;
        if (!WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td></tr>", i % 2 == 0 ? " class='er'" : "",
                Html(ShortPath(rows[i].Path).c_str()).c_str(), TRV_SearchResultRows::SizeText(record->Size).c_str(),
                Html(TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat()).c_str()).c_str())))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_SearchExporterSmr::ExportCategoriesHtml(const char* caption, const char* chartName, uint32_t kind,
                                                uint64_t total, TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::WriteHtml(&m_Sink, "dir", caption, chartName, kind, total, values);
}

int TRV_SearchExporterSmr::AddHtmlTailer()
{
    return TRV_ExportSummary::WriteHtmlTail(&m_Sink);
}

// ---- text and CSV

int TRV_SearchExporterSmr::DoExportText(TRV_SearchReport* report, int csv)
{
    // One chain serves both text forms; csv is handed down to each part, which picks its line form
    // from it. The chart name is left unused, since text has nowhere to show a chart.
    return ExportSummaryText(report, csv) && ExportResultsText(report, csv) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this, csv](const char* caption, const char*, uint32_t kind, uint64_t total,
                                    TRV_List<uint64_t>* values) {
                            return ExportCategoriesText(csv, caption, kind, total, values);
                        });
}

int TRV_SearchExporterSmr::ExportSummaryText(TRV_SearchReport* report, int csv)
{
    return TRV_ExportSummary::WriteTextSummary(&m_Sink, m_Config, report, csv);
}

int TRV_SearchExporterSmr::ExportResultsText(TRV_SearchReport* report, int csv)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    // The dash line and the blank after it are for readers of the plain text; in CSV the section
    // starts directly with the caption.
    if (!csv && (!WriteString(std::string(kRuleLength, '-')) || !WriteString("")))
        return 0;
    if (!WriteString(caption) || !WriteString(""))
        return 0;
    for (const Row& row : ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        const std::string time = TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat());
        // The two forms differ in content as well as layout: CSV has the full path and the exact
        // byte count, plain text the shortened path and a readable size. In the plain form 48 is a
        // minimum width: a name of 10 characters is padded by 38 blanks, while one of 60 is not
        // cut and pushes its size to column 62.
        const std::string line =
            csv ? TRV_FormatString("%s,%" PRIu64 ",%s", Csv(row.Path.c_str()).c_str(), record->Size,
                                   Csv(time.c_str()).c_str())
                : TRV_FormatString("%-48s %-10s %s", TRV_ExportHeader::Plain(ShortPath(row.Path).c_str()).c_str(),
                                   TRV_SearchResultRows::SizeText(record->Size).c_str(), time.c_str());
        if (!WriteString(line))
            return 0;
    }
    // The closing blank line sets the list apart from the first chart section.
    return WriteString("");
}

int TRV_SearchExporterSmr::ExportCategoriesText(int csv, const char* caption, uint32_t kind, uint64_t total,
                                                TRV_List<uint64_t>* values)
{
    tagTRV_EXPORT_TEXT_LAYOUT layout;
    layout.RuleLength = kRuleLength;
    // The same width as the name column of the results list, so the labels and the file names line
    // up.
    layout.LabelWidth = 48;
    layout.CsvCommasAsBlanks = 1;
    return TRV_ExportValueSection::WriteText(&m_Sink, csv, caption, kind, total, values, layout);
}

// ---- XML

int TRV_SearchExporterSmr::DoExportXml(TRV_SearchReport* report)
{
    // The closing report tag is written here, after the charts, because they belong inside the
    // element. If an earlier part fails it is not written.
    return ExportSummaryXml(report) && ExportResultsXml(report) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this](const char* caption, const char*, uint32_t kind, uint64_t total,
                               TRV_List<uint64_t>* values) { return ExportCategoriesXml(caption, kind, total, values); }) &&
           WriteString("</report>");
}

int TRV_SearchExporterSmr::ExportSummaryXml(TRV_SearchReport* report)
{
    // A value is cut to a name's length.
    return TRV_ExportSummary::WriteXmlHead(&m_Sink, m_Config, report) &&
           TRV_ExportSummary::WriteXmlFields(&m_Sink, report, TRV_MAX_NAME) && WriteString("</summary>") &&
           WriteString("");
}

int TRV_SearchExporterSmr::ExportResultsXml(TRV_SearchReport* report)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    // Without results the element is left out altogether, so a reader of the XML must not count on
    // finding it.
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    if (!WriteString("<results description='" + Xml(caption.c_str()) + "'>"))
        return 0;
    // Read once for the section: either every result line has an owner attribute or none has.
    const int owners = report->GetShowUsers();
    for (const Row& row : ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        const std::string time = TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat());
        std::string line;
        if (owners) {
            const char* owner = TRV_SearchResultRows::OwnerName(report, record);
            // Attribute values stand in single quotes, so text is escaped before it goes in; the
            // size consists of digits and is written as it is. An owner that cannot be found
            // becomes "NA", which keeps the attribute present.
            line = TRV_FormatString("\t<result size='%" PRIu64 "' mdate='%s' owner='%s'>%s</result>", record->Size,
                                    Xml(time.c_str()).c_str(), Xml(owner ? owner : "NA").c_str(),
                                    Xml(row.Path.c_str()).c_str());
        } else {
            line = TRV_FormatString("\t<result size='%" PRIu64 "' mdate='%s'>%s</result>", record->Size,
                                    Xml(time.c_str()).c_str(), Xml(row.Path.c_str()).c_str());
        }
        if (!WriteString(line))
            return 0;
    }
    return WriteString("</results>") && WriteString("");
}

int TRV_SearchExporterSmr::ExportCategoriesXml(const char* caption, uint32_t kind, uint64_t total,
                                               TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::WriteXml(&m_Sink, caption, kind, total, values);
}

// ---- PDF

int TRV_SearchExporterSmr::DoExportPdf(TRV_SearchReport* report, const char* path)
{
    // The helper receives the content as a callback that fills the document. A 0 from the summary
    // or the results ends the callback before the chart page is added.
    return TRV_ExportSummary::ExportPdf(
        path, m_Config, m_UserConfig, report->GetReportTitle(), "Disk Space Analysis, Disk Space Usage", "",
        [&](TRV_PdfDocument* document) {
            if (!ExportSummary(document, report) || !ExportResults(document, report, TRV_SEARCH_SMR_RESULTS))
                return 0;
            document->AddPage();
            // The charts are not folded, and a chart that fails does not stop
            // the document.
            return ExportCharts(report, 0, 0,
                                [&](const char* caption, const char*, uint32_t kind, uint64_t,
                                    TRV_List<uint64_t>* values) {
                                    // A pie chart needs the caption and the values only, so the
                                    // chart name and the total are dropped.
                                    return AddPieChartPdf(document, caption, kind, values);
                                });
        });
}

int TRV_SearchExporterSmr::ExportSummary(TRV_PdfDocument* document, TRV_SearchReport* report)
{
    return TRV_ExportSummary::WritePdfSummary(document, report, 112, 360, kClass);
}

int TRV_SearchExporterSmr::ExportResults(TRV_PdfDocument* document, TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    const int owners = report->GetShowUsers();
    // The table is filled in a fixed order: open the header, add columns, close the header, then
    // the rows, then close the table. Each step is checked, and a failure is reported and ends the
    // section with 0.
    TRV_PdfTable table(document, caption.c_str(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot open PDF table header.");
        return 0;
    }
    // The widths add up to 596, or 696 with the owner column. A column that cannot be added is
    // reported with the message for closing the header, since both are in one condition.
    if (!table.AddColumn(400, "File Name") || !table.AddColumn(80, "Size") || !table.AddColumn(116, "Last Modified") ||
        (owners && !table.AddColumn(100, "Owner")) || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table header.");
        return 0;
    }
    // Taken once before the loop, so all rows are chosen by the same filter state.
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    for (const Row& row : ChooseResults(report, limit, filter)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot open PDF table row.");
            return 0;
        }
        // The lookup is made only when there is an owner column to fill.
        const char* owner = owners ? TRV_SearchResultRows::OwnerName(report, record) : nullptr;
        // One cell per column in the header's order, with the owner under the same condition as
        // its column. A missing owner still gets a cell with "NA", or the row would be one cell
        // short.
        if (!table.AddDataText(ShortPath(row.Path).c_str()) ||
            !table.AddDataText(TRV_SearchResultRows::SizeText(record->Size).c_str()) ||
            !table.AddDataText(TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat()).c_str()) ||
            (owners && !table.AddDataText(owner ? owner : "NA")) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table row.");
            return 0;
        }
    }
    // Closing is a step of its own that can fail, and such a failure counts as a failed section
    // although the rows were added.
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::AddPieChartPdf(TRV_PdfDocument* document, const char* caption, uint32_t kind,
                                          TRV_List<uint64_t>* values)
{
    return TRV_ExportValueSection::AddPdfPieChart(document, caption, kind, values,
                                                  "TRV_SearchExporterSmr::AddPieChartPdf: cannot close PDF pie chart");
}

// ---- XLSX

int TRV_SearchExporterSmr::DoExportXls(TRV_SearchReport* report, const char* path)
{
    // The formats are passed by address because the workbook callback uses the same member for its
    // cells.
    return TRV_ExportSummary::ExportWorkbook(path, m_Config, report->GetReportTitle(), "File Search", "File Search",
                                             &m_Formats, kClass,
                                             [&](TRV_XlsWorkbook* workbook) { return ExportWorkbook(report, workbook); });
}

int TRV_SearchExporterSmr::ExportWorkbook(TRV_SearchReport* report, TRV_XlsWorkbook* workbook)
{
    // Also receives the row cursor, from which the summary, the results and the charts then
    // continue one after the other.
    TRV_XlsWorksheet* sheet =
        TRV_ExportSummary::AddSheet(workbook, kSheet, m_Formats, m_Config, report->GetReportTitle(), kClass, &m_Row);
    if (!sheet)
        return 0;
    // The return values of these two calls are not tested, since neither method has a path that
    // returns 0.
    ExportSummaryXls(report, sheet);
    ExportResultsXls(report, sheet, TRV_SEARCH_SMR_RESULTS);
    // The workbook passes its own limit for the charts, separate from the one that HTML, text and
    // XML share.
    return ExportCharts(report, TRV_SEARCH_SMR_LIMIT_XLSX, 1,
                        [&](const char* caption, const char* chartName, uint32_t kind, uint64_t total,
                            TRV_List<uint64_t>* values) {
                            return ExportCategoriesXls(workbook, sheet, caption, chartName, kind, total, values);
                        });
}

int TRV_SearchExporterSmr::ExportSummaryXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet)
{
    // Gets the cursor by address, so the results that follow start from the row it holds
    // afterwards.
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report,
                                       m_Reporter && m_Reporter->IsFilterActive());
    return 1;
}

int TRV_SearchExporterSmr::ExportResultsXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet, uint32_t limit)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    if (!shown)
        return 1;
    // With the cursor at row 10, the caption goes to row 10, the column titles to row 12 and the
    // first result to row 13. After three results the cursor is at 16, and the step after the loop
    // moves it to 17, which leaves a blank row before the charts.
    worksheet->WriteString(m_Row, 1, TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount()).c_str(),
                           m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, "Name", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, "Size", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 3, "Last Modified", m_Formats.ColumnTitle);
    ++m_Row;
    for (const Row& row : ChooseResults(report, limit, 0)) {
        // Compares the position in the report with the number shown: with 5 shown, the row of
        // index 4 gets the "Last" formats in all three cells.
        const bool last = row.Index + 1 == shown;
        worksheet->WriteString(m_Row, 1, row.Path.c_str(), last ? m_Formats.TextLast : m_Formats.Text);
        // Numeric cells take a double, which holds whole byte counts exactly up to 2^53, about 9
        // million gigabytes.
        worksheet->WriteNumber(m_Row, 2, static_cast<double>(row.Record->Size),
                               last ? m_Formats.NumberLast : m_Formats.Number);
        // The time is handed over as stored, and its look comes from the cell format; the date
        // format setting used by the other lists plays no part here.
        worksheet->WriteAbsTime(m_Row, 3, row.Record->ModificationTime, last ? m_Formats.DateLast : m_Formats.Date);
        ++m_Row;
    }
    // Skips one row, so the next section does not touch the table.
    ++m_Row;
    return 1;
}

int TRV_SearchExporterSmr::ExportCategoriesXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet,
                                               const char* caption, const char* chartName, uint32_t kind,
                                               uint64_t total, TRV_List<uint64_t>* values)
{
    // The cursor is passed on by address, so that a section can move it for the one after it.
    return TRV_ExportValueSection::WriteXls(workbook, worksheet, kSheet, m_Formats, &m_Row, caption, chartName, kind,
                                            total, values);
}
