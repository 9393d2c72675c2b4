#include "tool/TRV_HbkTool.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cmdfiles/TRV_HbkCommandAdmin.h"
#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "help/TRV_HbkUsage.h"
#include "runners/TRV_HbkSpaceRunner.h"

namespace {

constexpr uint32_t kInputListLine = TRV_MAX_PATH;

// One row of the command table.
struct CommandRow {
    const char* Name;
    uint32_t Id;
    int Hidden;
    TRV_HbkCmdHandler Handler;
};

}  // namespace

TRV_HbkTool::TRV_HbkTool()
    : m_Config(0xFFFFFFFFu), m_Params("Params", nullptr), m_UserConfig(&m_Config, &m_Params), m_Context(this)
{
    m_Valid = 1;
}

TRV_HbkTool::~TRV_HbkTool()
{
    ClearCommands();
}

const char* TRV_HbkTool::GetProductName() const
{
    return TRV_HbkGetProductName(m_Config.GetProductType());
}

const char* TRV_HbkTool::GetBuildDate()
{
    return __DATE__;
}

int TRV_HbkTool::HasOption(const char* name) const
{
    return m_Params.IsFieldExists(name) ? 1 : 0;
}

std::string TRV_HbkTool::GetOption(const char* name, uint32_t capacity) const
{
    const char* value = m_Params.IsFieldExists(name) ? m_Params.GetField(name) : nullptr;
    std::string text = value ? value : "";
    if (capacity && text.size() > capacity - 1)
        text.resize(capacity - 1);
    return text;
}

int TRV_HbkTool::LoadConfigurations()
{
    // The product configuration: its file when one is installed, else the
    // embedded defaults.
    uint32_t error = 0;
    if (m_Config.Init(TRV_HBK_TOOL_NAME) && TRV_IsFileExists(m_Config.GetConfigFileName())) {
        if (!m_Config.LoadConfig(&error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load product configuration (ERR:%lu)",
                       static_cast<unsigned long>(error));
            return 0;
        }
    }
    if (m_Config.GetProductType() < TRV_HBK_PRODUCT_FIRST || m_Config.GetProductType() > TRV_HBK_PRODUCT_LAST)
        m_Config.SetProductType(TRV_HBK_TOOL_DEFAULT_PRODUCT);
    if (!m_UserConfig.Init(nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to init user configuration.");
        return 0;
    }
    if (!m_UserConfig.LoadConfig()) {
        if (!m_UserConfig.Init(nullptr) || !m_UserConfig.InitDefConfig() || !m_UserConfig.SaveConfig()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to reset user configuration.");
            return 0;
        }
    }
    return 1;
}

int TRV_HbkTool::Init(int argc, const char* const* argv)
{
    if (!LoadConfigurations())
        return 0;
    if (!RegisterCommands())
        return 0;
    if (!ParseCommandLine(argc, argv)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s v%s (%s)", GetProductName(), TRV_HBK_TOOL_VERSION, GetBuildDate());
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command line.");
        TRV_REPORT(TRV_LEVEL_ERROR, "Use 'harbrook -help' for command line syntax.");
        return 0;
    }
    m_Context.GetParams()->SetContent(&m_Params);
    m_Context.SaveCommandLineInputs();
    if (!HasOption("quiet"))
        printf("\n%s v%s (%s)\n\n", GetProductName(), TRV_HBK_TOOL_VERSION, GetBuildDate());
    fflush(stdout);
    return 1;
}

int TRV_HbkTool::Run()
{
    if (HasOption("help") || HasOption("-help")) {
        ShowUsage();
        return 1;
    }
    if (HasOption("v") || HasOption("V"))
        return 1;
    if (HasOption("input_list")) {
        if (!LoadInputList(m_Context.GetInputDirs(), m_Context.GetInputFiles()))
            return 0;
        m_Context.SaveCommandLineInputs();
    }
    if (m_Params.GetFieldCount() == 0) {
        printf("The command line is invalid.\n\n");
        printf("Type 'harbrook -help' for the command line usage information.\n\n");
        return 0;
    }
    TRV_Field* first = nullptr;
    if (!m_Params.GetFieldByIndex(0, &first) || !first)
        return 0;
    m_CommandName = first->GetName() ? first->GetName() : "";
    TRV_HbkCmd* command = nullptr;
    if (!m_Commands.GetItem(m_CommandName.c_str(), &command) || !command) {
        printf("Invalid command name - '%s'\n\n", m_CommandName.c_str());
        printf("Use 'harbrook -help' for command line syntax.\n\n");
        return 0;
    }
    int result = (this->*command->GetHandler())();
    fflush(stdout);
    return result ? 1 : 0;
}

// ---- command table

void TRV_HbkTool::ClearCommands()
{
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Commands.Clear();
}

int TRV_HbkTool::RegisterCommand(const char* name, TRV_HbkCmdHandler handler, uint32_t id, int hidden)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: command name is missing.");
        return 0;
    }
    if (m_Commands.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Duplicate command name - %s", name);
        return 0;
    }
    auto* command = new (std::nothrow) TRV_HbkCmd();
    if (!command || !command->IsValid()) {
        delete command;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Cannot create command object");
        return 0;
    }
    command->SetName(name);
    command->SetHandler(handler);
    command->SetId(id);
    command->SetHidden(hidden);
    if (!m_Commands.AddItemToTail(command, command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::RegisterCommand: Unable to register command - %s", name);
        delete command;
        return 0;
    }
    return 1;
}

