#include "runners/TRV_HbkFimRunner.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileSystem.h"
#include "integrity/TRV_FimActionCtrl.h"
#include "integrity/TRV_FimManager.h"
#include "integrity/export/TRV_FimReporter.h"
#include "options/TRV_ProcessOptions.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_FimOperation.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

// A copy of an input list: the paths are the nodes' names.
void CopyInputs(const TRV_List<uint32_t>* source, TRV_List<uint32_t>* destination)
{
    destination->Clear();
    for (auto* node = source->GetHead(); node; node = node->m_Next) {
        if (node->m_Name)
            destination->AddItemToTail(node->m_Item, node->m_Name);
    }
}

int HasAnyInput(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files)
{
    return (dirs && dirs->Count()) || (files && files->Count());
}

// 1 when the command has an action that is switched on.
int HasEnabledActions(const TRV_FimOperation* operation)
{
    for (auto* node = operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable())
            return 1;
    }
    return 0;
}

}  // namespace

const TRV_HbkReportTexts TRV_HbkFimRunner::kReportTexts = {
    TRV_FIM_REPORT_FILE_KIND,
    "\nSaving File Integrity Report ...\n",
    "\nFile Integrity Report Saved To:\n\n%s\n\n",
    5,
    0,
};

void TRV_HbkFimRunner::WaitForFim(TRV_FimManager* manager)
{
    const bool quietProgress = !TRV_ConsoleKeyboard::IsOutputTerminal();
    TRV_HbkRunFrame::WatchProgress(manager, quietProgress);
    manager->UpdateStatusString();
    printf("%s\n\n", manager->GetStatusString().c_str());
    fflush(stdout);
}

