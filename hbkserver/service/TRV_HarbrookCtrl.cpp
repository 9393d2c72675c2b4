#include "service/TRV_HarbrookCtrl.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandFileChanges.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_HbkProduct.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_SystemLog.h"
#include "common/TRV_HbkDirs.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_Users.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_NetShareList.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "platform/TRV_ServiceSignals.h"
#include "process/TRV_MemoryUsage.h"
#include "remote/TRV_HarbrookServer.h"
#include "rules/TRV_SearchRuleList.h"
#include "service/TRV_ServerActionCtrl.h"
#include "web/TRV_HbkWebSettings.h"
#include "web/TRV_HbkWebSrv.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "sync/TRV_SyncManager.h"
#include "tasks/TRV_TaskKinds.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kNoActionCtrl = "Cannot create server action controller";
// How long one step of a wait for a queued task lasts (ms); the wait goes
// on while the task manager runs.
constexpr uint32_t kReadyStep = 100;
// The longest wait for another program's lock of the configuration file.
constexpr uint32_t kConfigLockWaitMs = 3000;

// The options the server reads, and those of them whose value is a port.
constexpr const char* kServerOptions[] = {"console", "conf_name", "control_port", "web_server_port"};
constexpr const char* kPortOptions[] = {"control_port", "web_server_port"};

template <size_t N>
bool IsOneOf(const std::string& name, const char* const (&names)[N])
{
    for (const char* known : names) {
        if (name == known)
            return true;
    }
    return false;
}

// A port: decimal digits only, 1 to 65535.
bool IsPort(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long port = strtoul(text.c_str(), nullptr, 10);
    return port >= 1 && port <= 65535;
}

std::string Format(const char* format, const std::string& word, const std::string& second = std::string())
{
    char text[2 * TRV_HBK_PARAM_VALUE_SIZE + 64];
    snprintf(text, sizeof(text), format, word.c_str(), second.c_str());
    return text;
}

// Types that run without inputs of their own.
bool TakesNoInputs(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_NO_INPUTS) == 1;
}

// Reads a type's settings from the command; settings that do not read are
// refused with the type's load message.
template <class Settings>
int ReadSettings(TRV_Command* command, Settings* settings, const char* loadMessage)
{
    if (settings->Deserialize(command->GetData()))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, loadMessage, command->GetName());
    return 0;
}

// The kinds that run until stopped, each with its settings' "start with the
// server" mark.
template <class Settings>
bool StartsWithServer(TRV_HbkConfigUser* userConfig, TRV_ConfigObj* data)
{
    Settings settings(userConfig);
    return settings.Deserialize(data) && settings.GetAutoStart();
}

struct AutoStartRow {
    uint32_t Type;
    bool (*AutoStarts)(TRV_HbkConfigUser* userConfig, TRV_ConfigObj* data);
};

constexpr AutoStartRow kAutoStartRows[] = {{TRV_CMD_MONITOR, &StartsWithServer<TRV_MonOperation>},
                                           {TRV_CMD_RTSYNC, &StartsWithServer<TRV_RtsOperation>}};

const AutoStartRow* FindAutoStart(uint32_t type)
{
    for (const AutoStartRow& row : kAutoStartRows) {
        if (row.Type == type)
            return &row;
    }
    return nullptr;
}

}  // namespace

TRV_HarbrookCtrl::TRV_HarbrookCtrl()
    : m_Config(TRV_HBK_SERVER_PRODUCT_TYPE),
      m_Params("Params", nullptr),
      m_UserConfig(&m_Config, &m_Params),
      m_ReportManager(&m_Config, &m_UserConfig, &m_Params),
      m_TaskManager(&m_Config, &m_UserConfig, &m_Params, &m_ReportManager, &m_BatchCommands),
      m_MessageLog(&m_UserConfig, 500, 0)
{
    m_TaskManager.SetTaskProcessCallback(&TRV_HarbrookCtrl::TaskProcessCallback, this);
    // Another program's save of the configuration is waited for a bounded
    // time: the server never freezes behind a program that holds the lock.
    m_UserConfig.SetFileLockWait(kConfigLockWaitMs);
    // Read-only mode holds for every start, whoever asks for it.
    m_TaskManager.SetReadOnlyCheck([this] { return m_Config.GetReadOnlyMode() ? 1 : 0; });
    SetObjectValid(m_UserConfig.IsObjectValid() && m_MessageLog.IsObjectValid() ? 1 : 0);
}

TRV_HarbrookCtrl::~TRV_HarbrookCtrl()
{
    // The thread's body uses the members: it must end before they go.
    Unlock(__FILE__);
    StopAll();
    // The gate asks this controller's configuration.
    TRV_SetProcessGate(nullptr);
    TRV_SetOwnState({});
}

void TRV_HarbrookCtrl::SetStartedCallback(void (*callback)(void*), void* userData)
{
    m_StartedCallback = callback;
    m_StartedUserData = userData;
}

// ---- command line and configurations

