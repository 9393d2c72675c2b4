// TRV_DupExporterXls: writes a duplicate files report as an XLSX workbook
// (format 16) through the platform's libxlsxwriter classes: a "Summary"
// worksheet (the report's result fields and the file filter, then the
// categories with a pie chart), a "Duplicate File Sets" worksheet (one row
// per set: the file that stands for it, its file count, the size of one
// file, its disk space) and, in the detailed mode, a "Duplicate Files"
// worksheet with one block per set. Numbers are numeric cells, dates date
// cells; text cells are never formulas. The workbook replaces the target
// only when it was written whole. The duplicate reporter builds one per
// export on its thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "docs/TRV_XlsWorkbook.h"

class TRV_DupExportFrame;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_HbkConfigUser;
class TRV_XlsWorksheet;

// The "Duplicate Files" worksheet's limits.
constexpr uint32_t TRV_DUP_XLS_SET_LIMIT = 1000000;
constexpr uint32_t TRV_DUP_XLS_ROW_BUDGET = 65000;

class TRV_DupExporterXls : public TRV_Object {
public:
    explicit TRV_DupExporterXls(TRV_DupReporter* reporter);
    ~TRV_DupExporterXls() override;
    TRV_DupExporterXls(const TRV_DupExporterXls&) = delete;
    TRV_DupExporterXls& operator=(const TRV_DupExporterXls&) = delete;

    int DoExport(TRV_DupReport* report, const char* path);

protected:
    int InitFormats(TRV_XlsWorkbook* workbook);
    int AddWorksheet(TRV_DupReport* report, const char* name, TRV_XlsWorkbook* workbook,
                     TRV_XlsWorksheet** worksheet);
    int ExportReport(TRV_DupReport* report, TRV_XlsWorkbook* workbook);
    int ExportSummary(TRV_DupReport* report, TRV_XlsWorksheet* worksheet);
    int ExportCategories(TRV_DupReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet);
    int ExportSetList(TRV_DupReport* report, TRV_XlsWorksheet* worksheet);
    int ExportFileList(TRV_DupReport* report, uint32_t setLimit, uint32_t rowBudget, TRV_XlsWorksheet* worksheet);

private:
    uint32_t GetMaxRow() const;

    TRV_DupReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS m_Formats;
};
