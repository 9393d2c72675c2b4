#include "runners/TRV_TestServerApi.h"


#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/TRV_ConsoleKeyboard.h"
#include "fs/TRV_AbsolutePath.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "common/TRV_HbkDirs.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "net/TRV_NetSettings.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "remote/TRV_HarbrookApi.h"
#include "rts/TRV_SecureTransfer.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "runners/TRV_HbkTestAccount.h"
#include "runners/TRV_HbkTestScratch.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkTool.h"

namespace {

// Names and files of the tests.
const char* const kApiCommandName = "Test Command Name";
const char* const kApiCopyName = "Test Command Copy";
const char* const kApiRenameName = "Test Command Rename";
const char* const kApiMissingName = "Not Existing Command";
const char* const kCommandXml = "command.xml";
const char* const kLocalCommandXml = "local-command.xml";
const char* const kConfigXml = "server_config.xml";
const char* const kMissingXml = "not-existing-command.xml";
const char* const kReportTitle = "Harbrook Server API Test";
const char* const kReportLimit = "1000000";
const char* const kInvalidParam = "Harbrook API invalid parameter";

// The totals of the data set.
constexpr uint32_t kDataFiles = 381;
constexpr uint64_t kDataSpace = 5585685;
constexpr uint32_t kBmpFiles = 32;
constexpr uint64_t kBmpSpace = 491458;
constexpr uint32_t kDupFiles = 5;
constexpr uint64_t kDupSpace = 40448;

// Waits of the C API and pauses of the tests.
constexpr uint32_t kMonitorWait = 3000;
constexpr uint32_t kCommandWait = 60000;
constexpr uint32_t kStartPause = 100;
// Milliseconds the monitor's test files stay before they are removed.
constexpr uint32_t kSettlePause = 500;
constexpr uint32_t kTestPause = 200;
constexpr uint32_t kPeriodicPause = 2000;
constexpr uint32_t kPeriodicRounds = 40;
// How long a paused, resumed or started command may take to show its new
// state.
constexpr uint32_t kStateWait = 10000;
constexpr uint32_t kStatePoll = 50;

// The command types the tests run, in the order they go through them: their
// labels, their results over the data set, whether the C API saves their
// results, whether their destination is emptied before each run (everything
// is organized, copied or synchronized again) and the writer of their test
// command.
struct CommandType {
    uint32_t Type;
    const char* Label;
    uint32_t ProcessedFiles;
    uint64_t ProcessedSpace;
    bool Saved;
    bool FreshDest;
    int (TRV_TestServerApi::*Generate)(const char* xmlFile);
};

using A = TRV_TestServerApi;
constexpr CommandType kCommandTypes[] = {
    {TRV_CMD_CLASSIFY, "CLS", kDataFiles, kDataSpace, true, false, &A::GenerateClsTestCommand},
    {TRV_CMD_ANALYZE, "SIZE", kDataFiles, kDataSpace, true, false, &A::GenerateSizeTestCommand},
    {TRV_CMD_DUPLICATES, "DUP", kDupFiles, kDupSpace, true, false, &A::GenerateDupTestCommand},
    {TRV_CMD_SEARCH, "SEARCH", kBmpFiles, kBmpSpace, true, false, &A::GenerateSearchTestCommand},
    {TRV_CMD_MONITOR, "MON", 0, 0, true, false, &A::GenerateMonitorTestCommand},
    {TRV_CMD_SYNC, "SYNC", kDataFiles, kDataSpace, false, true, &A::GenerateSyncTestCommand},
    {TRV_CMD_ORGANIZE, "ORG", kBmpFiles, kBmpSpace, false, true, &A::GenerateOrganizeTestCommand},
    {TRV_CMD_COPY, "COPY", kDataFiles, kDataSpace, false, true, &A::GenerateCopyTestCommand},
    {TRV_CMD_DELETE, "DEL", kDataFiles, kDataSpace, false, false, &A::GenerateDeleteTestCommand},
};
const CommandType kInvalidType = {0xFFFFFFFFu, "INV", 0, 0, false, false, nullptr};

const CommandType& TypeOf(uint32_t type)
{
    for (const CommandType& row : kCommandTypes)
        if (row.Type == type)
            return row;
    return kInvalidType;
}

// The report formats of "Save Reports"; each file has its format's
// extension (a PDF is saved as ".pdf").
constexpr uint32_t kReportFormats[] = {0, 1, 2, 5, 6, 3};

// The file and block delays of the generated classification and analysis
// commands by mode: 0 fast, 1 slower, 2 slow enough to be paused.
uint32_t DelayOfMode(uint32_t mode)
{
    return mode == 1 ? 10 : mode == 2 ? 50 : 0;
}

// Prints the line (its one "%ld" the code) and gives 0 when the code is
// not the expected one.
int Expect(int32_t code, int32_t expected, const char* line)
{
    if (code == expected)
        return 1;
    printf(line, static_cast<long>(code));
    return 0;
}

std::string DefaultTestDir(const char* leaf)
{
    char state[TRV_MAX_PATH] = {};
    TRV_HbkGetStateDir(state, sizeof(state));
    return std::string(state) + "/api_tests/" + leaf;
}

}  // namespace

TRV_TestServerApi::TRV_TestServerApi()
    : m_Config(TRV_HBK_TOOL_DEFAULT_PRODUCT), m_Params("Params", nullptr), m_UserConfig(&m_Config, &m_Params)
{
    m_Config.Init(TRV_HBK_TOOL_NAME);
    if (m_UserConfig.Init(nullptr))
        m_UserConfig.InitDefConfig();
    m_Constructed = 1;
    SetObjectValid(1);
}

