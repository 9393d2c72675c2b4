/*
 * Carries one summary report from the format check to the saved file, for a loader or a worker
 * alike. One template does the work: it checks the input, asks for the options and the file name,
 * starts the save and waits in a modal progress dialog. The run's status afterwards decides the
 * result, which is 1 only for a completed save.
 */
#include "summary/TRV_SummaryReportCommand.h"

#include <QMessageBox>
#include <QString>

#include <string>

#include "changelists/TRV_ChangeListExport.h"
#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reportdocs/TRV_HbkReportWorker.h"
#include "summary/TRV_SummaryReportDlg.h"

namespace {

struct SummaryFormat {
    uint32_t Format;
    const char* Filter;
    const char* Extension;
};

// The format numbers have gaps (0, 1, 2, 5, 6, 16), so a row is found by its Format and not by its
// index.
constexpr SummaryFormat kFormats[] = {
    {0, "HTML Files (*.html)", "html"}, {1, "Text Files (*.txt)", "txt"},   {2, "CSV Files (*.csv)", "csv"},
    {5, "XML Files (*.xml)", "xml"},    {6, "PDF Files (*.pdf)", "pdf"},    {16, "Excel Files (*.xlsx)", "xlsx"},
};

// Run can be any class with the methods called here that the progress dialog also accepts. The run
// pointer is used unchecked and must not be null.
template <class Run>
int RunSummary(QWidget* parent, Run* run, TRV_List<TRV_HbkReportInfo*>* reports, uint32_t format)
{
    const SummaryFormat* chosen = nullptr;
    for (const SummaryFormat& row : kFormats) {
        if (row.Format == format)
            chosen = &row;
    }
    // Checked before any dialog opens, so that the user is not asked for options that could not be
    // used.
    if (!chosen) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::SaveSummaryReport: invalid report format - %lu",
                   static_cast<unsigned long>(format));
        return 0;
    }
    if (!reports || reports->Count() == 0) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "No data to save a summary report.");
        return 0;
    }
    TRV_SummaryReportDlg dialog(parent);
    dialog.UpdateDialog(1);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    uint32_t flags = 0;
    uint32_t days = 0;
    char title[260] = {};
    dialog.GetReportData(&flags, &days, title, sizeof(title));
    const std::string path =
        TRV_AskExportFile(parent, "Harbrook Summary Report", "Enter Report File Name", chosen->Extension, chosen->Filter);
    // No file name ends the command before the run has been touched.
    if (path.empty())
        return 0;
    run->SetStatusString("Saving Summary Report ...");
    // This only starts the save; its outcome is known after the progress dialog has closed.
    if (!run->SaveSummaryReport(reports, path.c_str(), title, format, flags, days)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::SaveSummaryReport: Cannot start operation");
        return 0;
    }
    {
        // The block ends the progress dialog's life before the status is read and a message is
        // shown. If the dialog cannot start, the save is already under way and has to be stopped.
        TRV_ProgressDlgEx progress(parent, run, 1, 1);
        if (!progress.StartProcess()) {
            run->StopAll();
            return 0;
        }
        progress.exec();
    }
    const uint32_t status = run->GetProcessStatus();
    // Status 11 is a cancel: the run is stopped and the user told, but no error is reported. Any
    // other status except 1 is reported with the run's status code.
    if (status == 11) {
        run->StopAll();
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "Operation Canceled");
        return 0;
    }
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::SaveSummaryReport: Cannot save summary report (ERR:%lu)",
                   static_cast<unsigned long>(run->GetStatusCode()));
        return 0;
    }
    return 1;
}

}  // namespace

int TRV_SummaryReportCommand::Run(QWidget* parent, TRV_HbkReportLoader* loader, TRV_List<TRV_HbkReportInfo*>* reports,
                                  uint32_t format)
{
    return RunSummary(parent, loader, reports, format);
}

int TRV_SummaryReportCommand::Run(QWidget* parent, TRV_HbkReportWorker* worker, TRV_List<TRV_HbkReportInfo*>* reports,
                                  uint32_t format)
{
    return RunSummary(parent, worker, reports, format);
}
