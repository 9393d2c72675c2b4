/*
 * Carries out the server_* commands of the command line client: each handler logs in to a Harbrook
 * server, asks it for data or a change, and prints the outcome to stdout. Run picks the handler by
 * command name, and the handler reads its own options through m_Tool, so no arguments are passed
 * along. ConnectToServer is the common gate: it gathers host, port, user and password, retries a
 * busy server, compares versions and fills the m_Server members. HeaderPrefix,
 * UseServerProductType and the permission message in the user listing read those members, so they
 * need a successful connection first. A handler returns 1 when it reached its end and 0 when it
 * stopped early, in many failures after ShowServerDebugLog has printed the server's own reason.
 */
#include "runners/TRV_HbkServerRunner.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/TRV_ConsoleKeyboard.h"
#include "cmdfiles/TRV_HbkCommandAdmin.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkCounters.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobList.h"
#include "logs/TRV_HbkLog.h"
#include "logs/TRV_ProcessLog.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonList.h"
#include "net/TRV_NetSettings.h"
#include "records/TRV_ExeVersion.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rts/TRV_SecureTransfer.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"
#include "tika/TRV_TikaConfigHbk.h"
#include "runners/TRV_HbkRetryWait.h"
#include "tool/TRV_HbkReporterSink.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kConnectTimeout = 3000;
// Used both as the limit handed to GetOption and as the size of the text buffers. GetServerInfo,
// GetServerStatus and GetTaskStatus fill such buffers without a separate size argument, so look at
// those calls before changing this number.
constexpr uint32_t kTextSize = 260;

// Zero counts as plural, as in English: 0 gives "0 Triggers", 1 gives "1 Trigger", 2 gives "2
// Triggers".
const char* Plural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

}  // namespace

void TRV_HbkServerRunner::PrintPasswordMissing()
{
    printf("User password is missing.\n"
           "Give it with -password - (asked for without echo) or in $HARBROOK_SERVER_PASSWORD.\n");
}

// Serves the login password as well as the share and user passwords, with the same prompt text
// each time. When one command asks for two of them, its own password is asked for first, because
// the handlers prompt before they call ConnectToServer.
std::string TRV_HbkServerRunner::PromptPassword()
{
    return TRV_ConsoleKeyboard::ReadHiddenLine("Password: ");
}

namespace {

// The fields of an object, one "name: value" line each, children indented.
void ShowObject(const TRV_ConfigObj* object, int depth)
{
    // Fields are printed in index order. One that cannot be fetched is skipped, so a single bad
    // entry does not cut off the rest of the object.
    for (uint32_t index = 0; index < object->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(index, &field) || !field)
            continue;
        // This test is what makes the downcast below valid: a field that says it is a config
        // object is treated as one and printed one level deeper.
        if (field->IsConfigObj()) {
            // The width argument pads an empty string, which gives the indentation: depth 2 writes
            // 4 spaces, depth 0 writes none.
            printf("%*s%s:\n", depth * 2, "", field->GetName());
            ShowObject(static_cast<const TRV_ConfigObj*>(field), depth + 1);
        } else {
            // A field without a value prints as an empty text, since a null pointer must not reach
            // %s.
            printf("%*s%s: %s\n", depth * 2, "", field->GetName(), field->GetValue() ? field->GetValue() : "");
        }
    }
}

const char* OnOff(int32_t value)
{
    return value ? "Enabled" : "Disabled";
}

}  // namespace

// Looks the command up in a table of member function pointers and returns what its handler
// returns. An unknown or null command prints a message and gives 0, the same result as a handler
// that failed.
int TRV_HbkServerRunner::Run(const char* command)
{
    struct Row {
        const char* Name;
        int (TRV_HbkServerRunner::*Handler)();
    };
    // A new command needs a row here and a handler without parameters; a name that has no row ends
    // at the "Invalid command name" message. Two names may share a handler, as server_status and
    // server_show_status do.
    static const Row rows[] = {
        {"server_status", &TRV_HbkServerRunner::CmdStatus},
        {"server_show_status", &TRV_HbkServerRunner::CmdStatus},
        {"server_show_commands", &TRV_HbkServerRunner::CmdShowCommands},
        {"server_export_command", &TRV_HbkServerRunner::CmdExportCommand},
        {"server_export_commands", &TRV_HbkServerRunner::CmdExportCommands},
        {"server_import_command", &TRV_HbkServerRunner::CmdImportCommand},
        {"server_import_commands", &TRV_HbkServerRunner::CmdImportCommands},
        {"server_rename_command", &TRV_HbkServerRunner::CmdRenameCommand},
        {"server_delete_command", &TRV_HbkServerRunner::CmdDeleteCommand},
        {"server_show_tasks", &TRV_HbkServerRunner::CmdShowTasks},
        {"server_task_status", &TRV_HbkServerRunner::CmdTaskStatus},
        {"server_pause_task", &TRV_HbkServerRunner::CmdPauseTask},
        {"server_resume_task", &TRV_HbkServerRunner::CmdResumeTask},
        {"server_stop_task", &TRV_HbkServerRunner::CmdStopTask},
        {"server_stop_all", &TRV_HbkServerRunner::CmdStopAll},
        {"server_delete_task", &TRV_HbkServerRunner::CmdDeleteTask},
        {"server_delete_all", &TRV_HbkServerRunner::CmdDeleteAll},
        {"server_show_periodic_jobs", &TRV_HbkServerRunner::CmdShowPeriodicJobs},
        {"server_enable_periodic_job", &TRV_HbkServerRunner::CmdEnablePeriodicJob},
        {"server_disable_periodic_job", &TRV_HbkServerRunner::CmdDisablePeriodicJob},
        {"server_enable_all_jobs", &TRV_HbkServerRunner::CmdEnableAllJobs},
        {"server_disable_all_jobs", &TRV_HbkServerRunner::CmdDisableAllJobs},
        {"server_delete_periodic_job", &TRV_HbkServerRunner::CmdDeletePeriodicJob},
        {"server_delete_all_jobs", &TRV_HbkServerRunner::CmdDeleteAllJobs},
        {"server_export_config", &TRV_HbkServerRunner::CmdExportConfig},
        {"server_import_config", &TRV_HbkServerRunner::CmdImportConfig},
        {"server_set_read_only_mode", &TRV_HbkServerRunner::CmdSetReadOnlyMode},
        {"server_check_client_permissions", &TRV_HbkServerRunner::CmdCheckClientPermissions},
        {"server_map_network_share", &TRV_HbkServerRunner::CmdMapNetworkShare},
        {"server_show_users", &TRV_HbkServerRunner::CmdShowUsers},
        {"server_add_user", &TRV_HbkServerRunner::CmdAddUser},
        {"server_delete_user", &TRV_HbkServerRunner::CmdDeleteUser},
        {"server_delete_all_users", &TRV_HbkServerRunner::CmdDeleteAllUsers},
        {"server_tika_status", &TRV_HbkServerRunner::CmdTikaStatus},
        {"server_tika_services", &TRV_HbkServerRunner::CmdTikaServices},
        {"server_tika_clients", &TRV_HbkServerRunner::CmdTikaClients},
        {"server_tika_requests", &TRV_HbkServerRunner::CmdTikaRequests},
        {"server_show_space_monitors", &TRV_HbkServerRunner::CmdShowSpaceMonitors},
        {"server_show_space_monitors_status", &TRV_HbkServerRunner::CmdShowSpaceMonitorsStatus},
        {"server_show_space_monitor", &TRV_HbkServerRunner::CmdShowSpaceMonitor},
    };
    for (const Row& row : rows) {
        // The whole name must match, including case, so one name being the start of another
        // (server_delete_all and server_delete_all_jobs) cannot pick the wrong row.
        if (command && strcmp(command, row.Name) == 0)
            return (this->*row.Handler)();
    }
    printf("Invalid command name - %s\n", command ? command : "");
    return 0;
}

