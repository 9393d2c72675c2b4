// TRV_MonExporterXls: the compact (report mode 1) and detailed (mode 5)
// XLSX workbook of a change monitor report. Sheet "Summary": the title row,
// the "Status"/"Value" rows of the "Results" fields and the "File Filter"
// row, then, when the reporter holds categories, their table sorted by size
// (name, changes, size in bytes, size percent). Sheet "Changes": "Last N
// File System Changes" (or "N File System Changes") and one row per listed
// change: its time as a date-time cell ("dd/mm/yyyy hh:mm:ss"), the full
// path, the type and, in the detailed mode, the size in bytes ("---" when
// unknown) and the owner ("---" when none); the newest change's row has
// the bottom border. The file is written through a temporary file and
// replaces the target only when the workbook is complete. Made on the
// reporter's thread for one export.
#pragma once

#include <cstdint>

#include "docs/TRV_XlsWorkbook.h"

class TRV_MonReport;
class TRV_MonReporter;
class TRV_XlsWorksheet;

class TRV_MonExporterXls {
public:
    explicit TRV_MonExporterXls(TRV_MonReporter* reporter) : m_Reporter(reporter), m_Row(1), m_Formats() {}
    TRV_MonExporterXls(const TRV_MonExporterXls&) = delete;
    TRV_MonExporterXls& operator=(const TRV_MonExporterXls&) = delete;

    int DoExport(TRV_MonReport* report, const char* path);

private:
    int ExportWorksheets(TRV_MonReport* report, TRV_XlsWorkbook* workbook);
    TRV_XlsWorksheet* AddWorksheet(TRV_MonReport* report, const char* name, TRV_XlsWorkbook* workbook);
    int ExportCategories(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet);
    int ExportResultList(TRV_MonReport* report, TRV_XlsWorksheet* worksheet);

    TRV_MonReporter* m_Reporter;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS m_Formats;
};