int TRV_HbkFimRunner::CmdFimUpdate()
{
    const std::string name = m_Tool->GetOption("fim_update", TRV_MAX_NAME);
    if (name.empty()) {
        printf("No command name specified.\n");
        return 0;
    }
    TRV_HbkConfigUser* user = m_Tool->GetUserConfig();
    TRV_CommandList* list = user->GetCommandList();
    TRV_HbkContext* context = m_Tool->GetContext();
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    CopyInputs(context->GetInputDirs(), &dirs);
    CopyInputs(context->GetInputFiles(), &files);
    // Inputs that do not exist fail the update before it touches the saved
    // commands: no new command is left, an existing one keeps its inputs.
    if (HasAnyInput(&dirs, &files) && !TRV_HbkInputRunner::CheckInputs(&dirs, &files))
        return 0;
    // "-new_files yes|no": whether a verification reports files added since
    // the baseline. A command the utility makes reports them unless told
    // otherwise; an existing one keeps its setting unless told.
    int newFiles = -1;
    if (m_Tool->HasOption("new_files")) {
        std::string value = m_Tool->GetOption("new_files", TRV_MAX_NAME);
        for (char& c : value)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (value == "yes" || value == "on")
            newFiles = 1;
        else if (value == "no" || value == "off")
            newFiles = 0;
        else {
            printf("Invalid value of -new_files - %s\n\nUse -new_files yes or -new_files no.\n", value.c_str());
            return 0;
        }
    }
    // A bad scanning mode fails before a command is made or changed.
    TRV_ProcessOptions checked;
    if (!TRV_HbkRunFrame(m_Tool).ParseFileScanner(&checked))
        return 0;
    TRV_FimOperation operation(user);
    TRV_Command command(user);
    TRV_CommandInfo* info = nullptr;
    const auto applyNewFiles = [&](int on) {
        const uint32_t flags = operation.GetMonitorFlags();
        operation.SetMonitorFlags(on ? flags | TRV_FIM_MONITOR_NEW_FILES : flags & ~TRV_FIM_MONITOR_NEW_FILES);
    };
    if (list->GetCommandInfo(name.c_str(), &info)) {
        if (info->GetType() != TRV_CMD_FIM) {
            printf("%s - is not a file integrity monitoring command.\n", name.c_str());
            return 0;
        }
        if (!list->LoadCommand(info, &command) || !operation.Deserialize(command.GetData()))
            return 0;
        if (newFiles >= 0) {
            applyNewFiles(newFiles);
            // The settings are written whole again (Serialize adds to what
            // the object holds).
            command.GetData()->Clear();
            if (!operation.Serialize(command.GetData()) || !list->SaveCommand(&command))
                return 0;
        }
        if (HasAnyInput(&dirs, &files)) {
            if (!command.SetInputs(&dirs, &files) || !list->SaveCommand(&command))
                return 0;
        } else if (!command.GetInputs(&dirs, &files)) {
            return 0;
        }
        if (!user->SaveConfig())
            return 0;
    } else {
        if (!HasAnyInput(&dirs, &files)) {
            printf("No input directories or files specified.\n%s\n", TRV_HbkRunnerSteps::kInputOptions);
            return 0;
        }
        operation.InitDefaultOptions();
        applyNewFiles(newFiles != 0);
        // A new command signs with one worker per processor.
        TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
        if (!command.SetName(name.c_str()) || !command.SetInputs(&dirs, &files))
            return 0;
        command.SetType(TRV_CMD_FIM);
        command.SetInputsMode(0);
        if (!operation.Serialize(command.GetData()) || !list->AddCommand(&command, TRV_NO_ID, &info, 1) ||
            !user->SaveConfig())
            return 0;
    }
    // The command line's signature type and workers; the command keeps them
    // once its baseline is taken.
    if (m_Tool->HasOption("signature_type")) {
        const std::string typeName = m_Tool->GetOption("signature_type", TRV_MAX_NAME);
        const uint32_t type = TRV_GetSignatureType(typeName.c_str());
        if (!TRV_FimOperation::IsSignatureOffered(type)) {
            printf("Invalid signature type - %s\n", typeName.c_str());
            return 0;
        }
        operation.SetSignatureType(type);
    }
    TRV_HbkRunFrame(m_Tool).ParseFileScanner(operation.GetProcessOptions());
    TRV_HbkRunFrame(m_Tool).ParseScanOptions(operation.GetProcessOptions(), 1);
    operation.SetCommandName(name.c_str());

    auto manager = std::make_unique<TRV_FimManager>(m_Tool->GetConfig(), user, m_Tool->GetParams());
    if (!manager->Init(command.GetId(), &operation, &dirs, &files, context->GetInputsMode(), TRV_FIM_MODE_UPDATE) ||
        !manager->StartProcess())
        return 0;
    WaitForFim(manager.get());
    const uint32_t status = manager->GetProcessStatus();
    // A baseline that could not be written (a full disk) is no baseline:
    // the earlier one stays, and the run failed.
    int result = status == TRV_STATUS_FAILED || status == TRV_STATUS_ABORTED ? 0 : 1;
    if (status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS) {
        // The command remembers when its baseline was taken.
        operation.UpdateSignDate();
        command.GetData()->Clear();
        if (!operation.Serialize(command.GetData()) || !list->SaveCommand(&command))
            result = 0;
    }
    manager->ShowResults(stdout);
    fflush(stdout);
    return result;
}

int TRV_HbkFimRunner::CmdFimVerify()
{
    const std::string name = m_Tool->GetOption("fim_verify", TRV_MAX_NAME);
    if (name.empty()) {
        printf("No command name specified.\n");
        return 0;
    }
    TRV_HbkConfigUser* user = m_Tool->GetUserConfig();
    TRV_CommandList* list = user->GetCommandList();
    TRV_CommandInfo* info = nullptr;
    if (!list->GetCommandInfo(name.c_str(), &info)) {
        printf("There is no file integrity command named - %s\n\n"
               "Create it and take its baseline with: harbrook -fim_update \"%s\" -dir <Directory>\n",
               name.c_str(), name.c_str());
        return 0;
    }
    if (info->GetType() != TRV_CMD_FIM) {
        printf("%s - is not a file integrity monitoring command.\n", name.c_str());
        return 0;
    }
    TRV_Command command(user);
    TRV_FimOperation operation(user);
    if (!list->LoadCommand(info, &command) || !operation.Deserialize(command.GetData()) ||
        !HasBaseline(command.GetId(), name.c_str()))
        return 0;
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    if (!command.GetInputs(&dirs, &files))
        return 0;
    if (!HasAnyInput(&dirs, &files)) {
        printf("No input directories or files specified.\n");
        return 0;
    }
    operation.SetCommandName(name.c_str());
    return ProcessFimVerify(m_Tool->GetContext(), command.GetId(), &operation, &dirs, &files);
}

