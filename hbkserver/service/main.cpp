// hbkserver: the server program. "-console" as the first argument runs it in
// the foreground, printing every message, until Esc, Ctrl-C, SIGTERM or a
// client's stop; otherwise it is the daemon of the "Harbrook Server" systemd
// unit (Type=notify): it tells the service manager it is ready only once
// the server has started, stops in order on SIGTERM, restarts on SIGHUP,
// pauses on SIGUSR1 and continues on SIGUSR2. "-install_service" installs
// this program as that unit (see InstallService); "-help" prints how to run
// it, as does a start by hand outside a service manager (exit code 1). Exit
// codes: 0 for a normal end, 1 for a failure (a faulty command line too),
// 101 to 104 when the daemon's controller cannot be created, set up or
// started.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "core/TRV_ErrorDescr.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "platform/TRV_ServiceNotify.h"
#include "platform/TRV_ServiceSignals.h"
#include "reportstore/TRV_HbkInstall.h"
#include "reportstore/TRV_HbkService.h"
#include "service/TRV_HarbrookCtrl.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Exit codes of the daemon's start.
constexpr int kExitAlreadyExists = 101;
constexpr int kExitCannotCreate = 102;
constexpr int kExitCannotInit = 103;
constexpr int kExitCannotStart = 104;

std::mutex g_OutputLock;
// The daemon's one controller.
TRV_HarbrookCtrl* g_Controller = nullptr;
thread_local bool t_InSink = false;

// A message as it is printed and filed: one line. Messages carry texts of
// clients (a command's or a user's name, a host name, a path), and a line
// break or a terminal control sequence among them would forge lines of the
// log or act on the console that shows it. Line breaks and tabs become
// blanks (a message of two lines reads as one), trailing ones go, and every
// other control character is written "\xHH".
std::string LogLine(const char* text)
{
    std::string line;
    size_t end = 0;  // the length without the blanks of trailing line breaks
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n' || c == '\r' || c == '\t') {
            line += ' ';
            continue;
        }
        if (c >= 0x20 && c != 0x7F) {
            line += static_cast<char>(c);
        } else {
            char escaped[5];
            snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            line += escaped;
        }
        end = line.size();
    }
    line.resize(end);
    return line;
}

// Files the message (its one-line form) into the controller's log; gives
// the record.
void LogMessage(TRV_HarbrookCtrl* controller, const tagTRV_REPORT_MESSAGE& message, const std::string& line,
                tagTRV_ERROR_DESCR* record)
{
    memset(record, 0, sizeof(*record));
    record->Level = message.Level;
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, record->Date, sizeof(record->Date),
                         record->Time, sizeof(record->Time));
    TRV_StrnCpy(record->Message, line.c_str(), sizeof(record->Message));
    // The log may report its own trouble: that report is printed, not
    // filed again.
    if (!t_InSink && controller) {
        t_InSink = true;
        controller->GetMessageLog()->AddMessage(record, TRV_NO_ID, 1);
        t_InSink = false;
    }
}

void ConsoleMessageCallback(TRV_HarbrookCtrl* controller, const tagTRV_REPORT_MESSAGE& message)
{
    const std::string line = LogLine(message.Text);
    tagTRV_ERROR_DESCR record;
    LogMessage(controller, message, line, &record);
    std::lock_guard<std::mutex> guard(g_OutputLock);
    printf("%s %s %s %s\n", TRV_HbkLog::GetLevelTag(message.Level), record.Date, record.Time, line.c_str());
    fflush(stdout);
}

// The daemon's messages: the message log, and the journal (standard error)
// from the information level up.
void ServiceMessageCallback(TRV_HarbrookCtrl* controller, const tagTRV_REPORT_MESSAGE& message)
{
    const std::string line = LogLine(message.Text);
    tagTRV_ERROR_DESCR record;
    LogMessage(controller, message, line, &record);
    if (message.Level < 3)
        return;
    std::lock_guard<std::mutex> guard(g_OutputLock);
    fprintf(stderr, "%s %s\n", TRV_HbkLog::GetLevelTag(message.Level), line.c_str());
    fflush(stderr);
}