TRV_TestServerApi::~TRV_TestServerApi()
{
    for (auto* node = m_TestList.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_TestList.Clear();
}

void TRV_TestServerApi::ResetErrors()
{
    m_ErrorCount = 0;
    m_ErrorMessage[0] = 0;
}

int32_t TRV_TestServerApi::ErrorCallback(tagTRV_API_ERROR_INFO* error, void* data)
{
    auto* suite = static_cast<TRV_TestServerApi*>(data);
    if (!suite || !error)
        return 0;
    TRV_StrnCpy(suite->m_ErrorMessage, error->Message, sizeof(suite->m_ErrorMessage));
    ++suite->m_ErrorCount;
    return 0;
}

// ---- options, registration, runner

int TRV_TestServerApi::Init(TRV_ConfigObj* params)
{
    m_Iterations = 1;
    m_Delay = 1000;
    m_Port = 8094;
    ResetErrors();
    m_TestName = TRV_HbkTestAccount::GetText(params, "test", 260);
    m_OdbcSource = TRV_HbkTestAccount::GetText(params, "dbsource", 260);
    m_OdbcUser = TRV_HbkTestAccount::GetText(params, "dbuser", 260);
    m_OdbcPassword = TRV_HbkTestAccount::GetSecret(params, "dbpassword", TRV_HBK_TEST_DB_PASSWORD_ENV);
    m_ServerUser = TRV_HbkTestAccount::GetUser(params);
    m_ServerPassword = TRV_HbkTestAccount::GetSecret(params, "password", TRV_HBK_TEST_PASSWORD_ENV);
    if (!TRV_HbkTestAccount::GetNumber(params, "i", &m_Iterations) ||
        !TRV_HbkTestAccount::GetNumber(params, "d", &m_Delay) ||
        !TRV_HbkTestAccount::GetNumber(params, "port", &m_Port))
        return 0;
    if (m_Port == 0 || m_Port > 65435) {
        printf("Invalid port number - %" PRIu32 "\n", m_Port);
        return 0;
    }
    m_DataDir = TRV_HbkTestAccount::GetText(params, "data_dir", TRV_MAX_PATH);
    m_DestDir = TRV_HbkTestAccount::GetText(params, "dest_dir", TRV_MAX_PATH);
    m_SlowDir = TRV_HbkTestAccount::GetText(params, "slow_dir", TRV_MAX_PATH);
    if (m_DataDir.empty())
        m_DataDir = DefaultTestDir("data");
    if (m_DestDir.empty())
        m_DestDir = DefaultTestDir("dest");
    if (m_SlowDir.empty())
        m_SlowDir = "/usr";
    // The server reads and writes these: absolute paths.
    for (std::string* directory : {&m_DataDir, &m_DestDir, &m_SlowDir})
        *directory = TRV_HbkTestScratch::CanonicalOf(directory->c_str());
    // The server writes into the scratch directory and the tests delete it:
    // it must be one the tests may empty.
    m_Scratch = std::make_unique<TRV_HbkTestScratch>();
    if (!m_Scratch->Accept(m_DestDir.c_str(), {m_DataDir}, 1))
        return 0;
    // The server on this computer is trusted as the utility's server
    // commands trust it.
    TRV_NetSettings::SetDefaults(TRV_SecureTransfer::ClientSettings(&m_UserConfig));
    RegisterTests();
    return 1;
}

int TRV_TestServerApi::RegisterTests()
{
    AddTest("API Init", &TRV_TestServerApi::TestApiInit);
    AddTest("Server Connect", &TRV_TestServerApi::TestServerConnect);
    AddTest("Server Config", &TRV_TestServerApi::TestServerConfig);
    AddTest("Server Params", &TRV_TestServerApi::TestServerParams);
    AddTest("Manage Commands", &TRV_TestServerApi::TestManageCommands);
    AddTest("Execute Commands", &TRV_TestServerApi::TestExecuteCommands);
    AddTest("Save Reports", &TRV_TestServerApi::TestSaveReports);
    AddTest("Command Control", &TRV_TestServerApi::TestCommandControl);
    if (!m_OdbcSource.empty() && !m_OdbcUser.empty() && !m_OdbcPassword.empty())
        AddTest("Save To Database", &TRV_TestServerApi::TestSaveToDatabase);
    if (m_Iterations == 1)
        AddTest("Periodic Jobs", &TRV_TestServerApi::TestPeriodicJobs);
    return 1;
}

int TRV_TestServerApi::AddTest(const char* name, int (TRV_TestServerApi::*method)())
{
    for (auto* node = m_TestList.GetHead(); node; node = node->m_Next) {
        if (node->m_Item && strcmp(node->m_Item->Name, name) == 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate test name - %s", name);
            return 0;
        }
    }
    auto* test = static_cast<tagSERVER_API_TEST*>(calloc(1, sizeof(tagSERVER_API_TEST)));
    if (!test) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(tagSERVER_API_TEST)));
        return 0;
    }
    TRV_StrnCpy(test->Name, name, sizeof(test->Name));
    test->Method = method;
    if (!m_TestList.AddItemToTail(test, name)) {
        free(test);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add test to the test list");
        return 0;
    }
    return 1;
}

int TRV_TestServerApi::ExecuteTests()
{
    for (uint32_t i = 0; i < m_Iterations; ++i) {
        ResetErrors();
        if (m_Iterations > 1)
            printf("%.4ld %s\n\n", static_cast<long>(i), std::string(69, '-').c_str());
        if (!m_TestName.empty()) {
            tagSERVER_API_TEST* found = nullptr;
            for (auto* node = m_TestList.GetHead(); node && !found; node = node->m_Next)
                if (node->m_Item && m_TestName == node->m_Item->Name)
                    found = node->m_Item;
            if (!found) {
                printf("Invalid test name - %s\n", m_TestName.c_str());
                return 0;
            }
            printf("%-24s ... ", found->Name);
            fflush(stdout);
            if (!(this->*found->Method)()) {
                printf("Error.\n");
                return 0;
            }
            printf("Ok.\n");
        } else {
            for (auto* node = m_TestList.GetHead(); node; node = node->m_Next) {
                tagSERVER_API_TEST* test = node->m_Item;
                if (!test)
                    continue;
                printf("%-24s ... ", test->Name);
                fflush(stdout);
                if (!(this->*test->Method)()) {
                    printf("Error.\n");
                    return 0;
                }
                printf("Ok.\n");
                fflush(stdout);
                TRV_HbkTestScratch::Pause(kTestPause);
            }
        }
        fflush(stdout);
        if (m_Iterations > 1 && i + 1 < m_Iterations) {
            printf("\n");
            TRV_HbkTestScratch::Pause(m_Delay);
        }
    }
    return 1;
}

