#include "tool/TRV_HbkCommandTable.h"

#include <cstring>

#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "runners/TRV_HbkClsRunner.h"
#include "runners/TRV_HbkDupRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkSearchRunner.h"
#include "runners/TRV_HbkSpaceRunner.h"
#include "tool/TRV_HbkTool.h"

namespace {

using T = TRV_HbkTool;

// The command-file loaders.
int LoadSpaceAnalysis(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkSpaceRunner(tool).LoadSpaceAnalysisCommand(context, command);
}

int LoadDuplicates(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkDupRunner(tool).LoadDuplicatesCommand(context, command);
}

int LoadClassify(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkClsRunner(tool).LoadClassifyCommand(context, command);
}

int LoadSearch(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkSearchRunner(tool).LoadSearchCommand(context, command);
}

int LoadGroup(TRV_HbkTool* tool, TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkCommandRunner(tool).ExecuteCommandGroup(context, command);
}

constexpr uint32_t NONE = TRV_HBK_CMD_NONE;
constexpr uint32_t HIDDEN = TRV_HBK_CMD_HIDDEN;
constexpr uint32_t NETWORK = TRV_HBK_CMD_NETWORK_INPUTS;
constexpr uint32_t NO_INPUTS = TRV_HBK_CMD_NO_INPUTS;
constexpr uint32_t ENGINE = TRV_HBK_CMD_NOT_BUILT;
constexpr uint32_t SERVER = TRV_HBK_CMD_NO_SERVER;
constexpr uint32_t SELF_TEST = TRV_HBK_CMD_NO_SELF_TEST | TRV_HBK_CMD_HIDDEN;
constexpr uint32_t SAVED = TRV_HBK_CMD_RUNS_SAVED;

// name, command-line id, saved type, flags, handler, function, loader, report texts
const TRV_HbkCommandSpec kRows[] = {
    {"classify", 0, 2, NETWORK, &T::CmdClassify, nullptr, LoadClassify, &TRV_HbkClsRunner::kReportTexts},
    {"analyze", 1, 3, NETWORK, &T::CmdSpaceAnalysis, nullptr, LoadSpaceAnalysis, &TRV_HbkSpaceRunner::kReportTexts},
    {"duplicates", 2, 4, NETWORK, &T::CmdDuplicates, nullptr, LoadDuplicates, &TRV_HbkDupRunner::kReportTexts},
    {"attributes", 33, 17, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"scopy", 35, 18, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"ssync", 37, 19, ENGINE | NO_INPUTS, nullptr, nullptr, nullptr, nullptr},
    {"ssync_test", 38, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"hash", 5, 5, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"perf", 39, NONE, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"fim_update", 3, 14, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"fim_verify", 4, 14, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"sync", 6, 9, ENGINE | NO_INPUTS, nullptr, nullptr, nullptr, nullptr},
    {"copy", 7, 6, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"move", 8, 7, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"delete", 9, 8, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"search", 10, 0, 0, &T::CmdSearch, nullptr, LoadSearch, &TRV_HbkSearchRunner::kReportTexts},
    {"monitor", 12, 10, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"execute", 13, NONE, SAVED, &T::CmdExecute, nullptr, nullptr, nullptr},
    {"batch_execute", 49, NONE, SAVED, &T::CmdBatchExecute, nullptr, nullptr, nullptr},
    {"show_plugin", 40, NONE, 0, &T::CmdShowPlugin, nullptr, nullptr, nullptr},
    {"show_plugin_class_list", 41, NONE, 0, &T::CmdShowPluginClassList, nullptr, nullptr, nullptr},
    {"export_plugin", 14, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"validate_plugin", 15, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"import_plugin", 16, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"update_plugin", 17, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"delete_plugin", 18, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"list_plugins", 19, NONE, 0, &T::CmdPlugin, nullptr, nullptr, nullptr},
    {"export_config", 20, NONE, 0, &T::CmdExportConfig, nullptr, nullptr, nullptr},
    {"import_config", 21, NONE, 0, &T::CmdImportConfig, nullptr, nullptr, nullptr},
    {"list_commands", 22, NONE, 0, &T::CmdListCommands, nullptr, nullptr, nullptr},
    {"export_command", 23, NONE, 0, &T::CmdExportCommand, nullptr, nullptr, nullptr},
    {"export_commands", 24, NONE, 0, &T::CmdExportCommands, nullptr, nullptr, nullptr},
    {"import_command", 25, NONE, 0, &T::CmdImportCommand, nullptr, nullptr, nullptr},
    {"validate_command", 27, NONE, 0, &T::CmdValidateCommand, nullptr, nullptr, nullptr},
    {"validate_commands", 28, NONE, 0, &T::CmdValidateCommands, nullptr, nullptr, nullptr},
    {"rename_command", 29, NONE, 0, &T::CmdRenameCommand, nullptr, nullptr, nullptr},
    {"delete_command", 30, NONE, 0, &T::CmdDeleteCommand, nullptr, nullptr, nullptr},
    {"validate_report", 34, NONE, 0, &T::CmdValidateReport, nullptr, nullptr, nullptr},
    {"execute_tests", 32, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"sync_test", 42, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"sync_test_ex", 43, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"copy_test", 44, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"copy_test_ex", 45, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"compare", 46, 22, ENGINE | NO_INPUTS, nullptr, nullptr, nullptr, nullptr},
    {"compare_test", 47, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"rtsync", 48, 23, ENGINE | NO_INPUTS, nullptr, nullptr, nullptr, nullptr},
    {"compress", 52, 25, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"scan_dups", 54, NONE, ENGINE, nullptr, nullptr, nullptr, nullptr},
    {"server_execute_tests", 100, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"server_api_tests", 118, NONE, SELF_TEST, nullptr, nullptr, nullptr, nullptr},
    {"server_status", 101, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_status", 101, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_commands", 102, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_export_commands", 103, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_export_command", 104, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_import_commands", 105, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_import_command", 106, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_rename_command", 107, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_command", 108, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_execute", 109, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_tasks", 110, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_task_status", 111, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_pause_task", 112, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_resume_task", 113, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_stop_task", 114, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_stop_all", 115, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_task", 116, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_all", 117, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_periodic_jobs", 119, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_enable_periodic_job", 120, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_disable_periodic_job", 121, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_enable_all_jobs", 122, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_disable_all_jobs", 123, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_periodic_job", 124, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_all_jobs", 125, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_batch_execute", 126, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_batch_execute_test", 127, NONE, SERVER | HIDDEN, nullptr, nullptr, nullptr, nullptr},
    {"server_map_network_share", 128, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_analyze_hosts", 129, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_analyze_users", 130, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_export_config", 131, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_import_config", 132, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_set_read_only_mode", 133, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_check_client_permissions", 134, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_reports", 135, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_export_reports", 136, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_import_reports", 137, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_send_reports", 138, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_report", 154, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_reports", 139, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_old_reports", 155, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_archive_reports", 156, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_archive_old_reports", 157, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_users", 140, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_add_user", 141, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_user", 142, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_delete_all_users", 143, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_tika_status", 147, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_tika_services", 148, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_tika_clients", 149, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_tika_requests", 150, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_space_monitors", 151, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_space_monitors_status", 152, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    {"server_show_space_monitor", 153, NONE, SERVER, nullptr, nullptr, nullptr, nullptr},
    // Saved command types without a command of their own.
    {nullptr, NONE, 1, ENGINE, nullptr, nullptr, nullptr, nullptr},               // organize
    {nullptr, NONE, 21, NO_INPUTS, nullptr, nullptr, LoadGroup, nullptr},         // command group
    {nullptr, NONE, 24, ENGINE, nullptr, nullptr, nullptr, nullptr},              // compression preview
};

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