int TRV_HarbrookCtrl::CheckCommandLine(int argc, const char* const* argv, std::string* refusal)
{
    // The options with their words joined as ParseCommandLine joins them,
    // in the order given.
    std::vector<std::pair<std::string, std::string>> options;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i] ? argv[i] : "";
        // A negative number after a port option is its (wrong) value.
        const bool portValue = !options.empty() && IsOneOf(options.back().first, kPortOptions) &&
                               options.back().second.empty() && word[0] == '-' &&
                               isdigit(static_cast<unsigned char>(word[1]));
        if (word[0] == '-' && !portValue) {
            const std::string name = word + 1;
            // The web interface's own words (its address and certificate)
            // are the web settings'.
            if (!IsOneOf(name, kServerOptions) && !TRV_HbkWebSettings::IsCommandLineOption(name)) {
                *refusal = Format(TRV_MSG_CTRL_UNKNOWN_OPTION, word);
                return 0;
            }
            for (const auto& given : options) {
                if (given.first == name) {
                    *refusal = Format(TRV_MSG_CTRL_OPTION_TWICE, word);
                    return 0;
                }
            }
            options.emplace_back(name, std::string());
            continue;
        }
        if (options.empty())
            continue;  // ParseCommandLine refuses a word before any option
        std::string& value = options.back().second;
        value = value.empty() ? std::string(word) : value + " " + word;
    }
    for (const auto& [name, value] : options) {
        if (!IsOneOf(name, kPortOptions) || IsPort(value))
            continue;
        if (value.empty())
            *refusal = Format(TRV_MSG_CTRL_PORT_MISSING, "-" + name, "-" + name);
        else if (value.find(' ') != std::string::npos)
            *refusal = Format(TRV_MSG_CTRL_PORT_WORDS, "-" + name, value);
        else
            *refusal = Format(TRV_MSG_CTRL_INVALID_PORT, value);
        return 0;
    }
    return 1;
}

int TRV_HarbrookCtrl::ParseCommandLine(int argc, const char* const* argv)
{
    std::string refusal;
    if (!CheckCommandLine(argc, argv, &refusal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", refusal.c_str());
        return 0;
    }
    std::string current;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i] ? argv[i] : "";
        if (word[0] == '-') {
            const char* name = word + 1;
            if (!m_Params.IsFieldExists(name))
                m_Params.AddField(name, "", 1);
            if (!m_Params.IsFieldExists(name)) {
                printf("Internal error 1123.\n");
                return 0;
            }
            current = name;
            continue;
        }
        if (current.empty())
            return 0;
        const char* old = m_Params.GetField(current.c_str());
        std::string value = old && *old ? std::string(old) + " " + word : std::string(word);
        if (value.size() >= TRV_HBK_PARAM_VALUE_SIZE) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Command line option value too long - %s", current.c_str());
            return 0;
        }
        m_Params.DeleteField(current.c_str());
        m_Params.AddField(current.c_str(), value.c_str(), 1);
    }
    return 1;
}

