// TRV_SearchExporterSmr: the summary report of a file search (report mode
// 0): the report's summary fields, the first 20 results and, per chart of
// the summary chart list (ten, eleven with owner names), two category
// tables - "Disk Space Usage Per %s" and "Number of Files Per %s" - from
// classifying the whole report with the search classifier, the small
// categories folded into "Other" (20 kept in HTML, text, CSV and XML, 10 in
// XLSX; the PDF's pie charts are not folded). Formats: 0 HTML, 1 text, 2
// CSV, 5 XML into a file (never a ZIP archive) or a string list (an e-mail
// body); 6 PDF and 16 XLSX into a file.
//
// Texts taken from the report (titles, paths, names, values, categories)
// are escaped for HTML and XML and quoted for CSV (RFC 4180, with an
// apostrophe before a formula character; a comma in a category name is
// written as a space); the CSV summary always separates with a comma. The
// results section ignores the reporter's filter option except in the PDF.
// The search reporter builds one per summary export on its thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_SummaryWriter.h"

class TRV_PdfDocument;
class TRV_SearchReport;
class TRV_SearchReporter;
class TRV_StringList;
class TRV_XlsWorksheet;

// Value kinds of a category table.
constexpr uint32_t TRV_SEARCH_SMR_FILES = 1;
constexpr uint32_t TRV_SEARCH_SMR_SPACE = 3;
// Results and categories listed per format.
constexpr uint32_t TRV_SEARCH_SMR_RESULTS = 20;
constexpr uint32_t TRV_SEARCH_SMR_LIMIT = 20;
constexpr uint32_t TRV_SEARCH_SMR_LIMIT_XLSX = 10;

class TRV_SearchExporterSmr
    : public TRV_SummaryWriter<TRV_SearchExporterSmr, TRV_SearchReport, TRV_SearchReporter> {
public:
    explicit TRV_SearchExporterSmr(TRV_SearchReporter* reporter);
    ~TRV_SearchExporterSmr() override;
    TRV_SearchExporterSmr(const TRV_SearchExporterSmr&) = delete;
    TRV_SearchExporterSmr& operator=(const TRV_SearchExporterSmr&) = delete;

    struct Shape;

protected:
    // The two category lists of the mode (by space and by file count,
    // largest first) over every result of the report, and the classified
    // totals. 0: the chart is left out.
    int ClassifyReport(TRV_SearchReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles);

    int DoExportHtml(TRV_SearchReport* report);
    int DoExportText(TRV_SearchReport* report, int csv);
    int DoExportXml(TRV_SearchReport* report);
    int DoExportPdf(TRV_SearchReport* report, const char* path);
    int DoExportXls(TRV_SearchReport* report, const char* path);

    int AddHtmlHeader(TRV_SearchReport* report);
    int ExportSummaryHtml(TRV_SearchReport* report);
    int ExportResultsHtml(TRV_SearchReport* report);
    int ExportCategoriesHtml(const char* caption, const char* chartName, uint32_t kind, uint64_t total,
                             TRV_List<uint64_t>* values);
    int AddHtmlTailer();
    int ExportSummaryText(TRV_SearchReport* report, int csv);
    int ExportResultsText(TRV_SearchReport* report, int csv);
    int ExportCategoriesText(int csv, const char* caption, uint32_t kind, uint64_t total,
                             TRV_List<uint64_t>* values);
    int ExportSummaryXml(TRV_SearchReport* report);
    int ExportResultsXml(TRV_SearchReport* report);
    int ExportCategoriesXml(const char* caption, uint32_t kind, uint64_t total, TRV_List<uint64_t>* values);

    int ExportSummary(TRV_PdfDocument* document, TRV_SearchReport* report);
    int ExportResults(TRV_PdfDocument* document, TRV_SearchReport* report, uint32_t limit);
    int AddPieChartPdf(TRV_PdfDocument* document, const char* caption, uint32_t kind, TRV_List<uint64_t>* values);

    int ExportWorkbook(TRV_SearchReport* report, TRV_XlsWorkbook* workbook);
    int ExportSummaryXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet);
    int ExportResultsXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet, uint32_t limit);
    int ExportCategoriesXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* caption,
                            const char* chartName, uint32_t kind, uint64_t total, TRV_List<uint64_t>* values);

private:
    struct Row;
    // The results the summary lists (at most the limit, in index order,
    // named and not deleted; with filter only selected ones).
    std::vector<Row> ChooseResults(TRV_SearchReport* report, uint32_t limit, int filter) const;
    uint32_t GetDateFormat() const;
};

// What the summary frame calls.
struct TRV_SearchExporterSmr::Shape {
    static constexpr const char* ClassName = "TRV_SearchExporterSmr";
    static constexpr int StopAfterChart = 0;
    static constexpr auto ClassifyReport = &TRV_SearchExporterSmr::ClassifyReport;
    static constexpr auto Html = &TRV_SearchExporterSmr::DoExportHtml;
    static constexpr auto Text = &TRV_SearchExporterSmr::DoExportText;
    static constexpr auto Xml = &TRV_SearchExporterSmr::DoExportXml;
    static constexpr auto Pdf = &TRV_SearchExporterSmr::DoExportPdf;
    static constexpr auto Workbook = &TRV_SearchExporterSmr::DoExportXls;
};
