// TRV_DupExporterSmr: the statistics summary report of a duplicate files
// report (report mode 0): the report's result fields, the largest duplicate
// sets and, per classification mode, two category lists of the duplicates
// ("Disk Space Usage Per %s" and "Number of Files Per %s") with the small
// categories folded into "Other" (20 kept in HTML, text, CSV and XML, 10 in
// XLSX, none folded in the PDF's pie charts). Formats: 0 HTML, 1 text, 2
// CSV, 5 XML into a plain file (never a ZIP archive) or a string list (an
// e-mail body); 6 PDF and 16 XLSX into a file. A file replaces an older one
// only when the whole summary was written.
//
// The category lists come from ClassifyReport, once per mode: a
// TRV_DupClassifier sorts every file of the report (the display filter
// does not apply) on its own thread, waited for in 100 ms steps; a stop
// request of the reporter stops it. A mode that fails or yields nothing
// (the attribute mode of a duplicate report) is left out.
//
// The duplicate reporter builds one per summary export on its thread. Texts
// taken from the report (titles, paths, names, values, categories) are
// escaped for HTML and XML and quoted for CSV (RFC 4180, with an apostrophe
// before a formula character); the CSV summary always separates with a
// comma.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueList.h"
#include "engine/TRV_SummaryWriter.h"

class TRV_DupReport;
class TRV_DupReporter;
class TRV_PdfDocument;
class TRV_StringList;
class TRV_XlsWorksheet;

// Value types of a category list.
constexpr uint32_t TRV_DUP_SMR_FILES = 1;
constexpr uint32_t TRV_DUP_SMR_SPACE = 3;
// Sets and categories listed per format.
constexpr uint32_t TRV_DUP_SMR_LIMIT = 20;
constexpr uint32_t TRV_DUP_SMR_LIMIT_XLSX = 10;

class TRV_DupExporterSmr : public TRV_SummaryWriter<TRV_DupExporterSmr, TRV_DupReport, TRV_DupReporter> {
public:
    explicit TRV_DupExporterSmr(TRV_DupReporter* reporter);
    ~TRV_DupExporterSmr() override;
    TRV_DupExporterSmr(const TRV_DupExporterSmr&) = delete;
    TRV_DupExporterSmr& operator=(const TRV_DupExporterSmr&) = delete;

    struct Shape;

protected:
    // The two category lists of the mode (by space and by file count,
    // largest first) over every file of the report, and the classified
    // totals. 0: the mode is left out.
    virtual int ClassifyReport(TRV_DupReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                               TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles);

    int DoExportHtml(TRV_DupReport* report);
    int DoExportText(TRV_DupReport* report, int csv);
    int DoExportXml(TRV_DupReport* report);
    int DoExportPdf(TRV_DupReport* report, const char* path);
    int DoExportWorkbook(TRV_DupReport* report, const char* path);

    int AddHtmlHeader(TRV_DupReport* report);
    int ExportSummaryHtml(TRV_DupReport* report);
    int ExportSetListHtml(TRV_DupReport* report, uint32_t limit);
    int ExportValueListHtml(const char* caption, const char* chartTitle, uint32_t type, uint64_t base,
                            TRV_List<uint64_t>* values);
    int AddHtmlTailer();
    int ExportSummaryText(TRV_DupReport* report, int csv);
    int ExportSetListText(TRV_DupReport* report, int csv, uint32_t limit);
    int ExportValueListText(const char* caption, uint32_t type, uint64_t base, TRV_List<uint64_t>* values, int csv);
    int ExportSummaryXml(TRV_DupReport* report);
    int ExportSetListXml(TRV_DupReport* report, uint32_t limit);
    int ExportValueListXml(const char* caption, uint32_t type, uint64_t base, TRV_List<uint64_t>* values);

    int ExportSummary(TRV_PdfDocument* document, TRV_DupReport* report);
    int ExportSetListPdf(TRV_PdfDocument* document, TRV_DupReport* report, uint32_t limit);
    int AddPieChartPdf(TRV_PdfDocument* document, const char* title, uint32_t type, TRV_List<uint64_t>* values);

    int DoExportXls(TRV_DupReport* report, TRV_XlsWorkbook* workbook);
    int ExportSummaryXls(TRV_DupReport* report, TRV_XlsWorksheet* worksheet);
    int ExportSetListXls(TRV_DupReport* report, TRV_XlsWorksheet* worksheet, uint32_t limit);
    int ExportValueListXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* caption,
                           const char* chartTitle, uint32_t type, uint64_t base, TRV_List<uint64_t>* values);

private:
    struct TopSets;
    TopSets ChooseSets(TRV_DupReport* report, uint32_t limit) const;
};

// What the summary frame calls.
struct TRV_DupExporterSmr::Shape {
    static constexpr const char* ClassName = "TRV_DupExporterSmr";
    static constexpr int StopAfterChart = 0;
    static constexpr auto ClassifyReport = &TRV_DupExporterSmr::ClassifyReport;
    static constexpr auto Html = &TRV_DupExporterSmr::DoExportHtml;
    static constexpr auto Text = &TRV_DupExporterSmr::DoExportText;
    static constexpr auto Xml = &TRV_DupExporterSmr::DoExportXml;
    static constexpr auto Pdf = &TRV_DupExporterSmr::DoExportPdf;
    static constexpr auto Workbook = &TRV_DupExporterSmr::DoExportWorkbook;
};