// ---- connection

int TRV_HbkServerRunner::ConnectToServer(std::unique_ptr<TRV_HarbrookInterface>* connection, const char* givenHost)
{
    std::string host = givenHost ? givenHost : "";
    // The host is settled in three steps: the caller's argument, then the -host option, then this
    // computer. An empty text at one step passes on to the next.
    if (host.empty())
        host = m_Tool->GetOption("host", kTextSize);
    if (host.empty())
        host = "localhost";
    uint16_t port = m_Tool->GetUserConfig()->GetControlPort();
    const std::string portText = m_Tool->GetOption("port", kTextSize);
    // The user configuration supplies the port unless -port is given. portText is kept, because
    // its being empty later tells PrintConnectFailure that the user did not choose the port.
    if (!portText.empty())
        port = static_cast<uint16_t>(strtoul(portText.c_str(), nullptr, 10));
    std::string user = m_Tool->GetOption("user", kTextSize);
    if (user.empty())
        user = TRV_HBK_DEFAULT_ACCOUNT_NAME;
    std::string password = m_Tool->GetOption("password", kTextSize);
    // A single dash asks at the console, and that answer is final: an empty one leads to the
    // "password is missing" message without a look at the environment. The environment is read
    // only when no -password was given at all.
    if (password == "-") {
        password = TRV_HbkServerRunner::PromptPassword();
    } else if (password.empty()) {
        // The self-tests' variable too, for their server form.
        const char* fromEnvironment = getenv("HARBROOK_SERVER_PASSWORD");
        // A variable that is set but empty counts as not set, so an empty HARBROOK_SERVER_PASSWORD
        // still lets HBK_PASSWORD be used.
        if (!fromEnvironment || !*fromEnvironment)
            fromEnvironment = getenv("HBK_PASSWORD");
        password = fromEnvironment && *fromEnvironment ? fromEnvironment : "";
    }
    // No password is made up: a server has no account with a known one.
    if (password.empty()) {
        PrintPasswordMissing();
        return 0;
    }

    // Whose certificate to trust: the environment's, else a server's of this
    // computer (TRV_SecureTransfer::ClientSettings).
    TRV_NetSettings settings = TRV_SecureTransfer::ClientSettings(m_Tool->GetUserConfig());
    // A trust file that cannot be read is named as such (reported), before
    // any connection.
    uint32_t trustError = 0;
    // The file is checked only if it is going to matter: with a fingerprint in the settings, or
    // without a trust file, this step is passed over.
    if (settings.Fingerprint.empty() && !settings.CaFile.empty() &&
        !TRV_NetSettings::CheckTrustFile(settings.CaFile, &trustError))
        return 0;

    // A connection the server refused or closed before the login (it was
    // busy) is tried again within the retry time.
    TRV_HbkRetryWait retry;
    // Both retry places below share this one wait object, so refused connections and dropped
    // logins are counted against the same retry time instead of each getting its own.
    auto waitToRetry = [&retry]() { return retry.WaitToRetry() != 0; };

    std::unique_ptr<TRV_HarbrookInterface> client;
    // Declared outside the loop because permissions is still needed after it, when the login has
    // succeeded.
    uint32_t status = 0, userId = 0, permissions = 0;
    for (;;) {
        // Each attempt starts with a fresh client object; assigning it destroys the one from the
        // previous attempt, so no state of a failed connection is carried into the next.
        client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0;
        if (!client->Connect(host.c_str(), port, kConnectTimeout, &error)) {
            const std::string& refusal = client->GetNetTransport()->GetRefusal();
            // The server said it is busy, or closed the connection as it
            // began: worth another try.
            if ((!refusal.empty() || error == ECONNRESET) && waitToRetry())
                continue;
            // An error is always printed: -quiet leaves out the banner only.
            printf("Cannot connect to Harbrook server - %s:%u\n", host.c_str(), static_cast<unsigned>(port));
            // A refusal text from the server explains itself. Without one, the error code has to
            // be explained, and only then can a hint about the port be of use.
            if (!refusal.empty())
                printf("%s\n", TRV_HarbrookInterface::ConnectFailureText(error, port, refusal).c_str());
            else
                PrintConnectFailure(error, port, portText.empty());
            return 0;
        }
        // Two things must hold: the call itself worked and the server reported status 1. The tests
        // below sort out the other cases, and their order matters: a dropped login is retried
        // first, then an unanswered one is reported, then one with a message, and what remains is
        // shown as a failed authentication.
        if (client->Login(user.c_str(), password.c_str(), &status, &userId, &permissions) && status == 1)
            break;
        // When the login was dropped but the retry time is used up, control falls through to the
        // tests below, so the user still gets a message.
        if (client->IsLoginDropped() && waitToRetry())
            continue;
        // A login that got no answer says why: the password may be right.
        if (client->IsLoginUnanswered()) {
            printf("Cannot log in to Harbrook server - %s:%u\n", host.c_str(), static_cast<unsigned>(port));
            if (!client->GetLoginMessage().empty())
                printf("%s\n", client->GetLoginMessage().c_str());
            return 0;
        }
        // A login the server refused unchecked (after failed logins) says
        // only why and for how long: the password was never looked at.
        if (!client->GetLoginMessage().empty()) {
            printf("Cannot log in to Harbrook server - %s:%u\n%s\n", host.c_str(), static_cast<unsigned>(port),
                   client->GetLoginMessage().c_str());
            return 0;
        }
        // The server's log is for logged-in clients only: its reason is
        // the failed login.
        printf("User authentication failed.\n");
        return 0;
    }
    uint32_t productType = 0;
    char version[kTextSize] = {};
    char hostName[kTextSize] = {};
    // The login has succeeded by now, so the server's log may be read and can give the reason for
    // a failure here.
    if (!client->GetServerInfo(&productType, version, hostName)) {
        ShowServerDebugLog(client.get());
        return 0;
    }
    // These three are set before the version comparison, the user and permissions after it. Only a
    // return value of 1 means that all of them belong to a usable connection.
    m_ServerProductType = productType;
    m_ServerVersion = version;
    m_ServerHostName = hostName;
    const uint32_t serverVersion = TRV_GetAbsVersion(version);
    const uint32_t ownVersion = TRV_GetAbsVersion(TRV_HBK_PRODUCT_VERSION);
    // Both versions are unsigned, so the smaller is taken from the larger. Subtracting the other
    // way round would wrap: 1150 - 1250 gives 4294967196 instead of 100.
    const uint32_t distance = serverVersion > ownVersion ? serverVersion - ownVersion : ownVersion - serverVersion;
    // A distance of 99 is accepted and 100 is refused, whichever side is newer. The -nvc option
    // skips the refusal.
    if (distance >= 100 && !m_Tool->HasOption("nvc")) {
        const char* product = TRV_HbkGetProductName(productType);
        printf("Unable to connect to %s\n", product);
        printf("Harbrook command line client version mismatch.\n");
        printf("%s v%s - command line client v%s\n", product, version, TRV_HBK_PRODUCT_VERSION);
        return 0;
    }
    // The caller's pointer is filled only after every check has passed. On each earlier return it
    // stays as it was, and the local client closes down with this function, so handlers may use
    // the pointer only after a result of 1.
    m_ServerUser = user;
    m_ServerPermissions = permissions;
    *connection = std::move(client);
    return 1;
}

// Explains a connection error for which the server sent no refusal text. ConnectFailureText
// decides through portHint whether the port may be the cause, and defaultPort then selects the
// advice: how to name a port, or to check the one that was named.
void TRV_HbkServerRunner::PrintConnectFailure(uint32_t error, uint16_t port, int defaultPort)
{
    int portHint = 0;
    printf("%s\n", TRV_HarbrookInterface::ConnectFailureText(error, port, std::string(), &portHint).c_str());
    if (portHint)
        printf("%s\n", defaultPort ? "A server that runs on another port is named with -port <Port Number>."
                                   : "-port names the server's control port; check that it is the one the server "
                                     "listens on.");
}

