// One run of a report loader behind its progress window, as every command
// of the reports browser does it: the loader's status text, the start of
// the operation, the modal progress window, and the end - a window closed
// while the loader still runs stops it and says "Operation Canceled"; a
// failed run logs the command's text with the loader's status code. GUI
// thread only; the loader stays the caller's.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;
class TRV_HbkReportLoader;

// The outcome of a run.
constexpr int TRV_LOADER_RUN_DONE = 1;
constexpr int TRV_LOADER_RUN_FAILED = 0;
constexpr int TRV_LOADER_RUN_CANCELED = -1;

class TRV_ClientLoaderRun {
public:
    // The texts of one command's run: its method name in the log lines
    // ("TRV_ClientReportsDlg::<method>: ..."), the start failure and the
    // failure with "%lu" for the status code. cancelBox: the
    // "Operation Canceled" box is shown on a cancel (else it is logged as
    // an error with the method).
    struct Texts {
        const char* Method;
        const char* Status;
        const char* StartFailure;
        const char* Failure;
        int CancelBox;
    };

    // start calls the loader's operation (1 when it started).
    static int Run(QWidget* parent, TRV_HbkReportLoader* loader, const Texts& texts,
                   const std::function<int()>& start);
};