int TRV_HbkTool::RegisterCommands()
{
    ClearCommands();
    using T = TRV_HbkTool;
    const TRV_HbkCmdHandler engine = &T::CmdEngineNotBuilt;
    const TRV_HbkCmdHandler server = &T::CmdServerNotBuilt;
    const TRV_HbkCmdHandler selfTest = &T::CmdSelfTestNotBuilt;
    const CommandRow rows[] = {
        {"classify", 0, 0, engine},
        {"analyze", 1, 0, &T::CmdSpaceAnalysis},
        {"duplicates", 2, 0, engine},
        {"attributes", 33, 0, engine},
        {"scopy", 35, 0, engine},
        {"ssync", 37, 0, engine},
        {"ssync_test", 38, 1, selfTest},
        {"hash", 5, 0, engine},
        {"perf", 39, 0, engine},
        {"fim_update", 3, 0, engine},
        {"fim_verify", 4, 0, engine},
        {"sync", 6, 0, engine},
        {"copy", 7, 0, engine},
        {"move", 8, 0, engine},
        {"delete", 9, 0, engine},
        {"search", 10, 0, engine},
        {"monitor", 12, 0, engine},
        {"execute", 13, 0, &T::CmdExecute},
        {"batch_execute", 49, 0, &T::CmdBatchExecute},
        {"show_plugin", 40, 0, &T::CmdShowPlugin},
        {"show_plugin_class_list", 41, 0, &T::CmdShowPluginClassList},
        {"export_plugin", 14, 0, &T::CmdPluginNoOp},
        {"validate_plugin", 15, 0, &T::CmdPluginNoOp},
        {"import_plugin", 16, 0, &T::CmdPluginNoOp},
        {"update_plugin", 17, 0, &T::CmdPluginNoOp},
        {"delete_plugin", 18, 0, &T::CmdPluginNoOp},
        {"list_plugins", 19, 0, &T::CmdPluginNoOp},
        {"export_config", 20, 0, &T::CmdExportConfig},
        {"import_config", 21, 0, &T::CmdImportConfig},
        {"list_commands", 22, 0, &T::CmdListCommands},
        {"export_command", 23, 0, &T::CmdExportCommand},
        {"export_commands", 24, 0, &T::CmdExportCommands},
        {"import_command", 25, 0, &T::CmdImportCommand},
        {"validate_command", 27, 0, &T::CmdValidateCommand},
        {"validate_commands", 28, 0, &T::CmdValidateCommands},
        {"rename_command", 29, 0, &T::CmdRenameCommand},
        {"delete_command", 30, 0, &T::CmdDeleteCommand},
        {"validate_report", 34, 0, &T::CmdValidateReport},
        {"execute_tests", 32, 1, selfTest},
        {"sync_test", 42, 1, selfTest},
        {"sync_test_ex", 43, 1, selfTest},
        {"copy_test", 44, 1, selfTest},
        {"copy_test_ex", 45, 1, selfTest},
        {"compare", 46, 0, engine},
        {"compare_test", 47, 1, selfTest},
        {"rtsync", 48, 0, engine},
        {"compress", 52, 0, engine},
        {"scan_dups", 54, 0, engine},
        {"server_execute_tests", 100, 1, selfTest},
        {"server_api_tests", 118, 1, selfTest},
        {"server_status", 101, 0, server},
        {"server_show_status", 101, 0, server},
        {"server_show_commands", 102, 0, server},
        {"server_export_commands", 103, 0, server},
        {"server_export_command", 104, 0, server},
        {"server_import_commands", 105, 0, server},
        {"server_import_command", 106, 0, server},
        {"server_rename_command", 107, 0, server},
        {"server_delete_command", 108, 0, server},
        {"server_execute", 109, 0, server},
        {"server_show_tasks", 110, 0, server},
        {"server_task_status", 111, 0, server},
        {"server_pause_task", 112, 0, server},
        {"server_resume_task", 113, 0, server},
        {"server_stop_task", 114, 0, server},
        {"server_stop_all", 115, 0, server},
        {"server_delete_task", 116, 0, server},
        {"server_delete_all", 117, 0, server},
        {"server_show_periodic_jobs", 119, 0, server},
        {"server_enable_periodic_job", 120, 0, server},
        {"server_disable_periodic_job", 121, 0, server},
        {"server_enable_all_jobs", 122, 0, server},
        {"server_disable_all_jobs", 123, 0, server},
        {"server_delete_periodic_job", 124, 0, server},
        {"server_delete_all_jobs", 125, 0, server},
        {"server_batch_execute", 126, 0, server},
        {"server_batch_execute_test", 127, 1, server},
        {"server_map_network_share", 128, 0, server},
        {"server_analyze_hosts", 129, 0, server},
        {"server_analyze_users", 130, 0, server},
        {"server_export_config", 131, 0, server},
        {"server_import_config", 132, 0, server},
        {"server_set_read_only_mode", 133, 0, server},
        {"server_check_client_permissions", 134, 0, server},
        {"server_show_reports", 135, 0, server},
        {"server_export_reports", 136, 0, server},
        {"server_import_reports", 137, 0, server},
        {"server_send_reports", 138, 0, server},
        {"server_delete_report", 154, 0, server},
        {"server_delete_reports", 139, 0, server},
        {"server_delete_old_reports", 155, 0, server},
        {"server_archive_reports", 156, 0, server},
        {"server_archive_old_reports", 157, 0, server},
        {"server_show_users", 140, 0, server},
        {"server_add_user", 141, 0, server},
        {"server_delete_user", 142, 0, server},
        {"server_delete_all_users", 143, 0, server},
        {"server_tika_status", 147, 0, server},
        {"server_tika_services", 148, 0, server},
        {"server_tika_clients", 149, 0, server},
        {"server_tika_requests", 150, 0, server},
        {"server_show_space_monitors", 151, 0, server},
        {"server_show_space_monitors_status", 152, 0, server},
        {"server_show_space_monitor", 153, 0, server},
    };
    for (const CommandRow& row : rows) {
        if (!RegisterCommand(row.Name, row.Handler, row.Id, row.Hidden))
            return 0;
    }
    return 1;
}