int TRV_HarbrookCtrl::Init(int argc, const char* const* argv)
{
    if (!TRV_GetHostName(m_HostName, sizeof(m_HostName)))
        m_HostName[0] = '\0';
    if (!ParseCommandLine(argc, argv))
        return 0;
    if (m_Params.IsFieldExists("console"))
        m_Console = 1;

    char baseName[260];
    TRV_StrnCpy(baseName, TRV_HBK_CONFIG_BASE_NAME, sizeof(baseName));
    if (m_Params.IsFieldExists("conf_name"))
        m_Params.GetField("conf_name", baseName, sizeof(baseName));
    // A daemon keeps its configuration in the service's state directory.
    if (!m_Console)
        m_UserConfig.SetServiceAccount(1);
    // The installation key first: the product configuration is sealed with
    // it, whether written here or by a client's change.
    if (!m_UserConfig.PrepareInstallationKey()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load user configuration file.");
        return 0;
    }
    uint32_t error = TRV_ERR_NOT_FOUND;
    if (!m_Config.Init(baseName)) {
        // Say which directory: the one the environment named may be missing.
        char confDir[TRV_MAX_PATH] = {};
        if (TRV_HbkGetConfDir(confDir, sizeof(confDir)) && !TRV_IsDirExists(confDir))
            TRV_REPORT(TRV_LEVEL_ERROR, "The product configuration directory does not exist - %s", confDir);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    // A server started by hand in a console on a computer without an
    // installation writes the product's defaults at its first start (the
    // daemon's configuration is the installation's to write). A file that
    // exists is never replaced, whatever its state.
    if (m_Console && !TRV_IsFileExists(m_Config.GetConfigFileName())) {
        if (!m_Config.SaveConfig(&error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create product configuration - %s (ERR:%lu)", m_Config.GetConfigFileName(),
                       static_cast<unsigned long>(error));
            return 0;
        }
        TRV_REPORT(TRV_LEVEL_WARNING, "Created the default product configuration - %s", m_Config.GetConfigFileName());
    }
    if (!m_Config.LoadConfig(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }

    if (!m_UserConfig.Init(nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load user configuration file.");
        return 0;
    }
    if (!m_UserConfig.LoadConfig()) {
        // A file refused as it is (said why) is never reset.
        if (m_UserConfig.IsConfigRefused())
            return 0;
        TRV_REPORT(TRV_LEVEL_WARNING, "User configuration file is corrupted.\nResetting the current user profile to the default "
                      "configuration.");
        if (!m_UserConfig.Init(nullptr) || !m_UserConfig.InitDefConfig() || !m_UserConfig.SaveConfig()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to reset user configuration file.");
            return 0;
        }
    }

    // The control port's settings, then its administrator when it has none.
    char confDir[TRV_MAX_PATH] = {};
    char settingsPath[TRV_MAX_PATH] = {};
    if (TRV_HbkGetConfDir(confDir, sizeof(confDir)))
        TRV_PathJoin(confDir, TRV_HBK_SERVER_SETTINGS_FILE, settingsPath, sizeof(settingsPath));
    if (!m_ServerSettings.Load(settingsPath) || !EnsureAdministrator())
        return 0;

    // The control port's TLS key and certificate live beside the user
    // configuration (made at the first start); it listens where server.conf
    // says (loopback unless it names other addresses) and bounds the
    // connections that have not logged in.
    TRV_NetSettings settings = TRV_NetSettings::GetDefaults();
    char directory[TRV_MAX_PATH];
    char path[TRV_MAX_PATH];
    if (TRV_GetDirName(m_UserConfig.GetConfigFileName(), directory, sizeof(directory))) {
        if (TRV_PathJoin(directory, "server.crt", path, sizeof(path)))
            settings.CertificateFile = path;
        if (TRV_PathJoin(directory, "server.key", path, sizeof(path)))
            settings.KeyFile = path;
    }
    settings.BindAddress = m_ServerSettings.BindAddress;
    settings.MaxLoginConnections = m_ServerSettings.MaxLoginConnections;
    settings.MaxLoginConnectionsPerAddress = m_ServerSettings.MaxLoginConnectionsPerAddress;
    settings.LoginTimeout = m_ServerSettings.LoginTimeoutSeconds * 1000;
    settings.HandshakeTimeout = m_ServerSettings.HandshakeTimeoutSeconds * 1000;
    TRV_NetSettings::SetDefaults(settings);
    if (!m_Console)
        PublishCertificate(settings);
    InstallReadOnlyGate();
    return 1;
}

std::vector<std::string> TRV_HarbrookCtrl::OwnState()
{
    // Its configuration and state directories, the user configuration's
    // directory with its data (the report store and the task list). The
    // log directories are not among them: each log file is named by its
    // writer.
    std::vector<std::string> own;
    char dir[TRV_MAX_PATH];
    if (TRV_HbkGetConfDir(dir, sizeof(dir)))
        own.emplace_back(dir);
    if (TRV_HbkGetStateDir(dir, sizeof(dir)))
        own.emplace_back(dir);
    if (TRV_GetUserAppConfDir(dir, sizeof(dir)))
        own.emplace_back(dir);
    if (TRV_GetDirName(m_UserConfig.GetConfigFileName(), dir, sizeof(dir)))
        own.emplace_back(dir);
    if (m_UserConfig.GetDataDirectory() && *m_UserConfig.GetDataDirectory())
        own.emplace_back(m_UserConfig.GetDataDirectory());
    return own;
}

void TRV_HarbrookCtrl::InstallReadOnlyGate()
{
    // The read-only mode holds for the whole process, on every thread: the
    // file verbs refuse a change while it is on, but in the server's own
    // state for the writers that keep it.
    TRV_SetOwnState(OwnState());
    TRV_SetProcessGate(
        std::make_shared<TRV_ReadOnlyGate>([this] { return m_Config.GetReadOnlyMode() ? 1 : 0; }, "the server", 1));
}

void TRV_HarbrookCtrl::PublishCertificate(const TRV_NetSettings& settings)
{
    char confDir[TRV_MAX_PATH] = {};
    char published[TRV_MAX_PATH] = {};
    char ownDir[TRV_MAX_PATH] = {};
    if (!TRV_HbkGetConfDir(confDir, sizeof(confDir)) ||
        !TRV_PathJoin(confDir, "server.crt", published, sizeof(published)) ||
        !TRV_GetDirName(settings.CertificateFile.c_str(), ownDir, sizeof(ownDir)) || strcmp(ownDir, confDir) == 0)
        return;
    uint32_t error = 0;
    if (!settings.EnsureServerCredentials(&error))
        return;
    auto readAll = [](const char* path, std::string* text) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    };
    std::string certificate;
    std::string current;
    if (!readAll(settings.CertificateFile.c_str(), &certificate) || certificate.empty())
        return;
    if (readAll(published, &current) && current == certificate)
        return;
    TRV_AtomicFile file;
    if (!file.Create(published, &error, 0644) || !file.Write(certificate, &error) || !file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot publish the TLS certificate for the service's users - %s (ERR:%lu)",
                   published, static_cast<unsigned long>(error));
        return;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Published the TLS certificate for the service's users - %s", published);
}

int TRV_HarbrookCtrl::EnsureAdministrator()
{
    std::string name;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig.GetLock());
        if (m_UserConfig.GetUserList()->Count())
            return 1;
        name = m_UserConfig.GetUserNameA()[0] ? m_UserConfig.GetUserNameA() : TRV_HBK_DEFAULT_ACCOUNT_NAME;
    }
    // The password given at installation, else a random one.
    std::string password;
    std::string source;
    const char* given = getenv("HARBROOK_ADMIN_PASSWORD");
    if (given && *given) {
        password = given;
        source = "$HARBROOK_ADMIN_PASSWORD";
    } else if (!m_ServerSettings.AdminPasswordFile.empty()) {
        std::ifstream in(m_ServerSettings.AdminPasswordFile);
        if (!in || !std::getline(in, password)) {
            ReportFatal("Cannot read the administrator's password - %s", m_ServerSettings.AdminPasswordFile.c_str());
            return 0;
        }
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
        source = m_ServerSettings.AdminPasswordFile;
    }
    if (!source.empty() && password.empty()) {
        ReportFatal("The administrator's password given at installation is empty - %s", source.c_str());
        return 0;
    }
    char directory[TRV_MAX_PATH] = {};
    char passwordPath[TRV_MAX_PATH] = {};
    if (source.empty()) {
        password = TRV_RandomHex(12);
        if (password.empty() || !TRV_GetDirName(m_UserConfig.GetConfigFileName(), directory, sizeof(directory)) ||
            !TRV_PathJoin(directory, TRV_HBK_ADMIN_PASSWORD_FILE, passwordPath, sizeof(passwordPath))) {
            ReportFatal("Cannot make the administrator's password");
            return 0;
        }
        // Only the service's own user reads it.
        TRV_AtomicFile file;
        uint32_t error = 0;
        if (!file.Create(passwordPath, &error, 0600) || !file.Write(password + "\n", &error) ||
            !file.Commit(&error)) {
            ReportFatal("Cannot write the administrator's password - %s (ERR:%lu)", passwordPath,
                        static_cast<unsigned long>(error));
            return 0;
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_UserConfig.GetLock());
        TRV_HbkUser* added = nullptr;
        if (!m_UserConfig.GetUserList()->AddUser(name.c_str(), password.c_str(), 0xFFFFFFFFu, &added) ||
            !m_UserConfig.SaveConfig()) {
            ReportFatal("Cannot create the administrator account - %s", name.c_str());
            return 0;
        }
    }
    if (source.empty())
        TRV_REPORT(TRV_LEVEL_WARNING, "Created the administrator account \"%s\"; its password is in - %s", name.c_str(),
                   passwordPath);
    else
        TRV_REPORT(TRV_LEVEL_WARNING, "Created the administrator account \"%s\" with the password of - %s", name.c_str(),
                   source.c_str());
    return 1;
}