int ConsoleMain(int argc, char** argv)
{
    if (argc < 1) {
        printf("Invalid command line\n");
        return 0;
    }
    TRV_HarbrookCtrl* controller = new (std::nothrow) TRV_HarbrookCtrl();
    if (!controller) {
        printf("Cannot create Harbrook server\n");
        return 0;
    }
    TRV_SetReportLevel(2);
    TRV_SetReportSink(
        [controller](const tagTRV_REPORT_MESSAGE& message) { ConsoleMessageCallback(controller, message); });
    // SIGTERM and SIGHUP become requests the run takes; Ctrl-C arrives as
    // the Esc key.
    TRV_ServiceSignals::Install();
    TRV_ConsoleKeyboard::Install();
    int result = controller->Init(argc, argv);
    if (result)
        result = controller->Run();
    TRV_ConsoleKeyboard::Restore();
    TRV_SetReportSink(TRV_ReportSink());
    delete controller;
    return result;
}

void NotifyReady(void*)
{
    uint32_t error = 0;
    TRV_ServiceNotify::Notify("READY=1\nSTATUS=Running", &error);
}

// How to run the program: for "-help", and for a start by hand that is
// neither a console run nor one of the service manager.
void PrintUsage(FILE* stream)
{
    fprintf(stream,
            "Usage: hbkserver -console [-control_port <Port>] [-web_server_port <Port>] [-conf_name <Name>]\n"
            "\n"
            "  -console                  Runs the server in the foreground and prints every message,\n"
            "                            until Esc, Ctrl-C, SIGTERM or a client's stop (the first argument).\n"
            "  -control_port <Port>      The control port (else the user configuration's).\n"
            "  -web_server_port <Port>   Starts the web interface on this port.\n"
            "  -conf_name <Name>         The product configuration's base name (else \"harbrook\").\n"
            "\n"
            "Usage: hbkserver -install_service [-service_user <Name>] [-unit_dir <Dir>]\n"
            "\n"
            "  Installs the server as its systemd service (then: systemctl enable --now harbrook.service).\n"
            "\n"
            "Usage: hbkserver -prepare_service [-service_user <Name>]\n"
            "\n"
            "  The same without the unit: the package's maintainer scripts run it before its own unit starts.\n"
            "\n"
            "Without -console, hbkserver is the daemon of its systemd service and is started by\n"
            "the service manager (systemctl start), not by hand.\n");
    fflush(stream);
}

// The daemon: the controller runs on its own thread; this thread serves the
// service manager's signals and watches the run end.
int RunService(int argc, char** argv)
{
    // Started by hand, outside a service manager, without "-console": it
    // says how to run it, and fails.
    if (!getenv("NOTIFY_SOCKET") && !getenv("INVOCATION_ID")) {
        PrintUsage(stderr);
        // A word it does not take is named last, where the eye lands.
        std::string refusal;
        if (!TRV_HarbrookCtrl::CheckCommandLine(argc, argv, &refusal))
            fprintf(stderr, "\n%s\n", refusal.c_str());
        return 1;
    }
    // A faulty command line fails as it does at the console (exit code 1),
    // before anything starts.
    std::string refusal;
    if (!TRV_HarbrookCtrl::CheckCommandLine(argc, argv, &refusal)) {
        fprintf(stderr, "%s %s\n", TRV_HbkLog::GetLevelTag(TRV_LEVEL_ERROR), refusal.c_str());
        return 1;
    }
    if (g_Controller)
        return kExitAlreadyExists;
    TRV_ServiceSignals::Install();
    TRV_HarbrookCtrl* controller = new (std::nothrow) TRV_HarbrookCtrl();
    if (!controller)
        return kExitCannotCreate;
    g_Controller = controller;
    TRV_SetReportSink(
        [controller](const tagTRV_REPORT_MESSAGE& message) { ServiceMessageCallback(controller, message); });
    auto leave = [controller](int code) {
        TRV_SetReportSink(TRV_ReportSink());
        g_Controller = nullptr;
        delete controller;
        return code;
    };
    if (!controller->IsObjectValid())
        return leave(kExitCannotCreate);
    if (!controller->Init(argc, argv))
        return leave(kExitCannotInit);
    controller->SetStartedCallback(&NotifyReady, nullptr);
    if (!controller->StartProcess())
        return leave(kExitCannotStart);
    uint32_t error = 0;
    for (;;) {
        TRV_ServiceSignals::Wait(TRV_HBK_CTRL_POLL);
        switch (TRV_ServiceSignals::Take()) {
        case TRV_SERVICE_SIGNAL_STOP:
            TRV_ServiceNotify::Notify("STOPPING=1", &error);
            controller->StopProcess();
            return leave(0);
        case TRV_SERVICE_SIGNAL_PAUSE:
            controller->StopProcess();
            TRV_ServiceNotify::Notify("STATUS=Paused", &error);
            break;
        case TRV_SERVICE_SIGNAL_CONTINUE:
            if (controller->GetProcessStatus() == 10)
                controller->StartProcess();
            break;
        case TRV_SERVICE_SIGNAL_RESTART:
            controller->RequestRestart();
            break;
        default:
            break;
        }
        // The run ended on its own: a client stopped the server (0), or the
        // start-up failed (1, so that the service manager shows it).
        const uint32_t status = controller->GetProcessStatus();
        if (status == 1 || status == 0) {
            TRV_ServiceNotify::Notify("STOPPING=1", &error);
            controller->StopProcess();
            return leave(status == 1 ? 0 : 1);
        }
    }
}

