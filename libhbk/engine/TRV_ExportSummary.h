// TRV_ExportSummary: the parts that the statistics summary writers of the
// duplicate, search and classification reports write alike; each writer
// keeps its own sections (sets, results, groups) and its own style rules.
//
// - The chart loop: per chart of the writer's list, the writer's
//   classification gives two category lists (by space and by file count);
//   a chart that yields nothing is left out; each list is folded to the
//   limit (none with limit 0) and goes to the section writer with its
//   caption ("Disk Space Usage Per %s", "Number of Files Per %s"), the
//   chart title, its kind (TRV_EXPORT_VALUES_SPACE or _FILES) and its base.
//   A stop request ends the loop with 0 (looked at before each chart, and
//   after it when the writer asks); the progress is the share of charts
//   done.
// - HTML: the page head (title, the writer's style rules, the generated-by
//   and date cells, "<center>") and the page tail.
// - Text and CSV: the summary block of TRV_ExportHeader without its "File
//   Filter" line, names and values as "%-16s %s" or a CSV pair.
// - XML: the declaration, the generator comment, "<report>", "<summary>"
//   and the title; one element per result field.
// - PDF: the document with its header, footer and properties, saved when
//   the body succeeds; the "Property"/"Value" table of the result fields.
// - XLSX: the workbook (created, given its properties and formats, closed,
//   or discarded when the body fails); the worksheet with its title row and
//   column widths; the "Status"/"Value" rows of the result fields and the
//   "File Filter" row (which the full workbooks write too).
//
// Messages name the writer's class. Static functions; one writer thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "containers/TRV_List.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_ExportValueList.h"

class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_PdfDocument;
class TRV_ProgressObj;
class TRV_StringList;
class TRV_XlsWorksheet;

class TRV_ExportSummary {
public:
    // One category section: caption, chart title, kind, base, values.
    using Section = std::function<int(const char* caption, const char* title, uint32_t kind, uint64_t base,
                                      TRV_List<uint64_t>* values)>;
    // The two lists of a classification mode and their totals; 0 leaves
    // the chart out.
    using Classify = std::function<int(uint32_t mode, TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList,
                                       uint64_t* totalSpace, uint64_t* totalFiles)>;

    struct ChartRun {
        const char* ClassName = "";
        uint32_t Limit = 0;
        int StopOnFailure = 1;
        int StopAfterChart = 0;
        std::function<int()> Stopped;
        TRV_ProgressObj* Progress = nullptr;
        // The captions (printf forms of the chart title), which section
        // comes first, and the base of the percentages: the values' sum, or
        // with ClassifiedBase the classifier's totals (a file counted in
        // several categories then makes the shares add up past 100).
        const char* SpaceCaption = "Disk Space Usage Per %s";
        const char* FilesCaption = "Number of Files Per %s";
        int FilesFirst = 0;
        int ClassifiedBase = 0;
    };
    static int ExportCharts(const TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, const ChartRun& run,
                            const Classify& classify, const Section& section);

    static int WriteHtmlHead(TRV_ExportSink* sink, TRV_HbkConfig* config, const char* title,
                             std::span<const char* const> styles);
    static int WriteHtmlTail(TRV_ExportSink* sink);

    static int WriteTextSummary(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report, int csv);

    static int WriteXmlHead(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report);
    // valueLimit: a value is cut to valueLimit - 1 bytes (0: whole).
    static int WriteXmlFields(TRV_ExportSink* sink, TRV_HbkReportInfo* report, uint32_t valueLimit = 0);

    // messagePrefix starts the init and save messages ("" or
    // "<class>::<method>: ").
    static int ExportPdf(const char* path, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                         const char* keywords, const char* messagePrefix,
                         const std::function<int(TRV_PdfDocument*)>& body);
    static int WritePdfSummary(TRV_PdfDocument* document, TRV_HbkReportInfo* report, uint32_t nameWidth,
                               uint32_t valueWidth, const char* className);

    static int ExportWorkbook(const char* path, TRV_HbkConfig* config, const char* title, const char* category,
                              const char* keywords, tagTRV_XLS_REPORT_FORMATS* formats, const char* className,
                              const std::function<int(TRV_XlsWorkbook*)>& body);
    // A sheet with its title row (the date and the title in column 1,
    // "Generated By: %s v%s" in generatorColumn); *row is set to the first
    // free row. Null (reported) when the sheet cannot be added.
    static TRV_XlsWorksheet* AddTitledSheet(TRV_XlsWorkbook* workbook, const char* sheetName,
                                            const tagTRV_XLS_REPORT_FORMATS& formats, TRV_HbkConfig* config,
                                            const char* title, const char* className, uint32_t* row,
                                            uint16_t generatorColumn);
    // The summary's sheet: the generator in column 2, and its column widths.
    static TRV_XlsWorksheet* AddSheet(TRV_XlsWorkbook* workbook, const char* sheetName,
                                      const tagTRV_XLS_REPORT_FORMATS& formats, TRV_HbkConfig* config,
                                      const char* title, const char* className, uint32_t* row);
    static void WriteXlsSummary(TRV_XlsWorksheet* worksheet, const tagTRV_XLS_REPORT_FORMATS& formats, uint32_t* row,
                                TRV_HbkReportInfo* report, int filterActive);
};