void TRV_HbkTool::BuildCommandsSyntax()
{
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next)
        TRV_HbkUsage::BuildCommandSyntax(node->m_Item);
}

void TRV_HbkTool::ShowUsage()
{
    std::string value = HasOption("help") ? GetOption("help", TRV_MAX_NAME) : GetOption("-help", TRV_MAX_NAME);
    if (value.empty()) {
        BuildCommandsSyntax();
        printf("Commands:\n\n");
        for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
            if (!node->m_Item->IsHidden())
                printf("%s -%s %s\n", TRV_HBK_TOOL_NAME, node->m_Item->GetName(), node->m_Item->GetSyntax());
        }
        printf("\nFor detailed command line usage type: %s -help <CommandName>\n\n", TRV_HBK_TOOL_NAME);
        return;
    }
    TRV_HbkCmd* command = nullptr;
    if (m_Commands.GetItem(value.c_str(), &command) && command) {
        TRV_HbkUsage::BuildCommandSyntax(command);
        TRV_HbkUsage::BuildCommandUsage(command);
        printf("\nCommand Line Syntax:\n\n\n");
        printf("%s -%s %s\n", TRV_HBK_TOOL_NAME, command->GetName(), command->GetSyntax());
        printf("%s", command->GetUsageText().c_str());
        return;
    }
    printf("Invalid command name - %s\n", value.c_str());
}

// ---- command line

int TRV_HbkTool::ParseCommandLine(int argc, const char* const* argv)
{
    enum class Mode { None, Dir, File, Value };
    Mode mode = Mode::None;
    std::string current;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        if (argument[0] == '-') {
            const char* name = argument + 1;
            if (strcmp(name, "dir") == 0) {
                mode = Mode::Dir;
            } else if (strcmp(name, "file") == 0) {
                mode = Mode::File;
            } else {
                mode = Mode::Value;
                current = name;
                if (!m_Params.IsFieldExists(name))
                    m_Params.AddField(name, "", 1);
                if (!m_Params.IsFieldExists(name)) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::ParseCommandLine: Internal error (ERR:1123)");
                    return 0;
                }
            }
            continue;
        }
        char path[TRV_MAX_PATH];
        switch (mode) {
        case Mode::Value:
        {
            TRV_Field* field = nullptr;
            if (!m_Params.GetFieldByName(current.c_str(), &field) || !field || !field->SetValue(argument))
                return 0;
            break;
        }
        case Mode::Dir:
            // Inputs are taken in their absolute, canonical form.
            if (!TRV_GetAbsolutePath(argument, path, sizeof(path)) || !m_Context.AddInputDir(path))
                return 0;
            break;
        case Mode::File:
            if (!TRV_GetAbsolutePath(argument, path, sizeof(path)) || !m_Context.AddInputFile(path))
                return 0;
            break;
        case Mode::None:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkTool::ParseCommandLine: Internal error (1125)");
            return 0;
        }
    }
    return 1;
}

