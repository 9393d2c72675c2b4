// TRV_ClsExporterXls: writes a classification report as an XLSX workbook
// (format 16): a "Summary" worksheet (the report's result fields and the
// file filter, then the categories of the reporter's category table with a
// pie chart when there are two or more), a "Categories" worksheet with one
// table per result group down to the export levels, and in report mode 5 a
// "Files" worksheet with one table per class met in the group tables (at
// most 100 files per class). No worksheet goes past the user's
// "ExcelReportsMaxRow". Numbers are numeric cells and times date cells;
// text cells are never formulas. The workbook replaces the target only when
// it was written whole. The reporter builds one per export on its thread;
// its stop request ends the walk early.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TRV_Object.h"
#include "docs/TRV_XlsWorkbook.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_HbkConfigUser;
class TRV_XlsWorksheet;

// Files listed per class on the "Files" worksheet at most.
constexpr uint32_t TRV_CLS_XLS_MAX_FILES = 100;

class TRV_ClsExporterXls : public TRV_Object {
public:
    explicit TRV_ClsExporterXls(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterXls() override;
    TRV_ClsExporterXls(const TRV_ClsExporterXls&) = delete;
    TRV_ClsExporterXls& operator=(const TRV_ClsExporterXls&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);

protected:
    int AddWorksheet(TRV_ClsReport* report, const char* name, TRV_XlsWorkbook* workbook,
                     TRV_XlsWorksheet** worksheet);
    int ExportReport(TRV_ClsReport* report, TRV_XlsWorkbook* workbook);
    int ExportSummary(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet);
    int ExportCategories(TRV_ClsReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet);
    int ExportGroups(TRV_ClsReport* report, TRV_XlsWorksheet* worksheet);
    int ExportGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint32_t level, TRV_XlsWorksheet* worksheet);
    int ExportFiles(TRV_ClsReport* report, uint32_t maxFiles, TRV_XlsWorksheet* worksheet);
    int ExportClassFiles(TRV_ClsReport* report, TRV_ClsResultsClass* cls, uint32_t maxFiles,
                         TRV_XlsWorksheet* worksheet);

private:
    uint32_t GetMaxRow() const;
    uint32_t Files(const TRV_ClsResultsGroup* group) const;
    uint64_t Space(const TRV_ClsResultsGroup* group) const;
    // One table row: name, files, space and percent of the whole.
    void WriteRow(TRV_XlsWorksheet* worksheet, const char* name, uint32_t files, uint64_t space, uint64_t whole,
                  int last);

    TRV_ClsReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    int m_Filter;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS m_Formats;
    // Classes of the group tables, in the order met (a class of two groups
    // twice), for the "Files" worksheet.
    std::vector<TRV_ClsResultsClass*> m_Classes;
};
