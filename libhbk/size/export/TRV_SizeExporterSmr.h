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
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportSink.h"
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

// One chart of the summary: a classification mode and its display name.
struct tagTRV_SMR_CHART {
    uint32_t Mode;
    char Name[TRV_MAX_NAME];
};

// Value kinds of a chart.
constexpr uint32_t TRV_SMR_VALUE_FILES = 1;
constexpr uint32_t TRV_SMR_VALUE_SPACE = 3;
// Rows of the directory table, and chart items before folding into "Other".
constexpr uint32_t TRV_SMR_MAX_ROWS = 20;
constexpr uint32_t TRV_SMR_MAX_CHART_ITEMS = 20;
constexpr uint32_t TRV_SMR_MAX_CHART_ITEMS_XLSX = 10;

class TRV_SizeExporterSmr : public TRV_Object {
public:
    explicit TRV_SizeExporterSmr(TRV_SizeReporter* reporter);
    ~TRV_SizeExporterSmr() override;
    TRV_SizeExporterSmr(const TRV_SizeExporterSmr&) = delete;
    TRV_SizeExporterSmr& operator=(const TRV_SizeExporterSmr&) = delete;

    // Writes the summary into a file: formats 0 HTML, 1 text, 2 CSV, 5 XML,
    // 6 PDF, 16 XLSX. The file replaces an older one only when the whole
    // summary was written.
    int DoExport(TRV_SizeReport* report, uint32_t format, const char* path);
    // Writes the summary into the string list, one line per string:
    // formats 0, 1, 2 and 5.
    int DoExport(TRV_SizeReport* report, uint32_t format, TRV_StringList* list);

    // One line to the string list or the file; 0 with neither.
    int WriteString(const char* text);
    int WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    TRV_List<tagTRV_SMR_CHART*>* GetCharts() { return &m_Charts; }

protected:
    int BuildChartList(TRV_SizeReport* report);
    int AddChart(uint32_t mode, const char* name);
    void ClearCharts();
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
    // Folds the smallest items into "Other" so that at most limit remain.
    int NormalizeValueList(TRV_List<uint64_t>* list, uint32_t limit);

    // The body of a stream format (0, 1, 2, 5).
    int ExportBody(TRV_SizeReport* report, uint32_t format);

    int ExportHeaderHtml(TRV_SizeReport* report);
    int ExportSummaryHtml(TRV_SizeReport* report);
    int ExportSizeTreeHtml(TRV_SizeReport* report);
    int ExportChartHtml(const char* title, const char* name, TRV_List<uint64_t>* values, uint32_t kind,
                        uint64_t total);

    int ExportSummaryText(TRV_SizeReport* report, uint32_t format);
    int ExportSizeTreeText(TRV_SizeReport* report, uint32_t format);
    int ExportChartText(const char* title, TRV_List<uint64_t>* values, uint32_t kind, uint64_t total,
                        uint32_t format);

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

    // The chart loop shared by every format: for each chart the two value
    // lists, folded to the limit, go to the writer (title, display name,
    // values, value kind, total).
    template <class Writer>
    int ExportCharts(TRV_SizeReport* report, uint32_t limit, Writer&& writer);

    // The node the summary covers (the export tree, else the whole tree),
    // and the first node below it that holds more than one entry or a file.
    static TRV_SizeTree* GetSummaryRoot(TRV_SizeReport* report);
    static TRV_SizeTree* GetTableNode(TRV_SizeReport* report);
    // The full path of the table node, or "Disk Space Analysis Results".
    static std::string GetTableCaption(TRV_SizeTree* node);

private:
    int UseUtf8Header(uint32_t format) const;
    // 1 when a file or string list is open; else 0 with a report.
    int HasSink() const;

    TRV_ExportSink m_Sink;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SizeReporter* m_Reporter;
    TRV_List<tagTRV_SMR_CHART*> m_Charts;
    uint32_t m_XlsRow;
};