// ---- thread and run

int TRV_HarbrookCtrl::StartProcess()
{
    if (m_ProcessStatus.load() != 10) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::StartProcess: already running");
        return 0;
    }
    m_ProcessStatus.store(11);
    uint32_t error = 0;
    if (!Lock("TRV_HarbrookCtrl::StartProcess", &error)) {
        m_ProcessStatus.store(0);
        return 0;
    }
    return 1;
}

int TRV_HarbrookCtrl::StopProcess()
{
    // Also joins a thread that ended on its own, so that the next start is
    // accepted.
    Unlock(__FILE__);
    m_ProcessStatus.store(10);
    return 1;
}

uint32_t TRV_HarbrookCtrl::ThreadFunc()
{
    const int result = Run();
    m_ProcessStatus.store(result ? 1 : 0);
    return result ? 0 : 1;
}

void TRV_HarbrookCtrl::ReportFatal(const char* format, ...)
{
    char text[TRV_ERROR_DESCR_TEXT];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (m_Console)
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", text);
    else
        LogSystemEvent(5, "%s", text);
}

uint16_t TRV_HarbrookCtrl::PortOption(const char* name, uint16_t fallback)
{
    // The command line's port was checked when it was parsed.
    uint16_t port = fallback;
    if (m_Params.IsFieldExists(name) && !m_Params.GetField(name, &port))
        port = fallback;
    return port;
}

int TRV_HarbrookCtrl::DoStartServer()
{
    const uint16_t port = PortOption("control_port", m_UserConfig.GetControlPort());
    // The system disk is the root file system.
    uint32_t monitorError = 0;
    if (!m_SystemMonitor.StartProcess(0, "/", &monitorError))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::DoStartServer: cannot start the system monitor (ERR:%lu)",
                   static_cast<unsigned long>(monitorError));

    if (!m_ReportManager.Init()) {
        ReportFatal("Cannot initialize report manager.");
        return 0;
    }
    // The task list outlives a restart in the data directory.
    char stateFile[TRV_MAX_PATH] = {};
    if (m_UserConfig.GetDataDirectory() && TRV_IsDirExists(m_UserConfig.GetDataDirectory()) &&
        TRV_PathJoin(m_UserConfig.GetDataDirectory(), "tasks.qly", stateFile, sizeof(stateFile)))
        m_TaskManager.SetStateFile(stateFile);
    if (!m_TaskManager.Init(0)) {
        ReportFatal("Cannot start task manager.");
        return 0;
    }
    // Text extraction: the manager runs while services are configured.
    m_TikaManager = std::make_unique<TRV_TikaDataClientManager>(m_UserConfig.GetTikaConfig());
    if (!m_TikaManager->StartProcess())
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::DoStartServer: cannot start the Tika client manager");
    m_TaskManager.SetTikaManager(m_TikaManager.get());
    m_Factory = new TRV_HarbrookFact(&m_Config, &m_UserConfig, &m_MessageLog, this);
    if (!m_Factory->IsObjectValid()) {
        ReportFatal("Cannot create server factory");
        return 0;
    }
    // The brake on failed logins and the operating system's logon.
    TRV_HbkLoginGuard::Settings brake;
    brake.DelayMilliseconds = m_ServerSettings.LoginDelayMilliseconds;
    brake.LockoutFailures = m_ServerSettings.LoginLockoutFailures;
    brake.LockoutSeconds = m_ServerSettings.LoginLockoutSeconds;
    m_Factory->GetLoginGuard()->Configure(brake);
    TRV_LogonService logon;
    logon.Name = m_ServerSettings.PamService;
    logon.ConfigDirectory = m_ServerSettings.GetPamConfigDirectory();
    m_Factory->SetSystemLogon(logon, m_ServerSettings.GetAdminGroup());
    uint32_t error = 0;
    // File transfers of logged-in clients (report uploads and downloads)
    // stay inside the reports directory.
    TRV_NetSettings netSettings = TRV_NetSettings::GetDefaults();
    char reports[TRV_MAX_PATH] = {};
    if (m_UserConfig.BuildReportsDirName(reports, sizeof(reports)) && TRV_CreateDirectory(reports))
        netSettings.ReportsDirectory = reports;
    m_CmdServer = new TRV_HarbrookServer(m_Factory, port, netSettings, &error);
    if (!m_CmdServer->IsObjectValid()) {
        ReportFatal(TRV_MSG_CTRL_PORT, static_cast<unsigned long>(port));
        return 0;
    }
    m_Factory->SetCmdServer(m_CmdServer);
    m_Port.store(m_CmdServer->GetPort());
    TRV_REPORT(TRV_LEVEL_INFO, TRV_MSG_CTRL_STARTED, m_Config.GetProductName(), TRV_HBK_PRODUCT_VERSION, m_HostName,
               static_cast<long>(m_CmdServer->GetPort()));

    // The web interface runs when the user configuration enables it or the
    // command line names its port; a port it cannot have fails the start,
    // as the control port's does.
    if ((m_UserConfig.GetEnableWebServer() || m_Params.IsFieldExists("web_server_port")) && !StartWebServer())
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig.GetLock());
        m_UserConfig.GetNetShares()->SetSharesStatus(10);
        if (m_UserConfig.GetNetShares()->GetAutoConnectShareCount())
            m_ShareCtrl.ConnectNetworkShares(m_UserConfig.GetNetShares(), 0);
    }
    if (m_UserConfig.GetSendReports())
        DoStartReportSender();
    TRV_REPORT(TRV_LEVEL_INFO, TRV_MSG_CTRL_COMPLETED, m_Config.GetProductName());
    StartAutoCommands();
    // Last: the disk space monitor (a failure leaves the server running
    // without it; the controller reports why).
    m_SpaceMonitor = std::make_unique<TRV_SpaceMonCtrl>(&m_Config, &m_UserConfig, this);
    if (m_SpaceMonitor->IsObjectValid())
        m_SpaceMonitor->StartProcess(1, 1, 1);
    if (m_StartedCallback)
        m_StartedCallback(m_StartedUserData);
    return 1;
}

