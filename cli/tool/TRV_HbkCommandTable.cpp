#include "tool/TRV_HbkCommandTable.h"

#include <cstring>

#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "commands/TRV_OperationKinds.h"
#include "runners/TRV_HbkAttrRunner.h"
#include "runners/TRV_HbkCleanupRunner.h"
#include "runners/TRV_HbkClsRunner.h"
#include "runners/TRV_HbkCompareRunner.h"
#include "runners/TRV_HbkCopyRunner.h"
#include "runners/TRV_HbkCopyTest.h"
#include "runners/TRV_HbkDeleteRunner.h"
#include "runners/TRV_HbkDupRunner.h"
#include "runners/TRV_HbkFimRunner.h"
#include "runners/TRV_HbkHashRunner.h"
#include "runners/TRV_HbkMonRunner.h"
#include "runners/TRV_HbkOrganizeRunner.h"
#include "runners/TRV_HbkPerfRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRtsRunner.h"
#include "runners/TRV_HbkSearchRunner.h"
#include "runners/TRV_HbkSecureRunner.h"
#include "runners/TRV_HbkServerReportRunner.h"
#include "runners/TRV_HbkServerRunner.h"
#include "runners/TRV_HbkServerTaskRunner.h"
#include "runners/TRV_HbkSpaceRunner.h"
#include "runners/TRV_HbkSyncRunner.h"
#include "runners/TRV_HbkTestRunner.h"
#include "runners/TRV_TestCmp.h"
#include "runners/TRV_TestServerApi.h"
#include "runners/TRV_TestSsync.h"
#include "runners/TRV_HbkZipRunner.h"
#include "help/TRV_HbkUsage.h"
#include "tool/TRV_HbkTool.h"

