/*
 * Ends a report job for its window: the progress dialog comes first, then one place turns the
 * final status into silence, a cancel note or a logged error box.
 */
#include "dialogs/TRV_ReportJobRun.h"

#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_ProgressDlg.h"

QString TRV_ReportFileFailure(const char* target)
{
    return QString("Cannot save report file - %1").arg(QString::fromUtf8(target ? target : ""));
}

QString TRV_ReportStoreFailure()
{
    return "Cannot save the report to the SQL database.";
}

int TRV_ShowReportJobProgress(QWidget* parent, TRV_ProgressObj* job)
{
    TRV_ProgressDlgEx progress(parent, job, 1, 1);
    if (!progress.StartProcess())
        return 0;
    progress.exec();
    return 1;
}

int TRV_ReportJobEnded(QWidget* parent, uint32_t status, const QString& failure)
{
    if (status == TRV_HBK_REPORTER_DONE)
        return 1;
    if (status == TRV_STATUS_CANCELED) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", TRV_HBK_REPORTER_TEXT_CANCELED);
        return 0;
    }
    // The text goes in as an argument of "%s" because it can hold a file path, and a percent sign
    // there must not be read as a format.
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", failure.toUtf8().constData());
    TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error", failure);
    return 0;
}
