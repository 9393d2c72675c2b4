// The one ending of every report job a window starts (a report file, a ZIP
// archive or a store in the report database): the job's progress under a
// modal dialog with Cancel, and one set of messages for how it ended.
//
// Cancel or Escape on the progress stops the job at once: the writer ends
// at its next row, its partial output goes with it (the writers write a
// temporary file beside the target and rename it only when complete), and
// "Operation Canceled" is said. The GUI thread never waits for a job the
// user left. A job that failed says the window's failure text in an error
// box. GUI thread only.
#pragma once

#include <cstdint>

#include <QString>

#include "engine/TRV_HbkReporterJob.h"

class QWidget;
class TRV_ProgressObj;

// "Cannot save report file - <target>".
QString TRV_ReportFileFailure(const char* target);
// "Cannot save the report to the SQL database."
QString TRV_ReportStoreFailure();

// The progress of the started job until it ends or the user closes it. 0
// when the dialog cannot poll (the job is left to the caller).
int TRV_ShowReportJobProgress(QWidget* parent, TRV_ProgressObj* job);
// The message of a job's final status (TRV_HBK_REPORTER_DONE says
// nothing). 1 for done.
int TRV_ReportJobEnded(QWidget* parent, uint32_t status, const QString& failure);

// Runs a job the caller started (started: StartExport's or StartProcess's
// result) to its end as above. 1 when the job completed.
template <class Job>
int TRV_RunReportJob(QWidget* parent, Job* job, int started, const QString& failure)
{
    if (!started)
        return TRV_ReportJobEnded(parent, TRV_HBK_REPORTER_FAILED, failure);
    TRV_ShowReportJobProgress(parent, job);
    if (job->GetProcessStatus() == TRV_HBK_REPORTER_RUNNING)
        job->StopAll();
    return TRV_ReportJobEnded(parent, job->WaitDone(), failure);
}