int TRV_HarbrookCtrl::StartWebServer()
{
    const uint16_t port = PortOption("web_server_port", m_UserConfig.GetWebServerPort());
    StopWebServer();
    auto server = std::make_unique<TRV_HbkWebSrv>(this);
    uint32_t error = 0;
    if (!server->IsObjectValid() || !server->RegisterPages() || !server->Start(port, &error)) {
        ReportFatal("Cannot start %s web server on port - %lu", m_Config.GetProductName(),
                    static_cast<unsigned long>(port));
        return 0;
    }
    const std::string& bind = server->GetWebSettings().BindAddress;
    TRV_REPORT(TRV_LEVEL_INFO, "%s Web Interface Started on - %s:%ld", m_Config.GetProductName(),
               bind.empty() || bind == "*" ? m_HostName : bind.c_str(), static_cast<long>(server->GetPort()));
    m_WebServer = std::move(server);
    m_WebPort.store(m_WebServer->GetPort());
    return 1;
}

int TRV_HarbrookCtrl::StopWebServer()
{
    m_WebPort.store(0);
    m_WebServer.reset();
    return 1;
}

int TRV_HarbrookCtrl::DoStartReportSender()
{
    std::lock_guard<std::mutex> lock(m_ReportSenderLock);
    if (m_ReportSender)
        return 1;
    auto sender = std::make_unique<TRV_ReportSender>(&m_Config, &m_UserConfig, &m_ReportManager);
    if (!sender->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::DoStartReportSender: cannot create report sender");
        return 0;
    }
    if (!sender->StartProcess()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::DoStartReportSender: cannot start report sender");
        return 0;
    }
    m_ReportSender = std::move(sender);
    TRV_REPORT(TRV_LEVEL_INFO, "Report uploader started");
    return 1;
}

int TRV_HarbrookCtrl::DoStopReportSender()
{
    std::lock_guard<std::mutex> lock(m_ReportSenderLock);
    if (!m_ReportSender)
        return 1;
    m_ReportSender->StopProcess();
    m_ReportSender.reset();
    TRV_REPORT(TRV_LEVEL_INFO, "Report uploader stopped");
    return 1;
}

int TRV_HarbrookCtrl::StopAll()
{
    if (m_SpaceMonitor) {
        m_SpaceMonitor->StopAll();
        m_SpaceMonitor.reset();
    }
    m_ShareCtrl.StopAll();
    StopWebServer();
    delete m_CmdServer;
    m_CmdServer = nullptr;
    m_Port.store(0);
    delete m_Factory;
    m_Factory = nullptr;
    m_TaskManager.StopAll();
    m_TaskManager.SetTikaManager(nullptr);
    m_TikaManager.reset();
    // After the tasks: the reports they stored while stopping are queued
    // (and kept) before the uploader goes.
    DoStopReportSender();
    m_ReportManager.ClearAll();
    m_SystemMonitor.StopProcess();
    return 1;
}

