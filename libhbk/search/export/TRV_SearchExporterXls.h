// TRV_SearchExporterXls: the XLSX form of a file search report (format 16):
// a "Summary" worksheet (the report's summary and, when the caller
// classified the results, a category table with a pie chart) and a
// "Results" worksheet with one row per written result - real numbers and
// date cells; compact (type, size, last modified, name) or detailed (also
// created, last accessed, owner, rule and match). Rows stop at the
// reporter's maximum results, a stop request or the user's
// "ExcelReportsMaxRow". Files only; a failed workbook leaves no file. The
// search reporter builds one per export on its thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "docs/TRV_XlsWorkbook.h"

class TRV_HbkConfigUser;
class TRV_SearchReport;
class TRV_SearchReporter;
class TRV_XlsWorksheet;

class TRV_SearchExporterXls : public TRV_Object {
public:
    explicit TRV_SearchExporterXls(TRV_SearchReporter* reporter);
    ~TRV_SearchExporterXls() override;
    TRV_SearchExporterXls(const TRV_SearchExporterXls&) = delete;
    TRV_SearchExporterXls& operator=(const TRV_SearchExporterXls&) = delete;

    int DoExport(TRV_SearchReport* report, const char* path);

protected:
    int InitFormats(TRV_XlsWorkbook* workbook);
    int AddWorksheet(TRV_SearchReport* report, const char* name, TRV_XlsWorkbook* workbook,
                     TRV_XlsWorksheet** worksheet);
    int ExportSummary(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet);
    int ExportCategories(TRV_SearchReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet);
    int ExportResults(TRV_SearchReport* report, uint32_t maxResults, int detailed, TRV_XlsWorksheet* worksheet);

private:
    uint32_t GetMaxRow() const;

    TRV_SearchReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS m_Formats;
};
