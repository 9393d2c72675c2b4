// TRV_DelReporterXls: the delete report as an Excel workbook: one sheet "File Delete Report" with the title row, the summary ("Property", "Value") and the "File Delete Errors" rows, every cell a string.
// Made on the reporter's thread for one export.
#pragma once

#include "core/TRV_Object.h"

class TRV_DelReport;
class TRV_DelReporter;
class TRV_XlsWorkbook;

class TRV_DelReporterXls : public TRV_Object {
public:
    explicit TRV_DelReporterXls(TRV_DelReporter* reporter) : m_Reporter(reporter) {}

    // 1 when the whole output was written (and replaced the path).
    int DoExport(TRV_DelReport* report, const char* path);

private:
    int WriteReport(TRV_XlsWorkbook* workbook, TRV_DelReport* report);

    TRV_DelReporter* m_Reporter;

};
