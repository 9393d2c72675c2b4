// TRV_MonExporterSmr: the summary report of a change monitor report (report
// mode 0): the report's "Results", the newest 20 changes (with the
// reporter's filter on, the newest 20 changes that passed it - the same in
// every format), and for each of eight classification modes ("File
// Extension", "File Category", "Change Type", "Change Hour", "Top
// Directory", "User Name", "File Attribute", "File Size") two category
// tables from classifying every change of the report: "Number of Changes
// Per %s" and "Total Disk Space Per %s", their percentages of the
// classifier's totals (a change can count in several attribute categories,
// so those add up past 100). The small categories are folded into "Other":
// 20 kept in HTML, text, CSV and XML, 10 in XLSX (with a pie chart per
// table); the PDF draws every category as pie charts. A chart whose
// classification finds nothing (the "File Category" chart without the
// default plug-in) is left out.
//
// Formats: 0 HTML, 1 text, 2 CSV, 5 XML into a file (never a ZIP archive)
// or a string list (an e-mail body); 6 PDF and 16 XLSX into a file. Texts
// from the report are escaped for HTML and XML and quoted for CSV (RFC
// 4180, comma-separated, a leading formula character neutralised; a comma
// in a category name is written as a blank). A size that could not be read
// shows "---" ("NA" in XML and PDF). The monitor reporter builds one per
// summary export on its thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "engine/TRV_SummaryWriter.h"

class TRV_MonReport;
class TRV_MonReporter;
class TRV_PdfDocument;
class TRV_XlsWorkbook;
class TRV_XlsWorksheet;

// Changes listed, and categories kept per table.
constexpr uint32_t TRV_MON_SMR_CHANGES = 20;
constexpr uint32_t TRV_MON_SMR_LIMIT = 20;
constexpr uint32_t TRV_MON_SMR_LIMIT_XLSX = 10;

class TRV_MonExporterSmr : public TRV_SummaryWriter<TRV_MonExporterSmr, TRV_MonReport, TRV_MonReporter> {
public:
    explicit TRV_MonExporterSmr(TRV_MonReporter* reporter) : TRV_SummaryWriter(reporter) {}
    TRV_MonExporterSmr(const TRV_MonExporterSmr&) = delete;
    TRV_MonExporterSmr& operator=(const TRV_MonExporterSmr&) = delete;

    struct Shape;

protected:
    // The eight charts of the monitor summary.
    int InitMonCharts(TRV_MonReport* report);
    // The two lists of the mode (by space and by count, largest first) over
    // every change, and the classifier's totals. 0: the chart is left out.
    int ClassifyReport(TRV_MonReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles);

    int DoExportHtml(TRV_MonReport* report);
    int DoExportText(TRV_MonReport* report, int csv);
    int DoExportXml(TRV_MonReport* report);
    int DoExportPdf(TRV_MonReport* report, const char* path);
    int DoExportXls(TRV_MonReport* report, const char* path);

    int ExportResultsHtml(TRV_MonReport* report);
    int ExportResultsText(TRV_MonReport* report, int csv);
    int ExportResultsXml(TRV_MonReport* report);
    int ExportResultsPdf(TRV_PdfDocument* document, TRV_MonReport* report);
    int ExportWorkbook(TRV_MonReport* report, TRV_XlsWorkbook* workbook);
    int ExportResultsXls(TRV_MonReport* report, TRV_XlsWorksheet* worksheet);
};

// What the summary frame calls.
struct TRV_MonExporterSmr::Shape {
    static constexpr const char* ClassName = "TRV_MonExporterSmr";
    static constexpr int StopAfterChart = 1;
    static constexpr const char* SpaceCaption = "Total Disk Space Per %s";
    static constexpr const char* FilesCaption = "Number of Changes Per %s";
    static constexpr int FilesFirst = 1;
    static constexpr int ClassifiedBase = 1;
    static constexpr auto InitCharts = &TRV_MonExporterSmr::InitMonCharts;
    static constexpr auto ClassifyReport = &TRV_MonExporterSmr::ClassifyReport;
    static constexpr auto Html = &TRV_MonExporterSmr::DoExportHtml;
    static constexpr auto Text = &TRV_MonExporterSmr::DoExportText;
    static constexpr auto Xml = &TRV_MonExporterSmr::DoExportXml;
    static constexpr auto Pdf = &TRV_MonExporterSmr::DoExportPdf;
    static constexpr auto Workbook = &TRV_MonExporterSmr::DoExportXls;
};