int TRV_HbkFimRunner::LoadFimCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_FimOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "FIM"))
        return 0;
    operation.SetCommandName(command->GetName());
    // A command read from a file (an exported command run by -batch_execute)
    // has no id of its own: its baseline is that of the saved integrity
    // command of its name.
    uint32_t commandId = command->GetId();
    if (commandId == TRV_NO_ID) {
        TRV_CommandInfo* info = nullptr;
        if (m_Tool->GetUserConfig()->GetCommandList()->GetCommandInfo(command->GetName(), &info) && info &&
            info->GetType() == TRV_CMD_FIM)
            commandId = info->GetId();
    }
    if (!HasBaseline(commandId, command->GetName()))
        return 0;
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    if (!command->GetInputs(&dirs, &files))
        return 0;
    return ProcessFimVerify(context, commandId, &operation, &dirs, &files);
}

int TRV_HbkFimRunner::HasBaseline(uint32_t commandId, const char* name)
{
    char dataFile[TRV_MAX_PATH];
    if (commandId != TRV_NO_ID &&
        !TRV_FimOperation::BuildDataFileName(m_Tool->GetUserConfig(), commandId, dataFile, sizeof(dataFile)))
        return 0;
    if (commandId == TRV_NO_ID || !TRV_IsFileExists(dataFile)) {
        printf("%s - The current file system state file does not exist.\n", name);
        printf("Use the '-fim_update <Command Name>' option to update the file system state.\n");
        return 0;
    }
    return 1;
}

int TRV_HbkFimRunner::ProcessFimVerify(TRV_HbkContext* context, uint32_t commandId, TRV_FimOperation* operation,
                                       TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    auto manager =
        std::make_unique<TRV_FimManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(commandId, operation, dirs, files, context->GetInputsMode(), TRV_FIM_MODE_VERIFY) ||
        !manager->StartProcess())
        return 0;
    WaitForFim(manager.get());
    TRV_FimReport* report = manager->GetFimReport();
    // A verification that could not read its baseline or scan failed.
    int result = manager->GetProcessStatus() == TRV_STATUS_FAILED ? 0 : 1;
    int actionsRan = 0;
    if (report->GetChangedFiles() > 0 && HasEnabledActions(operation)) {
        actionsRan = 1;
        TRV_FimActionCtrl actions(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        uint32_t started = 0;
        uint32_t failed = 0;
        if (!actions.ExecuteActions(manager->GetFimOperation(), report, &actionCtrl, &started, &failed)) {
            // A failed action fails the run.
            manager->SetProcessStatus(TRV_STATUS_FAILED);
            printf("%" PRIu32 " integrity action%s failed.\n", failed, failed == 1 ? "" : "s");
            result = 0;
        }
    }
    manager->SetActionCtrl(nullptr);
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    uint32_t saved = 0;
    if (report->GetChangeList()->Count() > 0 && !output.SaveReportFiles<TRV_FimReporter>(report, "", &saved))
        result = 0;
    if (m_Tool->HasOption("save_to_database")) {
        if (!output.SaveReportToDatabase<TRV_FimReporter>(report))
            result = 0;
    } else if (!saved && !actionsRan) {
        manager->ShowResults(stdout);
    }
    fflush(stdout);
    return result;
}
