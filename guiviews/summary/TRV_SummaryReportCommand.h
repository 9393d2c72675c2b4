// TRV_SummaryReportCommand: "Save Analysis Summary" of a reports browser -
// the chart choice (TRV_SummaryReportDlg, the first chart preselected), the
// file asked for ("Harbrook Summary Report <date time>.<ext>" in the user's
// folder), then the summary writer of a server's reports (a report loader)
// or of the local report store (a report worker) under a progress dialog;
// closing the progress dialog early cancels. The browser hands its rows:
// every row, or the selected ones when the current row is selected. The
// run object and the report list stay the caller's. GUI thread only.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class QWidget;
class TRV_HbkReportInfo;
class TRV_HbkReportLoader;
class TRV_HbkReportWorker;

class TRV_SummaryReportCommand {
public:
    // format: 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX. 1 when the
    // summary file was written.
    static int Run(QWidget* parent, TRV_HbkReportLoader* loader, TRV_List<TRV_HbkReportInfo*>* reports,
                   uint32_t format);
    static int Run(QWidget* parent, TRV_HbkReportWorker* worker, TRV_List<TRV_HbkReportInfo*>* reports,
                   uint32_t format);
};