int TRV_HarbrookCtrl::Run()
{
    // The controller's thread keeps the server's own state.
    TRV_OwnStateScope own;
    if (!DoStartServer()) {
        StopAll();
        return 0;
    }
    auto stopRequested = [this]() {
        return m_Factory && m_Factory->GetStopEvent()->Wait(TRV_HBK_CTRL_POLL) == 1;
    };
    if (!stopRequested()) {
        for (;;) {
            if (GetStopEvent() && GetStopEvent()->Wait(0) == 1)
                break;
            if (m_Console) {
                // Esc (or Ctrl-C) at the console, or a stop signal.
                bool leave = false;
                while (!leave && TRV_ConsoleKeyboard::KbHit())
                    leave = TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC;
                const uint32_t signal = TRV_ServiceSignals::Take();
                if (signal == TRV_SERVICE_SIGNAL_STOP)
                    leave = true;
                else if (signal == TRV_SERVICE_SIGNAL_RESTART)
                    RequestRestart();
                if (leave)
                    break;
            }
            if (m_RestartRequest.exchange(0)) {
                TRV_REPORT(TRV_LEVEL_WARNING, "%s", TRV_MSG_CTRL_RESTART);
                if (GetStopEvent() && GetStopEvent()->Wait(1000) == 1)
                    break;
                StopAll();
                if (!m_UserConfig.SaveConfig())
                    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the user configuration - %s", m_UserConfig.GetConfigFileName());
                if (!DoStartServer()) {
                    StopAll();
                    return 0;
                }
            }
            ReleaseMemoryWhenQuiet();
            if (m_WebStartRequest.exchange(0))
                StartWebServer();
            if (m_WebStopRequest.exchange(0))
                StopWebServer();
            if (stopRequested())
                break;
        }
    }
    StopAll();
    if (!m_UserConfig.SaveConfig())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the user configuration - %s", m_UserConfig.GetConfigFileName());
    return 1;
}

void TRV_HarbrookCtrl::ReleaseMemoryWhenQuiet()
{
    const uint32_t agents = m_Factory ? m_Factory->GetAgentCount() : 0;
    const uint32_t web = m_WebServer && m_WebServer->GetPool() ? m_WebServer->GetPool()->GetCount() : 0;
    const uint32_t active = m_TaskManager.GetRunningTaskCount() + m_TaskManager.GetPendingTaskCount();
    if (active > 0 || agents < m_LastAgentCount || web < m_LastWebCount)
        m_ReleaseDue = true;
    m_LastAgentCount = agents;
    m_LastWebCount = web;
    const uint64_t now = TRV_GetTickCountUs();
    if (active > 0 || !m_ReleaseDue || now - m_LastRelease < 1000000)
        return;
    m_ReleaseDue = false;
    m_LastRelease = now;
    TRV_ReleaseFreeMemory();
}

// ---- system log and task events

int TRV_HarbrookCtrl::LogSystemEvent(uint32_t level, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    const uint32_t productType = m_Config.GetProductType();
    return TRV_SystemLog(TRV_HbkGetProductName(productType), 200 * productType, level, text);
}

int TRV_HarbrookCtrl::TaskProcessCallback(uint32_t, uint32_t event, uint32_t value, void* userData)
{
    auto* ctrl = static_cast<TRV_HarbrookCtrl*>(userData);
    if (!ctrl || event != TRV_TASK_EVENT_REPORT)
        return 1;
    // A stored report goes to the central server when upload is on.
    std::lock_guard<std::mutex> lock(ctrl->m_ReportSenderLock);
    if (ctrl->m_ReportSender && ctrl->m_UserConfig.GetSendReports())
        ctrl->m_ReportSender->SendReport(value, ctrl->m_UserConfig.GetSendReportsServer());
    return 1;
}

// ---- command execution

int TRV_HarbrookCtrl::TakeTaskId(const TRV_TaskRef& task, uint32_t* taskId)
{
    if (!taskId)
        return 1;
    // The manager answers every queued start, also when it stops meanwhile;
    // the steps only keep the wait from outliving a manager that is gone.
    while (!m_TaskManager.WaitTaskReady(task, kReadyStep)) {
        if (!m_TaskManager.IsRunning())
            return 0;
    }
    if (!task || task->GetTaskId() == TRV_NO_ID)
        return 0;
    *taskId = task->GetTaskId();
    return 1;
}

int TRV_HarbrookCtrl::SubmitTask(const char* noCtrlMessage,
                                 const std::function<int(TRV_ActionCtrl*, TRV_TaskRef*)>& start, uint32_t* taskId)
{
    // The action controller passes to the task when the task manager
    // accepts it; otherwise it is deleted here.
    std::unique_ptr<TRV_ServerActionCtrl> actionCtrl(new (std::nothrow) TRV_ServerActionCtrl(this));
    if (!actionCtrl || !actionCtrl->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", noCtrlMessage);
        return 0;
    }
    TRV_TaskRef task;
    if (!start(actionCtrl.get(), &task))
        return 0;
    actionCtrl.release();
    return TakeTaskId(task, taskId);
}

int TRV_HarbrookCtrl::ExecuteCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                     TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                     uint32_t* taskId)
{
    if (!command)
        return 0;
    // The read-only mode first: its reason is the one a client is told.
    if (m_TaskManager.RefusesStart(command->GetType(), command->GetName(), TRV_CommandChangesFiles(command)))
        return 0;
    TRV_List<uint32_t> ownDirs;
    TRV_List<uint32_t> ownFiles;
    if (!inputDirs || !inputFiles) {
        if (!command->GetInputs(&ownDirs, &ownFiles))
            return 0;
        inputDirs = &ownDirs;
        inputFiles = &ownFiles;
    }
    const uint32_t type = command->GetType();
    if (!TakesNoInputs(type) && inputDirs->Count() == 0 && inputFiles->Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No inputs specified for command - %s", command->GetName());
        return 0;
    }
    // A group starts its members one by one, each as a client's start.
    if (TRV_OperationHas(type, TRV_OP_GROUP))
        return ExecuteCommandGroup(command, startMode, taskId);
    if (!TRV_TaskKinds::CanExecute(type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::ExecuteCommand: Unsupported command type - %ld", static_cast<long>(type));
        return 0;
    }
    return ExecuteEngineCommand(command, inputDirs, inputFiles, startMode, commandGroupId, taskId);
}

int TRV_HarbrookCtrl::SubmitKind(const TRV_TaskStart& start, uint32_t* taskId)
{
    return SubmitTask(
        kNoActionCtrl,
        [&](TRV_ActionCtrl* ctrl, TRV_TaskRef* out) {
            TRV_TaskStart own = start;
            own.Task = out;
            own.ActionCtrl = ctrl;
            own.FromClient = 1;
            return TRV_TaskKinds::Execute(m_TaskManager, own);
        },
        taskId);
}

int TRV_HarbrookCtrl::ExecuteSearchCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                           TRV_List<uint32_t>* inputFiles, const TRV_SearchRuleList* rules,
                                           uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId)
{
    TRV_TaskStart start{command, inputDirs, inputFiles, startMode, commandGroupId};
    start.Rules = rules;
    return SubmitKind(start, taskId);
}