// ---- shared steps

int TRV_TestServerApi::OpenServer(uint32_t* id)
{
    return Expect(TRV_HarbrookInit(0), 0, "TRV_HarbrookInit error - %ld\n") &&
           Expect(TRV_HarbrookConnect(m_HostName, m_Port, 100, id), 0, "TRV_HarbrookConnect error - %ld\n") &&
           Expect(TRV_HarbrookServerLogin(*id, m_ServerUser.c_str(), m_ServerPassword.c_str()), 0,
                  "TRV_HarbrookServerLogin error - %ld\n");
}

int TRV_TestServerApi::CloseServer(uint32_t id)
{
    return Expect(TRV_HarbrookDisconnect(id), 0, "TRV_HarbrookDisconnect error - %ld\n") &&
           Expect(TRV_HarbrookFree(), 0, "TRV_HarbrookFree error - %ld\n");
}

void TRV_TestServerApi::DeleteLocalFile(const char* name)
{
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_GetCurrentDirectory(directory, sizeof(directory))) {
        printf("Cannot get current directory.\n");
        return;
    }
    char path[TRV_MAX_PATH] = {};
    if (TRV_PathJoin(directory, name, path, sizeof(path)))
        TRV_DeleteFile(path);
}

int TRV_TestServerApi::CheckCommandState(uint32_t id, int32_t expected, uint32_t waitMs)
{
    tagTRV_API_COMMAND_INFO info;
    for (uint32_t waited = 0;; waited += kStatePoll) {
        memset(&info, 0, sizeof(info));
        const int32_t code = TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info);
        if (code != 0) {
            printf("TRV_HarbrookGetCommandInfo error - %ld\n", static_cast<long>(code));
            return 0;
        }
        if (info.CommandState == expected)
            return 1;
        if (waited >= waitMs)
            break;
        TRV_Sleep(kStatePoll);
    }
    printf("TRV_HarbrookGetCommandInfo invalid command status: expected %ld, actual %ld\n", static_cast<long>(expected),
           static_cast<long>(info.CommandState));
    return 0;
}

// ---- "API Init"

