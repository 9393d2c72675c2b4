// hbkgui: the desktop client. The command line becomes the options object
// "Params"; the main window is built, connects to the saved (or given)
// server and runs until it is closed (or sent SIGTERM). A second start for the same user,
// desktop and configuration hands over to the running window and ends.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "configobj/TRV_ConfigObj.h"
#include "platform/TRV_ServiceSignals.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientParams.h"
#include "shell/TRV_ClientReportViewer.h"
#include "shell/TRV_HbkClientApp.h"
#include "standalone/TRV_MonitorsGui.h"
#include "standalone/TRV_ReportsGui.h"

namespace {

// A decimal number: the id of a stored report, not a file.
bool IsReportId(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return *text != '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    // A password on the command line is readable by every user of the
    // computer for the life of the process, and is never used: refused
    // before anything else, its words overwritten first.
    if (WipeCommandLinePassword(argc, argv)) {
        fprintf(stderr, "hbkgui: the option -password is not accepted: a password on the command line is visible "
                        "to other users in the process list.\nConnect from the window (File > Connect To Harbrook "
                        "Server...): the password is saved for that server.\n");
        return 1;
    }
    // SIGTERM or SIGINT (a session ending, a service manager) close the
    // windows as the user would, in every mode: the main window saves its
    // state, a viewer ends as when closed; exit code 0. Once a stop came,
    // every window is closed, also one that opens after it.
    // "-help" needs no display.
    if (IsClientHelpRequest(argc, argv)) {
        printf("%s", TRV_ClientUsage());
        return 0;
    }
    TRV_ServiceSignals::Install();
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkClientApp application(argc, argv);
    // What Qt left of the command line is the client's: a word it does not
    // take stops the start, said, instead of being dropped.
    std::string refusal;
    if (!CheckClientParams(argc, argv, &refusal)) {
        fprintf(stderr, "%s\nUse 'hbkgui -help' for the options.\n", refusal.c_str());
        return 1;
    }
    ParseParams(&params, argc, argv);
    QPointer<QWidget> mainWindow;
    bool stopping = false;
    QTimer signalPoll;
    QObject::connect(&signalPoll, &QTimer::timeout, [&] {
        if (!stopping && TRV_ServiceSignals::IsPending() && TRV_ServiceSignals::Take() == TRV_SERVICE_SIGNAL_STOP)
            stopping = true;
        if (!stopping)
            return;
        if (mainWindow)
            mainWindow->close();
        else
            QApplication::closeAllWindows();
    });
    signalPoll.start(100);
    // -vdr with a report file: the stand-alone viewer of that file; with a
    // report id (the reports browser's detached view) or -reports_mode:
    // the viewer of the server's reports.
    const char* viewed = params.IsFieldExists("vdr") ? params.GetField("vdr") : nullptr;
    if (!params.IsFieldExists("reports_mode") && viewed && *viewed && !IsReportId(viewed))
        return TRV_ClientReportViewer::Run(&params, viewed);
    if (params.IsFieldExists("reports_mode") || params.IsFieldExists("vdr")) {
        TRV_ReportsGui viewer(&application, &params);
        return viewer.Run() ? 0 : 1;
    }
    if (params.IsFieldExists("monitors_mode")) {
        TRV_MonitorsGui monitors(&application, &params);
        return monitors.Run() ? 0 : 1;
    }
    auto window = std::make_unique<TRV_ClientGui>(nullptr, &params);
    application.SetMainWindow(window.get());
    if (!window->LoadConfig())
        return 1;
    if (!window->InitGui())
        return 1;
    mainWindow = window.get();
    application.exec();
    window.reset();
    return 0;
}