// Fetches the server's log over the open connection and prints it as the reason for a failed call.
// Handlers call it before their own error line, so the cause comes first and the summary after it.
// The result is 0 only if the log could not be read, and the handlers do not look at it.
int TRV_HbkServerRunner::ShowServerDebugLog(TRV_HarbrookInterface* connection)
{
    TRV_HbkLog log(m_Tool->GetUserConfig(), 1, 0);
    uint32_t sessionId = 0;
    if (!connection->GetDebugLog(0xFFFFFFFFu, 1, &sessionId, &log)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access remote debug log");
        return 0;
    }
    // With -debug the log is shown in its full form and the plain listing below is left out.
    if (m_Tool->HasOption("debug")) {
        log.Show();
        return 1;
    }
    // Plainly, as the program's own errors: the text alone, without the
    // level tag, the date and the code name of the server's message.
    tagTRV_ERROR_DESCR record{};
    // The loop ends at the first position that has no message, so an empty log prints nothing.
    // Debug records are passed over, warnings get a prefix, and other levels print as bare text.
    for (uint32_t position = 0; log.GetMessageByPos(position, &record); ++position) {
        if (record.Level == TRV_LEVEL_DEBUG)
            continue;
        printf("%s%s\n", record.Level == TRV_LEVEL_WARNING ? "Warning: " : "",
               TRV_HbkReporterSink::PlainText(record.Message).c_str());
    }
    // Pushes the reason out now, so that it is not still waiting in the stdout buffer while the
    // handler goes on.
    fflush(stdout);
    return 1;
}

// Gives the message at position 0 of the server's log as a string, without printing it. An
// unreadable log and an empty one both give an empty string, so a caller cannot tell the two
// apart.
std::string TRV_HbkServerRunner::LastServerMessage(TRV_HarbrookInterface* connection)
{
    TRV_HbkLog log(m_Tool->GetUserConfig(), 1, 0);
    uint32_t sessionId = 0;
    tagTRV_ERROR_DESCR record{};
    if (!connection->GetDebugLog(0xFFFFFFFFu, 1, &sessionId, &log) || !log.GetMessageByPos(0, &record))
        return std::string();
    // The returned string holds its own text, which matters because the log and the record end
    // with this function.
    return record.Message;
}

// Builds the start of a listing's heading from what ConnectToServer stored: user anna on host1
// gives "anna@host1 - ", then the product name and another " - ". Before a connection the parts
// would not describe any server.
std::string TRV_HbkServerRunner::HeaderPrefix() const
{
    return m_ServerUser + "@" + m_ServerHostName + " - " + TRV_HbkGetProductName(m_ServerProductType) + " - ";
}

// Switches this program's own configuration to the product type of the connected server. Handlers
// that work with commands call it after ConnectToServer and before they build a TRV_Command or
// TRV_CommandList from that configuration. Nothing here sets the old type back.
void TRV_HbkServerRunner::UseServerProductType()
{
    m_Tool->GetUserConfig()->SetProductType(m_ServerProductType);
}

// Shared body of the commands whose answer is one config object: connect, fetch through the given
// member function, optionally rewrite some fields, print. The failure text is printed as it
// stands, so it has to bring its own newline.
int TRV_HbkServerRunner::ShowObjectAnswer(int (TRV_HarbrookInterface::*get)(TRV_ConfigObj**), const char* failure,
                                          void (*edit)(TRV_ConfigObj*))
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    TRV_ConfigObj* object = nullptr;
    // A call that reports success without delivering an object is treated as a failure too, so the
    // code below can rely on a non-null pointer.
    if (!((*server).*get)(&object) || !object) {
        printf("%s", failure);
        return 0;
    }
    // The edit step changes the fetched copy in memory just before it is shown; nothing is sent
    // back to the server.
    if (edit)
        edit(object);
    ShowObject(object, 0);
    // The fetched object belongs to this function, so neither the edit callback nor ShowObject may
    // delete it or keep a pointer to it.
    delete object;
    return 1;
}

// ---- status

int TRV_HbkServerRunner::CmdStatus()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t status = 0, commandCount = 0, tasksStatus = 0, totalTasks = 0, runningTasks = 0, completedTasks = 0,
             errorTasks = 0, activeJobs = 0, lastMessageId = 0, statusCode = 0;
    char statusString[kTextSize] = {};
    if (!server->GetServerStatus(&status, &commandCount, &tasksStatus, &totalTasks, &runningTasks, &completedTasks,
                                 &errorTasks, &activeJobs, &lastMessageId, &statusCode, statusString)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get Harbrook server status.\n");
        return 0;
    }
    // The switches of the product configuration only for a user who may
    // read it.
    TRV_HbkConfig config(m_ServerProductType);
    // A failure here is not an error of the command: the three switch lines are left out and the
    // rest of the status is printed as usual.
    const int configured = server->GetProductConfig(&config);
    printf("Product Name    : %s\n", TRV_HbkGetProductName(m_ServerProductType));
    printf("Product Version : %s\n", m_ServerVersion.c_str());
    if (configured) {
        printf("Read-Only Mode  : %s\n", OnOff(config.GetReadOnlyMode()));
        printf("Check Client RP : %s\n", OnOff(config.GetCheckClientRepsPermissions()));
        printf("Check Client OP : %s\n", OnOff(config.GetCheckClientOpsPermissions()));
    }
    printf("Status String   : %s\n", statusString);
    printf("Total Tasks     : %ld\n", static_cast<long>(totalTasks));
    printf("Running Tasks   : %ld\n", static_cast<long>(runningTasks));
    printf("Completed Tasks : %ld\n", static_cast<long>(completedTasks));
    printf("Error Tasks     : %ld\n", static_cast<long>(errorTasks));
    return 1;
}

// ---- saved commands

int TRV_HbkServerRunner::CmdShowCommands()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    UseServerProductType();
    TRV_CommandList list(m_Tool->GetUserConfig());
    if (!server->GetCommandList(&list)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get server command list.\n");
        return 0;
    }
    printf("%sCommands:\n\n", HeaderPrefix().c_str());
    // An empty list is a valid answer, so the command still succeeds with 1. The heading has
    // already been printed and tells which server was asked.
    if (!list.GetHead()) {
        printf("No commands to display.\n");
        return 1;
    }
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        const TRV_CommandInfo* info = node->m_Item;
        printf("%-3lu - %-23s - %s\n", static_cast<unsigned long>(info->GetId()), info->GetTypeDescrShort(),
               info->GetName());
    }
    return 1;
}

