// TRV_SizeExporterXls: writes a disk space analysis report as an XLSX
// workbook (report format 16). Tree layouts (report modes 1 and 5): a
// "Summary" sheet with the report's results, the category table and its pie
// chart, and a "Results" sheet with one block per directory (the
// reporter's levels, as every format, and at most 100 entries per
// directory). Flat layouts (modes 6 and 7): one
// "Results" sheet with the summary and a table of every entry. Counts,
// sizes and percents are numbers and times are date-times. A sheet stops at
// the user's row limit (kept inside the format's 1,048,576 rows). Every
// cell write is checked: a failed write fails the export, and a failed
// export leaves no file. Made by the size reporter for one export on its
// thread; it borrows the reporter and the report.
#pragma once

#include <cstdint>

#include "docs/TRV_XlsWorkbook.h"

class TRV_HbkConfigUser;
class TRV_SizeReport;
class TRV_SizeReporter;

class TRV_SizeExporterXls {
public:
    explicit TRV_SizeExporterXls(TRV_SizeReporter* reporter);

    // Tree layout (report modes 1 and 5) and flat layout (6 and 7) into the
    // file; 1, or 0 with the reason reported.
    int DoExport(TRV_SizeReport* report, const char* path);
    int DoExportFlat(TRV_SizeReport* report, const char* path);

    // The most entries per directory a workbook shows.
    static constexpr uint32_t kMaxEntries = 100;
    // Rows a directory block may add after the cap test: heading, empty row,
    // column titles, one entry.
    static constexpr uint32_t kBlockRows = 4;

protected:
    class TreeBlocks;
    class FlatRows;

    int Export(TRV_SizeReport* report, const char* path, int flat, const char* method);
    int InitFormats(TRV_XlsWorkbook* workbook);
    int AddWorksheet(TRV_SizeReport* report, const char* name, TRV_XlsWorkbook* workbook,
                     TRV_XlsWorksheet** worksheet);
    int ExportSummary(TRV_SizeReport* report, TRV_XlsWorksheet* worksheet);
    int ExportCategories(TRV_SizeReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet);
    int ExportReport(TRV_SizeReport* report, TRV_XlsWorkbook* workbook);
    int ExportReportFlat(TRV_SizeReport* report, TRV_XlsWorkbook* workbook);

    // The row limit of a sheet: the user's setting, at most the format's.
    uint32_t GetRowCap() const;
    uint32_t GetLevelLimit() const;
    uint32_t GetEntryLimit() const;
    // Reports a failed cell write (once per export) and gives 0.
    int WriteFailed(TRV_XlsWorkbook* workbook);

private:
    TRV_SizeReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_Row = 0;
    tagTRV_XLS_REPORT_FORMATS m_Formats{};
    int m_WriteFailureReported = 0;
};
