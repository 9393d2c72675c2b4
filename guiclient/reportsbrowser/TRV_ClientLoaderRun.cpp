/*
 * Starts the caller's operation, blocks in the modal progress window, then turns the loader's
 * process status into done, canceled or failed. Since Run returns only after that window has
 * closed, callers can lend it locals by reference.
 */
#include "reportsbrowser/TRV_ClientLoaderRun.h"

#include <cstdio>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "results/TRV_HbkProgressDlg.h"

int TRV_ClientLoaderRun::Run(QWidget* parent, TRV_HbkReportLoader* loader, const Texts& texts,
                             const std::function<int()>& start)
{
    loader->SetStatusString("%s", texts.Status);
    if (!start()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::%s: %s", texts.Method, texts.StartFailure);
        return TRV_LOADER_RUN_FAILED;
    }
    {
        TRV_HbkProgressDlg progress(parent, loader);
        if (!progress.StartProcess()) {
            // The operation has already been started by start(), so it must be stopped when there
            // is no window to follow it.
            loader->StopAll();
            return TRV_LOADER_RUN_FAILED;
        }
        progress.exec();
    }
    const uint32_t status = loader->GetProcessStatus();
    // Status 11 once the window has closed is taken as a cancel, and the loader is stopped before
    // the caller goes on.
    if (status == 11) {
        loader->StopAll();
        if (texts.CancelBox)
            TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "Operation Canceled");
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientReportsDlg::%s: Operation canceled", texts.Method);
        return TRV_LOADER_RUN_CANCELED;
    }
    if (status == 1)
        return TRV_LOADER_RUN_DONE;
    // The failure text carries one "%lu": the loader's status code.
    char line[1024];
    std::string failure = texts.Failure;
    // Only the first "%lu" is replaced, as plain text: with code 5, "Cannot compare reports
    // (ERR:%lu)" ends in "(ERR:5)". The result is logged through "%s", so other percent signs in
    // it stay literal.
    const size_t at = failure.find("%lu");
    if (at != std::string::npos)
        failure.replace(at, 3, std::to_string(loader->GetStatusCode()));
    snprintf(line, sizeof(line), "TRV_ClientReportsDlg::%s: %s", texts.Method, failure.c_str());
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", line);
    return TRV_LOADER_RUN_FAILED;
}