int TRV_HarbrookCtrl::ExecuteClsCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, const char* pluginName, uint32_t startMode,
                                        uint32_t commandGroupId, uint32_t* taskId)
{
    TRV_TaskStart start{command, inputDirs, inputFiles, startMode, commandGroupId};
    start.PluginName = pluginName;
    return SubmitKind(start, taskId);
}

int TRV_HarbrookCtrl::ExecuteSizeCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                         TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                         uint32_t* taskId)
{
    return SubmitKind({command, inputDirs, inputFiles, startMode, commandGroupId}, taskId);
}

int TRV_HarbrookCtrl::ExecuteDupCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        uint32_t* taskId)
{
    return SubmitKind({command, inputDirs, inputFiles, startMode, commandGroupId}, taskId);
}

int TRV_HarbrookCtrl::ExecuteMonCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        uint32_t commandGroupId, uint32_t* taskId)
{
    return SubmitKind({command, inputDirs, nullptr, 1, commandGroupId}, taskId);
}

int TRV_HarbrookCtrl::ExecuteHsmCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs,
                                        TRV_List<uint32_t>* inputFiles, uint32_t startMode, uint32_t commandGroupId,
                                        uint32_t* taskId)
{
    return SubmitKind({command, inputDirs, inputFiles, startMode, commandGroupId}, taskId);
}

int TRV_HarbrookCtrl::ExecuteEngineCommand(TRV_Command* command, TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files,
                                           uint32_t startMode, uint32_t groupId, uint32_t* taskId)
{
    return SubmitKind({command, dirs, files, startMode, groupId}, taskId);
}

int TRV_HarbrookCtrl::ExecuteCommandGroup(TRV_Command* command, uint32_t startMode, uint32_t* taskId)
{
    TRV_CommandGroup group(&m_UserConfig);
    if (!group.Deserialize(command->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookCtrl::ExecuteCommandGroup: Cannot load command group - %s", command->GetName());
        return 0;
    }
    for (auto* node = group.GetHead(); node; node = node->m_Next) {
        if (!ExecuteCommand(node->m_Item, nullptr, nullptr, startMode, command->GetId(), taskId))
            return 0;
    }
    return 1;
}

int TRV_HarbrookCtrl::ExecuteCommandByName(const char* name, TRV_List<uint32_t>* inputDirs,
                                           TRV_List<uint32_t>* inputFiles, uint32_t startMode,
                                           uint32_t commandGroupId, uint32_t* taskId, int allowCommandFiles)
{
    if (!name)
        return 0;
    m_UserConfig.TakeInFileChanges();
    TRV_Command command(&m_UserConfig);
    bool loaded = false;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig.GetLock());
        TRV_CommandInfo* info = nullptr;
        if (m_UserConfig.GetCommandList()->GetCommandInfo(name, &info) && info) {
            found = true;
            loaded = m_UserConfig.GetCommandList()->LoadCommand(info, &command) == 1;
        }
    }
    if (found)
        return loaded ? ExecuteCommand(&command, inputDirs, inputFiles, startMode, commandGroupId, taskId) : 0;
    // A command file by its path: for local callers only; a client's text
    // names saved commands.
    if (allowCommandFiles == TRV_TASK_ALLOW_COMMAND_FILES && TRV_IsFileExists(name)) {
        if (!command.LoadXml(&m_Params, name, TRV_COMMAND_XML_LOAD_FLAGS))
            return 0;
        return ExecuteCommand(&command, inputDirs, inputFiles, startMode, commandGroupId, taskId);
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command name - %s", name);
    return 0;
}

int TRV_HarbrookCtrl::StartHsmPreviewProc(uint32_t previewTaskId, uint32_t startMode, uint32_t commandGroupId,
                                          uint32_t* taskId)
{
    TRV_TaskRef preview;
    auto* scan = m_TaskManager.GetTask(previewTaskId, &preview)
                     ? dynamic_cast<TRV_HsmPreviewScan*>(preview->GetProcessManager())
                     : nullptr;
    if (!scan) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid organize preview task id - %ld", static_cast<long>(previewTaskId));
        return 0;
    }
    return SubmitTask(
        kNoActionCtrl,
        [&](TRV_ActionCtrl* ctrl, TRV_TaskRef* out) {
            return m_TaskManager.DoOrganizeProc(scan->GetOperation(), preview.Get(), out, startMode, commandGroupId,
                                                0, ctrl);
        },
        taskId);
}

