// TRV_SizeExporterSmr: the summary report of a disk space analysis (report
// mode 0): the report's summary fields, the largest entries of the exported
// directory, and charts that classify that directory's files by extension,
// file category, dates, attributes and owner ("Disk Space Usage Per %s" and
// "Number of Files Per %s", small categories folded into "Other"). Formats:
// HTML, text, CSV and XML into a file or a string list (an e-mail body);
// PDF and XLSX into a file.
//
// The size reporter creates one for each summary export on its own thread,
// calls one entry point and destroys it; the writer borrows the reporter
// and the report. Texts taken from the report (titles, names, paths,
// owners, categories) are escaped for HTML and XML and quoted for CSV
// (RFC 4180, with an apostrophe before a formula character).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Types.h"
#include "engine/TRV_SummaryWriter.h"
#include "records/TRV_Categories.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_SizeReport;
class TRV_SizeReporter;
class TRV_SizeTree;
class TRV_StringList;
class TRV_XlsWorkbook;
class TRV_XlsWorksheet;
struct tagTRV_XLS_REPORT_FORMATS;
struct tagTRV_SIZE_LIST_ITEM;

// Value kinds of a chart.
constexpr uint32_t TRV_SMR_VALUE_FILES = 1;
constexpr uint32_t TRV_SMR_VALUE_SPACE = 3;
// Rows of the directory table, and chart items before folding into "Other".
constexpr uint32_t TRV_SMR_MAX_ROWS = 20;
constexpr uint32_t TRV_SMR_MAX_CHART_ITEMS = 20;
constexpr uint32_t TRV_SMR_MAX_CHART_ITEMS_XLSX = 10;

class TRV_SizeExporterSmr : public TRV_SummaryWriter<TRV_SizeExporterSmr, TRV_SizeReport, TRV_SizeReporter> {
public:
    explicit TRV_SizeExporterSmr(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterSmr() override;
    TRV_SizeExporterSmr(const TRV_SizeExporterSmr&) = delete;
    TRV_SizeExporterSmr& operator=(const TRV_SizeExporterSmr&) = delete;

    struct Shape;

    // One line to the string list or the file; 0 with neither.
    int WriteString(const char* text);
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    // The chart list (see above), cleared first.
    int BuildChartList(TRV_SizeReport* report);
    // Classifies the files below the node by the mode into the two lists
    // (largest first): (total size, name) and (file count, name), with the
    // classified space and files as totals, through a size classifier with
    // its default settings; a stop request of the reporter stops it. 0
    // leaves the chart out.
    virtual int ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode,
                                 TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList,
                                 uint64_t* totalSpace, uint64_t* totalFiles);
    // The two value lists of a category table: by size, largest first, and
    // by file count, largest first.
    static int FillValueLists(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, TRV_List<uint64_t>* spaceList,
                              TRV_List<uint64_t>* filesList);
    // The classification of the chart loop: the summary's directory.
    int ClassifyReport(TRV_SizeReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                       TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles);

    // The bodies of the stream formats.
    int DoExportHtml(TRV_SizeReport* report);
    int DoExportText(TRV_SizeReport* report, int csv);
    int DoExportXml(TRV_SizeReport* report);

    int ExportHeaderHtml(TRV_SizeReport* report);
    int ExportSummaryHtml(TRV_SizeReport* report);
    int ExportSizeTreeHtml(TRV_SizeReport* report);
    int ExportChartHtml(const char* title, const char* name, TRV_List<uint64_t>* values, uint32_t kind,
                        uint64_t total);

    int ExportSummaryText(TRV_SizeReport* report, int csv);
    int ExportSizeTreeText(TRV_SizeReport* report, int csv);
    int ExportChartText(const char* title, TRV_List<uint64_t>* values, uint32_t kind, uint64_t total, int csv);

    int ExportSummaryXml(TRV_SizeReport* report);
    int ExportSizeTreeXml(TRV_SizeReport* report);
    int ExportChartXml(const char* title, TRV_List<uint64_t>* values, uint32_t kind, uint64_t total);

    int DoExportXls(TRV_SizeReport* report, const char* path);
    int ExportXls(TRV_SizeReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* sheet,
                  tagTRV_XLS_REPORT_FORMATS* formats);

    int DoExportPdf(TRV_SizeReport* report, const char* path);
    int ExportSummaryPdf(TRV_SizeReport* report, TRV_PdfDocument* document);
    int ExportSizeTreePdf(TRV_SizeReport* report, TRV_PdfDocument* document);
    int AddPieChartPdf(TRV_PdfDocument* document, const char* title, TRV_List<uint64_t>* values, uint32_t kind);

    // The node the summary covers (the export tree, else the whole tree),
    // and the first node below it that holds more than one entry or a file.
    static TRV_SizeTree* GetSummaryRoot(TRV_SizeReport* report);
    static TRV_SizeTree* GetTableNode(TRV_SizeReport* report);
    // The full path of the table node, or "Disk Space Analysis Results".
    static std::string GetTableCaption(TRV_SizeTree* node);

private:
    // 1 when a file or string list is open; else 0 with a report.
    int HasSink() const;
};

// What the summary frame calls: a chart that cannot be written ends every
// format, the PDF too.
struct TRV_SizeExporterSmr::Shape {
    static constexpr const char* ClassName = "TRV_SizeExporterSmr";
    static constexpr int StopAfterChart = 0;
    static constexpr auto InitCharts = &TRV_SizeExporterSmr::BuildChartList;
    static constexpr auto ClassifyReport = &TRV_SizeExporterSmr::ClassifyReport;
    static constexpr auto Html = &TRV_SizeExporterSmr::DoExportHtml;
    static constexpr auto Text = &TRV_SizeExporterSmr::DoExportText;
    static constexpr auto Xml = &TRV_SizeExporterSmr::DoExportXml;
    static constexpr auto Pdf = &TRV_SizeExporterSmr::DoExportPdf;
    static constexpr auto Workbook = &TRV_SizeExporterSmr::DoExportXls;
};
