// TRV_HbkServerRunner: the utility's "server_..." commands that administer
// a running hbkserver over the remote interface: status, saved commands,
// tasks, periodic jobs, settings, users, text extraction and space
// monitors. Each command reads its options, opens one connection (TLS,
// logged in with a proof of the password), calls the server, prints the
// answer and closes the connection; its result becomes the exit code (1
// success, 0 failure).
//
// Connection options: "host" (default "localhost"), "port" (default the user
// configuration's control port), "user" (default: the account name of the
// user configuration) and "password" (no default: the option, else
// $HARBROOK_SERVER_PASSWORD (or $HBK_PASSWORD, the variable of the
// self-tests), or read from the terminal without echo when given as "-";
// none is "User password is missing." and the ways to give one) and "nvc" (no version check); a
// connection failure is printed with or without "quiet". The server's
// certificate is checked against
// $HARBROOK_TLS_CA_FILE or $HARBROOK_TLS_FINGERPRINT, else, for a server on
// this computer, against the certificate beside this user's configuration.
//
// Main thread only; one connection per command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_SpaceMon;
class TRV_HbkTool;

class TRV_HbkServerRunner {
public:
    explicit TRV_HbkServerRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // A password read from the terminal without echo ("" without one).
    static std::string PromptPassword();
    // Prints that no password was given and the two ways to give one.
    static void PrintPasswordMissing();

    // Runs the server command of that name; 1 or 0.
    int Run(const char* command);

    // Opens a logged-in connection (host: replaces the "host" option when
    // not empty); 0 with the failure printed.
    int ConnectToServer(std::unique_ptr<TRV_HarbrookInterface>* connection, const char* host = nullptr);
    // Prints the server's latest message.
    int ShowServerDebugLog(TRV_HarbrookInterface* connection);
    // The text of the newest message of the connection's own requests
    // (what the server said to its last request); empty when none.
    std::string LastServerMessage(TRV_HarbrookInterface* connection);
    // Why a connection could not be made (refused, timed out, another
    // error), and what -port does: defaultPort when none was given.
    static void PrintConnectFailure(uint32_t error, uint16_t port, int defaultPort);

    const std::string& GetServerHostName() const { return m_ServerHostName; }
    const std::string& GetServerVersion() const { return m_ServerVersion; }
    const std::string& GetServerUser() const { return m_ServerUser; }
    uint32_t GetServerProductType() const { return m_ServerProductType; }

private:
    int CmdStatus();
    int CmdShowCommands();
    int CmdExportCommand();
    int CmdExportCommands();
    int CmdImportCommand();
    int CmdImportCommands();
    int CmdRenameCommand();
    int CmdDeleteCommand();
    int CmdShowTasks();
    int CmdTaskStatus();
    int CmdPauseTask();
    int CmdResumeTask();
    int CmdStopTask();
    int CmdStopAll();
    int CmdDeleteTask();
    int CmdDeleteAll();
    int CmdShowPeriodicJobs();
    int CmdEnablePeriodicJob();
    int CmdDisablePeriodicJob();
    int CmdEnableAllJobs();
    int CmdDisableAllJobs();
    int CmdDeletePeriodicJob();
    int CmdDeleteAllJobs();
    int CmdExportConfig();
    int CmdImportConfig();
    int CmdSetReadOnlyMode();
    int CmdCheckClientPermissions();
    int CmdMapNetworkShare();
    int CmdShowUsers();
    int CmdAddUser();
    int CmdDeleteUser();
    int CmdDeleteAllUsers();
    int CmdTikaStatus();
    int CmdTikaServices();
    int CmdTikaClients();
    int CmdTikaRequests();
    int CmdShowSpaceMonitors();
    int CmdShowSpaceMonitorsStatus();
    int CmdShowSpaceMonitor();
    // One monitor as a row: id, enabled flag, name, path, status, total
    // and free space.
    static void ShowSpaceMonitorLine(const TRV_SpaceMon* monitor);

    // "%s@%s - %s - " of the header lines (user, host, product name).
    std::string HeaderPrefix() const;
    // The "task" option as a task id; "Task ID is missing." when absent.
    int ReadTaskId(uint32_t* taskId);
    // The task's status; "Unable to get status for task - %ld" when it
    // cannot be read.
    int ReadTaskStatus(TRV_HarbrookInterface* connection, uint32_t taskId, uint32_t* status);
    // Enables or disables one job by name, or all jobs.
    int EnableJob(uint32_t enable);
    int EnableAllJobs(uint32_t enable);
    // The server's product type for the user configuration, so that saved
    // commands load and save as the server's product does.
    void UseServerProductType();
    // One object answer printed field by field.
    // Gets an object from the server and shows it; edit (when given) turns
    // its fields into what a person reads first.
    int ShowObjectAnswer(int (TRV_HarbrookInterface::*get)(TRV_ConfigObj**), const char* failure,
                         void (*edit)(TRV_ConfigObj*) = nullptr);

    TRV_HbkTool* m_Tool;
    std::string m_ServerHostName;
    std::string m_ServerVersion;
    std::string m_ServerUser;
    // The permissions of the login (TRV_HBK_PERM_*).
    uint32_t m_ServerPermissions = 0;
    uint32_t m_ServerProductType = 0;
};
