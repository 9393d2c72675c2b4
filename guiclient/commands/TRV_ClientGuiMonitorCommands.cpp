// The main window's editors of the disk change monitoring and file
// integrity monitoring commands and their Add slots: the inputs page, then
// the options dialog of the type on the command's settings, written back
// into the command. The integrity editor stores a new command on the server
// itself and, when the user asked for it on saving, starts the update of
// the command's file system state.
#include "shell/TRV_ClientGui.h"

#include <QDialog>

#include <memory>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/integrity/TRV_FimOptionsDlg.h"
#include "opdialogs/monitor/TRV_MonOperationDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

// The command's inputs from the inputs page (files only with fileInputs);
// 0 when it was cancelled.
int RunInputsPage(TRV_ClientGui* window, TRV_Command* command, int fileInputs)
{
    return TRV_CommandInputsDlg::RunAsFirstPage(window, window->GetServerConfig(), window->GetServerUserConfig(),
                                                command, 0, fileInputs);
}

template <class Operation>
int StoreSettings(Operation* operation, TRV_Command* command)
{
    operation->SyncTo(command);
    command->GetData()->Clear();
    return operation->Serialize(command->GetData());
}

}  // namespace

int TRV_ClientGui::ConfigureMonitorCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                           TRV_SearchRuleList* rules)
{
    auto operation = std::make_unique<TRV_MonOperation>(GetServerUserConfig());
    if (!RunInputsPage(this, command, 0))
        return 0;
    if (load && !operation->Deserialize(command->GetData()))
        return 0;
    if (!LoadServerConfig(0))
        return 0;
    operation->SyncFrom(command);
    if (reportTitle && *reportTitle)
        operation->SetReportTitle(reportTitle);
    if (rules)
        operation->GetSearchRules()->SetContent(GetServerUserConfig(), rules);
    TRV_MonOperationDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), editMode,
                               15);
    dialog.UpdateDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation.get());
    return StoreSettings(operation.get(), command);
}

int TRV_ClientGui::ConfigureFimCommand(TRV_Command* command, int load, int add)
{
    auto operation = std::make_unique<TRV_FimOperation>(GetServerUserConfig());
    if (!RunInputsPage(this, command, 1))
        return 0;
    // Settings that cannot be read start again from the defaults.
    if (!load || !operation->Deserialize(command->GetData()))
        operation->InitDefaultOptions();
    if (!LoadServerConfig(0))
        return 0;
    operation->SyncFrom(command);
    TRV_FimOptionsDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetParams(), operation.get(), 31);
    dialog.FillDialog(operation.get());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateOperation(operation.get());
    if (!StoreSettings(operation.get(), command))
        return 0;
    TRV_HarbrookInterface* server = GetInterface();
    if (add && (!server || !server->AddCommand(command, TRV_NO_ID)))
        return 0;
    if (dialog.GetAcceptMode() != 2)
        return 1;
    uint32_t taskId = 0;
    if (!server || !server->SaveCommand(command->GetName(), command) ||
        !server->StartFimUpdate(command->GetName(), &taskId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot update file system state for - %s", command->GetName());
        return 0;
    }
    return 1;
}

// A new command (load 0) is added to the server by the editor itself.
int TRV_ClientGui::EditFimCommand(TRV_Command* command, int load, int, const char*, TRV_SearchRuleList*)
{
    return ConfigureFimCommand(command, load, !load);
}

void TRV_ClientGui::AddMonitorCommand()
{
    AddCommandOfKind(TRV_CMD_MONITOR);
}

void TRV_ClientGui::AddFimCommand()
{
    AddCommandOfKind(TRV_CMD_FIM);
}
