// TRV_ClsExporterSmr: the statistics summary of a classification report
// (report mode 0) in HTML, text, CSV, XML, JSON, PDF and XLSX: the report's
// result fields, the category charts of the plug-in's own results (its
// top-level groups, or the classes of its one top-level group) and, per
// classification mode of the chart list, "Disk Space Usage Per %s" and
// "Number of Files Per %s" from re-classifying the report's files with the
// classification result classifier. Lists are folded to 20 entries (10 in
// XLSX) with "Other" for the rest; the PDF draws them unfolded as pie
// charts after a table of the plug-in's groups (at most 20 rows).
//
// The chart list: "File Category" (mode 1) unless the plug-in is the
// default or the simple one, "File Extension" (0) unless it is the
// extension-based one, then "Top Directory", the three time bands, the
// three years, "File Attribute" and, when the report shows users, "User
// Name". A mode that yields no category is left out. A stop request ends
// the export with 0: the reporter reports it as canceled and no file is
// left. A file replaces an older one only when the whole summary was
// written. Built by the classification reporter for one export.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_ExportValueList.h"
#include "engine/TRV_ExportValueSection.h"
#include "engine/TRV_SummaryWriter.h"
#include "reportstore/TRV_HbkReportFiles.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_PdfDocument;

// Entries per list.
constexpr uint32_t TRV_CLS_SMR_LIMIT = 20;
constexpr uint32_t TRV_CLS_SMR_LIMIT_XLSX = 10;

class TRV_ClsExporterSmr : public TRV_SummaryWriter<TRV_ClsExporterSmr, TRV_ClsReport, TRV_ClsReporter> {
public:
    explicit TRV_ClsExporterSmr(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterSmr() override;
    TRV_ClsExporterSmr(const TRV_ClsExporterSmr&) = delete;
    TRV_ClsExporterSmr& operator=(const TRV_ClsExporterSmr&) = delete;

    struct Shape;

    // The chart list of the report's plug-in (see above).
    int InitCharts(TRV_ClsReport* report);

protected:
    // The two lists of the mode (by space and by files, largest first) and
    // the classified totals. 0: the mode is left out.
    virtual int ClassifyReport(TRV_ClsReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                               TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles);

    // A section writer: (caption, column title, kind, base, values).
    using SectionWriter = std::function<int(const char*, const char*, uint32_t, uint64_t, TRV_List<uint64_t>*)>;
    // The category charts of the plug-in results, folded to limit.
    int ExportCategoryCharts(TRV_ClsReport* report, uint32_t limit, const SectionWriter& writer);
    int DoExportHtml(TRV_ClsReport* report);
    int DoExportText(TRV_ClsReport* report, int csv);
    int DoExportXml(TRV_ClsReport* report);
    int DoExportJson(TRV_ClsReport* report);
    int DoExportPdf(TRV_ClsReport* report, const char* path);
    int DoExportWorkbook(TRV_ClsReport* report, const char* path);

    int AddHtmlHeader(TRV_ClsReport* report);
    int ExportSummaryText(TRV_ClsReport* report, int csv);
    int ExportSummaryXml(TRV_ClsReport* report);
    int ExportSummaryJson(TRV_ClsReport* report);
    int ExportSummary(TRV_PdfDocument* document, TRV_ClsReport* report);
    int ExportGroupList(TRV_PdfDocument* document, TRV_ClsReport* report, uint32_t limit);
    int DoExportXls(TRV_ClsReport* report, TRV_XlsWorkbook* workbook);
    int ExportSummaryXls(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet);
};

// What the summary frame calls: a stop request is also looked at after each
// chart (the export then ends with 0 and no file is left).
struct TRV_ClsExporterSmr::Shape {
    static constexpr const char* ClassName = "TRV_ClsExporterSmr";
    static constexpr int StopAfterChart = 1;
    static constexpr auto InitCharts = &TRV_ClsExporterSmr::InitCharts;
    static constexpr auto ClassifyReport = &TRV_ClsExporterSmr::ClassifyReport;
    static constexpr auto Html = &TRV_ClsExporterSmr::DoExportHtml;
    static constexpr auto Text = &TRV_ClsExporterSmr::DoExportText;
    static constexpr auto Xml = &TRV_ClsExporterSmr::DoExportXml;
    static constexpr auto Json = &TRV_ClsExporterSmr::DoExportJson;
    static constexpr uint32_t JsonFormat = TRV_REPORT_FORMAT_JSON;
    static constexpr auto Pdf = &TRV_ClsExporterSmr::DoExportPdf;
    static constexpr auto Workbook = &TRV_ClsExporterSmr::DoExportWorkbook;
};