namespace {

using T = TRV_HbkTool;

// A row's runner, made on the tool for one call of its member: the
// command's handler (RunWith) or its command-file loader (LoadWith). A
// runner's command is then its row alone, with no function of its own here.
template <class Runner, int (Runner::*Member)()>
int RunWith(TRV_HbkTool* tool)
{
    return (Runner(tool).*Member)();
}

template <class Runner, int (Runner::*Member)(TRV_HbkContext*, TRV_Command*)>
int LoadWith(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return (Runner(tool).*Member)(context, command);
}

int RunServerApiTests(TRV_HbkTool* tool)
{
    TRV_TestServerApi suite;
    return suite.Init(tool->GetParams()) && suite.ExecuteTests();
}

int RunSsyncTest(TRV_HbkTool* tool)
{
    TRV_TestSsync suite(tool->GetConfig(), tool->GetUserConfig(), tool->GetParams());
    return suite.ExecuteTests();
}

// The server administration commands.
int RunServer(TRV_HbkTool* tool)
{
    return TRV_HbkServerRunner(tool).Run(tool->GetCommandName());
}

constexpr uint32_t HIDDEN = TRV_HBK_CMD_HIDDEN;
constexpr uint32_t NETWORK = TRV_HBK_CMD_NETWORK_INPUTS;
constexpr uint32_t ENGINE = TRV_HBK_CMD_NOT_BUILT;
constexpr uint32_t SERVER = TRV_HBK_CMD_NO_SERVER;
constexpr uint32_t SELF_TEST = TRV_HBK_CMD_NO_SELF_TEST | TRV_HBK_CMD_HIDDEN;
constexpr uint32_t SAVED = TRV_HBK_CMD_RUNS_SAVED;
constexpr uint32_t REMOTE_DEST = TRV_HBK_CMD_REMOTE_DEST;
constexpr uint32_t DEST_LIST = TRV_HBK_CMD_DEST_LIST;
// A built self-test command: hidden, its options its own.
constexpr uint32_t TEST_RUN = TRV_HBK_CMD_HIDDEN | TRV_HBK_CMD_ANY_OPTIONS;

// The syntax of the inputs: directories and files (S1), directories (S4).
#define S1 "-dir <Dir 1> [ ...  <Dir X> -file <File 1> ... <File X> ]"
#define S4 "-dir <Dir 1> [ ...  <Dir X> ]"
// The connection options of the server commands.
#define SRV "[ -host <Server Host> -port <Control Port> -user <User Name> -password <Password> -nvc ]"

// The usage blocks: the parameter lines, then the options of the bits.
constexpr uint32_t OPTIONS = TRV_HBK_USAGE_BLOCK;
constexpr uint32_t INPUTS = TRV_HBK_USAGE_BLOCK | TRV_HBK_USAGE_INPUTS;
constexpr uint32_t INPUTS_DEST = INPUTS | TRV_HBK_USAGE_DEST;
constexpr uint32_t INPUTS_RULES = INPUTS | TRV_HBK_USAGE_SEARCH_RULES;
constexpr uint32_t SOURCE_DEST = TRV_HBK_USAGE_BLOCK | TRV_HBK_USAGE_SOURCE_DEST;
constexpr uint32_t MONITOR = TRV_HBK_USAGE_BLOCK | TRV_HBK_USAGE_MONITOR;
constexpr uint32_t EXECUTE = TRV_HBK_USAGE_BLOCK | TRV_HBK_USAGE_EXECUTE;
constexpr uint32_t BATCH_EXECUTE = TRV_HBK_USAGE_BLOCK | TRV_HBK_USAGE_BATCH_EXECUTE;

// The list of commands in its order; rows without a name are saved command
// types only.
constexpr TRV_HbkCommandSpec kRows[] = {
    {.Name = "classify", .CliId = 0, .SavedType = TRV_CMD_CLASSIFY, .Flags = NETWORK, .Handler = &T::CmdClassify,
     .Load = &LoadWith<TRV_HbkClsRunner, &TRV_HbkClsRunner::LoadClassifyCommand>,
     .Texts = &TRV_HbkClsRunner::kReportTexts, .Syntax = S1, .Usage = INPUTS | 0x2B},
    {.Name = "analyze", .CliId = 1, .SavedType = TRV_CMD_ANALYZE, .Flags = NETWORK, .Handler = &T::CmdSpaceAnalysis,
     .Load = &LoadWith<TRV_HbkSpaceRunner, &TRV_HbkSpaceRunner::LoadSpaceAnalysisCommand>,
     .Texts = &TRV_HbkSpaceRunner::kReportTexts, .Syntax = S1, .Usage = INPUTS | 0x20B},
    {.Name = "duplicates", .CliId = 2, .SavedType = TRV_CMD_DUPLICATES, .Flags = NETWORK,
     .Handler = &T::CmdDuplicates, .Load = &LoadWith<TRV_HbkDupRunner, &TRV_HbkDupRunner::LoadDuplicatesCommand>,
     .Texts = &TRV_HbkDupRunner::kReportTexts, .Syntax = S1, .Usage = INPUTS | 0x21F},
    {.Name = "attributes", .CliId = 33, .SavedType = TRV_CMD_ATTRIBUTES, .Flags = NETWORK,
     .Handler = &T::CmdAttributes, .Load = &LoadWith<TRV_HbkAttrRunner, &TRV_HbkAttrRunner::ExecuteAttributesCommand>,
     .Syntax = S1, .Usage = INPUTS | 0x21A},
    {.Name = "scopy", .CliId = 35, .SavedType = TRV_CMD_SCOPY, .Flags = REMOTE_DEST,
     .Run = &RunWith<TRV_HbkSecureRunner, &TRV_HbkSecureRunner::CmdScopy>,
     .Load = &LoadWith<TRV_HbkSecureRunner, &TRV_HbkSecureRunner::ExecuteScopyCommand>,
     .Syntax = S4 " -server <Harbrook Server> -dest <Destination Directory>",
     .Usage = OPTIONS | TRV_HBK_USAGE_DEST | 0x218},
    {.Name = "ssync", .CliId = 37, .SavedType = TRV_CMD_SSYNC, .Flags = REMOTE_DEST,
     .Run = &RunWith<TRV_HbkSecureRunner, &TRV_HbkSecureRunner::CmdSsync>,
     .Load = &LoadWith<TRV_HbkSecureRunner, &TRV_HbkSecureRunner::ExecuteSsyncCommand>,
     .Syntax = "-source <Source Directory> -server <Harbrook Server> -dest <Destination Directory>",
     .Usage = SOURCE_DEST | 0xA18},
    {.Name = "ssync_test", .CliId = 38, .Flags = TEST_RUN, .Run = RunSsyncTest},
    {.Name = "hash", .CliId = 5, .SavedType = TRV_CMD_HASH, .Handler = &T::CmdHash,
     .Load = &LoadWith<TRV_HbkHashRunner, &TRV_HbkHashRunner::LoadHashCommand>,
     .Texts = &TRV_HbkHashRunner::kReportTexts, .Syntax = S1, .Usage = INPUTS | 0x1F},
    {.Name = "perf", .CliId = 39, .SavedType = TRV_CMD_PERF, .Handler = &T::CmdBenchmark,
     .Load = &LoadWith<TRV_HbkPerfRunner, &TRV_HbkPerfRunner::ExecuteBenchmarkCommand>,
     .Texts = &TRV_HbkPerfRunner::kReportTexts, .Syntax = "-dir <Test Directory>", .Usage = OPTIONS},
    {.Name = "fim_update", .CliId = 3, .SavedType = TRV_CMD_FIM, .Handler = &T::CmdFimUpdate,
     .Load = &LoadWith<TRV_HbkFimRunner, &TRV_HbkFimRunner::LoadFimCommand>, .Syntax = "<FIM Command Name> " S1,
     .Usage = INPUTS | 0x1E},
    {.Name = "fim_verify", .CliId = 4, .SavedType = TRV_CMD_FIM, .Handler = &T::CmdFimVerify,
     .Load = &LoadWith<TRV_HbkFimRunner, &TRV_HbkFimRunner::LoadFimCommand>, .Texts = &TRV_HbkFimRunner::kReportTexts,
     .Syntax = "<FIM Command Name>", .Usage = OPTIONS | 0x11},
    {.Name = "sync", .CliId = 6, .SavedType = TRV_CMD_SYNC, .Handler = &T::CmdSync,
     .Load = &LoadWith<TRV_HbkSyncRunner, &TRV_HbkSyncRunner::ExecuteSyncCommand>,
     .Texts = &TRV_HbkSyncRunner::kReportTexts, .Syntax = "-source <Source Directory> -dest <Destination Directory>",
     .Usage = SOURCE_DEST | 0xE10},
    {.Name = "copy", .CliId = 7, .SavedType = TRV_CMD_COPY, .Flags = DEST_LIST, .Handler = &T::CmdCopy,
     .Load = &LoadWith<TRV_HbkCopyRunner, &TRV_HbkCopyRunner::ExecuteCopyCommand>,
     .Syntax = S1 " -dest <Destination Directory>", .Usage = INPUTS_DEST | 0x6D2},
    {.Name = "move", .CliId = 8, .SavedType = TRV_CMD_MOVE, .Flags = DEST_LIST, .Handler = &T::CmdCopy,
     .Load = &LoadWith<TRV_HbkCopyRunner, &TRV_HbkCopyRunner::ExecuteCopyCommand>,
     .Syntax = S1 " -dest <Destination Directory>", .Usage = INPUTS_DEST | 0x6D2},
    {.Name = "delete", .CliId = 9, .SavedType = TRV_CMD_DELETE, .Handler = &T::CmdDelete,
     .Load = &LoadWith<TRV_HbkDeleteRunner, &TRV_HbkDeleteRunner::ExecuteDeleteCommand>,
     .Texts = &TRV_HbkDeleteRunner::kReportTexts, .Syntax = S1, .Usage = INPUTS | 0x113},
    {.Name = "search", .CliId = 10, .SavedType = TRV_CMD_SEARCH, .Handler = &T::CmdSearch,
     .Load = &LoadWith<TRV_HbkSearchRunner, &TRV_HbkSearchRunner::LoadSearchCommand>,
     .Texts = &TRV_HbkSearchRunner::kReportTexts, .Syntax = "-rules <XML Rules> " S1, .Usage = INPUTS_RULES | 0x101B},
    {.Name = "monitor", .CliId = 12, .SavedType = TRV_CMD_MONITOR, .Handler = &T::CmdMonitor,
     .Load = &LoadWith<TRV_HbkMonRunner, &TRV_HbkMonRunner::LoadMonitorCommand>,
     .Texts = &TRV_HbkMonRunner::kReportTexts, .Syntax = S4, .Usage = MONITOR | 0x1},
    {.Name = "execute", .CliId = 13, .Flags = SAVED, .Handler = &T::CmdExecute, .Syntax = "<Command Name>",
     .Usage = EXECUTE},
    {.Name = "batch_execute", .CliId = 49, .Flags = SAVED, .Handler = &T::CmdBatchExecute,
     .Syntax = "<Directory with XML command files>", .Usage = BATCH_EXECUTE},
    {.Name = "show_plugin", .CliId = 40, .Handler = &T::CmdShowPlugin, .Syntax = "<Plugin Name>"},
    {.Name = "show_plugin_class_list", .CliId = 41, .Handler = &T::CmdShowPluginClassList, .Syntax = "<Plugin Name>"},
    {.Name = "export_plugin", .CliId = 14, .Handler = &T::CmdPlugin, .Syntax = "<Plugin Name> -xml <XML File Name>"},
    {.Name = "validate_plugin", .CliId = 15, .Handler = &T::CmdPlugin, .Syntax = "<Plugin File Name>"},
    {.Name = "import_plugin", .CliId = 16, .Handler = &T::CmdPlugin, .Syntax = "<Plugin File Name>"},
    {.Name = "update_plugin", .CliId = 17, .Handler = &T::CmdPlugin, .Syntax = "<Plugin File Name>"},
    {.Name = "delete_plugin", .CliId = 18, .Handler = &T::CmdPlugin, .Syntax = "<Plugin Name>"},
    {.Name = "list_plugins", .CliId = 19, .Handler = &T::CmdPlugin},
    {.Name = "export_config", .CliId = 20, .Handler = &T::CmdExportConfig, .Syntax = "-xml <XML File Name>"},
    {.Name = "import_config", .CliId = 21, .Handler = &T::CmdImportConfig, .Syntax = "-xml <XML File Name>"},
    {.Name = "list_commands", .CliId = 22, .Handler = &T::CmdListCommands},
    {.Name = "export_command", .CliId = 23, .Handler = &T::CmdExportCommand,
     .Syntax = "<Command Name> -xml <XML File Name>"},
    {.Name = "export_commands", .CliId = 24, .Handler = &T::CmdExportCommands,
     .Syntax = "-dest <Destination Directory>"},
    {.Name = "import_command", .CliId = 25, .Handler = &T::CmdImportCommand, .Syntax = "-xml <XML File Name>"},
    {.Name = "validate_command", .CliId = 27, .Handler = &T::CmdValidateCommand, .Syntax = "-xml <XML File Name>"},
    {.Name = "validate_commands", .CliId = 28, .Handler = &T::CmdValidateCommands, .Syntax = "<Directory>"},
    {.Name = "rename_command", .CliId = 29, .Handler = &T::CmdRenameCommand, .Syntax = "<Command Name> -to <New Name>"},
    {.Name = "delete_command", .CliId = 30, .Handler = &T::CmdDeleteCommand, .Syntax = "<Command Name>"},
    {.Name = "validate_report", .CliId = 34, .Handler = &T::CmdValidateReport, .Syntax = "<QRP Report File Name>"},
    {.Name = "execute_tests", .CliId = 32, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkTestRunner, &TRV_HbkTestRunner::CmdExecuteTests>,
     .Syntax = "<XML Tests File Name> -setups <XML Setups FileName>"},
    {.Name = "sync_test", .CliId = 42, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkCopyTest, &TRV_HbkCopyTest::CmdSyncTest>},
    {.Name = "sync_test_ex", .CliId = 43, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkCopyTest, &TRV_HbkCopyTest::CmdSyncTestEx>},
    {.Name = "copy_test", .CliId = 44, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkCopyTest, &TRV_HbkCopyTest::CmdCopyTest>},
    {.Name = "copy_test_ex", .CliId = 45, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkCopyTest, &TRV_HbkCopyTest::CmdCopyTestEx>},
    {.Name = "compare", .CliId = 46, .SavedType = TRV_CMD_COMPARE, .Handler = &T::CmdCompare,
     .Load = &LoadWith<TRV_HbkCompareRunner, &TRV_HbkCompareRunner::ExecuteCompareCommand>,
     .Texts = &TRV_HbkCompareRunner::kReportTexts,
     .Syntax = "-source <Source Directory> -dest <Destination Directory>", .Usage = SOURCE_DEST | 0x211},
    {.Name = "compare_test", .CliId = 47, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_TestCmp, &TRV_TestCmp::ExecuteTests>},
    {.Name = "rtsync", .CliId = 48, .SavedType = TRV_CMD_RTSYNC,
     .Run = &RunWith<TRV_HbkRtsRunner, &TRV_HbkRtsRunner::CmdRtsync>,
     .Load = &LoadWith<TRV_HbkRtsRunner, &TRV_HbkRtsRunner::ExecuteRtsyncCommand>,
     .Syntax = "-source <Source Directory> -dest <Destination Directory>", .Usage = SOURCE_DEST},
    {.Name = "compress", .CliId = 52, .SavedType = TRV_CMD_ZIP, .Handler = &T::CmdCompress,
     .Load = &LoadWith<TRV_HbkZipRunner, &TRV_HbkZipRunner::ExecuteCompressCommand>,
     .Syntax = S1 " -dest <Destination File or Directory>", .Usage = INPUTS_DEST | 0x218},
    {.Name = "scan_dups", .CliId = 54, .Handler = &T::CmdSignatureScan, .Syntax = S1 " -data <Data Directory>",
     .Usage = INPUTS | 0x21E},
    {.Name = "server_execute_tests", .CliId = 100, .Flags = TEST_RUN,
     .Run = &RunWith<TRV_HbkTestRunner, &TRV_HbkTestRunner::CmdServerExecuteTests>},
    {.Name = "server_api_tests", .CliId = 118, .Flags = TEST_RUN, .Run = RunServerApiTests},
    {.Name = "server_status", .CliId = 101, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_status", .CliId = 101, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_commands", .CliId = 102, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_export_commands", .CliId = 103, .Run = RunServer, .Syntax = "-dest <Destination Directory> " SRV},
    {.Name = "server_export_command", .CliId = 104, .Run = RunServer, .Syntax = "<Command Name> -xml <XML File Name> " SRV},
    {.Name = "server_import_commands", .CliId = 105, .Run = RunServer, .Syntax = "-source <Commands Directory> " SRV},
    {.Name = "server_import_command", .CliId = 106, .Run = RunServer, .Syntax = "-xml <XML File Name> " SRV},
    {.Name = "server_rename_command", .CliId = 107, .Run = RunServer, .Syntax = "<Command Name> -to <New Command Name> " SRV},
    {.Name = "server_delete_command", .CliId = 108, .Run = RunServer, .Syntax = "<Command Name> [ -id <Command ID> ] " SRV},
    {.Name = "server_execute", .CliId = 109,
     .Run = &RunWith<TRV_HbkServerTaskRunner, &TRV_HbkServerTaskRunner::CmdServerExecute>,
     .Syntax = "<Command Name or Command File> " SRV, .Usage = OPTIONS},
    {.Name = "server_show_tasks", .CliId = 110, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_task_status", .CliId = 111, .Run = RunServer, .Syntax = "-task <Task ID> " SRV},
    {.Name = "server_pause_task", .CliId = 112, .Run = RunServer, .Syntax = "-task <Task ID> " SRV},
    {.Name = "server_resume_task", .CliId = 113, .Run = RunServer, .Syntax = "-task <Task ID> " SRV},
    {.Name = "server_stop_task", .CliId = 114, .Run = RunServer, .Syntax = "-task <Task ID> " SRV},
    {.Name = "server_stop_all", .CliId = 115, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_delete_task", .CliId = 116, .Run = RunServer, .Syntax = "-task <Task ID> " SRV},
    {.Name = "server_delete_all", .CliId = 117, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_periodic_jobs", .CliId = 119, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_enable_periodic_job", .CliId = 120, .Run = RunServer, .Syntax = "<Periodic Job Name> " SRV},
    {.Name = "server_disable_periodic_job", .CliId = 121, .Run = RunServer, .Syntax = "<Periodic Job Name> " SRV},
    {.Name = "server_enable_all_jobs", .CliId = 122, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_disable_all_jobs", .CliId = 123, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_delete_periodic_job", .CliId = 124, .Run = RunServer, .Syntax = "<Periodic Job Name> " SRV},
    {.Name = "server_delete_all_jobs", .CliId = 125, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_batch_execute", .CliId = 126,
     .Run = &RunWith<TRV_HbkServerTaskRunner, &TRV_HbkServerTaskRunner::CmdServerBatchExecute>,
     .Syntax = "-command <Command Name> -server <HostName1;HostName2;HostNameX> " SRV},
    {.Name = "server_batch_execute_test", .CliId = 127, .Flags = HIDDEN,
     .Run = &RunWith<TRV_HbkServerTaskRunner, &TRV_HbkServerTaskRunner::CmdServerBatchExecuteTest>,
     .Syntax = "-command <Command Name> -server <HostName1;HostName2;HostNameX> [ -i <Runs> ] " SRV},
    {.Name = "server_map_network_share", .CliId = 128, .Run = RunServer, .Syntax = "-share_name <Network Share> [ -drive_letter <Mount Name> -share_user <User Name> -share_password <Password> ] " SRV},
    {.Name = "server_analyze_hosts", .CliId = 129,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdAnalyzeHosts>,
     .Syntax = "[ -save_pdf_report <PDF File Name> ] " SRV},
    {.Name = "server_analyze_users", .CliId = 130,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdAnalyzeUsers>,
     .Syntax = "[ -save_pdf_report <PDF File Name> ] " SRV},
    {.Name = "server_export_config", .CliId = 131, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_import_config", .CliId = 132, .Run = RunServer, .Syntax = "<Configuration File> " SRV},
    {.Name = "server_set_read_only_mode", .CliId = 133, .Run = RunServer, .Syntax = "<0 | 1> " SRV},
    {.Name = "server_check_client_permissions", .CliId = 134, .Run = RunServer, .Syntax = "[ -reports <0 | 1> -operations <0 | 1> ] " SRV},
    {.Name = "server_show_reports", .CliId = 135,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdShowReports>, .Syntax = "" SRV},
    {.Name = "server_export_reports", .CliId = 136,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdExportReports>,
     .Syntax = "-reports_dir <Directory> " SRV},
    {.Name = "server_import_reports", .CliId = 137,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdImportReports>,
     .Syntax = "-reports_dir <Directory> " SRV},
    {.Name = "server_send_reports", .CliId = 138,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdSendReports>,
     .Syntax = "-dest_host <Host Name> " SRV},
    {.Name = "server_delete_report", .CliId = 154,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdDeleteReport>,
     .Syntax = "-id <Report ID> " SRV},
    {.Name = "server_delete_reports", .CliId = 139,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdDeleteReports>, .Syntax = "" SRV},
    {.Name = "server_delete_old_reports", .CliId = 155,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdDeleteOldReports>, .Syntax = "" SRV},
    {.Name = "server_archive_reports", .CliId = 156,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdArchiveReports>,
     .Syntax = "-reports_dir <Directory> " SRV},
    {.Name = "server_archive_old_reports", .CliId = 157,
     .Run = &RunWith<TRV_HbkServerReportRunner, &TRV_HbkServerReportRunner::CmdArchiveOldReports>,
     .Syntax = "-reports_dir <Directory> " SRV},
    {.Name = "server_show_users", .CliId = 140, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_add_user", .CliId = 141, .Run = RunServer, .Syntax = "-user_name <User Name> -user_password <Password> " SRV},
    {.Name = "server_delete_user", .CliId = 142, .Run = RunServer, .Syntax = "-user_name <User Name> " SRV},
    {.Name = "server_delete_all_users", .CliId = 143, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_tika_status", .CliId = 147, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_tika_services", .CliId = 148, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_tika_clients", .CliId = 149, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_tika_requests", .CliId = 150, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_space_monitors", .CliId = 151, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_space_monitors_status", .CliId = 152, .Run = RunServer, .Syntax = "" SRV},
    {.Name = "server_show_space_monitor", .CliId = 153, .Run = RunServer, .Syntax = "[ <Monitor ID> ] " SRV},
    // The saved command types that have no command-line command: organize,
    // the disk cleanup scan, the command group and the compression preview.
    {.SavedType = TRV_CMD_ORGANIZE,
     .Load = &LoadWith<TRV_HbkOrganizeRunner, &TRV_HbkOrganizeRunner::ExecuteOrganizeCommand>},
    {.SavedType = TRV_CMD_CLEANER_SCAN,
     .Load = &LoadWith<TRV_HbkCleanupRunner, &TRV_HbkCleanupRunner::ExecuteCleanupCommand>},
    {.SavedType = TRV_CMD_GROUP,
     .Load = &LoadWith<TRV_HbkCommandRunner, &TRV_HbkCommandRunner::ExecuteCommandGroup>},
    {.SavedType = TRV_CMD_PZIP,
     .Load = &LoadWith<TRV_HbkZipRunner, &TRV_HbkZipRunner::LoadCompressionPreviewCommand>,
     .Texts = &TRV_HbkZipRunner::kPreviewTexts},
};

#undef S1
#undef S4
#undef SRV

}  // namespace

std::span<const TRV_HbkCommandSpec> TRV_HbkCommandTable::Rows()
{
    return kRows;
}

const TRV_HbkCommandSpec* TRV_HbkCommandTable::FindByName(const char* name)
{
    for (const TRV_HbkCommandSpec& row : kRows) {
        if (row.Name && name && strcmp(row.Name, name) == 0)
            return &row;
    }
    return nullptr;
}

const TRV_HbkCommandSpec* TRV_HbkCommandTable::FindByCliId(uint32_t id)
{
    for (const TRV_HbkCommandSpec& row : kRows) {
        if (row.Name && row.CliId == id)
            return &row;
    }
    return nullptr;
}

const TRV_HbkCommandSpec* TRV_HbkCommandTable::FindBySavedType(uint32_t type)
{
    for (const TRV_HbkCommandSpec& row : kRows) {
        if (type != TRV_HBK_CMD_NONE && row.SavedType == type)
            return &row;
    }
    return nullptr;
}

TRV_HbkCmdHandler TRV_HbkCommandTable::HandlerOf(const TRV_HbkCommandSpec& row)
{
    if (row.Handler)
        return row.Handler;
    if (row.Run)
        return &TRV_HbkTool::CmdRunFunction;
    if (row.Flags & TRV_HBK_CMD_NO_SERVER)
        return &TRV_HbkTool::CmdServerNotBuilt;
    if (row.Flags & TRV_HBK_CMD_NO_SELF_TEST)
        return &TRV_HbkTool::CmdSelfTestNotBuilt;
    return &TRV_HbkTool::CmdEngineNotBuilt;
}

const char* TRV_HbkCommandTable::ReportWord(uint32_t cliId)
{
    const TRV_HbkCommandSpec* row = FindByCliId(cliId);
    return row && row->Texts ? row->Texts->Word : "[Operation]";
}