// Saves one command of the server as an XML file on this computer. Both options are checked before
// connecting, so a usage mistake is reported without a login or a password prompt.
int TRV_HbkServerRunner::CmdExportCommand()
{
    // The name of the command to export is the value of the -server_export_command option itself;
    // there is no separate name option.
    const std::string name = m_Tool->GetOption("server_export_command", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Command name is missing.\n");
        return 0;
    }
    const std::string file = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (file.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    UseServerProductType();
    TRV_Command command(m_Tool->GetUserConfig());
    if (!server->GetCommand(name.c_str(), &command)) {
        ShowServerDebugLog(server.get());
        printf("Error accessing command - %s\n", name.c_str());
        return 0;
    }
    // The line is left open on purpose: "ok." or the error text completes it once the file has
    // been written.
    printf("Exporting: %s ... ", name.c_str());
    if (!command.ExportXml(file.c_str(), 1556)) {
        printf("Error saving command file - %s\n", file.c_str());
        return 0;
    }
    printf("ok.\n");
    return 1;
}

// Writes every command of the server into an existing directory, one XML file each. It stops at
// the first failure; files written up to then stay where they are.
int TRV_HbkServerRunner::CmdExportCommands()
{
    const std::string dest = m_Tool->GetOption("dest", TRV_MAX_PATH);
    if (dest.empty()) {
        printf("Destination directory is missing.\n");
        return 0;
    }
    if (!TRV_IsDirExists(dest.c_str())) {
        printf("Destination directory does not exist.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    UseServerProductType();
    TRV_CommandList list(m_Tool->GetUserConfig());
    if (!server->GetCommandList(&list)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get remote command list.\n");
        return 0;
    }
    char directory[TRV_MAX_PATH] = {};
    // If the path cannot be normalized, the text the user gave is used unchanged, so directory
    // holds something usable in either case.
    if (!TRV_NormalizePath(dest.c_str(), directory, sizeof(directory), 0))
        TRV_StrnCpy(directory, dest.c_str(), sizeof(directory));
    printf("%sExporting Commands To - %s\n\n", HeaderPrefix().c_str(), directory);
    if (!list.GetHead()) {
        printf("No Commands To Export.\n");
        return 1;
    }
    // The list supplies the names, and each full command is then fetched by its own request. A
    // command removed on the server between the two steps therefore ends the export with an access
    // error.
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        const char* name = node->m_Item->GetName();
        TRV_Command command(m_Tool->GetUserConfig());
        if (!server->GetCommand(name, &command)) {
            ShowServerDebugLog(server.get());
            printf("Error accessing command - %s\n", name);
            return 0;
        }
        printf("Exporting: %-32s ... ", name);
        // The name comes from the server: one path component of ours.
        std::string component = TRV_HbkCommandAdmin::SafeFileName(name);
        // Starts out empty so that the error message below can tell how far things got: with no
        // path built yet, it shows the command's name instead.
        char path[TRV_MAX_PATH] = {};
        // The order of the three tests counts: a name that yields no file name is caught before a
        // path is built from it, and nothing is exported without a complete path. A command called
        // daily ends up as daily.xml in the directory.
        if (component.empty() || !TRV_PathJoin(directory, (component + ".xml").c_str(), path, sizeof(path)) ||
            !command.ExportXml(path, 1556)) {
            printf("Error saving command file - %s\n", path[0] ? path : name);
            return 0;
        }
        printf("ok.\n");
    }
    return 1;
}

// Reads a command file here and sends the parsed command to the server. Reading fails without the
// server being involved, which is why only the second failure shows the server's log.
int TRV_HbkServerRunner::CmdImportCommand()
{
    const std::string file = m_Tool->GetOption("xml", TRV_MAX_PATH);
    if (file.empty()) {
        printf("XML File name is missing.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    UseServerProductType();
    TRV_Command command(m_Tool->GetUserConfig());
    // A file that cannot be read as a command is named, whatever was wrong.
    if (!command.Load(m_Tool->GetParams(), file.c_str())) {
        printf("Error importing user-defined command - %s\n", file.c_str());
        return 0;
    }
    if (!server->ImportCommand(&command)) {
        ShowServerDebugLog(server.get());
        printf("Error importing user-defined command - %s\n", file.c_str());
        return 0;
    }
    printf("%s - imported as - %s\n", file.c_str(), command.GetName());
    return 1;
}

// Imports the *.xml files of a directory in the order of the listing and stops at the first file
// that fails. With a.xml, b.xml and c.xml listed in that order and b.xml unreadable, a.xml is
// already on the server and c.xml is not tried. A second run after b.xml is repaired skips the
// command from a.xml, as it exists by then.
int TRV_HbkServerRunner::CmdImportCommands()
{
    const std::string source = m_Tool->GetOption("source", TRV_MAX_PATH);
    if (source.empty()) {
        printf("Commands directory is missing.\n");
        return 0;
    }
    if (!TRV_IsDirExists(source.c_str())) {
        printf("Commands directory does not exist.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    UseServerProductType();
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_NormalizePath(source.c_str(), directory, sizeof(directory), 0))
        TRV_StrnCpy(directory, source.c_str(), sizeof(directory));
    TRV_Directory listing;
    uint32_t error = 0;
    if (!listing.Parse(directory, "*.xml", TRV_DIR_PARSE_FILES, 0, 0, &error)) {
        printf("Commands directory does not exist.\n");
        return 0;
    }
    // The names are copied into strings first, so the import loop works on its own list and no
    // longer depends on the directory items.
    std::vector<std::string> files;
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next)
        files.emplace_back(item->Name);
    for (const std::string& name : files) {
        char path[TRV_MAX_PATH] = {};
        TRV_PathJoin(directory, name.c_str(), path, sizeof(path));
        TRV_Command command(m_Tool->GetUserConfig());
        if (!command.LoadXml(m_Tool->GetParams(), path, 1546)) {
            printf("Error loading XML command file - %s\n", path);
            return 0;
        }
        uint32_t exists = 0, type = 0, id = 0;
        // The name compared is the one inside the file, not the file's own name. An existing
        // command is left untouched and does not count as a failure. If the query itself fails,
        // the import is attempted and its result decides.
        if (server->IsCommandExists(command.GetName(), &exists, &type, &id) && exists) {
            printf("Skipping already existing command - %s\n", command.GetName());
            continue;
        }
        printf("Importing command - %s ...", command.GetName());
        if (!server->ImportCommand(&command)) {
            // Ends the open "Importing command" line, so that the server's reason starts on a line
            // of its own.
            printf("\n");
            ShowServerDebugLog(server.get());
            printf("Error importing user-defined command - %s\n", path);
            return 0;
        }
        printf("\n");
    }
    return 1;
}

// Checks both names on the server before renaming, so that the user hears which of the two is the
// problem.
int TRV_HbkServerRunner::CmdRenameCommand()
{
    const std::string name = m_Tool->GetOption("server_rename_command", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Command name is missing.\n");
        return 0;
    }
    const std::string to = m_Tool->GetOption("to", TRV_MAX_NAME);
    if (to.empty()) {
        printf("New command name is missing.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t exists = 0, type = 0, id = 0;
    // The old name has to exist; a query that fails stops the command here as well.
    if (!server->IsCommandExists(name.c_str(), &exists, &type, &id) || !exists) {
        printf("Invalid command name - %s\n", name.c_str());
        return 0;
    }
    // The test is the reverse of the one above: the new name must not exist. Renaming a command to
    // its present name is therefore turned down as already in use.
    if (!server->IsCommandExists(to.c_str(), &exists, &type, &id) || exists) {
        printf("New command name is already in use.\n");
        return 0;
    }
    if (!server->RenameCommand(name.c_str(), to.c_str())) {
        ShowServerDebugLog(server.get());
        printf("Cannot rename command - %s\n", name.c_str());
        return 0;
    }
    printf("%s - command renamed to - %s\n", name.c_str(), to.c_str());
    return 1;
}

// Deletes by number or by name. If -id is given it wins, and the name is not even read, so a name
// given beside it has no effect.
int TRV_HbkServerRunner::CmdDeleteCommand()
{
    const std::string idText = m_Tool->GetOption("id", kTextSize);
    std::string name;
    // The name is required only in this branch, and its absence is reported before any connection
    // is made.
    if (idText.empty()) {
        name = m_Tool->GetOption("server_delete_command", TRV_MAX_NAME);
        if (name.empty()) {
            printf("Command name is missing.\n");
            return 0;
        }
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    if (!idText.empty()) {
        const unsigned long id = strtoul(idText.c_str(), nullptr, 10);
        if (!server->DeleteCommandEx(static_cast<uint32_t>(id))) {
            ShowServerDebugLog(server.get());
            printf("Cannot delete command - %lu\n", id);
            return 0;
        }
        printf("Delete command: %lu\n", id);
        return 1;
    }
    if (!server->DeleteCommand(name.c_str())) {
        ShowServerDebugLog(server.get());
        printf("Cannot delete command - %s\n", name.c_str());
        return 0;
    }
    printf("Delete command: %s\n", name.c_str());
    return 1;
}

// ---- tasks

int TRV_HbkServerRunner::ReadTaskId(uint32_t* taskId)
{
    // Read before the handlers connect, so a forgotten -task costs no login. On a result of 0 the
    // message has already been printed and *taskId is unchanged.
    const std::string text = m_Tool->GetOption("task", kTextSize);
    if (text.empty()) {
        printf("Task ID is missing.\n");
        return 0;
    }
    *taskId = static_cast<uint32_t>(atol(text.c_str()));
    return 1;
}

// Fetches the full status of a task but hands on only its status code; the other values are needed
// just to make the call. It prints its own failure message, so callers simply return 0. Pause,
// resume, stop and delete use it to confirm that the server can report on the task before they act
// on it.
int TRV_HbkServerRunner::ReadTaskStatus(TRV_HarbrookInterface* connection, uint32_t taskId, uint32_t* status)
{
    uint32_t type = 0, totalFiles = 0, errors = 0, mode = 0;
    uint64_t totalSpace = 0;
    char statusText[kTextSize] = {};
    char progress[kTextSize] = {};
    if (!connection->GetTaskStatus(taskId, &type, status, statusText, progress, &totalFiles, &totalSpace, &errors,
                                   &mode)) {
        printf("Unable to get status for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    return 1;
}

int TRV_HbkServerRunner::CmdShowTasks()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    TRV_ConfigObj* list = nullptr;
    if (!server->GetTaskList(100, &list) || !list) {
        ShowServerDebugLog(server.get());
        printf("Cannot get remote task list.\n");
        return 0;
    }
    // Takes over the list at once, so that each return below frees it.
    std::unique_ptr<TRV_ConfigObj> owned(list);
    printf("%s - %s - Tasks:\n\n", m_ServerHostName.c_str(), TRV_HbkGetProductName(m_ServerProductType));
    if (!list->GetFieldCount()) {
        printf("No Active Tasks.\n");
        return 1;
    }
    // Rows are collected first and printed in a second pass, because the width of the status
    // column is known only after the last task has been read.
    struct Row {
        std::string Id, Time, Status, Description;
    };
    std::vector<Row> rows;
    // The status column is as wide as its longest text needs: a long status
    // ("Aborted: the server stopped") stays apart from the task's name.
    size_t statusWidth = 22;
    for (uint32_t index = 0; index < list->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        // Entries that are not objects are skipped, which also makes the cast below valid.
        if (!list->GetFieldByIndex(index, &field) || !field || !field->IsConfigObj())
            continue;
        auto* task = static_cast<TRV_ConfigObj*>(field);
        Row row;
        uint64_t startTime = 0;
        task->GetField("Id", &row.Id);
        task->GetField("Status", &row.Status);
        task->GetField("Descr", &row.Description);
        task->GetField("StartTime", &startTime);
        char time[kTextSize] = {};
        TRV_FormatAbsTime(startTime, time, sizeof(time));
        row.Time = time;
        // The extra 1 keeps a gap after the longest status. "Aborted: the server stopped" has 27
        // characters and widens the column to 28, while texts of up to 21 characters leave it at
        // 22.
        if (row.Status.size() + 1 > statusWidth)
            statusWidth = row.Status.size() + 1;
        rows.push_back(std::move(row));
    }
    // The star in %-*s takes the column width from an int argument, hence the cast from size_t.
    for (const Row& row : rows)
        printf("%3s %-20s %-*s %s\n", row.Id.c_str(), row.Time.c_str(), static_cast<int>(statusWidth),
               row.Status.c_str(), row.Description.c_str());
    return 1;
}

// Combines up to three requests: the status gives the texts and the error count, the results give
// the totals and special counts, and the process log is fetched only if there were errors. The
// totals printed come from the counters of the results, not from the status call.
int TRV_HbkServerRunner::CmdTaskStatus()
{
    uint32_t taskId = 0;
    if (!ReadTaskId(&taskId))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t type = 0, status = 0, totalFiles = 0, errors = 0, mode = 0;
    uint64_t totalSpace = 0;
    char statusText[kTextSize] = {};
    char progress[kTextSize] = {};
    if (!server->GetTaskStatus(taskId, &type, &status, statusText, progress, &totalFiles, &totalSpace, &errors,
                               &mode)) {
        printf("Unable to get status for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    tagTRV_HBK_COUNTERS counters{};
    TRV_ConfigObj results("Results", nullptr);
    if (!server->GetTaskResults(taskId, &counters, &results)) {
        printf("Unable to get results for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    printf("%-20s %s\n\n", statusText, progress);
    printf("Total Files: %ld\n", static_cast<long>(counters.TotalFiles));
    printf("Total Space: %" PRIu64 "\n", counters.TotalSpace);
    // What the run kept to look at and what it left out, as its results
    // say them.
    for (const char* name : {"Conflicts", "Hidden Entries Left Out", "Special Files Left Out",
                             "Owners and Groups Not Kept", "Mount Points Left", "Extended Attributes Not Set"}) {
        // A line is shown only when there is something to say: an absent, empty or "0" value is
        // left out, while "3" under Conflicts prints "Conflicts: 3". The names must match the
        // field names in the results exactly, as they serve as both lookup key and label.
        const char* value = results.GetField(name);
        if (value && *value && strcmp(value, "0") != 0)
            printf("%s: %s\n", name, value);
    }
    // The error count of the status call decides whether the log is requested. The log's own count
    // is then asked before printing, so a log without errors adds no blank line.
    if (errors) {
        TRV_ProcessLog log(m_Tool->GetUserConfig());
        if (!server->GetTaskProcessLog(taskId, &log)) {
            ShowServerDebugLog(server.get());
            printf("Error getting process log for task - %ld\n", static_cast<long>(taskId));
            return 0;
        }
        if (log.GetErrorCount()) {
            printf("\n");
            log.Show();
        }
    }
    return 1;
}

// Pauses a task after checking that its state allows it. Pause, resume, stop and delete share this
// course: read the id, connect, read the status, then ask the server.
int TRV_HbkServerRunner::CmdPauseTask()
{
    uint32_t taskId = 0;
    if (!ReadTaskId(&taskId))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    uint32_t status = 0;
    // The order is essential: server is still null until ConnectToServer returns 1, and the short
    // circuit keeps server.get() from being used before that.
    if (!ConnectToServer(&server) || !ReadTaskStatus(server.get(), taskId, &status))
        return 0;
    // Pausing accepts only code 11; resuming takes 10 or 12, and stopping takes all three. The
    // code was read a moment earlier and the task may have moved on since, so the result of the
    // request itself still has to be checked.
    if (status != 11) {
        printf("%ld - task is not running.\n", static_cast<long>(taskId));
        return 0;
    }
    if (!server->PauseTask(taskId)) {
        printf("Unable to pause task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    printf("%ld - task paused.\n", static_cast<long>(taskId));
    return 1;
}

int TRV_HbkServerRunner::CmdResumeTask()
{
    uint32_t taskId = 0;
    if (!ReadTaskId(&taskId))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    uint32_t status = 0;
    if (!ConnectToServer(&server) || !ReadTaskStatus(server.get(), taskId, &status))
        return 0;
    // Two codes are accepted here, 12 and 10, so a task that the pause command turns down with
    // code 10 can still be resumed.
    if (status != 12 && status != 10) {
        printf("%ld - task is not paused.\n", static_cast<long>(taskId));
        return 0;
    }
    if (!server->ContinueTask(taskId)) {
        // The server's reason (its read-only mode keeps a paused task).
        ShowServerDebugLog(server.get());
        printf("Unable to resume task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    printf("%ld - task resumed.\n", static_cast<long>(taskId));
    return 1;
}

int TRV_HbkServerRunner::CmdStopTask()
{
    uint32_t taskId = 0;
    if (!ReadTaskId(&taskId))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    uint32_t status = 0;
    if (!ConnectToServer(&server) || !ReadTaskStatus(server.get(), taskId, &status))
        return 0;
    // This set is the union of the codes that the pause and resume commands accept; a task in
    // another state is reported as not active and no stop request is sent.
    if (status != 10 && status != 11 && status != 12) {
        printf("%ld - task is not active.\n", static_cast<long>(taskId));
        return 0;
    }
    if (!server->StopTask(taskId)) {
        printf("Unable to stop task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    printf("%ld - task canceled.\n", static_cast<long>(taskId));
    return 1;
}

// Asks for the counts first, so that a server with nothing running gets a clear message instead of
// a stop request. That case returns 0, although nothing went wrong.
int TRV_HbkServerRunner::CmdStopAll()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t total = 0, running = 0, errors = 0;
    if (server->GetTasksStatus(&total, &running, &errors) && !running) {
        printf("No active tasks to stop.\n");
        return 0;
    }
    // The stop request goes out only with a running count above zero. A count of 0 left by a
    // failed query therefore skips it and ends at the communication message.
    if (running && server->StopAllTasks()) {
        printf("All tasks canceled.\n");
        return 1;
    }
    printf("Unable to communicate with the Harbrook server.\n");
    return 0;
}

// Unlike pause, resume and stop, this one does not look at the status code it reads. The query
// only shows that the server knows the task; whether a task in that state may be deleted is left
// to the server.
int TRV_HbkServerRunner::CmdDeleteTask()
{
    uint32_t taskId = 0;
    if (!ReadTaskId(&taskId))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    uint32_t status = 0;
    if (!ConnectToServer(&server) || !ReadTaskStatus(server.get(), taskId, &status))
        return 0;
    if (!server->DeleteTask(taskId)) {
        ShowServerDebugLog(server.get());
        printf("Unable to delete task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    printf("%ld - task deleted.\n", static_cast<long>(taskId));
    return 1;
}

int TRV_HbkServerRunner::CmdDeleteAll()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t total = 0, running = 0, errors = 0;
    if (!server->GetTasksStatus(&total, &running, &errors)) {
        ShowServerDebugLog(server.get());
        printf("Unable to communicate with the Harbrook server.\n");
        return 0;
    }
    // The total decides here, not the running count, because finished tasks can be deleted too. An
    // empty server gives 0, as with stopping all tasks, while the listing commands return 1 for an
    // empty list.
    if (!total) {
        printf("No tasks to delete.\n");
        return 0;
    }
    if (!server->DeleteAllTasks()) {
        ShowServerDebugLog(server.get());
        printf("Unable to delete all tasks.\n");
        return 0;
    }
    printf("All tasks deleted.\n");
    return 1;
}

// ---- periodic jobs

int TRV_HbkServerRunner::CmdShowPeriodicJobs()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    // The job list is built without the user configuration, so UseServerProductType is not needed
    // in this handler.
    TRV_JobList jobs;
    if (!server->GetJobList(&jobs)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get periodic job list.\n");
        return 0;
    }
    printf("%sPeriodic Jobs:\n\n", HeaderPrefix().c_str());
    if (!jobs.GetHead()) {
        printf("No Periodic Jobs Configured\n");
        return 1;
    }
    for (auto* node = jobs.GetHead(); node; node = node->m_Next) {
        const TRV_Job* job = node->m_Item;
        const uint32_t triggers = job->GetTriggers()->Count();
        const uint32_t commands = job->GetCommands()->Count();
        // Each count is passed twice, once as the number and once to pick the ending: 2 triggers
        // and 1 command print as "2 Triggers, 1 Command".
        printf("%-24s %-10s %lu Trigger%s, %lu Command%s\n", job->GetJobName(), OnOff(job->IsEnabled()),
               static_cast<unsigned long>(triggers), Plural(triggers), static_cast<unsigned long>(commands),
               Plural(commands));
    }
    return 1;
}

// Common body of the enable and disable commands for one job. The flag selects the option that
// holds the job's name, the request and the messages, so both commands behave alike. The option
// has the same name as the command, since the job's name is the command's value.
int TRV_HbkServerRunner::EnableJob(uint32_t enable)
{
    const char* option = enable ? "server_enable_periodic_job" : "server_disable_periodic_job";
    const std::string name = m_Tool->GetOption(option, TRV_MAX_NAME);
    if (name.empty()) {
        printf("Periodic job name is missing.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    if (!server->EnableJobByName(name.c_str(), enable)) {
        ShowServerDebugLog(server.get());
        // Both formats take exactly one string. Whoever edits one of them has to keep its
        // conversions in step with the single argument.
        printf(enable ? "Cannot enable periodic job - %s\n" : "Cannot disable periodic job - %s\n", name.c_str());
        return 0;
    }
    printf(enable ? "%s - periodic job enabled.\n" : "%s - periodic job disabled.\n", name.c_str());
    return 1;
}

int TRV_HbkServerRunner::CmdEnablePeriodicJob()
{
    return EnableJob(1);
}

int TRV_HbkServerRunner::CmdDisablePeriodicJob()
{
    return EnableJob(0);
}

// Common body for switching all jobs at once. The number in the success message is the one the
// server reports back through count.
int TRV_HbkServerRunner::EnableAllJobs(uint32_t enable)
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t count = 0;
    if (!server->EnableAllJobs(enable, &count)) {
        ShowServerDebugLog(server.get());
        printf(enable ? "Cannot enable periodic jobs\n" : "Cannot disable periodic jobs\n");
        return 0;
    }
    printf(enable ? "%lu - periodic jobs enabled.\n" : "%lu - periodic jobs disabled.\n",
           static_cast<unsigned long>(count));
    return 1;
}

int TRV_HbkServerRunner::CmdEnableAllJobs()
{
    return EnableAllJobs(1);
}

int TRV_HbkServerRunner::CmdDisableAllJobs()
{
    return EnableAllJobs(0);
}

int TRV_HbkServerRunner::CmdDeletePeriodicJob()
{
    const std::string name = m_Tool->GetOption("server_delete_periodic_job", TRV_MAX_NAME);
    if (name.empty()) {
        printf("Periodic job name is missing.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    if (!server->DeleteJobByName(name.c_str())) {
        ShowServerDebugLog(server.get());
        printf("Cannot delete periodic job - %s\n", name.c_str());
        return 0;
    }
    printf("%s - periodic job deleted.\n", name.c_str());
    return 1;
}

// No confirmation is asked for: once the login succeeds, the request is sent, and the server's
// count of deleted jobs is printed.
int TRV_HbkServerRunner::CmdDeleteAllJobs()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t count = 0;
    if (!server->DeleteAllJobs(&count)) {
        ShowServerDebugLog(server.get());
        printf("Cannot delete periodic jobs\n");
        return 0;
    }
    printf("%lu - periodic jobs deleted.\n", static_cast<unsigned long>(count));
    return 1;
}

// ---- settings

int TRV_HbkServerRunner::CmdExportConfig()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    char directory[TRV_MAX_PATH] = {};
    // Without a user directory the export goes to /var/tmp, so the command has a place to write in
    // either case. The full path is printed at the end because the user did not choose it.
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_StrnCpy(directory, "/var/tmp", sizeof(directory));
    tagTRV_DATE date{};
    TRV_GetCurrentDate(&date);
    char dateText[64] = {};
    TRV_HbkFormatDateString(&date, 0, dateText, sizeof(dateText));
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    char name[kTextSize] = {};
    // The time goes into the name with two digits per part, so 9:05:07 becomes 090507. Exports
    // made at different seconds of a day thus get different names, while two within the same
    // second would share one.
    snprintf(name, sizeof(name), "harbrook_configuration_%s_%.2d%.2d%.2d.qly", dateText, static_cast<int>(now.Hour),
             static_cast<int>(now.Minute), static_cast<int>(now.Second));
    char path[TRV_MAX_PATH] = {};
    char normal[TRV_MAX_PATH] = {};
    // Each step needs the result of the one before: join, normalize, then back up to the
    // normalized path. The short circuit stops at the first failure, and all three failures end in
    // the same message.
    if (!TRV_PathJoin(directory, name, path, sizeof(path)) ||
        !TRV_NormalizePath(path, normal, sizeof(normal), 0) || !server->BackupServerConfiguration(normal)) {
        ShowServerDebugLog(server.get());
        printf("Cannot export server configuration.\n");
        return 0;
    }
    printf("Harbrook configuration exported to:\n\n%s\n", normal);
    return 1;
}

// Replaces the server's configuration with the one in a file. The option and the file's existence
// on this computer are checked before connecting, so a mistyped path does not disturb a running
// server.
int TRV_HbkServerRunner::CmdImportConfig()
{
    const std::string file = m_Tool->GetOption("server_import_config", TRV_MAX_PATH);
    if (file.empty()) {
        printf("Please, specify a configuration file name.\n");
        return 0;
    }
    if (!TRV_IsFileExists(file.c_str())) {
        printf("The specified configuration file does not exist - %s\n", file.c_str());
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    // Refused before anything is stopped.
    if (!server->CheckServerTakesChanges("RestoreServerConfiguration")) {
        printf("Cannot import the server configuration - %s\n", file.c_str());
        return 0;
    }
    // The order is fixed: tasks are stopped before their configuration is replaced, and the
    // restart comes last so that the server starts with the restored one. A step runs only if the
    // one before it succeeded. If the restore fails, the tasks have already been stopped and no
    // restart is requested.
    if (!server->StopAllTasks() || !server->RestoreServerConfiguration(file.c_str()) || !server->RestartServer()) {
        ShowServerDebugLog(server.get());
        printf("Cannot import the server configuration - %s\n", file.c_str());
        return 0;
    }
    printf("Harbrook configuration imported from:\n\n%s\n", file.c_str());
    return 1;
}

int TRV_HbkServerRunner::CmdSetReadOnlyMode()
{
    // 0 or 1, as the help shows: another value is a usage error, never a
    // mode read from it (a typo read as 0 turned the protection off).
    const std::string value = m_Tool->GetOption("server_set_read_only_mode", kTextSize);
    if (value.empty()) {
        printf("The command '-server_set_read_only_mode' needs a value: -server_set_read_only_mode <0 | 1>\n");
        return 0;
    }
    // The text is compared, not a number made from it, so "01", "on" and " 1" are all turned down
    // before any connection.
    if (value != "0" && value != "1") {
        printf("The command '-server_set_read_only_mode' takes one of 0, 1, not '%s'.\n"
               "Use 'harbrook -help server_set_read_only_mode' for the options of this command.\n",
               value.c_str());
        return 0;
    }
    const uint32_t on = value == "1" ? 1 : 0;
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    if (!server->SetReadOnlyMode(on)) {
        ShowServerDebugLog(server.get());
        printf("Cannot set read-only mode.\n");
        return 0;
    }
    printf("Harbrook read-only mode %s.\n", on ? "enabled" : "disabled");
    return 1;
}

int TRV_HbkServerRunner::CmdCheckClientPermissions()
{
    const std::string reports = m_Tool->GetOption("reports", kTextSize);
    const std::string operations = m_Tool->GetOption("operations", kTextSize);
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    // Each switch is sent only if its option was given, so one can be changed without touching the
    // other. They are separate requests: if the second fails, the first stays in force and its
    // message has already been printed.
    if (!reports.empty()) {
        const uint32_t on = strtoul(reports.c_str(), nullptr, 10) ? 1 : 0;
        if (!server->CheckClientRepsPermissions(on)) {
            ShowServerDebugLog(server.get());
            printf("Cannot set client reports permissions.\n");
            return 0;
        }
        printf("Harbrook client reports permissions %s.\n", on ? "enabled" : "disabled");
    }
    if (!operations.empty()) {
        const uint32_t on = strtoul(operations.c_str(), nullptr, 10) ? 1 : 0;
        if (!server->CheckClientOpsPermissions(on)) {
            ShowServerDebugLog(server.get());
            printf("Cannot set client operations permissions.\n");
            return 0;
        }
        printf("Harbrook client operations permissions %s.\n", on ? "enabled" : "disabled");
    }
    return 1;
}

// Asks the server, not this computer, to connect to a network share. The form of the share name is
// checked here first, so an unusable name is reported without a login.
int TRV_HbkServerRunner::CmdMapNetworkShare()
{
    const std::string share = m_Tool->GetOption("share_name", TRV_MAX_PATH);
    if (share.empty()) {
        printf("\nPlease specify a network share to map.\n");
        return 0;
    }
    // "\\host\share" or "//host/share".
    const bool unc = share.size() > 2 && ((share[0] == '\\' && share[1] == '\\') || (share[0] == '/' && share[1] == '/'));
    if (!unc) {
        printf("\nThe specified network share is invalid.\n");
        return 0;
    }
    // Drive letter, user and password are optional and are passed on as empty texts when not
    // given. A dash as the share password prompts here, before the prompt for the server login.
    const std::string letter = m_Tool->GetOption("drive_letter", kTextSize);
    const std::string user = m_Tool->GetOption("share_user", kTextSize);
    std::string password = m_Tool->GetOption("share_password", kTextSize);
    if (password == "-")
        password = TRV_HbkServerRunner::PromptPassword();
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t status = 0, error = 0;
    // Two results are kept apart: the return value tells whether the request got through, and
    // status tells whether the server managed to connect the share. Only in the second case does
    // error hold a reason worth showing.
    if (!server->ConnectNetworkDrive(letter.c_str(), share.c_str(), user.c_str(), password.c_str(), &status, &error)) {
        printf("\nCannot communicate with the Harbrook server.\n");
        return 0;
    }
    if (status != 1) {
        char text[kTextSize] = {};
        TRV_GetErrorDescr(error, text, sizeof(text));
        printf("\nCannot map the specified network share (%s).\n", text);
        return 0;
    }
    if (!letter.empty())
        printf("%s - mapped as - %s\n", share.c_str(), letter.c_str());
    else
        printf("%s - successfully connected\n", share.c_str());
    return 1;
}

// ---- users

int TRV_HbkServerRunner::CmdShowUsers()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    // The list prints itself through Show, so this handler adds no heading and no text of its own
    // for an empty list.
    TRV_HbkUserList users;
    if (!server->GetUserList(&users)) {
        // The server's reason, and the permission a login without it lacks.
        ShowServerDebugLog(server.get());
        if (!(m_ServerPermissions & TRV_HBK_PERM_MANAGE_USERS))
            printf("Permission to '%s' has been denied: %s may not list the server's users.\n",
                   TRV_GetUserPermissionName(TRV_HBK_PERM_MANAGE_USERS), m_ServerUser.c_str());
        return 0;
    }
    users.Show();
    return 1;
}

// Creates a user on the server. The new user's name and password are settled before connecting;
// the login that follows uses the separate -user and -password options.
int TRV_HbkServerRunner::CmdAddUser()
{
    const std::string name = m_Tool->GetOption("user_name", kTextSize);
    if (name.empty()) {
        printf("Please, specify a user name.\n");
        return 0;
    }
    std::string password = m_Tool->GetOption("user_password", kTextSize);
    if (password == "-")
        password = TRV_HbkServerRunner::PromptPassword();
    // This also catches an empty answer at the prompt, so HARBROOK_USER_PASSWORD can still fill
    // in. That differs from the login password, where an empty answer at the prompt is final.
    if (password.empty()) {
        const char* fromEnvironment = getenv("HARBROOK_USER_PASSWORD");
        password = fromEnvironment ? fromEnvironment : "";
    }
    if (password.empty()) {
        printf("Please, specify a user password.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t exists = 0;
    // Asked first so that a name already taken gets its own message. The return value says whether
    // the question was answered, and exists holds the answer, so the two are tested separately.
    if (!server->IsUserExists(name.c_str(), &exists)) {
        ShowServerDebugLog(server.get());
        printf("Cannot communicate with the Harbrook server.\n");
        return 0;
    }
    if (exists) {
        printf("The specified user name is already in use.\n");
        return 0;
    }
    uint32_t userId = 0;
    if (!server->AddUser(name.c_str(), password.c_str(), 0xFFFFFFFFu, &userId)) {
        ShowServerDebugLog(server.get());
        printf("Cannot add user - %s\n", name.c_str());
        return 0;
    }
    printf("User '%s' added.\n", name.c_str());
    return 1;
}

int TRV_HbkServerRunner::CmdDeleteUser()
{
    const std::string name = m_Tool->GetOption("user_name", kTextSize);
    if (name.empty()) {
        printf("Please, specify a user name.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    uint32_t exists = 0;
    if (!server->IsUserExists(name.c_str(), &exists)) {
        ShowServerDebugLog(server.get());
        printf("Cannot communicate with the Harbrook server.\n");
        return 0;
    }
    // The mirror image of the check in adding a user: here the name has to be known to the server,
    // and an unknown one ends the command before the delete request.
    if (!exists) {
        printf("The specified user name is invalid.\n");
        return 0;
    }
    if (!server->DeleteUser(name.c_str())) {
        ShowServerDebugLog(server.get());
        printf("Cannot delete user - %s\n", name.c_str());
        return 0;
    }
    printf("User '%s' deleted.\n", name.c_str());
    return 1;
}

int TRV_HbkServerRunner::CmdDeleteAllUsers()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    if (!server->DeleteAllUsers()) {
        ShowServerDebugLog(server.get());
        printf("Cannot delete users.\n");
        return 0;
    }
    printf("All users deleted.\n");
    return 1;
}

// ---- text extraction and space monitors

int TRV_HbkServerRunner::CmdTikaStatus()
{
    // The mode, the manager's process status and its status code (the
    // outcome of its last connection step) are numbers on the wire (the
    // client reads them so): they are shown as words, the code with its
    // number.
    auto words = [](TRV_ConfigObj* object) {
        TRV_Field* field = nullptr;
        uint32_t value = 0;
        // The field is rewritten only if its value could be read as a number and the field itself
        // was found. A server that does not send the field leaves the output as it is.
        if (object->GetField("Tika Mode", &value) && object->GetFieldByName("Tika Mode", &field) && field)
            field->SetValue(TRV_TikaConfigHbk::DescribeMode(value));
        // Reset before each lookup, so that a lookup which sets nothing cannot leave the previous
        // field to be overwritten with the wrong text.
        field = nullptr;
        if (object->GetField("TCM Process Status", &value) && object->GetFieldByName("TCM Process Status", &field) &&
            field)
            field->SetValue(TRV_GetProcessStatusText(value));
        field = nullptr;
        if (object->GetField("TCM Status Code", &value) && object->GetFieldByName("TCM Status Code", &field) &&
            field) {
            // The preset text stays for TRV_ERR_NONE. For another code GetErrorDescr replaces it,
            // and if that finds nothing "unknown error" takes its place, so an error is not shown
            // as "no error".
            char meaning[TRV_MAX_NAME] = "no error";
            if (value != TRV_ERR_NONE && !TRV_GetErrorDescr(value, meaning, sizeof(meaning)))
                snprintf(meaning, sizeof(meaning), "unknown error");
            // The 16 extra bytes hold what surrounds the meaning: up to 10 digits, a space, two
            // brackets and the terminator make 14. An error code 7 without a description comes out
            // as "7 (unknown error)".
            char text[TRV_MAX_NAME + 16];
            snprintf(text, sizeof(text), "%" PRIu32 " (%s)", value, meaning);
            field->SetValue(text);
        }
    };
    // The lambda can be passed as a plain function pointer because it captures nothing; adding a
    // capture would stop this call from compiling.
    return ShowObjectAnswer(&TRV_HarbrookInterface::GetTikaStatus, "Cannot get Tika status.\n", words);
}

int TRV_HbkServerRunner::CmdTikaServices()
{
    return ShowObjectAnswer(&TRV_HarbrookInterface::GetTikaServices, "Cannot get Tika services.\n");
}

int TRV_HbkServerRunner::CmdTikaClients()
{
    return ShowObjectAnswer(&TRV_HarbrookInterface::GetTikaClients, "Cannot get Tika clients.\n");
}

int TRV_HbkServerRunner::CmdTikaRequests()
{
    return ShowObjectAnswer(&TRV_HarbrookInterface::GetTikaRequests, "Cannot get Tika requests.\n");
}

int TRV_HbkServerRunner::CmdShowSpaceMonitors()
{
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    TRV_SpaceMonList monitors;
    if (!server->GetSpaceMonitorList(&monitors, 1)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get disk space monitor list.\n");
        return 0;
    }
    printf("%sDisk Space Monitors:\n\n", HeaderPrefix().c_str());
    if (!monitors.GetHead()) {
        printf("No Disk Space Monitors Configured\n");
        return 1;
    }
    for (auto* node = monitors.GetHead(); node; node = node->m_Next)
        ShowSpaceMonitorLine(node->m_Item);
    return 1;
}

// Prints one monitor as a single row. The full list and the single monitor command both use it, so
// their columns stay the same. The second number is the enabled flag, and both sizes are formatted
// into text first so that they can be padded as columns.
void TRV_HbkServerRunner::ShowSpaceMonitorLine(const TRV_SpaceMon* monitor)
{
    char total[64] = {};
    char free[64] = {};
    TRV_FormatSize(monitor->GetTotalDiskSpace(), total, sizeof(total));
    TRV_FormatSize(monitor->GetFreeDiskSpace(), free, sizeof(free));
    printf("%lu %lu %-24s Path: %-8s Status: %-10s Total: %-12s Free: %-12s\n",
           static_cast<unsigned long>(monitor->GetMonitorId()), static_cast<unsigned long>(monitor->IsEnabled()),
           monitor->GetName(), monitor->GetPath(), monitor->GetStatusString(), total, free);
}

int TRV_HbkServerRunner::CmdShowSpaceMonitorsStatus()
{
    // Without an edit function the fields are shown just as the server sent them, as with the
    // services, clients and requests commands above.
    return ShowObjectAnswer(&TRV_HarbrookInterface::GetSpaceMonitorsStatusObj,
                            "Cannot get disk space monitor status.\n");
}

int TRV_HbkServerRunner::CmdShowSpaceMonitor()
{
    // The monitor is chosen by number, given as the value of the command's own option. An id that
    // the server does not accept is reported after the request, together with the server's reason.
    const std::string idText = m_Tool->GetOption("server_show_space_monitor", kTextSize);
    const uint32_t id = static_cast<uint32_t>(strtoul(idText.c_str(), nullptr, 10));
    std::unique_ptr<TRV_HarbrookInterface> server;
    if (!ConnectToServer(&server))
        return 0;
    TRV_SpaceMon monitor;
    if (!server->GetSpaceMonitor(id, &monitor, 1)) {
        ShowServerDebugLog(server.get());
        printf("Cannot get disk space monitor - %lu\n", static_cast<unsigned long>(id));
        return 0;
    }
    // The monitor's row of the list (its own Show is a debugging message).
    ShowSpaceMonitorLine(&monitor);
    return 1;
}