// "hbkserver -install_service [-service_user NAME] [-unit_dir DIR]": the
// service account (harbrook), its configuration and state directories and
// the enabled unit for this program where it lies; the administrator then
// starts it with systemctl. 0 when installed, 1 otherwise (the reason on
// standard error; without a running systemd the unit is written and the
// message says where).
int InstallService(int argc, char** argv)
{
    tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc || (strcmp(argv[i], "-service_user") != 0 && strcmp(argv[i], "-unit_dir") != 0)) {
            fprintf(stderr, "Usage: hbkserver -install_service [-service_user NAME] [-unit_dir DIR]\n");
            return 1;
        }
        (strcmp(argv[i], "-service_user") == 0 ? settings.User : settings.UnitDir) = argv[i + 1];
    }
    TRV_HbkSetServiceSettings(settings);
    TRV_SetReportLevel(4);
    TRV_SetReportSink([](const tagTRV_REPORT_MESSAGE& message) {
        fprintf(stderr, "%s\n", message.Text ? message.Text : "");
    });
    std::string unitFile;
    uint32_t error = 0;
    const int installed = TRV_HbkInstallServerService(&unitFile, &error);
    TRV_SetReportSink(TRV_ReportSink());
    if (!installed && error == TRV_ERR_INVALID && !unitFile.empty()) {
        fprintf(stderr, "%s: the unit was written to %s, enable it when systemd runs\n",
                TRV_HbkServiceControlInstalled() ? "systemd is not running" : "systemctl is not available",
                unitFile.c_str());
        return 1;
    }
    if (!installed) {
        fprintf(stderr, "Cannot install the service (ERR:%lu)\n", static_cast<unsigned long>(error));
        return 1;
    }
    const std::string unit = unitFile.substr(unitFile.rfind('/') + 1);
    printf("Installed the service %s (user %s)\nStart it with: systemctl enable --now %s\n", unitFile.c_str(),
           settings.User.c_str(), unit.c_str());
    return 0;
}

// "hbkserver -prepare_service [-service_user NAME]": what -install_service
// does but the unit, for the package whose unit it is (its maintainer
// scripts run it). 0 when prepared, 1 otherwise (the reason on standard
// error).
int PrepareService(int argc, char** argv)
{
    tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc || strcmp(argv[i], "-service_user") != 0) {
            fprintf(stderr, "Usage: hbkserver -prepare_service [-service_user NAME]\n");
            return 1;
        }
        settings.User = argv[i + 1];
    }
    TRV_HbkSetServiceSettings(settings);
    TRV_SetReportLevel(4);
    TRV_SetReportSink([](const tagTRV_REPORT_MESSAGE& message) {
        fprintf(stderr, "%s\n", message.Text ? message.Text : "");
    });
    uint32_t error = 0;
    const int prepared = TRV_HbkPrepareServerService(&error);
    TRV_SetReportSink(TRV_ReportSink());
    if (!prepared) {
        fprintf(stderr, "Cannot prepare the service (ERR:%lu)\n", static_cast<unsigned long>(error));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "-console") == 0)
        return ConsoleMain(argc, argv) ? 0 : 1;
    if (argc > 1 && strcmp(argv[1], "-install_service") == 0)
        return InstallService(argc, argv);
    if (argc > 1 && strcmp(argv[1], "-prepare_service") == 0)
        return PrepareService(argc, argv);
    if (argc > 1 && (strcmp(argv[1], "-help") == 0 || strcmp(argv[1], "--help") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    return RunService(argc, argv);
}