int TRV_HbkTool::LoadInputList(TRV_List<uint32_t>* directories, TRV_List<uint32_t>* files)
{
    std::string name = GetOption("input_list", TRV_MAX_PATH);
    if (name.empty()) {
        printf("Input list file name is missing.\n");
        return 0;
    }
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(name.c_str(), TRV_FILE_OPEN_READ, &error)) {
        printf("Unable to open input list file - %s", name.c_str());
        return 0;
    }
    printf("Loading input list from - %s ...\n\n", name.c_str());
    char line[kInputListLine];
    int result = 1;
    while (file.ReadString(line, sizeof(line), &error)) {
        size_t length = strlen(line);
        // A list written on another system may end its lines with "\r".
        while (length && (line[length - 1] == '\r' || line[length - 1] == '\n'))
            line[--length] = '\0';
        if (!length)
            continue;
        char path[TRV_MAX_PATH];
        bool absolute = TRV_GetAbsolutePath(line, path, sizeof(path));
        if (absolute && TRV_IsFileExists(path)) {
            files->AddItemToTail(0u, path);
        } else if (absolute && TRV_IsDirExists(path)) {
            directories->AddItemToTail(0u, path);
        } else {
            printf("Invalid input - %s\n", line);
            result = 0;
            break;
        }
    }
    file.Close();
    return result;
}

// ---- handlers

int TRV_HbkTool::CmdSpaceAnalysis()
{
    return TRV_HbkSpaceRunner(this).CmdSpaceAnalysis();
}

int TRV_HbkTool::CmdExecute()
{
    return TRV_HbkCommandRunner(this).CmdExecute();
}

int TRV_HbkTool::CmdBatchExecute()
{
    return TRV_HbkCommandRunner(this).CmdBatchExecute();
}

int TRV_HbkTool::CmdListCommands()
{
    return TRV_HbkCommandAdmin(this).CmdListCommands();
}

int TRV_HbkTool::CmdExportCommand()
{
    return TRV_HbkCommandAdmin(this).CmdExportCommand();
}

int TRV_HbkTool::CmdExportCommands()
{
    return TRV_HbkCommandAdmin(this).CmdExportCommands();
}

int TRV_HbkTool::CmdImportCommand()
{
    return TRV_HbkCommandAdmin(this).CmdImportCommand();
}

int TRV_HbkTool::CmdValidateCommand()
{
    return TRV_HbkCommandAdmin(this).CmdValidateCommand();
}

int TRV_HbkTool::CmdValidateCommands()
{
    return TRV_HbkCommandAdmin(this).CmdValidateCommands();
}

int TRV_HbkTool::CmdRenameCommand()
{
    return TRV_HbkCommandAdmin(this).CmdRenameCommand();
}

int TRV_HbkTool::CmdDeleteCommand()
{
    return TRV_HbkCommandAdmin(this).CmdDeleteCommand();
}

int TRV_HbkTool::CmdExportConfig()
{
    return TRV_HbkCommandAdmin(this).CmdExportConfig();
}

int TRV_HbkTool::CmdImportConfig()
{
    return TRV_HbkCommandAdmin(this).CmdImportConfig();
}

int TRV_HbkTool::CmdShowPlugin()
{
    return TRV_HbkCommandAdmin(this).CmdShowPlugin(0);
}

int TRV_HbkTool::CmdShowPluginClassList()
{
    return TRV_HbkCommandAdmin(this).CmdShowPlugin(1);
}

int TRV_HbkTool::CmdPluginNoOp()
{
    return 1;
}

int TRV_HbkTool::CmdValidateReport()
{
    return TRV_HbkCommandAdmin(this).CmdValidateReport();
}

int TRV_HbkTool::CmdEngineNotBuilt()
{
    printf("The command '-%s' is not available: its engine is not built in this version of harbrook.\n\n",
           m_CommandName.c_str());
    return 0;
}

int TRV_HbkTool::CmdServerNotBuilt()
{
    printf("The command '-%s' is not available: the server interface is not built in this version of harbrook.\n\n",
           m_CommandName.c_str());
    return 0;
}

int TRV_HbkTool::CmdSelfTestNotBuilt()
{
    printf("The command '-%s' is not available: the self-test suite is not built in this version of harbrook.\n\n",
           m_CommandName.c_str());
    return 0;
}