int TRV_HarbrookCtrl::StartSyncPreviewProc(uint32_t previewTaskId, uint32_t startMode, uint32_t commandGroupId,
                                           uint32_t* taskId)
{
    TRV_TaskRef preview;
    auto* sync = m_TaskManager.GetTask(previewTaskId, &preview)
                     ? dynamic_cast<TRV_SyncManager*>(preview->GetProcessManager())
                     : nullptr;
    if (!sync) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid sync preview task id - %ld", static_cast<long>(previewTaskId));
        return 0;
    }
    // The plan is carried out by the preview's own settings.
    TRV_SyncOperation* settings = sync->GetSyncOperation();
    settings->SetProcessMode(1);
    const int started = SubmitTask(
        kNoActionCtrl,
        [&](TRV_ActionCtrl* ctrl, TRV_TaskRef* out) {
            return m_TaskManager.DoSyncProc(settings, preview.Get(), out, startMode, commandGroupId, 0, ctrl);
        },
        taskId);
    if (!started)
        settings->SetProcessMode(0);
    return started;
}

int TRV_HarbrookCtrl::PreviewAcceptsSelection(uint32_t previewTaskId, int quiet)
{
    TRV_TaskRef preview;
    TRV_HbkProcessManager* engine =
        m_TaskManager.GetTask(previewTaskId, &preview) ? preview->GetProcessManager() : nullptr;
    auto* sync = dynamic_cast<TRV_SyncManager*>(engine);
    const bool planned = dynamic_cast<TRV_HsmPreviewScan*>(engine) != nullptr ||
                         (sync && sync->GetSyncOperation()->GetProcessMode() == 0);
    if (!planned) {
        if (!quiet)
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid preview task id - %ld", static_cast<long>(previewTaskId));
        return 0;
    }
    const uint32_t status = preview->GetStatus();
    if (status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED ||
        status == TRV_TASK_STATUS_PENDING) {
        if (!quiet)
            TRV_REPORT(TRV_LEVEL_ERROR, "The preview task has not finished - %ld", static_cast<long>(previewTaskId));
        return 0;
    }
    return 1;
}

int TRV_HarbrookCtrl::UpdatePreviewReport(uint32_t previewTaskId, const char* editedFile)
{
    if (!PreviewAcceptsSelection(previewTaskId, 0))
        return 0;
    TRV_TaskRef preview;
    if (!m_TaskManager.GetTask(previewTaskId, &preview))
        return 0;
    TRV_HbkReportManager* reports = GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    const uint32_t reportId = preview->GetReportId();
    TRV_HbkReportInfo* info = nullptr;
    if (reportId == TRV_NO_ID || !reports->GetReportIndex()->GetReportInfo(reportId, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The preview task has no stored report - %ld", static_cast<long>(previewTaskId));
        return 0;
    }
    auto destroy = [](TRV_HbkReport* report) {
        if (report)
            report->Destroy();
    };
    TRV_HbkReport* made = nullptr;
    const int loaded = reports->LoadReport(reportId, 1, &made, nullptr);
    std::unique_ptr<TRV_HbkReport, decltype(destroy)> stored(made, destroy);
    const TRV_HbkReportCreator creator = TRV_HbkFindReportCreator(info->GetReportType());
    std::unique_ptr<TRV_HbkReport, decltype(destroy)> edited(
        creator ? creator(&m_Config, &m_UserConfig, &m_Params) : nullptr, destroy);
    uint32_t error = 0;
    if (!loaded || !stored || !edited || !edited->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load the preview report - %lu", static_cast<unsigned long>(reportId));
        return 0;
    }
    // A file of another kind fails its load (the report type is checked).
    if (!edited->Load(editedFile, 1, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load the edited preview report (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    if (!stored->ApplySelection(*edited))
        return 0;
    if (!reports->SaveReport(reportId, stored.get()))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Update Preview Report: %lu", static_cast<unsigned long>(reportId));
    return 1;
}

int TRV_HarbrookCtrl::StartFimUpdate(TRV_Command* command, uint32_t* taskId)
{
    if (!command)
        return 0;
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    if (!command->GetInputs(&dirs, &files))
        return 0;
    if (dirs.Count() == 0 && files.Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No inputs specified for command - %s\n", command->GetName());
        return 0;
    }
    TRV_FimOperation settings(&m_UserConfig);
    if (!ReadSettings(command, &settings, "Error loading sig command - %s"))
        return 0;
    settings.UpdateSignDate();
    return SubmitTask(
        kNoActionCtrl,
        [&](TRV_ActionCtrl* ctrl, TRV_TaskRef* out) {
            return m_TaskManager.DoFim(command->GetId(), &settings, &dirs, &files, command->GetInputsMode(),
                                       command->GetName(), 1, out, 1, TRV_NO_ID, 0, ctrl);
        },
        taskId);
}

int TRV_HarbrookCtrl::StartAutoCommands()
{
    std::vector<std::unique_ptr<TRV_Command>> commands;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig.GetLock());
        TRV_CommandList* list = m_UserConfig.GetCommandList();
        for (auto* node = list->GetHead(); node; node = node->m_Next) {
            const uint32_t type = node->m_Item ? node->m_Item->GetType() : TRV_NO_ID;
            const AutoStartRow* row = FindAutoStart(type);
            if (!row)
                continue;
            auto command = std::make_unique<TRV_Command>(&m_UserConfig);
            if (!list->LoadCommand(node->m_Item, command.get()))
                continue;
            if (row->AutoStarts(&m_UserConfig, command->GetData()))
                commands.push_back(std::move(command));
        }
    }
    for (auto& command : commands) {
        uint32_t unused = 0;
        ExecuteCommand(command.get(), nullptr, nullptr, 1, TRV_NO_ID, &unused);
    }
    return 1;
}