int TRV_TestServerApi::TestApiInit()
{
    if (!Expect(TRV_HarbrookConnect(nullptr, 0, 0, nullptr), TRV_HARBROOK_API_NOT_INITIALIZED,
                "Invalid error code from connect before init - %ld\n") ||
        !Expect(TRV_HarbrookInit(0), 0, "TRV_HarbrookInit error - %ld\n") ||
        !Expect(TRV_HarbrookSetErrorCallback(&TRV_TestServerApi::ErrorCallback, this), 0,
                "TRV_HarbrookSetErrorCallback error - %ld\n"))
        return 0;
    ResetErrors();
    if (!Expect(TRV_HarbrookConnect(nullptr, 0, 0, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from connect with invalid params - %ld\n"))
        return 0;
    if (m_ErrorCount != 1) {
        printf("Invalid error count from error callback - %ld\n", static_cast<long>(m_ErrorCount));
        return 0;
    }
    if (strcmp(m_ErrorMessage, kInvalidParam) != 0) {
        printf("Invalid error count from error callback - %s\n", m_ErrorMessage);
        return 0;
    }
    return Expect(TRV_HarbrookFree(), 0, "TRV_HarbrookFree error - %ld") &&
           Expect(TRV_HarbrookConnect(nullptr, 0, 0, nullptr), TRV_HARBROOK_API_NOT_INITIALIZED,
                  "Invalid error code from connect before init - %ld\n");
}

// ---- "Server Connect"

int TRV_TestServerApi::TestServerConnect()
{
    uint32_t id = 0;
    tagTRV_API_SERVER_INFO info;
    memset(&info, 0, sizeof(info));
    // No server listens 100 ports above the server's.
    if (!Expect(TRV_HarbrookInit(0), 0, "TRV_HarbrookInit error - %ld\n") ||
        !Expect(TRV_HarbrookConnect(m_HostName, m_Port + 100, 100, &id), TRV_HARBROOK_API_CONNECT_ERROR,
                "Invalid error code for connect timeout - %ld\n") ||
        !Expect(TRV_HarbrookConnect(m_HostName, m_Port, 100, &id), 0, "TRV_HarbrookConnect error - %ld\n") ||
        !Expect(TRV_HarbrookGetServerInfo(id, &info), TRV_HARBROOK_API_LOGIN_ERROR,
                "Invalid error code for get server info before login - %ld\n") ||
        !Expect(TRV_HarbrookServerLogin(id, nullptr, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code for get server login invalid params - %ld\n") ||
        !Expect(TRV_HarbrookServerLogin(id, m_ServerUser.c_str(), m_ServerPassword.c_str()), 0,
                "TRV_HarbrookServerLogin error - %ld\n") ||
        !Expect(TRV_HarbrookGetServerInfo(id, &info), 0, "TRV_HarbrookGetServerInfo error - %ld\n"))
        return 0;
    if (strcmp(info.HostName, m_HostName) != 0) {
        printf("TRV_HarbrookGetServerInfo invalid host name - %s\n", info.HostName);
        return 0;
    }
    if (strcmp(info.ProductVersion, TRV_HBK_PRODUCT_VERSION) != 0) {
        printf("TRV_HarbrookGetServerInfo invalid version - %s\n", info.ProductVersion);
        return 0;
    }
    if (info.ServerStatus != 0) {
        printf("TRV_HarbrookGetServerInfo invalid server status - %ld\n", static_cast<long>(info.ServerStatus));
        return 0;
    }
    return Expect(TRV_HarbrookDisconnect(id), 0, "TRV_HarbrookDisconnect error - %ld\n") &&
           Expect(TRV_HarbrookGetServerInfo(id, &info), TRV_HARBROOK_API_INVALID_SERVER_ID,
                  "Invalid error code from get server info after disconnect - %ld\n") &&
           Expect(TRV_HarbrookFree(), 0, "TRV_HarbrookFree error - %ld\n");
}

// ---- "Server Config"

int TRV_TestServerApi::TestServerConfig()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    if (!Expect(TRV_HarbrookGetConfig(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from TRV_HarbrookGetConfig invalid params - %ld\n") ||
        !Expect(TRV_HarbrookGetConfig(id, kConfigXml), 0, "TRV_HarbrookGetConfig error - %ld\n") ||
        !Expect(TRV_HarbrookSetConfig(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from TRV_HarbrookSetConfig invalid params - %ld\n") ||
        !Expect(TRV_HarbrookSetConfig(id, kConfigXml), 0, "TRV_HarbrookSetConfig error - %ld\n"))
        return 0;
    DeleteLocalFile(kConfigXml);
    if (!Expect(TRV_HarbrookSetConfig(id, kConfigXml), TRV_HARBROOK_API_FILE_ERROR,
                "Invalid error code from TRV_HarbrookSetConfig for a not-existing config file - %ld\n"))
        return 0;
    return CloseServer(id);
}

// ---- "Server Params"

int TRV_TestServerApi::TestServerParams()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    if (!Expect(TRV_HarbrookGetParam(id, 0, nullptr, 0), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from TRV_HarbrookGetParam for an invalid parameter - %ld\n") ||
        !Expect(TRV_HarbrookSetParam(id, 0, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from TRV_HarbrookSetParam for an invalid parameter - %ld\n"))
        return 0;
    for (uint32_t code = 0; code <= 5; ++code) {
        char buffer[260] = {};
        char text[32];
        snprintf(text, sizeof(text), "%ld", static_cast<long>(code));
        if (!Expect(TRV_HarbrookGetParam(id, code, buffer, sizeof(buffer)), 0, "TRV_HarbrookGetParam error - %ld\n") ||
            !Expect(TRV_HarbrookSetParam(id, code, text), 0, "TRV_HarbrookGetParam error - %ld\n") ||
            !Expect(TRV_HarbrookGetParam(id, code, buffer, sizeof(buffer)), 0, "TRV_HarbrookGetParam error - %ld\n"))
            return 0;
        if (strcmp(buffer, text) != 0) {
            printf("Get/Set Param value mismatch: %s - %s\n", buffer, text);
            return 0;
        }
    }
    return CloseServer(id);
}

// ---- "Manage Commands"

int TRV_TestServerApi::TestManageCommands()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    const int refused =
        Expect(TRV_HarbrookAddCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from add command invalid param - %ld\n") &&
        Expect(TRV_HarbrookAddCommand(id, kMissingXml), TRV_HARBROOK_API_COMMAND_FILE_ERROR,
               "Invalid error code from add command not existing file - %ld\n") &&
        Expect(TRV_HarbrookUpdateCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from update command invalid param - %ld\n") &&
        Expect(TRV_HarbrookUpdateCommand(id, kMissingXml), TRV_HARBROOK_API_COMMAND_FILE_ERROR,
               "Invalid error code from update command not existing file - %ld\n") &&
        Expect(TRV_HarbrookGetCommand(id, nullptr, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from get command invalid param - %ld\n") &&
        Expect(TRV_HarbrookGetCommand(id, kApiMissingName, kCommandXml), TRV_HARBROOK_API_NO_COMMAND,
               "Invalid error code from get command invalid param - %ld\n") &&
        Expect(TRV_HarbrookCopyCommand(id, nullptr, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from copy command invalid param - %ld\n") &&
        Expect(TRV_HarbrookCopyCommand(id, kApiCommandName, kApiCopyName), TRV_HARBROOK_API_NO_COMMAND,
               "Invalid error code from copy command invalid param - %ld\n") &&
        Expect(TRV_HarbrookRenameCommand(id, nullptr, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from rename command invalid param - %ld\n") &&
        Expect(TRV_HarbrookRenameCommand(id, kApiCommandName, kApiRenameName), TRV_HARBROOK_API_NO_COMMAND,
               "Invalid error code from rename command invalid param - %ld\n") &&
        Expect(TRV_HarbrookDeleteCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from delete command invalid param - %ld\n");
    if (!refused)
        return 0;
    for (const CommandType& row : kCommandTypes) {
        printf("%s ", row.Label);
        fflush(stdout);
        if (!ManageCommand(id, row.Type))
            return 0;
    }
    return CloseServer(id);
}

int TRV_TestServerApi::ManageCommand(uint32_t id, uint32_t type)
{
    if (!GenerateCommand(kCommandXml, type)) {
        printf("Cannot generate XML command - %ld\n", static_cast<long>(type));
        return 0;
    }
    if (!Expect(TRV_HarbrookAddCommand(id, kCommandXml), 0, "TRV_HarbrookAddCommand error - %ld\n") ||
        !Expect(TRV_HarbrookAddCommand(id, kCommandXml), TRV_HARBROOK_API_EXISTS,
                "Invalid error code from add existing command- %ld\n") ||
        !Expect(TRV_HarbrookUpdateCommand(id, kCommandXml), 0, "TRV_HarbrookUpdateCommand error - %ld\n") ||
        !Expect(TRV_HarbrookGetCommand(id, kApiCommandName, kLocalCommandXml), 0, "TRV_HarbrookGetCommand error - %ld\n") ||
        !Expect(TRV_HarbrookCopyCommand(id, kApiCommandName, kApiCopyName), 0, "TRV_HarbrookCopyCommand error - %ld\n") ||
        !Expect(TRV_HarbrookCopyCommand(id, kApiCommandName, kApiCopyName), TRV_HARBROOK_API_EXISTS,
                "Invalid error code from copy command again - %ld\n") ||
        !Expect(TRV_HarbrookRenameCommand(id, kApiCopyName, kApiRenameName), 0, "TRV_HarbrookRenameCommand error - %ld\n") ||
        !Expect(TRV_HarbrookRenameCommand(id, kApiRenameName, kApiRenameName), TRV_HARBROOK_API_EXISTS,
                "Invalid error code from rename command again - %ld\n") ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), 0, "TRV_HarbrookDeleteCommand error - %ld\n") ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiRenameName), 0, "TRV_HarbrookDeleteCommand error - %ld\n") ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), TRV_HARBROOK_API_NO_COMMAND,
                "Invalid error code from delete not existing command - %ld\n") ||
        !Expect(TRV_HarbrookUpdateCommand(id, kCommandXml), TRV_HARBROOK_API_NO_COMMAND,
                "Invalid error code from update not existing command - %ld\n"))
        return 0;
    DeleteLocalFile(kLocalCommandXml);
    DeleteLocalFile(kCommandXml);
    return 1;
}

// ---- "Execute Commands"

int TRV_TestServerApi::TestExecuteCommands()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    const int refused =
        Expect(TRV_HarbrookGetCommandInfo(id, nullptr, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from get command info with invalid param 1 - %ld\n") &&
        Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from get command info with invalid param 2 - %ld\n") &&
        Expect(TRV_HarbrookStartCommand(id, nullptr, 0xFFFFFFFFu), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from start command with invalid parameters - %ld\n") &&
        Expect(TRV_HarbrookPauseCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from pause command with invalid parameters - %ld\n") &&
        Expect(TRV_HarbrookResumeCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from resume command with invalid parameters - %ld\n") &&
        Expect(TRV_HarbrookStopCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
               "Invalid error code from stop command with invalid parameters - %ld\n");
    if (!refused)
        return 0;
    for (const CommandType& row : kCommandTypes) {
        printf("%s ", row.Label);
        fflush(stdout);
        if (!ExecuteCommand(id, row.Type))
            return 0;
    }
    return CloseServer(id);
}

int TRV_TestServerApi::RunCommand(uint32_t id, uint32_t type, int checkTotals)
{
    if (!PrepareDestDirectory(type))
        return 0;
    if (!GenerateCommand(kCommandXml, type)) {
        printf("Cannot generate XML command - %ld\n", static_cast<long>(type));
        return 0;
    }
    if (!Expect(TRV_HarbrookAddCommand(id, kCommandXml), 0, "TRV_HarbrookAddCommand error - %ld\n"))
        return 0;
    tagTRV_API_COMMAND_INFO info;
    memset(&info, 0, sizeof(info));
    if (checkTotals) {
        if (!Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0, "TRV_HarbrookGetCommandInfo error - %ld\n") ||
            !Expect(info.CommandState, TRV_HARBROOK_STATE_NOT_ACTIVE,
                    "TRV_HarbrookGetCommandInfo invalid command status - %ld\n"))
            return 0;
    }
    if (!Expect(TRV_HarbrookStartCommand(id, kApiCommandName, 1), 0, "TRV_HarbrookStartCommand error - %ld\n"))
        return 0;
    TRV_Sleep(kStartPause);
    if (!CreateMonitorFiles(type))
        return 0;
    int32_t state = TRV_HARBROOK_STATE_UNKNOWN;
    if (TRV_OperationHas(type, TRV_OP_CONTINUOUS)) {
        // A monitor never ends by itself.
        if (!Expect(TRV_HarbrookWaitCommand(id, kApiCommandName, kMonitorWait, &state), TRV_HARBROOK_API_CONNECT_ERROR,
                    "Invalid error code from monitor wait - %ld\n") ||
            !Expect(TRV_HarbrookStopCommand(id, kApiCommandName), 0, "TRV_HarbrookStopCommand (Monitor) error - %ld\n"))
            return 0;
        if (checkTotals) {
            if (!Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0,
                        "TRV_HarbrookGetCommandInfo (Monitor) error - %ld\n") ||
                !Expect(info.CommandState, TRV_HARBROOK_STATE_COMPLETED,
                        "TRV_HarbrookGetCommandInfo (Monitor) invalid command status - %ld\n"))
                return 0;
            const struct {
                bool Zero;
                const char* Line;
            } totals[] = {{info.Files == 0, "Monitor total file count is ZERO.\n"},
                          {info.TotalSpace == 0, "Monitor total disk space is ZERO.\n"},
                          {info.ProcessedFiles == 0, "Monitor output file count is ZERO.\n"},
                          {info.ProcessedSpace == 0, "Monitor process disk space is ZERO.\n"}};
            for (const auto& total : totals) {
                if (total.Zero) {
                    printf("%s", total.Line);
                    return 0;
                }
            }
        }
        return 1;
    }
    if (!Expect(TRV_HarbrookWaitCommand(id, kApiCommandName, kCommandWait, &state), 0,
                "TRV_HarbrookWaitCommand error - %ld\n"))
        return 0;
    if (checkTotals && !Expect(state, TRV_HARBROOK_STATE_COMPLETED, "TRV_HarbrookWaitCommand invalid command status - %ld\n"))
        return 0;
    if (!checkTotals)
        return 1;
    if (!Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0, "TRV_HarbrookGetCommandInfo error - %ld\n") ||
        !Expect(info.CommandState, TRV_HARBROOK_STATE_COMPLETED,
                "TRV_HarbrookGetCommandInfo invalid command status - %ld\n"))
        return 0;
    const CommandType& expected = TypeOf(type);
    if (info.Files != kDataFiles) {
        printf("Total file count mismatch: expected %ld, actual %ld\n", static_cast<long>(kDataFiles),
               static_cast<long>(info.Files));
        return 0;
    }
    if (info.TotalSpace != kDataSpace) {
        printf("Total disk space mismatch: expected %" PRId64 ", actual %" PRId64 "\n",
               static_cast<int64_t>(kDataSpace), static_cast<int64_t>(info.TotalSpace));
        return 0;
    }
    if (info.ProcessedFiles != expected.ProcessedFiles) {
        printf("Process file count mismatch: expected %ld, actual %ld\n", static_cast<long>(expected.ProcessedFiles),
               static_cast<long>(info.ProcessedFiles));
        return 0;
    }
    if (info.ProcessedSpace != expected.ProcessedSpace) {
        printf("Process disk space mismatch: expected %" PRId64 ", actual %" PRId64 "\n",
               static_cast<int64_t>(expected.ProcessedSpace), static_cast<int64_t>(info.ProcessedSpace));
        return 0;
    }
    return 1;
}

int TRV_TestServerApi::ExecuteCommand(uint32_t id, uint32_t type)
{
    if (!RunCommand(id, type, 1) ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), 0, "TRV_HarbrookDeleteCommand error - %ld\n"))
        return 0;
    DeleteLocalFile(kCommandXml);
    return 1;
}

int TRV_TestServerApi::PrepareDestDirectory(uint32_t type)
{
    if (TypeOf(type).FreshDest) {
        tagTRV_DELETE_STATUS status{};
        if (TRV_IsDirExists(m_DestDir.c_str()))
            TRV_DeleteDirectoryEx2(m_DestDir.c_str(), TRV_DELETE_DIR_TREE, &status);
        return 1;
    }
    if (TRV_OperationHas(type, TRV_OP_CONTINUOUS) && !TRV_IsDirExists(m_DestDir.c_str())) {
        uint32_t error = 0;
        if (!TRV_CreateDirectory(m_DestDir.c_str(), &error)) {
            printf("Cannot create dest directory - %s\n", m_DestDir.c_str());
            return 0;
        }
    }
    return 1;
}

int TRV_TestServerApi::CreateMonitorFiles(uint32_t type)
{
    if (!TRV_OperationHas(type, TRV_OP_CONTINUOUS))
        return 1;
    for (long i = 0; i < 10; ++i) {
        char name[64];
        snprintf(name, sizeof(name), "test_file_%.4ld.bin", i);
        char path[TRV_MAX_PATH] = {};
        TRV_PathJoin(m_DestDir.c_str(), name, path, sizeof(path));
        TRV_File file;
        uint32_t error = 0;
        if (!file.Open(path, TRV_FILE_CREATE, &error)) {
            printf("Cannot create monitor test file - %s\n", path);
            return 0;
        }
        const char text[] = "Test String";
        uint32_t count = 0;
        if (!file.Write(text, sizeof(text) - 1, &count, &error)) {
            printf("Cannot write monitor test file - %s\n", path);
            return 0;
        }
    }
    // The monitor looks at a new file once its writes paused (a tenth of a
    // second): removed sooner, it would be a file created and deleted.
    TRV_Sleep(kSettlePause);
    // The files go again; the directory stays, since a monitor whose
    // watched directory is removed ends.
    tagTRV_DELETE_STATUS status{};
    TRV_DeleteDirectoryEx2(m_DestDir.c_str(), TRV_DELETE_DIR_CLEAR, &status);
    return 1;
}

// ---- "Save Reports" and "Save To Database"

int TRV_TestServerApi::TestSaveReports()
{
    return SaveResults(0);
}

int TRV_TestServerApi::TestSaveToDatabase()
{
    return SaveResults(1);
}

int TRV_TestServerApi::SaveResults(uint32_t mode)
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    const int32_t codes[] = {TRV_HarbrookSetParam(id, 0, kReportTitle), TRV_HarbrookSetParam(id, 3, kReportLimit),
                             TRV_HarbrookSetParam(id, 4, kReportLimit), TRV_HarbrookSetParam(id, 5, kReportLimit)};
    for (int32_t code : codes)
        if (!Expect(code, 0, "TRV_HarbrookSetParam error - %ld\n"))
            return 0;
    for (const CommandType& row : kCommandTypes) {
        if (!row.Saved)
            continue;
        printf("%s ", row.Label);
        fflush(stdout);
        if (!ExecuteAndSave(id, row.Type, mode))
            return 0;
    }
    return CloseServer(id);
}

int TRV_TestServerApi::ExecuteAndSave(uint32_t id, uint32_t type, uint32_t mode)
{
    if (!RunCommand(id, type, 0))
        return 0;
    tagTRV_API_COMMAND_INFO info;
    memset(&info, 0, sizeof(info));
    if (!Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0, "TRV_HarbrookGetCommandInfo error - %ld\n") ||
        !Expect(info.CommandState, TRV_HARBROOK_STATE_COMPLETED,
                "TRV_HarbrookGetCommandInfo invalid command status - %ld\n"))
        return 0;
    if (!info.Files || !info.TotalSpace || !info.ProcessedFiles || !info.ProcessedSpace) {
        printf("Invalid command Totals/Results\n");
        return 0;
    }
    if (mode == 0) {
        for (const uint32_t format : kReportFormats) {
            const std::string file = std::string("report.") + TRV_HbkGetReportFileExt(format);
            const int32_t code = TRV_HarbrookSaveReport(id, kApiCommandName, file.c_str(), format);
            if (code != 0) {
                printf("TRV_HarbrookSaveReport (%ld) error - %ld\n", static_cast<long>(format),
                       static_cast<long>(code));
                return 0;
            }
            DeleteLocalFile(file.c_str());
        }
    } else if (!Expect(TRV_HarbrookSaveToDatabase(id, kApiCommandName, m_OdbcSource.c_str(), m_OdbcUser.c_str(),
                                                   m_OdbcPassword.c_str()),
                       0, "TRV_HarbrookSaveToDatabase error - %ld\n")) {
        return 0;
    }
    if (!Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), 0, "TRV_HarbrookDeleteCommand error - %ld\n"))
        return 0;
    DeleteLocalFile(kCommandXml);
    return 1;
}

// ---- "Command Control"

int TRV_TestServerApi::TestCommandControl()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    if (!GenerateClsCommand(kCommandXml, m_SlowDir.c_str(), 2)) {
        printf("Cannot generate slow CLS command.\n");
        return 0;
    }
    if (!Expect(TRV_HarbrookAddCommand(id, kCommandXml), 0, "TRV_HarbrookAddCommand error - %ld\n") ||
        !Expect(TRV_HarbrookStartCommand(id, kApiCommandName, 1), 0, "TRV_HarbrookStartCommand error - %ld\n") ||
        !CheckCommandState(id, TRV_HARBROOK_STATE_RUNNING, kStateWait))
        return 0;
    // The new state is waited for: a task pauses and resumes on its own
    // thread.
    for (int round = 0; round < 10; ++round) {
        if (!Expect(TRV_HarbrookPauseCommand(id, kApiCommandName), 0, "TRV_HarbrookPauseCommand error - %ld\n") ||
            !CheckCommandState(id, TRV_HARBROOK_STATE_PAUSED, kStateWait) ||
            !Expect(TRV_HarbrookResumeCommand(id, kApiCommandName), 0, "TRV_HarbrookResumeCommand error - %ld\n") ||
            !CheckCommandState(id, TRV_HARBROOK_STATE_RUNNING, kStateWait))
            return 0;
        // The command runs between the rounds: a pause the test runner may
        // shorten, so that a slow machine does not run it to its end first.
        TRV_HbkTestScratch::Pause(kTestPause);
    }
    if (!Expect(TRV_HarbrookStopCommand(id, kApiCommandName), 0, "TRV_HarbrookStopCommand error - %ld\n") ||
        !CheckCommandState(id, TRV_HARBROOK_STATE_CANCELED, kStateWait) ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), 0, "TRV_HarbrookDeleteCommand error - %ld\n") ||
        !CloseServer(id))
        return 0;
    DeleteLocalFile(kCommandXml);
    return 1;
}

// ---- "Periodic Jobs"

int TRV_TestServerApi::TestPeriodicJobs()
{
    uint32_t id = 0;
    if (!OpenServer(&id))
        return 0;
    if (!GenerateClsCommand(kCommandXml, m_DataDir.c_str(), 0)) {
        printf("Cannot generate CLS command.\n");
        return 0;
    }
    if (!Expect(TRV_HarbrookAddCommand(id, kCommandXml), 0, "TRV_HarbrookAddCommand error - %ld\n") ||
        !Expect(TRV_HarbrookScheduleCommand(id, nullptr, 0, 0), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from schedule command with invalid param 1 - %ld\n") ||
        !Expect(TRV_HarbrookScheduleCommand(id, kApiCommandName, 0, 0), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from schedule command with invalid param 2 - %ld\n") ||
        !CheckCommandState(id, TRV_HARBROOK_STATE_NOT_ACTIVE, 0) ||
        !Expect(TRV_HarbrookScheduleCommand(id, kApiCommandName, 0, 1), 0, "TRV_HarbrookScheduleCommand error - %ld\n"))
        return 0;
    const char* const waiting = "Waiting ...";
    const size_t length = strlen(waiting);
    // The backspace redraw only on a terminal.
    const bool terminal = TRV_ConsoleKeyboard::IsOutputTerminal() != 0;
    bool printed = false;
    for (uint32_t round = 0; round < kPeriodicRounds; ++round) {
        tagTRV_API_COMMAND_INFO info;
        memset(&info, 0, sizeof(info));
        if (!Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0, "TRV_HarbrookGetCommandInfo error - %ld\n"))
            return 0;
        if (info.CommandState == TRV_HARBROOK_STATE_COMPLETED)
            break;
        if (terminal) {
            printf("%s", waiting);
            fflush(stdout);
            printed = true;
        }
        TRV_Sleep(kPeriodicPause);
        if (terminal) {
            printf("%s", std::string(length, '\b').c_str());
            fflush(stdout);
        }
    }
    if (printed) {
        printf("%s%s", std::string(length, ' ').c_str(), std::string(length, '\b').c_str());
        fflush(stdout);
    }
    tagTRV_API_COMMAND_INFO info;
    if (!CheckCommandState(id, TRV_HARBROOK_STATE_COMPLETED, 0) ||
        !Expect(TRV_HarbrookUnscheduleCommand(id, nullptr), TRV_HARBROOK_API_INVALID_PARAM,
                "Invalid error code from unschedule command with invalid param - %ld\n") ||
        !Expect(TRV_HarbrookUnscheduleCommand(id, kApiCommandName), 0, "TRV_HarbrookUnscheduleCommand error - %ld\n") ||
        !Expect(TRV_HarbrookGetCommandInfo(id, kApiCommandName, &info), 0, "TRV_HarbrookGetCommandInfo error - %ld\n") ||
        !Expect(TRV_HarbrookDeleteCommand(id, kApiCommandName), 0, "TRV_HarbrookDeleteCommand error - %ld\n") ||
        !CloseServer(id))
        return 0;
    DeleteLocalFile(kCommandXml);
    return 1;
}

// ---- command generator

template <class Operation>
int TRV_TestServerApi::WriteCommand(const char* xmlFile, uint32_t type, const Operation& operation,
                                    const char* inputDir)
{
    TRV_Command command(&m_UserConfig);
    command.SetName(kApiCommandName);
    command.SetType(type);
    if (inputDir && !command.AddInputDir(inputDir))
        return 0;
    if (!operation.Serialize(command.GetData()))
        return 0;
    return command.ExportXml(xmlFile, TRV_COMMAND_XML_SAVE_FLAGS);
}

namespace {

// A list of one extension rule "BMP", logic OR.
int AddBmpRule(TRV_HbkConfigUser* userConfig, TRV_SearchRuleList* list)
{
    TRV_SearchRuleFactory factory(userConfig, 1);
    TRV_SearchRule* rule = nullptr;
    if (!list->AddRule(&factory, "EXTENSION", &rule) || !rule)
        return 0;
    auto* extension = static_cast<TRV_SearchRuleExt*>(rule);
    if (!extension->SetExtData("BMP") || !extension->ParseExtensions())
        return 0;
    list->SetRuleLogic(TRV_RULE_LOGIC_OR);
    return 1;
}

}  // namespace

int TRV_TestServerApi::GenerateCommand(const char* xmlFile, uint32_t type)
{
    const CommandType& row = TypeOf(type);
    if (!row.Generate) {
        printf("TRV_TestServerApi::GenerateCommand: invalid command type - %ld\n", static_cast<long>(type));
        return 0;
    }
    return (this->*row.Generate)(xmlFile);
}

int TRV_TestServerApi::GenerateSearchTestCommand(const char* xmlFile)
{
    TRV_SearchOperation operation(&m_UserConfig);
    return AddBmpRule(&m_UserConfig, operation.GetSearchRules()) &&
           WriteCommand(xmlFile, TRV_CMD_SEARCH, operation, m_DataDir.c_str());
}

int TRV_TestServerApi::GenerateOrganizeTestCommand(const char* xmlFile)
{
    TRV_HsmOperation operation(&m_UserConfig);
    operation.SetProcessMode(1);
    TRV_HsmCommand* organize = nullptr;
    if (!operation.AddCommand("Copy BMP Images", &organize) || !organize ||
        !AddBmpRule(&m_UserConfig, organize->GetSearchRules()))
        return 0;
    organize->SetActionType(0);
    return organize->SetActionValue(m_DestDir.c_str()) &&
           WriteCommand(xmlFile, TRV_CMD_ORGANIZE, operation, m_DataDir.c_str());
}

int TRV_TestServerApi::GenerateClsTestCommand(const char* xmlFile)
{
    return GenerateClsCommand(xmlFile, m_DataDir.c_str(), 0);
}

int TRV_TestServerApi::GenerateSizeTestCommand(const char* xmlFile)
{
    return GenerateSizeCommand(xmlFile, m_DataDir.c_str(), 0);
}

int TRV_TestServerApi::GenerateDupTestCommand(const char* xmlFile)
{
    TRV_DupOperation operation(&m_UserConfig);
    operation.InitDefaultOptions();
    return WriteCommand(xmlFile, TRV_CMD_DUPLICATES, operation, m_DataDir.c_str());
}

int TRV_TestServerApi::GenerateCopyTestCommand(const char* xmlFile)
{
    TRV_CopyOperation operation(&m_UserConfig);
    return operation.AddDestDirectory(m_DestDir.c_str()) &&
           WriteCommand(xmlFile, TRV_CMD_COPY, operation, m_DataDir.c_str());
}

int TRV_TestServerApi::GenerateDeleteTestCommand(const char* xmlFile)
{
    TRV_DelOperation operation(&m_UserConfig);
    return WriteCommand(xmlFile, TRV_CMD_DELETE, operation, m_DestDir.c_str());
}

int TRV_TestServerApi::GenerateSyncTestCommand(const char* xmlFile)
{
    TRV_SyncOperation operation(&m_UserConfig);
    operation.SetProcessMode(2);
    return operation.SetSourceDir(m_DataDir.c_str()) && operation.SetDestDir(m_DestDir.c_str()) &&
           WriteCommand(xmlFile, TRV_CMD_SYNC, operation, nullptr);
}

int TRV_TestServerApi::GenerateMonitorTestCommand(const char* xmlFile)
{
    TRV_MonOperation operation(&m_UserConfig);
    return WriteCommand(xmlFile, TRV_CMD_MONITOR, operation, m_DestDir.c_str());
}

int TRV_TestServerApi::GenerateClsCommand(const char* xmlFile, const char* inputDir, uint32_t mode)
{
    TRV_ClsOperation operation(&m_UserConfig);
    operation.InitDefaultOptions();
    if (!operation.SetPluginName("Default File Classification Plugin"))
        return 0;
    TRV_ProcessOptions* options = operation.GetProcessOptions();
    options->SetPerfMode(mode);
    options->SetFileDelay(DelayOfMode(mode));
    options->SetBlockDelay(DelayOfMode(mode));
    return WriteCommand(xmlFile, TRV_CMD_CLASSIFY, operation, inputDir);
}

int TRV_TestServerApi::GenerateSizeCommand(const char* xmlFile, const char* inputDir, uint32_t mode)
{
    TRV_SizeOperation operation(&m_UserConfig);
    operation.InitDefaultOptions();
    TRV_ProcessOptions* options = operation.GetProcessOptions();
    options->SetPerfMode(mode);
    options->SetFileDelay(DelayOfMode(mode));
    options->SetBlockDelay(DelayOfMode(mode));
    return WriteCommand(xmlFile, TRV_CMD_ANALYZE, operation, inputDir);
}
